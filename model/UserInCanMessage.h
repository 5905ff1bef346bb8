#pragma once

// One user CAN receive message (8-byte record, the same on the dash and the PDM).

#include "FieldAssign.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>
#include <QtQmlIntegration/qqmlintegration.h>

class UserInCanMessage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read-only type")
    Q_PROPERTY(uint32_t canId READ canId WRITE setCanId NOTIFY dataChanged)
    Q_PROPERTY(uint8_t frameIdPosition READ frameIdPosition WRITE setFrameIdPosition NOTIFY dataChanged)
    Q_PROPERTY(bool isMessageEnabled READ isMessageEnabled WRITE setIsMessageEnabled NOTIFY dataChanged)
    Q_PROPERTY(bool isIdExtended READ isIdExtended WRITE setIsIdExtended NOTIFY dataChanged)
    Q_PROPERTY(bool isFrameSet READ isFrameSet WRITE setIsFrameSet NOTIFY dataChanged)
    Q_PROPERTY(uint8_t frameSize READ frameSize WRITE setFrameSize NOTIFY dataChanged)
    Q_PROPERTY(uint16_t timeoutMillis READ timeoutMillis WRITE setTimeoutMillis NOTIFY dataChanged)
public:
    static constexpr int RecordSize = 8;
    static constexpr uint32_t DashIdBase = 0x600;
    static constexpr uint32_t PdmIdBase = 0x500;

    explicit UserInCanMessage(QObject *parent = nullptr, bool isPdm = false);

    VESKO_MEMBER_PROPERTY(uint32_t, canId, setCanId, dataChanged)
    VESKO_MEMBER_PROPERTY(uint8_t, frameIdPosition, setFrameIdPosition, dataChanged)
    VESKO_MEMBER_PROPERTY(bool, isMessageEnabled, setIsMessageEnabled, dataChanged)
    VESKO_MEMBER_PROPERTY(bool, isIdExtended, setIsIdExtended, dataChanged)
    VESKO_MEMBER_PROPERTY(bool, isFrameSet, setIsFrameSet, dataChanged)
    VESKO_MEMBER_PROPERTY(uint8_t, frameSize, setFrameSize, dataChanged)
    VESKO_MEMBER_PROPERTY(uint16_t, timeoutMillis, setTimeoutMillis, dataChanged)

    bool isPdm() const { return m_isPdm; }

    // Record I/O; the caller checks that the record lies inside the block. The load
    // sets the members and emits dataChanged once; the save keeps bit 9 of the word.
    void loadFromStruct(const QByteArray &block, qsizetype offset);
    void saveToStruct(QByteArray &block, qsizetype offset) const;

public slots:
    // Free state of receive message number i. No signal.
    void reset(uint8_t i);
    QString getCanIdStr() const;

signals:
    void dataChanged();

private:
    uint32_t m_canId = 0;
    uint8_t m_frameIdPosition = 0;
    bool m_isMessageEnabled = false;
    bool m_isIdExtended = false;
    bool m_isFrameSet = false;
    uint8_t m_frameSize = 0;
    uint16_t m_timeoutMillis = 0;
    bool m_isPdm = false;
};
