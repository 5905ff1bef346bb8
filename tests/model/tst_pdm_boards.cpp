// Board descriptions: the two PDM revisions, the board-information decode and the
// dash input pins.
#include "BoardRecords.h"
#include "ByteIo.h"

#include <QtTest>

// QtTest runs each private slot once for every row that its matching _data slot adds, and QFETCH
// reads that row's columns.
class TstPdmBoards : public QObject
{
    Q_OBJECT
private slots:
    void pdmDescription_data();
    void pdmDescription();
    void boardInfo_data();
    void boardInfo();
    void dashDescription_data();
    void dashDescription();
};

void TstPdmBoards::pdmDescription_data()
{
    QTest::addColumn<int>("revision");
    QTest::addColumn<QString>("pin7");
    QTest::addColumn<int>("recommended7");
    QTest::addColumn<int>("max7");
    QTest::addColumn<int>("maxPwm");

    // Revisions 0, 2 and 9 expect the same table. Only revision 1 differs, at output 7's pin and
    // currents and at the maximum current of the two PWM outputs.
    QTest::newRow("no PDM yet") << 0 << "B-7_15_16" << 25 << 30 << 25;
    QTest::newRow("revision 1") << 1 << "B-7_16" << 20 << 25 << 20;
    QTest::newRow("revision 2") << 2 << "B-7_15_16" << 25 << 30 << 25;
    QTest::newRow("revision 9") << 9 << "B-7_15_16" << 25 << 30 << 25;
}

void TstPdmBoards::pdmDescription()
{
    QFETCH(int, revision);
    QFETCH(QString, pin7);
    QFETCH(int, recommended7);
    QFETCH(int, max7);
    QFETCH(int, maxPwm);

    // The map is seeded with a key that buildPdmDescription never writes. The size check of 9 then
    // shows that the call replaces the map's contents rather than adding to them.
    QVariantMap m{{QStringLiteral("stale"), 1}};
    BoardRecords::buildPdmDescription(m, uint8_t(revision));
    QCOMPARE(m.size(), 9);
    QCOMPARE(m.value(QStringLiteral("outputsCount")).toInt(), 30);
    QCOMPARE(m.value(QStringLiteral("inputsCount")).toInt(), 20);
    QCOMPARE(m.value(QStringLiteral("bootInputIndex")).toInt(), 19);

    const QVariantList pins = m.value(QStringLiteral("outputPins")).toList();
    const QVariantList rec = m.value(QStringLiteral("outputsRecommendedCurrent")).toList();
    const QVariantList max = m.value(QStringLiteral("outputsMaxCurrent")).toList();
    const QVariantList pwm = m.value(QStringLiteral("isOutputPwm")).toList();
    for (const QVariantList &l : {pins, rec, max, pwm})
        QCOMPARE(l.size(), 30);
    // Index 6 is output 7 when counted from one, which is why the columns are named with 7.
    QCOMPARE(pins.at(6).toString(), pin7);
    QCOMPARE(rec.at(6).toInt(), recommended7);
    QCOMPARE(max.at(6).toInt(), max7);
    // Indexes 28 and 29 are the last two outputs, the only ones the loop below expects to be PWM.
    // Their maximum current follows the maxPwm column.
    QCOMPARE(max.at(28).toInt(), maxPwm);
    QCOMPARE(max.at(29).toInt(), maxPwm);
    // Values both revisions share.
    QCOMPARE(pins.at(0).toString(), QStringLiteral("A-1_10"));
    QCOMPARE(pins.at(29).toString(), QStringLiteral("B-24_25"));
    QCOMPARE(rec.at(1).toInt(), 25);
    QCOMPARE(max.at(1).toInt(), 30);
    QCOMPARE(rec.at(8).toInt(), 8);
    QCOMPARE(max.at(27).toInt(), 10);
    QCOMPARE(rec.at(29).toInt(), 15);
    // isOutputPwm must be false for indexes 0 to 27 and true only for 28 and 29.
    for (int i = 0; i < 30; ++i)
        QCOMPARE(pwm.at(i).toBool(), i >= 28);

    const QVariantList modes = m.value(QStringLiteral("inputsAvailableModes")).toList();
    const QVariantList inPins = m.value(QStringLiteral("inputsPins")).toList();
    QCOMPARE(modes.size(), 20);
    QCOMPARE(inPins.size(), 20);
    // Input 1 expects mode value 7, input 11 expects 6, and the boot input at index 19 (the last
    // of 20) expects 4.
    QCOMPARE(modes.at(0).toInt(), 7);
    QCOMPARE(modes.at(10).toInt(), 6);
    QCOMPARE(modes.at(19).toInt(), 4);
    QCOMPARE(inPins.at(0).toString(), QStringLiteral("A-33"));
    QCOMPARE(inPins.at(19).toString(), QStringLiteral("A-25"));
}

