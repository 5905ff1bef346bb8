/*
 * Models the dash's extra settings section. The constructor builds fixed-size lists of child
 * objects once, the setters swap whole lists only through FieldAssign and then emit dataChanged,
 * and loadFromStruct and saveToStruct walk the section map, handing each child its record at a
 * computed offset. A second layer tracks unsent edits: raising any section flag raises hasChanges,
 * and lowering hasChanges lowers the section flags and the user CAN set's own flag through
 * clearSubFlags.
 */
#include "VeskoExtraSettings.h"

#include "ByteIo.h"
#include "FieldAssign.h"

using FieldAssign::assign;

VeskoExtraSettings::VeskoExtraSettings(QObject *parent) : QObject(parent)
{
    // Ten zero entries are set up front, so the load loop, which stops at the list's size, fills
    // all ten.
    m_inputCaptureCorrection = QList<uint32_t>(Corrections, 0);
    for (int i = 0; i < Lamps; ++i)
        m_lamps.append(new VeskoLamp(this));
    for (int i = 0; i < Actions; ++i)
        m_actions.append(new VeskoAction(this));
    // The user CAN set's own change flag is forwarded into setCustomCanHasChanges from the start.
    m_customCan = new VeskoCustomCanSettings(this);
    connectCustomCan(m_customCan);
    for (int k = 0; k < Functions; ++k)
        m_functions.append(new PdmFunctionSettings(this));
    for (int k = 0; k < Keypads; ++k)
        m_keypads.append(new VeskoKeypad(this));
}

void VeskoExtraSettings::connectCustomCan(VeskoCustomCanSettings *can)
{
    connect(can, &CustomCanSettingsBase::hasChangesUpdated, this, &VeskoExtraSettings::setCustomCanHasChanges);
}

void VeskoExtraSettings::setInitMarker(uint32_t v)
{
    if (assign(m_initMarker, v))
        emit dataChanged();
}

void VeskoExtraSettings::setInputCaptureCorrection(const QList<uint32_t> &v)
{
    if (FieldAssign::assignFixed(m_inputCaptureCorrection, v))
        emit dataChanged();
}

void VeskoExtraSettings::setLamps(const QList<VeskoLamp *> &v)
{
    if (FieldAssign::assignFixedObjects(m_lamps, v))
        emit dataChanged();
}

void VeskoExtraSettings::setActions(const QList<VeskoAction *> &v)
{
    if (FieldAssign::assignFixedObjects(m_actions, v))
        emit dataChanged();
}

void VeskoExtraSettings::setCustomCan(VeskoCustomCanSettings *v)
{
    // A null or unchanged set is ignored. The old set is disconnected but not deleted.
    if (!v || v == m_customCan)
        return;
    disconnect(m_customCan, &CustomCanSettingsBase::hasChangesUpdated, this,
               &VeskoExtraSettings::setCustomCanHasChanges);
    m_customCan = v;
    connectCustomCan(v);
    emit dataChanged();
}

void VeskoExtraSettings::setFunctions(const QList<PdmFunctionSettings *> &v)
{
    if (FieldAssign::assignFixedObjects(m_functions, v))
        emit dataChanged();
}

void VeskoExtraSettings::setKeypads(const QList<VeskoKeypad *> &v)
{
    if (FieldAssign::assignFixedObjects(m_keypads, v))
        emit dataChanged();
}

void VeskoExtraSettings::setActiveVeskoFunctions(uint v)
{
    // This value has its own notify signal, separate from dataChanged.
    if (assign(m_activeVeskoFunctions, v))
        emit veskoActiveFunctionsCountUpdated();
}

// ---- change flags ----

void VeskoExtraSettings::setHasChanges(bool v)
{
    if (v == m_hasChanges)
        return;
    m_hasChanges = v;
    emit hasChangesUpdated(v);
    // Lowering the overall flag cascades into the section flags; raising it touches none of them.
    if (!m_hasChanges)
        clearSubFlags();
}

// Lowers the three section flags and the user CAN set's own flag, each with its
// signal and only where it was set. A receiver that raises a flag again while it
// is being lowered raises hasChanges, which ends the clearing; should a receiver of
// that raise lower hasChanges once more, the clearing starts over.
void VeskoExtraSettings::clearSubFlags()
{
    // Each section is checked again after every signal, because a receiver may have changed the
    // flags in between.
    for (;;) {
        if (m_hasChanges)
            return;
        if (m_functionsHasChanges) {
            m_functionsHasChanges = false;
            emit functionsUpdated();
            if (m_functionsHasChanges && !m_hasChanges) {
                setHasChanges(true);
                continue;
            }
        }
        if (m_hasChanges)
            return;
        if (m_keypadsHasChanges) {
            m_keypadsHasChanges = false;
            emit keypadsUpdated();
            if (m_keypadsHasChanges && !m_hasChanges) {
                setHasChanges(true);
                continue;
            }
        }
        if (m_hasChanges)
            return;
        // The set's own flag is lowered first, so the mirrored m_customCanHasChanges may already
        // be false by the next check.
        if (m_customCan->hasChanges())
            m_customCan->setHasChanges(false); // reaches setCustomCanHasChanges(false)
        if (m_hasChanges)
            return;
        if (m_customCanHasChanges) {
            m_customCanHasChanges = false;
            emit customCanUpdated();
            if (m_customCanHasChanges && !m_hasChanges) {
                setHasChanges(true);
                continue;
            }
        }
        return;
    }
}

