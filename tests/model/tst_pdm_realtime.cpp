// PDM live data: the 400-byte payload decoded field by field, reset and the
// function states.
#include "ByteIo.h"
#include "PdmRealtimeData.h"
#include "TestSupport.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QSequentialIterable>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A property value, or entry `index` of a list property.
qlonglong valueOf(const QObject &o, const char *name, int index)
{
    // A negative index reads the property as a scalar. Any other index iterates the property as a
    // sequence and takes that entry. Both cases are widened to qlonglong, which holds every
    // unsigned 32-bit and signed 16-bit value the rows expect.
    const QVariant v = o.property(name);
    if (index < 0)
        return v.toLongLong();
    const QSequentialIterable list = v.value<QSequentialIterable>();
    return list.at(index).toLongLong();
}

// Counts the entries a list property exposes, so the zero checks follow the length the model
// reports.
int lengthOf(const QObject &o, const char *name)
{
    return int(o.property(name).value<QSequentialIterable>().size());
}

// Order matters: resetKeepsEcuValues pairs these names by position with the lengths 24, 32, 32,
// 32, 8, 32, 16, 32.
const char *const ListProperties[] = {"tic124AdcValues", "outputsRetriesDone", "outputsCurrent", "pwmDuties",
                                      "functionsState",  "countersValue",      "pdmCAN_AI",      "ecuSensors"};
const char *const ScalarProperties[] = {"pdmSerialNumber", "boardTemperature",        "stmTemperature",
                                        "totalCurrent",    "battVoltage",             "inputsState",
                                        "outputsState",    "outputsOvercurrentFlags", "outputsFaultFlags",
                                        "pdmFlags",        "pdmCAN_DI"};

} // namespace

class TstPdmRealtime : public QObject
{
    Q_OBJECT
private slots:
    void decode_data();
    void decode();
    void unreadGapAndSizes();
    void resetKeepsEcuValues();
    void funcState_data();
    void funcState();
    void setters();
    void qmlView_data();
    void qmlView();
};

void TstPdmRealtime::decode_data()
{
    // Each row writes `width` bytes of `raw` at `offset`, least significant first, and names the
    // property that must read `value` (index -1 for a scalar). The offsets of the last entries fix
    // where each list starts. tic124AdcValues[23] at 62 means 24 two-byte values from 16.
    // outputsCurrent[31] at 170 means 32 from 108. functionsState[7] at 236 means 8 words from
    // 208.
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");
    QTest::addColumn<qlonglong>("raw");
    QTest::addColumn<QString>("property");
    QTest::addColumn<int>("index");
    QTest::addColumn<qlonglong>("value");

    QTest::newRow("serial") << 0 << 4 << 0xFEDCBA98LL << "pdmSerialNumber" << -1 << 0xFEDCBA98LL;
    // The same bytes 0xFFF6 read -10 here but 65526 as totalCurrent, so these rows pin which
    // 16-bit fields are signed.
    QTest::newRow("board temperature signed") << 4 << 2 << 0xFFF6LL << "boardTemperature" << -1 << -10LL;
    QTest::newRow("controller temperature") << 6 << 2 << 0x8000LL << "stmTemperature" << -1 << -32768LL;
    QTest::newRow("total current unsigned") << 8 << 2 << 0xFFF6LL << "totalCurrent" << -1 << 65526LL;
    QTest::newRow("battery") << 10 << 2 << 13800LL << "battVoltage" << -1 << 13800LL;
    QTest::newRow("inputs") << 12 << 4 << 0x80000001LL << "inputsState" << -1 << 0x80000001LL;
    QTest::newRow("last analog input") << 62 << 2 << 0xFFFFLL << "tic124AdcValues" << 23 << 65535LL;
    QTest::newRow("outputs on") << 64 << 4 << 0x12345678LL << "outputsState" << -1 << 0x12345678LL;
    QTest::newRow("overcurrent") << 68 << 4 << 0x2LL << "outputsOvercurrentFlags" << -1 << 2LL;
    QTest::newRow("faults") << 72 << 4 << 0x80000000LL << "outputsFaultFlags" << -1 << 0x80000000LL;
    QTest::newRow("first retries") << 76 << 1 << 0xFFLL << "outputsRetriesDone" << 0 << 255LL;
    QTest::newRow("last output current") << 170 << 2 << 0xFFF6LL << "outputsCurrent" << 31 << 65526LL;
    QTest::newRow("last PWM duty") << 203 << 1 << 100LL << "pwmDuties" << 31 << 100LL;
    QTest::newRow("last function word") << 236 << 4 << 0x80000000LL << "functionsState" << 7 << 0x80000000LL;
    QTest::newRow("last counter") << 271 << 1 << 0xFELL << "countersValue" << 31 << 254LL;
    QTest::newRow("flags") << 272 << 4 << 0x3LL << "pdmFlags" << -1 << 3LL;
    QTest::newRow("CAN digital inputs") << 276 << 4 << 0xFFFFFFFFLL << "pdmCAN_DI" << -1 << 0xFFFFFFFFLL;
    // 0xFFFF reading -1 shows that the CAN analog inputs are signed 16-bit values.
    QTest::newRow("first CAN analog input widened") << 280 << 2 << 0xFFFFLL << "pdmCAN_AI" << 0 << -1LL;
    QTest::newRow("last CAN analog input") << 310 << 2 << 0x7FFFLL << "pdmCAN_AI" << 15 << 32767LL;
    QTest::newRow("first ECU value") << 336 << 2 << 0xFF9CLL << "ecuSensors" << 0 << -100LL;
    QTest::newRow("last ECU value") << 398 << 2 << 1234LL << "ecuSensors" << 31 << 1234LL;
}

