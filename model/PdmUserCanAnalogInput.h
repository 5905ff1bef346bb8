#pragma once

// One named user CAN analog input of the PDM (48-byte record).

#include "FieldAssign.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>
#include <QtQmlIntegration/qqmlintegration.h>

class PdmUserCanAnalogInput : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read-only type")
    Q_PROPERTY(QString inputName READ inputName WRITE setInputName NOTIFY dataChanged)
    Q_PROPERTY(uint8_t dataByteIndex READ dataByteIndex WRITE setDataByteIndex NOTIFY dataChanged)
    Q_PROPERTY(uint8_t frameId READ frameId WRITE setFrameId NOTIFY dataChanged)
    Q_PROPERTY(bool isInputEnabled READ isInputEnabled WRITE setIsInputEnabled NOTIFY dataChanged)
    Q_PROPERTY(bool isSetupByMask READ isSetupByMask WRITE setIsSetupByMask NOTIFY dataChanged)
    Q_PROPERTY(bool isSetValueOnTimeout READ isSetValueOnTimeout WRITE setIsSetValueOnTimeout NOTIFY dataChanged)
    Q_PROPERTY(bool isSwapBytes READ isSwapBytes WRITE setIsSwapBytes NOTIFY dataChanged)
    Q_PROPERTY(bool isSignedValue READ isSignedValue WRITE setIsSignedValue NOTIFY dataChanged)
    Q_PROPERTY(bool isSize16Bit READ isSize16Bit WRITE setIsSize16Bit NOTIFY dataChanged)
    Q_PROPERTY(uint8_t canInMessageIndex READ canInMessageIndex WRITE setCanInMessageIndex NOTIFY dataChanged)
    Q_PROPERTY(uint16_t dataMask READ dataMask WRITE setDataMask NOTIFY dataChanged)
    Q_PROPERTY(int16_t dataValueOnTimeout READ dataValueOnTimeout WRITE setDataValueOnTimeout NOTIFY dataChanged)
    Q_PROPERTY(int16_t dataValueOffset READ dataValueOffset WRITE setDataValueOffset NOTIFY dataChanged)
    Q_PROPERTY(int16_t dataValueMultiplier READ dataValueMultiplier WRITE setDataValueMultiplier NOTIFY dataChanged)
    Q_PROPERTY(int16_t dataValueDivider READ dataValueDivider WRITE setDataValueDivider NOTIFY dataChanged)
public:
    static constexpr int RecordSize = 48;
    static constexpr int NameField = 32;

    explicit PdmUserCanAnalogInput(QObject *parent = nullptr);

    QString inputName() const { return m_inputName; }
    void setInputName(const QString &v)
    {
        if (FieldAssign::assign(m_inputName, v))
            emit dataChanged();
    }
    VESKO_MEMBER_PROPERTY(uint8_t, dataByteIndex, setDataByteIndex, dataChanged)
    VESKO_MEMBER_PROPERTY(uint8_t, frameId, setFrameId, dataChanged)
    VESKO_MEMBER_PROPERTY(bool, isInputEnabled, setIsInputEnabled, dataChanged)
    VESKO_MEMBER_PROPERTY(bool, isSetupByMask, setIsSetupByMask, dataChanged)
    VESKO_MEMBER_PROPERTY(bool, isSetValueOnTimeout, setIsSetValueOnTimeout, dataChanged)
    VESKO_MEMBER_PROPERTY(bool, isSwapBytes, setIsSwapBytes, dataChanged)
    VESKO_MEMBER_PROPERTY(bool, isSignedValue, setIsSignedValue, dataChanged)
    VESKO_MEMBER_PROPERTY(bool, isSize16Bit, setIsSize16Bit, dataChanged)
    VESKO_MEMBER_PROPERTY(uint8_t, canInMessageIndex, setCanInMessageIndex, dataChanged)
    VESKO_MEMBER_PROPERTY(uint16_t, dataMask, setDataMask, dataChanged)
    VESKO_MEMBER_PROPERTY(int16_t, dataValueOnTimeout, setDataValueOnTimeout, dataChanged)
    VESKO_MEMBER_PROPERTY(int16_t, dataValueOffset, setDataValueOffset, dataChanged)
    VESKO_MEMBER_PROPERTY(int16_t, dataValueMultiplier, setDataValueMultiplier, dataChanged)
    VESKO_MEMBER_PROPERTY(int16_t, dataValueDivider, setDataValueDivider, dataChanged)

    // Record I/O; the caller checks the bounds. The load emits dataChanged once; the
    // save keeps reserved bytes 35-37 and the bytes after the name's NUL.
    void loadFromStruct(const QByteArray &block, qsizetype offset);
    void saveToStruct(QByteArray &block, qsizetype offset) const;

public slots:
    // Empty name, multiplier and divider 1, every other value 0. No signal.
    void reset();

signals:
    void dataChanged();

private:
    QString m_inputName;
    uint8_t m_dataByteIndex = 0;
    uint8_t m_frameId = 0;
    bool m_isInputEnabled = false;
    bool m_isSetupByMask = false;
    bool m_isSetValueOnTimeout = false;
    bool m_isSwapBytes = false;
    bool m_isSignedValue = false;
    bool m_isSize16Bit = false;
    uint8_t m_canInMessageIndex = 0;
    uint16_t m_dataMask = 0;
    int16_t m_dataValueOnTimeout = 0;
    int16_t m_dataValueOffset = 0;
    int16_t m_dataValueMultiplier = 0;
    int16_t m_dataValueDivider = 0;
};
