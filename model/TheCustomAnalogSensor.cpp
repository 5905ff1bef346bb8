/*
 * Keeps one sensor record in memory and converts it to and from its raw 304-byte layout. Each
 * setter compares with the stored value and emits dataChanged only on a real change. Floats use a
 * plain equality test, and the table is normalised to 32 rows of 2 before any comparison. The
 * in-memory table therefore always has that shape, and loadFromStruct, setAnalogTableValue and
 * saveToStruct rely on it when they index it directly. Loading sets every field first and emits
 * once at the end.
 */
#include "TheCustomAnalogSensor.h"

#include "ByteIo.h"

#include <algorithm>

namespace {
// Byte offsets in the record: name 0-31, type 32, table size 33, tolerance 34-35 and bytes 36-39
// unused here. Then come the two line floats and the 32 point pairs from 48 to 303.
constexpr int OffType = 32, OffTableSize = 33, OffTolerance = 34, OffLinearA = 40, OffLinearB = 44, OffTable = 48;

// Floats differ unless they compare equal; NaN never equals anything.
bool floatDiffers(float a, float b) { return !(a == b); }

// Copies the overlap of the input into a fresh 32-by-2 zero table, so short lists and ragged rows
// still come out complete.
QList<QList<float>> normalisedTable(const QList<QList<float>> &in)
{
    QList<QList<float>> out(TheCustomAnalogSensor::Rows, QList<float>(2, 0.0f));
    for (int r = 0; r < TheCustomAnalogSensor::Rows && r < in.size(); ++r)
        for (int c = 0; c < 2 && c < in.at(r).size(); ++c)
            out[r][c] = in.at(r).at(c);
    return out;
}

// The size checks come first so the element loop never runs past a shorter list; for two
// normalised tables they always pass.
bool tablesDiffer(const QList<QList<float>> &a, const QList<QList<float>> &b)
{
    if (a.size() != b.size())
        return true;
    for (int r = 0; r < a.size(); ++r) {
        if (a.at(r).size() != b.at(r).size())
            return true;
        for (int c = 0; c < a.at(r).size(); ++c)
            if (floatDiffers(a.at(r).at(c), b.at(r).at(c)))
                return true;
    }
    return false;
}
} // namespace

TheCustomAnalogSensor::TheCustomAnalogSensor(QObject *parent)
    : QObject(parent), m_analogTable(Rows, QList<float>(2, 0.0f))
{
}

void TheCustomAnalogSensor::setName(const QString &v)
{
    if (v == m_name)
        return;
    m_name = v;
    emit dataChanged();
}

void TheCustomAnalogSensor::setSensorType(quint8 v)
{
    if (v == m_sensorType)
        return;
    m_sensorType = v;
    emit dataChanged();
}

// Only the upper bound is enforced here: 40 becomes 32, while 0 or 1 are kept even though a load
// would raise them to 2.
void TheCustomAnalogSensor::setTableSize(quint8 v)
{
    v = std::min<quint8>(v, Rows);
    if (v == m_tableSize)
        return;
    m_tableSize = v;
    emit dataChanged();
}

void TheCustomAnalogSensor::setRangeTolerance(quint16 v)
{
    if (v == m_rangeTolerance)
        return;
    m_rangeTolerance = v;
    emit dataChanged();
}

void TheCustomAnalogSensor::setLinearA(float v)
{
    // Setting NaN always counts as a change and emits, because NaN never compares equal.
    if (!floatDiffers(v, m_linearA))
        return;
    m_linearA = v;
    emit dataChanged();
}

void TheCustomAnalogSensor::setLinearB(float v)
{
    if (!floatDiffers(v, m_linearB))
        return;
    m_linearB = v;
    emit dataChanged();
}

// A table that equals the current one after normalising emits nothing.
void TheCustomAnalogSensor::setAnalogTable(const QList<QList<float>> &v)
{
    const QList<QList<float>> table = normalisedTable(v);
    if (!tablesDiffer(table, m_analogTable))
        return;
    m_analogTable = table;
    emit dataChanged();
}

// Rows outside 0..31 and columns other than 0 and 1 are ignored without a signal.
void TheCustomAnalogSensor::setAnalogTableValue(int row, int column, float value)
{
    if (row < 0 || row >= Rows || column < 0 || column > 1)
        return;
    if (!floatDiffers(m_analogTable.at(row).at(column), value))
        return;
    m_analogTable[row][column] = value;
    emit dataChanged();
}

void TheCustomAnalogSensor::loadFromStruct(const char *r)
{
    using namespace ByteIo;
    m_name = readUtf8Field(r, NameSize);
    m_sensorType = get<quint8>(r, OffType);
    // The device uses 2..32 rows; a byte outside that range must not make a reader
    // walk past the table. The block keeps its byte until the record is next written.
    m_tableSize = std::clamp<quint8>(get<quint8>(r, OffTableSize), MinRows, Rows);
    m_rangeTolerance = get<quint16>(r, OffTolerance);
    m_linearA = get<float>(r, OffLinearA);
    m_linearB = get<float>(r, OffLinearB);
    // Row j holds its result at 48 + 8j and its input 4 bytes later, so row 3 uses bytes 72 and
    // 76.
    for (int j = 0; j < Rows; ++j) {
        m_analogTable[j][0] = get<float>(r, OffTable + 8 * j);
        m_analogTable[j][1] = get<float>(r, OffTable + 8 * j + 4);
    }
    emit dataChanged();
}

// Writes every field and all 32 rows whatever tableSize says; bytes 36-39 keep their current
// value.
void TheCustomAnalogSensor::saveToStruct(char *r) const
{
    using namespace ByteIo;
    writeUtf8Field(r, NameSize, m_name);
    put<quint8>(r, OffType, m_sensorType);
    put<quint8>(r, OffTableSize, m_tableSize);
    put<quint16>(r, OffTolerance, m_rangeTolerance);
    put<float>(r, OffLinearA, m_linearA);
    put<float>(r, OffLinearB, m_linearB);
    for (int j = 0; j < Rows; ++j) {
        const QList<float> &row = m_analogTable.at(j);
        // value() yields 0 for a missing element, though the table always holds two per row.
        put<float>(r, OffTable + 8 * j, row.value(0));
        put<float>(r, OffTable + 8 * j + 4, row.value(1));
    }
}
