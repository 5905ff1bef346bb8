/*
 * Moves the user CAN set between the model objects and one byte section of a settings block, in
 * either the dash layout or the PDM layout. The constructor builds fixed-size child lists, and the
 * setters keep those lengths. The public save and load overloads pick a Layout from the type of
 * the analog list and pass it to the shared templates. Each template walks the groups in a fixed
 * order and puts every record at the section offset, plus the group's start, plus index times
 * record size. Saving first resets messages and inputs that are not in use, so their records are
 * written in the free state.
 */
#include "CustomCanSettingsBase.h"

#include "ByteIo.h"
#include "FieldAssign.h"
#include "PdmUserCanAnalogInput.h"
#include "VeskoUserCanAnalogInput.h"

// Offsets inside the section. The receive records always come first; the dash
// layout keeps 64 reserved bytes after them and 8 after the masks.
struct CustomCanSettingsBase::Layout
{
    // Total bytes the section spans. Save and load refuse a section whose end would pass the end
    // of the block.
    int sectionSize;
    // Group starts, measured from the section start. The receive records are not listed because
    // they always start at 0.
    int outMessages;
    int analogInputs;
    // Distance between two analog records, since dash and PDM analog records differ in size.
    int analogStride;
    // Number of analog slots in this layout. Longer analog lists are cut off at this count.
    int analogCount;
    int digitalInputs;
    // Start of the frame-index masks, which take one byte per receive message.
    int masks;
};

namespace {
// Receive records open the section in both layouts, so their offset is shared instead of kept in
// Layout.
constexpr int InMessagesOffset = 0;
} // namespace

// Creates 8 receive, 8 transmit and 32 digital children parented to this object, and 8 zero masks.
// Analog inputs belong to the device classes and are passed to save and load instead.
CustomCanSettingsBase::CustomCanSettingsBase(QObject *parent, bool isPdm) : QObject(parent), m_isPdm(isPdm)
{
    for (int i = 0; i < InMessages; ++i)
        m_canInMessages.append(new UserInCanMessage(this, isPdm));
    for (int i = 0; i < OutMessages; ++i)
        m_canOutMessages.append(new UserOutCanMessage(this, isPdm));
    for (int i = 0; i < DigitalInputs; ++i)
        m_canDigitalInputs.append(new UserCanDigitalInput(this));
    m_canInMessagesFrameIdMask = QList<uint8_t>(InMessages, 0);
}

void CustomCanSettingsBase::setCanInMessages(const QList<UserInCanMessage *> &v)
{
    // Refuses a list of another length or with null entries, so save and load can index every slot
    // and use each child without a null check.
    if (FieldAssign::assignFixedObjects(m_canInMessages, v))
        emit dataChanged();
}

void CustomCanSettingsBase::setCanOutMessages(const QList<UserOutCanMessage *> &v)
{
    if (FieldAssign::assignFixedObjects(m_canOutMessages, v))
        emit dataChanged();
}

void CustomCanSettingsBase::setCanDigitalInputs(const QList<UserCanDigitalInput *> &v)
{
    if (FieldAssign::assignFixedObjects(m_canDigitalInputs, v))
        emit dataChanged();
}

void CustomCanSettingsBase::setCanInMessagesFrameIdMask(const QList<uint8_t> &v)
{
    if (FieldAssign::assignFixed(m_canInMessagesFrameIdMask, v))
        emit dataChanged();
}

void CustomCanSettingsBase::setHasChanges(bool newValue)
{
    // Emits only on a real change, so storing the same value again sends no hasChangesUpdated.
    if (newValue == m_hasChanges)
        return;
    m_hasChanges = newValue;
    emit hasChangesUpdated(newValue);
}

bool CustomCanSettingsBase::isInputFree(uint8_t canInMessageIndex, bool isInputEnabled) const
{
    // An input is free when it is disabled, when its index is 8 or more, or when its receive
    // message is disabled. For example, an enabled input pointing at message 3 is free while
    // message 3 is off.
    return !isInputEnabled || canInMessageIndex >= m_canInMessages.size()
           || !m_canInMessages.at(canInMessageIndex)->isMessageEnabled();
}

