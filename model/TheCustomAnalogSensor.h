#pragma once

// One user analog conversion (a line, a table of up to 32 points or a range table),
// mirroring a 304-byte record of the dash settings block.

#include <QList>
#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

class TheCustomAnalogSensor : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read-only type")
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY dataChanged)
    Q_PROPERTY(quint8 sensorType READ sensorType WRITE setSensorType NOTIFY dataChanged)
    Q_PROPERTY(quint8 tableSize READ tableSize WRITE setTableSize NOTIFY dataChanged)
    Q_PROPERTY(quint16 rangeTolerance READ rangeTolerance WRITE setRangeTolerance NOTIFY dataChanged)
    Q_PROPERTY(float linearA READ linearA WRITE setLinearA NOTIFY dataChanged)
    Q_PROPERTY(float linearB READ linearB WRITE setLinearB NOTIFY dataChanged)
    Q_PROPERTY(QList<QList<float>> analogTable READ analogTable WRITE setAnalogTable NOTIFY dataChanged)

public:
    static constexpr int RecordSize = 304;
    static constexpr int NameSize = 32;
    static constexpr int Rows = 32;
    static constexpr int MinRows = 2;

    explicit TheCustomAnalogSensor(QObject *parent = nullptr);

    // Record <-> object; `record` points at the 304 bytes of this sensor's record.
    void loadFromStruct(const char *record);
    void saveToStruct(char *record) const;

    QString name() const { return m_name; }
    quint8 sensorType() const { return m_sensorType; }
    quint8 tableSize() const { return m_tableSize; }
    quint16 rangeTolerance() const { return m_rangeTolerance; }
    float linearA() const { return m_linearA; }
    float linearB() const { return m_linearB; }
    QList<QList<float>> analogTable() const { return m_analogTable; }

    void setName(const QString &v);
    void setSensorType(quint8 v);
    void setTableSize(quint8 v);
    void setRangeTolerance(quint16 v);
    void setLinearA(float v);
    void setLinearB(float v);
    // Keeps the shape of 32 rows of 2 values: missing values become 0, extra ones
    // are dropped.
    void setAnalogTable(const QList<QList<float>> &v);

public slots:
    // One table value (column 0 result, 1 input); QML cannot write into a row of the
    // nested list property in place.
    void setAnalogTableValue(int row, int column, float value);

signals:
    void dataChanged();

private:
    QString m_name;
    quint8 m_sensorType = 0;
    quint8 m_tableSize = 0;
    quint16 m_rangeTolerance = 0;
    float m_linearA = 0;
    float m_linearB = 0;
    QList<QList<float>> m_analogTable;
};