void TstPdmRealtime::decode()
{
    QFETCH(int, offset);
    QFETCH(int, width);
    QFETCH(qlonglong, raw);
    QFETCH(QString, property);
    QFETCH(int, index);
    QFETCH(qlonglong, value);

    QByteArray payload(PdmRealtimeData::PayloadSize, '\0');
    // Little-endian write: raw 0xFEDCBA98 at offset 0 becomes the bytes 98 BA DC FE.
    for (int b = 0; b < width; ++b)
        payload[offset + b] = char((raw >> (8 * b)) & 0xFF);
    PdmRealtimeData d;
    QSignalSpy changed(&d, &PdmRealtimeData::dataChanged);
    // One successful load must emit dataChanged exactly once, not once per field.
    QVERIFY(d.loadFromPayload(payload));
    QCOMPARE(changed.count(), 1);
    const QByteArray name = property.toLatin1();
    QCOMPARE(valueOf(d, name.constData(), index), value);

    // Nothing else picked the bytes up.
    for (const char *p : ScalarProperties) {
        if (name != p)
            QCOMPARE(valueOf(d, p, -1), 0LL);
    }
    // Every other list entry must stay zero too. This catches a field decoded at a wrong offset or
    // width that spills into its neighbour.
    for (const char *p : ListProperties) {
        for (int i = 0; i < lengthOf(d, p); ++i) {
            if (name != p || i != index)
                QCOMPARE(valueOf(d, p, i), 0LL);
        }
    }
}

void TstPdmRealtime::unreadGapAndSizes()
{
    QByteArray payload(PdmRealtimeData::PayloadSize, '\0');
    // Bytes 312 to 335 follow the last CAN analog input (two bytes at 310) and come before the
    // first ECU value at 336, so no list may read them.
    std::memset(payload.data() + 312, 0xFF, 24); // between the CAN analog inputs and the ECU values
    PdmRealtimeData d;
    QVERIFY(d.loadFromPayload(payload));
    for (const char *p : ListProperties) {
        for (int i = 0; i < lengthOf(d, p); ++i)
            QCOMPARE(valueOf(d, p, i), 0LL);
    }

    QSignalSpy changed(&d, &PdmRealtimeData::dataChanged);
    // A short block and a block one byte too long are both refused without touching the model: no
    // signal is emitted and the serial stays 0.
    QVERIFY(!d.loadFromPayload(TestSupport::randomBlock(336, 3)));
    QVERIFY(!d.loadFromPayload(TestSupport::randomBlock(401, 3)));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(d.pdmSerialNumber(), 0u);
}

void TstPdmRealtime::resetKeepsEcuValues()
{
    PdmRealtimeData d;
    // The check below makes sure the random ECU values are not all zero; otherwise keeping them
    // across reset would prove nothing.
    QVERIFY(d.loadFromPayload(TestSupport::randomBlock(PdmRealtimeData::PayloadSize, 11)));
    const QList<int16_t> ecu = d.ecuSensors();
    QVERIFY(ecu != QList<int16_t>(32, 0));

    QSignalSpy changed(&d, &PdmRealtimeData::dataChanged);
    // reset emits dataChanged once and zeroes every scalar and list entry. Each list keeps its
    // length, and ecuSensors stays as loaded.
    d.reset();
    QCOMPARE(changed.count(), 1);
    for (const char *p : ScalarProperties)
        QCOMPARE(valueOf(d, p, -1), 0LL);
    const QList<int> lengths{24, 32, 32, 32, 8, 32, 16, 32};
    for (int l = 0; l < lengths.size(); ++l) {
        const char *p = ListProperties[l];
        QCOMPARE(lengthOf(d, p), lengths.at(l));
        if (QByteArray(p) != "ecuSensors") {
            for (int i = 0; i < lengths.at(l); ++i)
                QCOMPARE(valueOf(d, p, i), 0LL);
        }
    }
    QCOMPARE(d.ecuSensors(), ecu);
}