void TstPdmBoards::boardInfo_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("decoded");
    // 172 bytes is the shortest payload that decodes. A longer one decodes the same fields, and
    // 171 or 0 bytes give zero for every field.
    QTest::newRow("172 bytes") << 172 << true;
    QTest::newRow("longer") << 300 << true;
    QTest::newRow("171 bytes") << 171 << false;
    QTest::newRow("empty") << 0 << false;
}

void TstPdmBoards::boardInfo()
{
    QFETCH(int, size);
    QFETCH(bool, decoded);

    // The payload is zero-filled and the fields are written only when it is long enough. Short
    // rows therefore check the fallback values on an all-zero buffer.
    QByteArray payload(size, '\0');
    if (size >= 172) {
        // The writes trace the layout: vBat is a u32 at 0, 30 int16 channel offsets start at 68
        // (offset 29 at 68 + 58 = 126), boardVer is at 136, boardOptions at 140 and the serial at
        // 144.
        ByteIo::setU32(payload, 0, 14123);
        ByteIo::setI16(payload, 68, -1);
        ByteIo::setI16(payload, 68 + 2 * 29, 321);
        ByteIo::setI16(payload, 128, 999); // just past the 30 offsets: not read
        ByteIo::setU32(payload, 136, 2);
        ByteIo::setU32(payload, 140, 0b11);
        ByteIo::setU32(payload, 144, 0xA1B2C3D4);
    }
    const QVariantMap m = BoardRecords::decodePdmBoardInfo(payload);
    // The map holds the same five keys whatever the payload length, so a reader never needs to
    // check for a missing key.
    QCOMPARE(m.size(), 5);
    const QVariantList offsets = m.value(QStringLiteral("channelsOffsets")).toList();
    QCOMPARE(offsets.size(), 30);
    QCOMPARE(offsets.at(0).toInt(), decoded ? -1 : 0);
    QCOMPARE(offsets.at(29).toInt(), decoded ? 321 : 0);
    // Only the first and last offsets are set, so a zero at index 1 shows that each offset is read
    // from its own position.
    QCOMPARE(offsets.at(1).toInt(), 0);
    QCOMPARE(m.value(QStringLiteral("vBat")).toUInt(), decoded ? 14123u : 0u);
    QCOMPARE(m.value(QStringLiteral("boardVer")).toUInt(), decoded ? 2u : 0u);
    QCOMPARE(m.value(QStringLiteral("boardOptions")).toUInt(), decoded ? 3u : 0u);
    QCOMPARE(m.value(QStringLiteral("boardSerial")).toUInt(), decoded ? 0xA1B2C3D4u : 0u);
}

void TstPdmBoards::dashDescription_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("analog0");
    QTest::addColumn<QString>("freq2");
    QTest::addColumn<QString>("di9");
    // Versions 4 and 200 expect one set of pin names and versions 0 and 3 another. By these rows
    // the switch lies between 3 and 4.
    QTest::newRow("version 4") << 4 << "23" << "8" << "4";
    QTest::newRow("version 200") << 200 << "23" << "8" << "4";
    QTest::newRow("version 3") << 3 << "BR1 - 9 " << "G1 - 6" << " -- ";
    QTest::newRow("version 0") << 0 << "BR1 - 9 " << "G1 - 6" << " -- ";
}

void TstPdmBoards::dashDescription()
{
    QFETCH(int, version);
    QFETCH(QString, analog0);
    QFETCH(QString, freq2);
    QFETCH(QString, di9);

    const QVariantMap m = BoardRecords::dashDescription(uint8_t(version));
    const QVariantMap analog = m.value(QStringLiteral("analogInputs")).toMap();
    const QVariantMap freq = m.value(QStringLiteral("freqInputs")).toMap();
    const QStringList di = m.value(QStringLiteral("DI")).toStringList();
    // There are 11 analog inputs. Index 10 is the fifth input with a pull-up, whose description is
    // the same in both versions.
    QCOMPARE(analog.value(QStringLiteral("pin")).toStringList().size(), 11);
    QCOMPARE(analog.value(QStringLiteral("pin")).toStringList().at(0), analog0);
    QCOMPARE(analog.value(QStringLiteral("description")).toStringList().at(10), QStringLiteral("5 Вход(с подтяжкой)"));
    QCOMPARE(freq.value(QStringLiteral("pin")).toStringList().at(2), freq2);
    QCOMPARE(freq.value(QStringLiteral("description")).toStringList().at(1),
             QStringLiteral("2 Вход для индуктивных датчиков"));
    // The four pulse inputs carry their own indexes 0 to 3.
    QCOMPARE(freq.value(QStringLiteral("inputIndex")).toList(), (QVariantList{0, 1, 2, 3}));
    // There are ten digital inputs. Index 8 is the ninth, which the older versions mark as
    // unavailable.
    QCOMPARE(di.size(), 10);
    QCOMPARE(di.at(8), di9);
    // Digital inputs 1 to 4 share the pulse inputs' pins.
    QCOMPARE(di.mid(0, 4), freq.value(QStringLiteral("pin")).toStringList());
}

// QTEST_GUILESS_MAIN builds a main that runs the slots under QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TstPdmBoards)
#include "tst_pdm_boards.moc"
