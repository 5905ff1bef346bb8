#pragma once

// The input assignment shared by the dash's indicator lamps and button actions
// (a 4-byte record each in the extra settings).

#include "FieldAssign.h"

#include <QObject>
#include <cstdint>
#include <QtQmlIntegration/qqmlintegration.h>

class VeskoInputAssignment : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read-only type")
    Q_PROPERTY(uint8_t inChannelType READ inChannelType WRITE setInChannelType NOTIFY dataChanged)
    Q_PROPERTY(uint8_t inChannel READ inChannel WRITE setInChannel NOTIFY dataChanged)
    Q_PROPERTY(bool isInverse READ isInverse WRITE setIsInverse NOTIFY dataChanged)
    Q_PROPERTY(bool isPullUp READ isPullUp WRITE setIsPullUp NOTIFY dataChanged)
public:
    explicit VeskoInputAssignment(QObject *parent = nullptr) : QObject(parent) {}

    VESKO_MEMBER_PROPERTY(uint8_t, inChannelType, setInChannelType, dataChanged)
    VESKO_MEMBER_PROPERTY(uint8_t, inChannel, setInChannel, dataChanged)
    VESKO_MEMBER_PROPERTY(bool, isInverse, setIsInverse, dataChanged)
    VESKO_MEMBER_PROPERTY(bool, isPullUp, setIsPullUp, dataChanged)

    // Stores without a signal (the extra settings' loader signals once per element).
    void setDirect(uint8_t type, uint8_t channel, bool inverse, bool pullUp)
    {
        m_inChannelType = type;
        m_inChannel = channel;
        m_isInverse = inverse;
        m_isPullUp = pullUp;
    }

signals:
    void dataChanged();

private:
    uint8_t m_inChannelType = 0;
    uint8_t m_inChannel = 0;
    bool m_isInverse = false;
    bool m_isPullUp = false;
};
