/*
 * Holds one digital input of the user CAN configuration as QML-visible properties and converts it
 * to and from a fixed 36-byte record inside a larger byte block. Callers fill it with
 * loadFromStruct, let QML edit it through the setters, and write it back with saveToStruct at the
 * same offset. Every property reports through the one dataChanged signal.
 */
#pragma once

// One user CAN digital input (36-byte record, the same on the dash and the PDM).

#include "FieldAssign.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>
#include <QtQmlIntegration/qqmlintegration.h>

// QML can read and bind to instances but cannot create them; objects are made and parented from
// C++.
class UserCanDigitalInput : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read-only type")
    Q_PROPERTY(QString inputName READ inputName WRITE setInputName NOTIFY dataChanged)
    Q_PROPERTY(uint8_t canInMessageIndex READ canInMessageIndex WRITE setCanInMessageIndex NOTIFY dataChanged)
    Q_PROPERTY(bool isInputEnabled READ isInputEnabled WRITE setIsInputEnabled NOTIFY dataChanged)
    Q_PROPERTY(bool isSetupByMask READ isSetupByMask WRITE setIsSetupByMask NOTIFY dataChanged)
    Q_PROPERTY(bool isResetOnTimeout READ isResetOnTimeout WRITE setIsResetOnTimeout NOTIFY dataChanged)
    Q_PROPERTY(bool isSetOnTimeout READ isSetOnTimeout WRITE setIsSetOnTimeout NOTIFY dataChanged)
    Q_PROPERTY(uint8_t frameId READ frameId WRITE setFrameId NOTIFY dataChanged)
    Q_PROPERTY(uint8_t dataMask READ dataMask WRITE setDataMask NOTIFY dataChanged)
    Q_PROPERTY(uint8_t dataByteIndex READ dataByteIndex WRITE setDataByteIndex NOTIFY dataChanged)
public:
    static constexpr int RecordSize = 36;
    // Byte width set aside for the name inside the 36-byte record.
    static constexpr int NameField = 32;

    explicit UserCanDigitalInput(QObject *parent = nullptr);

    QString inputName() const { return m_inputName; }
    // Emits only when FieldAssign::assign reports that the stored name actually changed, so
    // writing the same text again triggers no binding updates.
    void setInputName(const QString &v)
    {
        if (FieldAssign::assign(m_inputName, v))
            emit dataChanged();
    }
    // All nine properties share dataChanged as their notify signal, so a change to any one of them
    // re-evaluates every QML binding on this object.
    VESKO_MEMBER_PROPERTY(uint8_t, canInMessageIndex, setCanInMessageIndex, dataChanged)
    VESKO_MEMBER_PROPERTY(bool, isInputEnabled, setIsInputEnabled, dataChanged)
    VESKO_MEMBER_PROPERTY(bool, isSetupByMask, setIsSetupByMask, dataChanged)
    VESKO_MEMBER_PROPERTY(bool, isResetOnTimeout, setIsResetOnTimeout, dataChanged)
    VESKO_MEMBER_PROPERTY(bool, isSetOnTimeout, setIsSetOnTimeout, dataChanged)
    VESKO_MEMBER_PROPERTY(uint8_t, frameId, setFrameId, dataChanged)
    VESKO_MEMBER_PROPERTY(uint8_t, dataMask, setDataMask, dataChanged)
    VESKO_MEMBER_PROPERTY(uint8_t, dataByteIndex, setDataByteIndex, dataChanged)

    // Record I/O; the caller checks the bounds. The load emits dataChanged once; the
    // save keeps bits 0-1 of byte 33 and the bytes after the name's NUL.
    void loadFromStruct(const QByteArray &block, qsizetype offset);
    void saveToStruct(QByteArray &block, qsizetype offset) const;

public slots:
    // Empty name, every other value 0. No signal.
    void reset();

signals:
    void dataChanged();

private:
    // These defaults match the state reset() leaves: an empty name, zeros and false.
    QString m_inputName;
    uint8_t m_canInMessageIndex = 0;
    bool m_isInputEnabled = false;
    bool m_isSetupByMask = false;
    bool m_isResetOnTimeout = false;
    bool m_isSetOnTimeout = false;
    uint8_t m_frameId = 0;
    uint8_t m_dataMask = 0;
    uint8_t m_dataByteIndex = 0;
};
