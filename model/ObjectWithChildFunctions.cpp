/*
 * Implements the edits shared by function slots and outputs. The setters emit settingsChanged only
 * when FieldAssign reports a change. The slot methods remove or reorder entries of
 * m_functionsOrder while shifting or swapping the matching bits of m_operatorsBetweenFunctions, so
 * each operator stays between the same two neighbouring children.
 */
#include "ObjectWithChildFunctions.h"

#include "FieldAssign.h"

#include <utility>

// The order list starts with all 16 entries at 0; removal appends a 0, so its length stays 16.
ObjectWithChildFunctions::ObjectWithChildFunctions(QObject *parent)
    : QObject(parent), m_functionsOrder(ChildSlots, 0)
{
}

void ObjectWithChildFunctions::setConfigBits(uint v)
{
    if (FieldAssign::assign(m_configBits, uint32_t(v)))
        emit settingsChanged();
}

void ObjectWithChildFunctions::setFunctionsOrder(const QList<uint8_t> &v)
{
    if (FieldAssign::assignFixed(m_functionsOrder, v))
        emit settingsChanged();
}

void ObjectWithChildFunctions::setOperatorsBetweenFunctions(uint v)
{
    // Only the low 16 bits are kept, matching the member's width.
    if (FieldAssign::assign(m_operatorsBetweenFunctions, uint16_t(v & 0xFFFF)))
        emit settingsChanged();
}

void ObjectWithChildFunctions::setFunctionsCount(uint v)
{
    if (FieldAssign::assign(m_functionsCount, uint8_t(v & 0xFF)))
        emit settingsChanged();
}

// Swaps two bits of `word` by flipping both when they differ; equal bits need no change.
static void swapBits(uint16_t &word, int a, int b)
{
    const bool ba = (word >> a) & 1u;
    const bool bb = (word >> b) & 1u;
    if (ba == bb)
        return;
    word ^= uint16_t((1u << a) | (1u << b));
}

bool ObjectWithChildFunctions::removeChildFunc(int index)
{
    // Only a child in use can be removed: an index at or past the count would drop
    // the last real child.
    if (index < 0 || index >= m_functionsOrder.size() || index >= int(m_functionsCount))
        return false;
    m_functionsOrder.removeAt(index);
    m_functionsOrder.append(0);
    const uint32_t ops = m_operatorsBetweenFunctions;
    // Removing child 0 drops bit 0, which joined children 0 and 1; every later bit moves down by
    // one.
    if (index == 0) {
        m_operatorsBetweenFunctions = uint16_t(ops >> 1);
    } else {
        const int bit = index - 1; // the bit that stands before the removed child
        // Keeps the bits below `bit`, drops `bit`, and shifts the higher bits down. Example: ops
        // 0b1011, index 2 removes bit 1: below 0b1, above (0b10)<<1 = 0b100, giving 0b101.
        const uint32_t below = ops & ((1u << bit) - 1u);
        const uint32_t above = (ops >> (bit + 1)) << bit;
        m_operatorsBetweenFunctions = uint16_t(below | above);
    }
    if (m_functionsCount > 0)
        --m_functionsCount;
    emit settingsChanged();
    return true;
}

bool ObjectWithChildFunctions::moveUpChildFunc(int index)
{
    if (index <= 0 || index >= m_functionsOrder.size())
        return false;
    m_functionsOrder.swapItemsAt(index, index - 1);
    // Swapping children index-1 and index swaps the operator bits on either side of them, index-2
    // and index-1. For index 1, only bit 0 lies between the pair, and it stays put.
    if (index >= 2)
        swapBits(m_operatorsBetweenFunctions, index - 2, index - 1);
    emit settingsChanged();
    return true;
}

bool ObjectWithChildFunctions::moveDownChildFunc(int index)
{
    if (index < 0 || index + 1 >= m_functionsOrder.size())
        return false;
    m_functionsOrder.swapItemsAt(index, index + 1);
    // Mirror of the move up: children index and index+1 sit between bits index-1 and index.
    if (index >= 1)
        swapBits(m_operatorsBetweenFunctions, index - 1, index);
    emit settingsChanged();
    return true;
}

void ObjectWithChildFunctions::changeConfigBit(uint8_t bitNum, bool newState)
{
    // A bit number above 31 does not fit the 32-bit word and is ignored.
    if (bitNum > 31)
        return;
    const uint32_t mask = 1u << bitNum;
    const uint32_t next = newState ? (m_configBits | mask) : (m_configBits & ~mask);
    if (FieldAssign::assign(m_configBits, next))
        emit settingsChanged();
}
