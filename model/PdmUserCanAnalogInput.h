#pragma once

// One named user CAN analog input of the PDM (48-byte record): the name in bytes
// 0-31, the CAN decoding from byte 32.

#include "CanAnalogDecoding.h"

#include <QString>

class PdmUserCanAnalogInput : public CanAnalogDecoding
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read-only type")
    Q_PROPERTY(QString inputName READ inputName WRITE setInputName NOTIFY dataChanged)
public:
    static constexpr int RecordSize = 48;
    static constexpr int NameField = 32;
    static constexpr int DecodingOffset = 32;

    explicit PdmUserCanAnalogInput(QObject *parent = nullptr) : CanAnalogDecoding(parent) {}

    QString inputName() const { return m_inputName; }
    void setInputName(const QString &v)
    {
        if (FieldAssign::assign(m_inputName, v))
            emit dataChanged();
    }

    // Record I/O; the caller checks the bounds. The load emits dataChanged once; the
    // save keeps reserved bytes 35-37 and the bytes after the name's NUL.
    void loadFromStruct(const QByteArray &block, qsizetype offset);
    void saveToStruct(QByteArray &block, qsizetype offset) const;

public slots:
    // Empty name, multiplier and divider 1, every other value 0. No signal.
    void reset();

private:
    QString m_inputName;
};