void TstPdmRealtime::funcState_data()
{
    // Function n lives in word n / 32 at bit n % 32. So 33 is word 1 bit 1, 199 is word 6 bit 7,
    // and 255 is word 7 bit 31.
    QTest::addColumn<int>("function");
    QTest::addColumn<int>("word");
    QTest::addColumn<int>("bit");
    QTest::newRow("0") << 0 << 0 << 0;
    QTest::newRow("33") << 33 << 1 << 1;
    QTest::newRow("199") << 199 << 6 << 7;
    QTest::newRow("255") << 255 << 7 << 31;
}

void TstPdmRealtime::funcState()
{
    QFETCH(int, function);
    QFETCH(int, word);
    QFETCH(int, bit);

    PdmRealtimeData d;
    QList<uint32_t> states(8, 0xFFFFFFFFu);
    states[word] &= ~(1u << bit);
    d.setFunctionsState(states);
    QVERIFY(!d.getFuncState(uint8_t(function)));
    // function ^ 1 is the neighbouring bit of the same word (33 gives 32: word 1, bit 0). With
    // every other bit set, that neighbour must read on.
    QVERIFY(d.getFuncState(uint8_t(function ^ 1)));
    states[word] = 1u << bit;
    d.setFunctionsState(states);
    QVERIFY(d.getFuncState(uint8_t(function)));
}

void TstPdmRealtime::setters()
{
    PdmRealtimeData d;
    QSignalSpy changed(&d, &PdmRealtimeData::dataChanged);
    // Setting the value already held (0 on a new model) emits nothing; only a real change emits
    // dataChanged.
    d.setBattVoltage(0);
    QCOMPARE(changed.count(), 0);
    d.setBattVoltage(12500);
    QCOMPARE(changed.count(), 1);
    d.setBoardTemperature(-10);
    QCOMPARE(d.boardTemperature(), -10);
    QCOMPARE(changed.count(), 2);
    // The lists keep their lengths.
    d.setFunctionsState({1});
    QCOMPARE(d.functionsState().size(), 8);
    QCOMPARE(changed.count(), 2);
    QVERIFY(!d.getFuncState(0));
}

void TstPdmRealtime::qmlView_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("result");
    QTest::newRow("temperature") << "live.boardTemperature" << "-10";
    QTest::newRow("analog inputs") << "live.tic124AdcValues.length + ' ' + live.tic124AdcValues[23]" << "24 4095";
    // 1250 at offset 170 (outputsCurrent[31]) divided by 100 gives 12.5.
    QTest::newRow("output current") << "live.outputsCurrent[31] / 100" << "12.5";
    // The retries of output 0 (3) plus the last PWM duty (100) give 103; both operands are
    // numbers, so this is addition.
    QTest::newRow("retries and duties") << "live.outputsRetriesDone[0] + live.pwmDuties[31]" << "103";
    QTest::newRow("counters") << "live.countersValue[31]" << "254";
    QTest::newRow("CAN analog") << "live.pdmCAN_AI[0]" << "-1";
    QTest::newRow("ECU") << "live.ecuSensors[31]" << "-100";
    // Offset 212 is functionsState[1], set to 0b10. Function 33 (word 1, bit 1) is therefore on
    // and 34 is off.
    QTest::newRow("function state") << "live.getFuncState(33) + ' ' + live.getFuncState(34)" << "true false";
}

void TstPdmRealtime::qmlView()
{
    QFETCH(QString, script);
    QFETCH(QString, result);

    QByteArray payload(PdmRealtimeData::PayloadSize, '\0');
    ByteIo::setI16(payload, 4, -10);
    ByteIo::setU16(payload, 62, 4095);
    ByteIo::setU16(payload, 170, 1250);
    ByteIo::setU8(payload, 76, 3);
    ByteIo::setU8(payload, 203, 100);
    ByteIo::setU8(payload, 271, 254);
    ByteIo::setI16(payload, 280, -1);
    ByteIo::setI16(payload, 398, -100);
    ByteIo::setU32(payload, 212, 0b10);
    PdmRealtimeData d;
    QVERIFY(d.loadFromPayload(payload));

    QQmlEngine engine;
    // The model lives on this stack frame; C++ ownership keeps the engine from deleting it through
    // its JS wrapper.
    QQmlEngine::setObjectOwnership(&d, QQmlEngine::CppOwnership);
    engine.globalObject().setProperty(QStringLiteral("live"), engine.newQObject(&d));
    const QJSValue v = engine.evaluate(script);
    QVERIFY2(!v.isError(), qPrintable(v.toString()));
    QCOMPARE(v.toString(), result);
}

QTEST_GUILESS_MAIN(TstPdmRealtime)
#include "tst_pdm_realtime.moc"
