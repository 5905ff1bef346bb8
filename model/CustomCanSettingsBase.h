#pragma once

// The user CAN set shared by the dash and the PDM: 8 receive messages, 8 transmit
// messages, 32 digital inputs and the frame-index masks. The device classes add
// the analog inputs; the set is stored in the dash layout (4,176 bytes) or the
// PDM layout (3,592 bytes), chosen by the analog input list passed in.

#include "UserCanDigitalInput.h"
#include "UserInCanMessage.h"
#include "UserOutCanMessage.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <cstdint>
#include <QtQmlIntegration/qqmlintegration.h>

class VeskoUserCanAnalogInput;
class PdmUserCanAnalogInput;

class CustomCanSettingsBase : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read-only type")
    Q_PROPERTY(QList<UserInCanMessage *> canInMessages READ canInMessages WRITE setCanInMessages NOTIFY dataChanged)
    Q_PROPERTY(QList<UserOutCanMessage *> canOutMessages READ canOutMessages WRITE setCanOutMessages NOTIFY dataChanged)
    Q_PROPERTY(QList<UserCanDigitalInput *> canDigitalInputs READ canDigitalInputs WRITE setCanDigitalInputs NOTIFY dataChanged)
    Q_PROPERTY(QList<uint8_t> canInMessagesFrameIdMask READ canInMessagesFrameIdMask WRITE setCanInMessagesFrameIdMask NOTIFY dataChanged)
    Q_PROPERTY(bool hasChanges READ hasChanges WRITE setHasChanges NOTIFY hasChangesUpdated)
public:
    static constexpr int InMessages = 8;
    static constexpr int OutMessages = 8;
    static constexpr int DigitalInputs = 32;
    static constexpr int DashSectionSize = 4176;
    static constexpr int PdmSectionSize = 3592;
    static constexpr int DashAnalogInputs = 64;
    static constexpr int PdmAnalogInputs = 16;

    explicit CustomCanSettingsBase(QObject *parent = nullptr, bool isPdm = false);

    QList<UserInCanMessage *> canInMessages() const { return m_canInMessages; }
    void setCanInMessages(const QList<UserInCanMessage *> &v);
    QList<UserOutCanMessage *> canOutMessages() const { return m_canOutMessages; }
    void setCanOutMessages(const QList<UserOutCanMessage *> &v);
    QList<UserCanDigitalInput *> canDigitalInputs() const { return m_canDigitalInputs; }
    void setCanDigitalInputs(const QList<UserCanDigitalInput *> &v);
    QList<uint8_t> canInMessagesFrameIdMask() const { return m_canInMessagesFrameIdMask; }
    void setCanInMessagesFrameIdMask(const QList<uint8_t> &v);
    bool hasChanges() const { return m_hasChanges; }
    bool isPdm() const { return m_isPdm; }

    // Writes the set into the section that starts at `offset` of `block`. Messages
    // and inputs not in use are first put into their free state in the model (no
    // signal). Reserved bytes and bits keep what the block holds. Returns false and
    // writes nothing when the section does not fit in the block.
    bool saveToStruct(QByteArray &block, qsizetype offset, const QList<VeskoUserCanAnalogInput *> &analogInputs);
    bool saveToStruct(QByteArray &block, qsizetype offset, const QList<PdmUserCanAnalogInput *> &analogInputs);
    // Reads the set; every element emits dataChanged, then the set does.
    bool loadFromStruct(const QByteArray &block, qsizetype offset, const QList<VeskoUserCanAnalogInput *> &analogInputs);
    bool loadFromStruct(const QByteArray &block, qsizetype offset, const QList<PdmUserCanAnalogInput *> &analogInputs);

public slots:
    void setHasChanges(bool newValue);

signals:
    void dataChanged();
    void hasChangesUpdated(bool newValue);

private:
    struct Layout;
    static const Layout &layoutFor(bool pdm);
    template <typename Analog>
    bool save(QByteArray &block, qsizetype offset, const QList<Analog *> &analogInputs, const Layout &layout);
    template <typename Analog>
    bool load(const QByteArray &block, qsizetype offset, const QList<Analog *> &analogInputs, const Layout &layout);
    bool isInputFree(uint8_t canInMessageIndex, bool isInputEnabled) const;

    QList<UserInCanMessage *> m_canInMessages;
    QList<UserOutCanMessage *> m_canOutMessages;
    QList<UserCanDigitalInput *> m_canDigitalInputs;
    QList<uint8_t> m_canInMessagesFrameIdMask;
    bool m_isPdm = false;
    bool m_hasChanges = false;
};
