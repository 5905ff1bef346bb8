#pragma once

// One user CAN transmit message with its 16 data fields (200-byte record, the same
// on the dash and the PDM).

#include "FieldAssign.h"
#include "UserOutCanMessageData.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <cstdint>
#include <QtQmlIntegration/qqmlintegration.h>

class UserOutCanMessage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read-only type")
    Q_PROPERTY(uint32_t canId READ canId WRITE setCanId NOTIFY dataChanged)
    Q_PROPERTY(bool isMessageEnabled READ isMessageEnabled WRITE setIsMessageEnabled NOTIFY dataChanged)
    Q_PROPERTY(bool isIdExtended READ isIdExtended WRITE setIsIdExtended NOTIFY dataChanged)
    Q_PROPERTY(uint8_t frameSize READ frameSize WRITE setFrameSize NOTIFY dataChanged)
    Q_PROPERTY(uint16_t rateMillis READ rateMillis WRITE setRateMillis NOTIFY dataChanged)
    Q_PROPERTY(QList<UserOutCanMessageData *> userData READ userData WRITE setUserData NOTIFY dataChanged)
public:
    static constexpr int RecordSize = 200;
    static constexpr int DataFields = 16;
    static constexpr uint32_t DashIdBase = 0x650;
    static constexpr uint32_t PdmIdBase = 0x550;

    explicit UserOutCanMessage(QObject *parent = nullptr, bool isPdm = false);

    VESKO_MEMBER_PROPERTY(uint32_t, canId, setCanId, dataChanged)
    VESKO_MEMBER_PROPERTY(bool, isMessageEnabled, setIsMessageEnabled, dataChanged)
    VESKO_MEMBER_PROPERTY(bool, isIdExtended, setIsIdExtended, dataChanged)
    VESKO_MEMBER_PROPERTY(uint8_t, frameSize, setFrameSize, dataChanged)
    VESKO_MEMBER_PROPERTY(uint16_t, rateMillis, setRateMillis, dataChanged)
    QList<UserOutCanMessageData *> userData() const { return m_userData; }
    // A list of another length than 16 or with an empty entry is refused.
    void setUserData(const QList<UserOutCanMessageData *> &v);

    bool isPdm() const { return m_isPdm; }

    // Record I/O; the caller checks the bounds. The load emits each field's
    // dataChanged and then the message's; the save keeps reserved byte 5.
    void loadFromStruct(const QByteArray &block, qsizetype offset);
    void saveToStruct(QByteArray &block, qsizetype offset) const;

public slots:
    // Free state of transmit message number i, all data fields cleared. No signal.
    void reset(uint8_t i);
    // Drops data field `index`; the fields behind it move up and a cleared field
    // is appended, so the message keeps 16 fields.
    void removeUserDataAt(int index);

signals:
    void dataChanged();

private:
    uint32_t m_canId = 0;
    bool m_isMessageEnabled = false;
    bool m_isIdExtended = false;
    uint8_t m_frameSize = 0;
    uint16_t m_rateMillis = 0;
    QList<UserOutCanMessageData *> m_userData;
    bool m_isPdm = false;
};