template <typename Analog>
bool CustomCanSettingsBase::save(QByteArray &block, qsizetype offset, const QList<Analog *> &analogInputs,
                                 const Layout &layout)
{
    // Checked before any write, so a block that is too short stays untouched. For example, a dash
    // section at offset 100 needs 100 + 4176 = 4276 bytes, so a 4200-byte block returns false.
    if (offset < 0 || offset + layout.sectionSize > block.size())
        return false;

    for (int i = 0; i < m_canInMessages.size() && i < InMessages; ++i) {
        UserInCanMessage *m = m_canInMessages.at(i);
        // Resets the model object itself, not only the bytes written, so the pages then show the
        // free state too. No signal is sent.
        if (!m->isMessageEnabled())
            m->reset(uint8_t(i));
        m->saveToStruct(block, offset + InMessagesOffset + UserInCanMessage::RecordSize * i);
    }
    for (int i = 0; i < m_canOutMessages.size() && i < OutMessages; ++i) {
        UserOutCanMessage *m = m_canOutMessages.at(i);
        if (!m->isMessageEnabled())
            m->reset(uint8_t(i));
        m->saveToStruct(block, offset + layout.outMessages + UserOutCanMessage::RecordSize * i);
    }
    for (int k = 0; k < analogInputs.size() && k < layout.analogCount; ++k) {
        Analog *a = analogInputs.at(k);
        // Analog lists come from the device classes. Null slots are skipped, and their bytes keep
        // what the block already holds.
        if (!a)
            continue;
        if (isInputFree(a->canInMessageIndex(), a->isInputEnabled()))
            a->reset();
        a->saveToStruct(block, offset + layout.analogInputs + layout.analogStride * k);
    }
    for (int k = 0; k < m_canDigitalInputs.size() && k < DigitalInputs; ++k) {
        UserCanDigitalInput *d = m_canDigitalInputs.at(k);
        if (isInputFree(d->canInMessageIndex(), d->isInputEnabled()))
            d->reset();
        d->saveToStruct(block, offset + layout.digitalInputs + UserCanDigitalInput::RecordSize * k);
    }
    // value(i) yields 0 for a slot the list lacks, so all 8 mask bytes are always written.
    for (int i = 0; i < InMessages; ++i)
        ByteIo::setU8(block, offset + layout.masks + i, m_canInMessagesFrameIdMask.value(i));
    return true;
}

template <typename Analog>
bool CustomCanSettingsBase::load(const QByteArray &block, qsizetype offset, const QList<Analog *> &analogInputs,
                                 const Layout &layout)
{
    // The same bounds rule as save. A short block leaves every child unchanged and sends no
    // signal.
    if (offset < 0 || offset + layout.sectionSize > block.size())
        return false;

    for (int i = 0; i < m_canInMessages.size() && i < InMessages; ++i)
        m_canInMessages.at(i)->loadFromStruct(block, offset + InMessagesOffset + UserInCanMessage::RecordSize * i);
    for (int i = 0; i < m_canOutMessages.size() && i < OutMessages; ++i)
        m_canOutMessages.at(i)->loadFromStruct(block, offset + layout.outMessages + UserOutCanMessage::RecordSize * i);
    for (int k = 0; k < analogInputs.size() && k < layout.analogCount; ++k) {
        if (Analog *a = analogInputs.at(k))
            a->loadFromStruct(block, offset + layout.analogInputs + layout.analogStride * k);
    }
    for (int k = 0; k < m_canDigitalInputs.size() && k < DigitalInputs; ++k)
        m_canDigitalInputs.at(k)->loadFromStruct(block, offset + layout.digitalInputs + UserCanDigitalInput::RecordSize * k);
    // Also bounded by the list's size; the setter keeps that size at 8, so every mask byte is
    // read.
    for (int i = 0; i < InMessages && i < m_canInMessagesFrameIdMask.size(); ++i)
        m_canInMessagesFrameIdMask[i] = ByteIo::u8(block, offset + layout.masks + i);
    // Sent once, after every group has been read, so listeners of the set see the complete new
    // state.
    emit dataChanged();
    return true;
}

const CustomCanSettingsBase::Layout &CustomCanSettingsBase::layoutFor(bool pdm)
{
    // Dash layout: digital inputs at 1728 come before analog inputs at 2880. The masks end at 4160
    // + 8 = 4168, which leaves 8 trailing bytes up to 4176.
    static const CustomCanSettingsBase::Layout dash{CustomCanSettingsBase::DashSectionSize, 128, 2880,
                                                    VeskoUserCanAnalogInput::RecordSize,
                                                    CustomCanSettingsBase::DashAnalogInputs, 1728, 4160};
    // PDM layout: analog inputs at 1664 come before digital inputs at 2432. The masks end at 3584
    // + 8 = 3592, exactly the section size.
    static const CustomCanSettingsBase::Layout pdmLayout{CustomCanSettingsBase::PdmSectionSize, 64, 1664,
                                                         PdmUserCanAnalogInput::RecordSize,
                                                         CustomCanSettingsBase::PdmAnalogInputs, 2432, 3584};
    return pdm ? pdmLayout : dash;
}

bool CustomCanSettingsBase::saveToStruct(QByteArray &block, qsizetype offset,
                                         const QList<VeskoUserCanAnalogInput *> &analogInputs)
{
    // The type of the analog list decides the layout, whatever m_isPdm holds.
    return save(block, offset, analogInputs, layoutFor(false));
}

bool CustomCanSettingsBase::saveToStruct(QByteArray &block, qsizetype offset,
                                         const QList<PdmUserCanAnalogInput *> &analogInputs)
{
    return save(block, offset, analogInputs, layoutFor(true));
}

bool CustomCanSettingsBase::loadFromStruct(const QByteArray &block, qsizetype offset,
                                           const QList<VeskoUserCanAnalogInput *> &analogInputs)
{
    return load(block, offset, analogInputs, layoutFor(false));
}

bool CustomCanSettingsBase::loadFromStruct(const QByteArray &block, qsizetype offset,
                                           const QList<PdmUserCanAnalogInput *> &analogInputs)
{
    return load(block, offset, analogInputs, layoutFor(true));
}