void VeskoExtraSettings::setFunctionsHasChanges(bool v)
{
    if (v == m_functionsHasChanges)
        return;
    m_functionsHasChanges = v;
    emit functionsUpdated();
    // Raising a section flag raises hasChanges; lowering one leaves hasChanges as it is.
    if (m_functionsHasChanges)
        setHasChanges(true);
}

void VeskoExtraSettings::setKeypadsHasChanges(bool v)
{
    if (v == m_keypadsHasChanges)
        return;
    m_keypadsHasChanges = v;
    emit keypadsUpdated();
    if (m_keypadsHasChanges)
        setHasChanges(true);
}

void VeskoExtraSettings::setCustomCanHasChanges(bool newValue)
{
    m_customCan->setHasChanges(newValue); // its signal comes back here and settles the flag
    // When the nested call has already stored newValue, this check returns, so customCanUpdated is
    // not emitted twice.
    if (newValue == m_customCanHasChanges)
        return;
    m_customCanHasChanges = newValue;
    emit customCanUpdated();
    if (m_customCanHasChanges)
        setHasChanges(true);
}

// ---- section load and store ----

namespace {
template <typename Element>
void loadInputRecord(Element *e, const QByteArray &block, qsizetype at)
{
    // Input record: byte 0 channel type, byte 1 channel, byte 2 flags with bit 0 inverse and bit 1
    // pull-up; byte 3 is not read.
    const uint8_t flags = ByteIo::u8(block, at + 2);
    e->setDirect(ByteIo::u8(block, at), ByteIo::u8(block, at + 1), flags & 0x01, flags & 0x02);
    emit e->dataChanged();
}

template <typename Element>
void saveInputRecord(const Element *e, QByteArray &block, qsizetype at)
{
    ByteIo::setU8(block, at, e->inChannelType());
    ByteIo::setU8(block, at + 1, e->inChannel());
    ByteIo::setU8(block, at + 2, uint8_t((e->isInverse() ? 0x01 : 0) | (e->isPullUp() ? 0x02 : 0)));
    ByteIo::setU8(block, at + 3, 0);
}
} // namespace

bool VeskoExtraSettings::loadFromStruct(const QByteArray &block, qsizetype offset)
{
    // The whole 12,288-byte section must fit, so at offset 16,588 the block needs at least 28,876
    // bytes.
    if (offset < 0 || offset + SectionSize > block.size())
        return false;
    m_initMarker = ByteIo::u32(block, offset);
    for (int i = 0; i < Corrections && i < m_inputCaptureCorrection.size(); ++i)
        m_inputCaptureCorrection[i] = ByteIo::u32(block, offset + CorrectionsOffset + 4 * i);
    // Lamp i sits at 44 + 4*i, so lamp 63 ends at byte 300, where the 32 actions begin; the
    // actions end at 428, the user CAN offset.
    for (int i = 0; i < Lamps && i < m_lamps.size(); ++i)
        loadInputRecord(m_lamps.at(i), block, offset + LampsOffset + 4 * i);
    for (int i = 0; i < Actions && i < m_actions.size(); ++i)
        loadInputRecord(m_actions.at(i), block, offset + ActionsOffset + 4 * i);
    m_customCan->loadFromStruct(block, offset + CustomCanOffset);
    // Function k starts at 4604 + k * PdmFunctionSettings::RecordSize. Each loop is bounded by
    // both the constant count and the list size.
    for (int k = 0; k < Functions && k < m_functions.size(); ++k)
        m_functions.at(k)->loadFromStruct(block, offset + FunctionsOffset + PdmFunctionSettings::RecordSize * k);
    for (int k = 0; k < Keypads && k < m_keypads.size(); ++k)
        m_keypads.at(k)->loadFromStruct(block, offset + KeypadsOffset + VeskoKeypad::RecordSize * k);
    // The children have already signalled one by one; this single signal covers the section's own
    // lists and values.
    emit dataChanged();
    return true;
}

bool VeskoExtraSettings::saveToStruct(QByteArray &block, qsizetype offset)
{
    if (offset < 0 || offset + SectionSize > block.size())
        return false;
    ByteIo::setU32(block, offset, m_initMarker);
    // value(i) yields 0 for a missing entry, so all ten words are written even if the list is
    // shorter.
    for (int i = 0; i < Corrections; ++i)
        ByteIo::setU32(block, offset + CorrectionsOffset + 4 * i, m_inputCaptureCorrection.value(i));
    for (int i = 0; i < Lamps && i < m_lamps.size(); ++i)
        saveInputRecord(m_lamps.at(i), block, offset + LampsOffset + 4 * i);
    for (int i = 0; i < Actions && i < m_actions.size(); ++i)
        saveInputRecord(m_actions.at(i), block, offset + ActionsOffset + 4 * i);
    m_customCan->saveToStruct(block, offset + CustomCanOffset);
    for (int k = 0; k < Functions && k < m_functions.size(); ++k)
        m_functions.at(k)->saveToStruct(block, offset + FunctionsOffset + PdmFunctionSettings::RecordSize * k);
    for (int k = 0; k < Keypads && k < m_keypads.size(); ++k)
        m_keypads.at(k)->saveToStruct(block, offset + KeypadsOffset + VeskoKeypad::RecordSize * k);
    return true;
}
