// User CAN sets of the dash and the PDM: free states, both stored layouts, names,
// reserved bytes and the data-field list of a transmit message.
#include "ByteIo.h"
#include "PdmCustomCanSettings.h"
#include "TestSupport.h"
#include "VeskoCustomCanSettings.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Section sizes in bytes of the stored dash and PDM CAN sets; the PDM set is stored at
// PdmCanOffset inside a block of PdmBlockSize bytes. The section ends at 30464 + 3592 = 34056, so
// the block has bytes on both sides of it that pdmSectionRoundTrip checks stay untouched.
constexpr int DashSection = 4176;
constexpr int PdmSection = 3592;
constexpr int PdmBlockSize = 40960;
constexpr int PdmCanOffset = 30464;

// U+0416 takes two bytes in UTF-8, so n letters fill 2n bytes: 16 letters are exactly 32 bytes,
// one more than a 32-byte name field can hold beside its NUL.
QString cyrillic(int letters)
{
    return QString(letters, QChar(0x0416)); // Ж: two bytes of UTF-8
}

// Loads a section into a fresh set of the given device, stores it back over the
// same bytes and returns them.
QByteArray loadAndSave(bool pdm, const QByteArray &section)
{
    // Works on a copy, so the caller's section stays as passed and the returned block can be
    // compared against it.
    QByteArray block = section;
    if (pdm) {
        PdmCustomCanSettings can;
        can.loadFromStruct(block, 0);
        can.saveToStruct(block, 0);
    } else {
        VeskoCustomCanSettings can;
        can.loadFromStruct(block, 0);
        can.saveToStruct(block, 0);
    }
    return block;
}
} // namespace

// Each private slot is a Qt Test case; a slot named with _data supplies the rows that the slot of
// the same name reads with QFETCH.
class TstExtraCan : public QObject
{
    Q_OBJECT
private slots:
    void messageReset_data();
    void messageReset();
    void canIdText_data();
    void canIdText();
    void removeUserDataAt_data();
    void removeUserDataAt();
    void removedFieldLivesUntilEventLoop();
    void fieldEncoding_data();
    void fieldEncoding();
    void freeStates_data();
    void freeStates();
    void freeStateShowsInModel();
    void nameFields_data();
    void nameFields();
    void pdmSectionRoundTrip_data();
    void pdmSectionRoundTrip();
    void outOfRangeSectionIsRefused();
    void flagAndSettersNotifyOnChangeOnly();
};

// Expected identifiers are a device base plus the index: receive 0x500 for the PDM and 0x600 for
// the dash, transmit 0x550 and 0x650. For example, dash transmit 7 is 0x650 + 7 = 0x657, and PDM
// receive 255 is 0x500 + 0xFF = 0x5FF.
void TstExtraCan::messageReset_data()
{
    QTest::addColumn<bool>("pdm");
    QTest::addColumn<bool>("transmit");
    QTest::addColumn<int>("index");
    QTest::addColumn<uint>("canId");

    QTest::newRow("PDM receive 3") << true << false << 3 << 0x503u;
    QTest::newRow("dash receive 3") << false << false << 3 << 0x603u;
    QTest::newRow("dash transmit 7") << false << true << 7 << 0x657u;
    QTest::newRow("PDM transmit 0") << true << true << 0 << 0x550u;
    QTest::newRow("any index is added to the base") << true << false << 255 << 0x5FFu;
}

void TstExtraCan::messageReset()
{
    QFETCH(bool, pdm);
    QFETCH(bool, transmit);
    QFETCH(int, index);
    QFETCH(uint, canId);

    // Flags and the frame position are set to non-default values first, so each default checked
    // after reset has to be written by reset itself.
    if (!transmit) {
        UserInCanMessage m(nullptr, pdm);
        m.setIsMessageEnabled(true);
        m.setIsIdExtended(true);
        m.setIsFrameSet(true);
        m.setFrameIdPosition(3);
        QSignalSpy spy(&m, &UserInCanMessage::dataChanged);
        m.reset(uint8_t(index));
        // reset must not emit dataChanged, even though every value above changes.
        QCOMPARE(spy.count(), 0);
        QCOMPARE(m.canId(), canId);
        QCOMPARE(m.frameSize(), uint8_t(8));
        QCOMPARE(m.timeoutMillis(), uint16_t(2000));
        QVERIFY(!m.isMessageEnabled() && !m.isIdExtended() && !m.isFrameSet());
        QCOMPARE(m.frameIdPosition(), uint8_t(0));
    } else {
        UserOutCanMessage m(nullptr, pdm);
        m.setIsMessageEnabled(true);
        // Every data field is dirtied so that the loop below proves reset clears each of the 16
        // fields, not just the first.
        for (auto *d : m.userData()) {
            d->setInChannelType(6);
            d->setDataValueMultiplier(-3);
            d->setConfigBits(3);
        }
        QSignalSpy spy(&m, &UserOutCanMessage::dataChanged);
        m.reset(uint8_t(index));
        QCOMPARE(spy.count(), 0);
        QCOMPARE(m.canId(), canId);
        QCOMPARE(m.rateMillis(), uint16_t(100));
        QCOMPARE(m.frameSize(), uint8_t(8));
        QVERIFY(!m.isMessageEnabled() && !m.isIdExtended());
        QCOMPARE(m.userData().size(), 16);
        for (auto *d : m.userData()) {
            // The record is pre-filled with 0x77, so a byte that saveToStruct leaves unwritten or
            // non-zero shows up in the comparison; all 12 bytes must come back zero.
            QByteArray rec(12, char(0x77));
            d->saveToStruct(rec, 0);
            QCOMPARE(rec, QByteArray(12, '\0'));
        }
    }
}

void TstExtraCan::canIdText_data()
{
    QTest::addColumn<uint>("id");
    QTest::addColumn<QString>("text");
    // The expected text is the identifier in uppercase hex with a 0x prefix, followed by its
    // decimal value in parentheses, for example 0x7FF(2047).
    QTest::newRow("zero") << 0u << "0x0(0)";
    QTest::newRow("standard max") << 0x7FFu << "0x7FF(2047)";
    QTest::newRow("PDM base") << 0x500u << "0x500(1280)";
    QTest::newRow("extended max") << 0x1FFFFFFFu << "0x1FFFFFFF(536870911)";
}

void TstExtraCan::canIdText()
{
    QFETCH(uint, id);
    QFETCH(QString, text);
    UserInCanMessage m; // without an owner: dash identifiers
    m.setCanId(id);
    QCOMPARE(m.getCanIdStr(), text);
    // reset(2) on an unowned message yields 0x602, which is the dash receive base plus 2.
    m.reset(2);
    QCOMPARE(m.canId(), 0x602u);
}

void TstExtraCan::removeUserDataAt_data()
{
    QTest::addColumn<int>("index");
    // For each position after the removal, order gives the position the field held before. The
    // removed slot closes up and a fresh field is appended at position 15; for example, removing 7
    // gives 0..6, 8..15, -1.
    QTest::addColumn<QList<int>>("order"); // former positions, -1 for a new cleared field
    QTest::addColumn<int>("emits");

    QList<int> identity;
    for (int j = 0; j < 16; ++j)
        identity << j;
    QList<int> from0 = identity.mid(1) << -1;
    QList<int> from15 = identity.mid(0, 15) << -1;
    QList<int> from7 = identity.mid(0, 7) + identity.mid(8) << -1;
    QTest::newRow("first") << 0 << from0 << 1;
    QTest::newRow("middle") << 7 << from7 << 1;
    QTest::newRow("last") << 15 << from15 << 1;
    // Indexes outside 0..15 leave the list as it was and emit nothing.
    QTest::newRow("past the end") << 16 << identity << 0;
    QTest::newRow("negative") << -1 << identity << 0;
}

void TstExtraCan::removeUserDataAt()
{
    QFETCH(int, index);
    QFETCH(QList<int>, order);
    QFETCH(int, emits);

    UserOutCanMessage m;
    // This is a snapshot of the pointers, so the checks below compare object identity rather than
    // field values.
    const QList<UserOutCanMessageData *> before = m.userData();
    for (int j = 0; j < 16; ++j)
        before[j]->setConstantData(int16_t(100 + j));
    QSignalSpy spy(&m, &UserOutCanMessage::dataChanged);
    m.removeUserDataAt(index);
    QCOMPARE(spy.count(), emits);
    const QList<UserOutCanMessageData *> after = m.userData();
    QCOMPARE(after.size(), 16);
    for (int j = 0; j < 16; ++j) {
        // The appended field must be a new object, cleared, and parented to the message.
        if (order[j] < 0) {
            QVERIFY(!before.contains(after[j]));
            QCOMPARE(after[j]->constantData(), int16_t(0));
            QCOMPARE(after[j]->parent(), &m);
        } else {
            // Kept fields must be the same objects moved up, not copies.
            QCOMPARE(after[j], before[order[j]]);
        }
    }
}

void TstExtraCan::removedFieldLivesUntilEventLoop()
{
    UserOutCanMessage m;
    // QPointer turns null when the field is destroyed, which shows when deletion actually happens.
    QPointer<UserOutCanMessageData> removed = m.userData().at(4);
    removed->setConstantData(42);
    bool readInSignal = false;
    // A delegate bound to the removed field reads it while the list change is delivered.
    connect(&m, &UserOutCanMessage::dataChanged, this, [&] { readInSignal = removed && removed->constantData() == 42; });
    m.removeUserDataAt(4);
    QVERIFY(readInSignal);
    QVERIFY(removed); // still alive: deleted later
    // This delivers pending deferred-delete events without running an event loop. The removed
    // field must be destroyed only at this point, so removal schedules deletion rather than
    // deleting at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!removed);
}

// Each row edits one element of a set whose messages and inputs are all in use,
// stores the set and compares the bytes at one place of the section.
void TstExtraCan::fieldEncoding_data()
{
    QTest::addColumn<bool>("pdm");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("at");
    QTest::addColumn<QByteArray>("bytes");

    // Both devices get the same edits at device-specific places. Transmit messages start at 64 on
    // the PDM and 128 on the dash, and are 200 bytes each. Digital inputs start at 2432 and 1728,
    // 36 bytes each. The frame-index masks are at 3584 and 4160. Receive messages are 8 bytes each
    // from offset 0.
    for (bool pdm : {false, true}) {
        const char *dev = pdm ? "PDM " : "dash ";
        const int out = pdm ? 64 : 128;
        const int digital = pdm ? 2432 : 1728;
        const int masks = pdm ? 3584 : 4160;
        // The lambda prefixes the device to the row name and pushes the pdm column, returning the
        // row so the remaining columns can be chained.
        auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(QString(dev) + name)) << pdm; };
        // The row name says 70 is cut to 6 bits, which keeps 70 & 0x3F = 6.
        row("receive frame size cut to 6 bits") << "in1.frameSize=70" << 8 + 4 << QByteArray::fromHex("4018");
        row("receive frame chain bits") << "in0.chain" << 4 << QByteArray::fromHex("C521");
        // Receive message 7 starts at 7 * 8 = 56. 0x1FFFFFFF is stored little-endian as FF FF FF
        // 1F, and the timeout of 1 appears as 01 00 at offset 62.
        row("receive identifier and timeout") << "in7.id" << 56 << QByteArray::fromHex("FFFFFF1F40200100");
        row("transmit flags") << "out1.flags" << out + 200 + 4 << QByteArray::fromHex("23");
        row("transmit rate") << "out1.rate" << out + 200 + 6 << QByteArray::fromHex("E803");
        // A transmit message has an 8-byte header followed by 12-byte data fields, so field 3 sits
        // at 8 + 3 * 12 = 44. INT16_MIN ends the record as 00 80.
        row("data field word") << "out0.data3" << out + 8 + 36 << QByteArray::fromHex("0C057FE3FFFF0200FDFF0080");
        // Digital input 4 is at 4 * 36 = 144; the 32-byte name is skipped to reach its settings
        // bytes.
        row("digital input bits") << "digital4" << digital + 144 + 32 << QByteArray::fromHex("97FC0880");
        row("frame-index masks") << "masks" << masks << QByteArray::fromHex("0102030405060708");
    }
    // Dash analog inputs are 20-byte records with no name, so input 2 is at 2880 + 40. PDM analog
    // inputs are 48 bytes with a 32-byte name, giving 1664 + 96 + 32.
    QTest::newRow("dash analog input word") << false << "analog2" << 2880 + 40
                                            << QByteArray::fromHex("0B07050302453800" "0000FFFF9CFF0A00F6FF6400");
    QTest::newRow("PDM analog input bytes") << true << "analog2" << 1664 + 96 + 32
                                            << QByteArray::fromHex("02453800" "0000FFFF9CFF0A00F6FF6400");
}

// Shared by both devices. The edit string selects one group of setters, and a string that matches
// no branch changes nothing. Analog is a separate template parameter so that the dash-only setters
// are compiled just for VeskoUserCanAnalogInput.
template <typename Can, typename Analog>
static void applyEdit(Can &can, Analog *analog, const QString &edit)
{
    auto in = can.canInMessages();
    auto out = can.canOutMessages();
    if (edit == "in1.frameSize=70") {
        in[1]->setFrameSize(70);
    } else if (edit == "in0.chain") {
        in[0]->setFrameIdPosition(5);
        in[0]->setIsFrameSet(true);
        in[0]->setIsIdExtended(true);
    } else if (edit == "in7.id") {
        in[7]->setCanId(0x1FFFFFFF);
        in[7]->setTimeoutMillis(1);
    } else if (edit == "out1.flags") {
        out[1]->setIsIdExtended(true);
    } else if (edit == "out1.rate") {
        out[1]->setRateMillis(1000);
    } else if (edit == "out0.data3") {
        auto *d = out[0]->userData()[3];
        d->setInChannelType(12);
        d->setInChannel(5);
        d->setDataSize(15);
        d->setDataByteIndex(7);
        d->setDataBitIndex(3);
        d->setConfigBits(2);
        d->setIsSignedValue(true);
        d->setIsSwapBytes(true);
        d->setDataValueOffset(-1);
        d->setDataValueMultiplier(2);
        d->setDataValueDivider(-3);
        d->setConstantData(INT16_MIN);
    } else if (edit == "digital4") {
        auto *d = can.canDigitalInputs()[4];
        d->setCanInMessageIndex(7);
        d->setIsSetOnTimeout(true);
        d->setFrameId(63);
        d->setDataMask(0x08);
        d->setDataByteIndex(0x80);
    } else if (edit == "masks") {
        can.setCanInMessagesFrameIdMask({1, 2, 3, 4, 5, 6, 7, 8});
    } else if (edit == "analog2") {
        if constexpr (std::is_same_v<Analog, VeskoUserCanAnalogInput>) {
            analog->setInChannelType(11);
            analog->setInChannel(7);
            analog->setDestinationSensId(5);
            analog->setAnalogTableId(3);
        }
        analog->setDataByteIndex(2);
        analog->setFrameId(5);
        analog->setIsSize16Bit(true);
        analog->setCanInMessageIndex(3);
        analog->setDataMask(0xFFFF);
        analog->setDataValueOnTimeout(-100);
        analog->setDataValueOffset(10);
        analog->setDataValueMultiplier(-10);
        analog->setDataValueDivider(100);
    }
}

// Enables every message and input so that the edited values are stored as set. freeStates and
// freeStateShowsInModel show that disabled entries are instead stored in a reset state.
template <typename Can>
static void enableAll(Can &can)
{
    for (auto *m : can.canInMessages()) {
        m->setIsMessageEnabled(true);
        m->setFrameSize(8);
    }
    for (auto *m : can.canOutMessages()) {
        m->setIsMessageEnabled(true);
        m->setFrameSize(8);
    }
    for (auto *d : can.canDigitalInputs())
        d->setIsInputEnabled(true);
    for (auto *a : can.canAnalogInputs())
        a->setIsInputEnabled(true);
}

void TstExtraCan::fieldEncoding()
{
    QFETCH(bool, pdm);
    QFETCH(QString, edit);
    QFETCH(int, at);
    QFETCH(QByteArray, bytes);

    // The section is zero-filled at the device's exact size and the set is saved at offset 0, so
    // the offsets in the rows are relative to the section.
    QByteArray section(pdm ? PdmSection : DashSection, '\0');
    if (pdm) {
        PdmCustomCanSettings can;
        enableAll(can);
        applyEdit(can, can.canAnalogInputs()[2], edit);
        QVERIFY(can.saveToStruct(section, 0));
    } else {
        VeskoCustomCanSettings can;
        enableAll(can);
        applyEdit(can, can.canAnalogInputs()[2], edit);
        QVERIFY(can.saveToStruct(section, 0));
    }
    // Hex with separators makes a failing comparison print readable bytes.
    QCOMPARE(section.mid(at, bytes.size()).toHex(' '), bytes.toHex(' '));

    // Loading the stored section gives the same bytes back.
    QCOMPARE(loadAndSave(pdm, section).toHex(), section.toHex());
}

// Rows patch an all-0xFF section, load it, store it and compare the bytes there.
void TstExtraCan::freeStates_data()
{
    QTest::addColumn<bool>("pdm");
    QTest::addColumn<int>("at");
    QTest::addColumn<QByteArray>("patch");
    QTest::addColumn<QByteArray>("stored");

    // Receive message 2 is at 16. Disabled, it is stored as reset: identifier 0x502 as 02 05 00
    // 00, and timeout 2000 = 0x07D0 as D0 07.
    QTest::newRow("PDM receive 2 disabled") << true << 16 << QByteArray::fromHex("0102030400FC0000")
                                            << QByteArray::fromHex("020500000020D007");
    // Bit 0x02 of byte 5 comes through from the patch (0x20 becomes 0x22), matching the bit
    // pdmSectionRoundTrip checks is kept.
    QTest::newRow("PDM receive 2 disabled, bit 9 set") << true << 16 << QByteArray::fromHex("0102030400020000")
                                                       << QByteArray::fromHex("020500000022D007");
    // Transmit message 1 at 64 + 200 is stored as reset: identifier 0x551 and rate 100 = 0x64.
    QTest::newRow("PDM transmit 1 disabled") << true << 64 + 200 << QByteArray::fromHex("01020304FE00FFFF")
                                             << QByteArray::fromHex("51050000200064" "00");
    // PDM analog input 5 at 1664 + 240 reads message 9 and is stored cleared: the name starts with
    // NUL and the three settings bytes become zero, while the rest of the name field keeps its
    // 0xFF.
    QTest::newRow("PDM analog input on message 9")
        << true << 1664 + 48 * 5 << (QByteArray("x") + QByteArray(31, char(0xFF)) + QByteArray::fromHex("01FF9F"))
        << (QByteArray(1, '\0') + QByteArray(31, char(0xFF)) + QByteArray::fromHex("000000"));
    // In the free state, multiplier and divider are stored as 1 (01 00) and the other scaling
    // words as zero.
    QTest::newRow("PDM analog input scaling of the free state")
        << true << 1664 + 48 * 5 + 38 << QByteArray::fromHex("FFFFFFFFFFFFFFFFFFFF")
        << QByteArray::fromHex("00000000000001000100");
    // Bytes 35..37 of a PDM analog record are copied through unchanged even in the free state.
    QTest::newRow("PDM analog input reserved bytes kept")
        << true << 1664 + 48 * 5 + 35 << QByteArray::fromHex("123456") << QByteArray::fromHex("123456");
    QTest::newRow("dash analog input on message 9")
        << false << 2880 + 20 * 5 << QByteArray::fromHex("0102030405FF9FABCDEFFFFFFFFFFFFFFFFFFFFF")
        << QByteArray::fromHex("00000000000000ABCDEF00000000000000000000");
    // Digital input 31 reads message 15 and is cleared, except for the low two bits of byte 33,
    // which are kept (0xFF & 0x03 = 0x03).
    QTest::newRow("dash digital input on message 15")
        << false << 1728 + 36 * 31 + 32 << QByteArray::fromHex("FFFFFFFF") << QByteArray::fromHex("00030000");
    // The dash receive messages fill 8 * 8 = 64 bytes, and its transmit messages start at 128. The
    // bytes from 64 to 127 must survive a load and save untouched.
    QTest::newRow("dash reserved receive slots kept") << false << 64 << QByteArray(64, char(0x3C)) << QByteArray(64, char(0x3C));
}

void TstExtraCan::freeStates()
{
    QFETCH(bool, pdm);
    QFETCH(int, at);
    QFETCH(QByteArray, patch);
    QFETCH(QByteArray, stored);

    // Everything outside the patch is 0xFF, and only the patched span is compared afterwards.
    QByteArray section(pdm ? PdmSection : DashSection, char(0xFF));
    section.replace(at, patch.size(), patch);
    const QByteArray out = loadAndSave(pdm, section);
    QCOMPARE(out.mid(at, stored.size()).toHex(' '), stored.toHex(' '));
}

void TstExtraCan::freeStateShowsInModel()
{
    PdmCustomCanSettings pdm;
    VeskoCustomCanSettings dash;
    // The same edits go through the base-class interface on both devices: receive message 2 and
    // transmit message 5 stay disabled, while message 1 is enabled for digital input 0 to read.
    for (CustomCanSettingsBase *can : {static_cast<CustomCanSettingsBase *>(&pdm), static_cast<CustomCanSettingsBase *>(&dash)}) {
        auto *in = can->canInMessages()[2];
        in->setCanId(0x123);
        in->setTimeoutMillis(7);
        auto *out = can->canOutMessages()[5];
        out->setCanId(0x321);
        out->userData()[0]->setInChannelType(6);
        can->canInMessages()[1]->setIsMessageEnabled(true);
        auto *digital = can->canDigitalInputs()[0];
        digital->setInputName("Кнопка");
        digital->setCanInMessageIndex(1);
        digital->setIsInputEnabled(true);
    }
    pdm.canAnalogInputs()[0]->setInputName("Давление");
    pdm.canAnalogInputs()[0]->setCanInMessageIndex(9);
    pdm.canAnalogInputs()[0]->setIsInputEnabled(true);
    dash.canAnalogInputs()[0]->setCanInMessageIndex(2); // message 2 is disabled
    dash.canAnalogInputs()[0]->setIsInputEnabled(true);
    dash.canAnalogInputs()[0]->setDestinationSensId(7);

    QSignalSpy pdmSpy(&pdm, &CustomCanSettingsBase::dataChanged);
    QByteArray pdmBlock(PdmBlockSize, '\0');
    QByteArray dashSection(DashSection, '\0');
    QVERIFY(pdm.saveToStruct(pdmBlock, PdmCanOffset));
    QVERIFY(dash.saveToStruct(dashSection, 0));
    // Saving rewrites the disabled entries in the model objects themselves, yet emits no
    // dataChanged.
    QCOMPARE(pdmSpy.count(), 0);

    // Disabled messages get their reset values back: the base plus the index, for example 0x550 +
    // 5 = 0x555 on the PDM.
    QCOMPARE(pdm.canInMessages()[2]->canId(), 0x502u);
    QCOMPARE(dash.canInMessages()[2]->canId(), 0x602u);
    QCOMPARE(pdm.canInMessages()[2]->timeoutMillis(), uint16_t(2000));
    QCOMPARE(pdm.canOutMessages()[5]->canId(), 0x555u);
    QCOMPARE(dash.canOutMessages()[5]->canId(), 0x655u);
    QCOMPARE(dash.canOutMessages()[5]->userData()[0]->inChannelType(), uint8_t(0));
    // The digital input reads an enabled message: kept on both devices.
    QCOMPARE(pdm.canDigitalInputs()[0]->inputName(), QStringLiteral("Кнопка"));
    QCOMPARE(dash.canDigitalInputs()[0]->inputName(), QStringLiteral("Кнопка"));
    // The PDM analog input reads message 9 and is cleared to an empty name, scaling 1/1 and
    // message 0. The dash analog input reads disabled message 2 and is cleared with multiplier 0,
    // so the free state differs by device.
    auto *pa = pdm.canAnalogInputs()[0];
    QCOMPARE(pa->inputName(), QString());
    QCOMPARE(pa->dataValueMultiplier(), int16_t(1));
    QCOMPARE(pa->dataValueDivider(), int16_t(1));
    QCOMPARE(pa->canInMessageIndex(), uint8_t(0));
    QCOMPARE(dash.canAnalogInputs()[0]->destinationSensId(), uint8_t(0));
    QCOMPARE(dash.canAnalogInputs()[0]->dataValueMultiplier(), int16_t(0));
}

void TstExtraCan::nameFields_data()
{
    QTest::addColumn<QByteArray>("field");  // 32 bytes the block holds before
    QTest::addColumn<QString>("name");      // written name
    QTest::addColumn<QByteArray>("stored"); // the 32 bytes afterwards
    QTest::addColumn<QString>("loaded");    // the name read back

    const QByteArray ff(32, char(0xFF));
    const QString ascii40 = QString(40, QChar('a'));
    // The name is cut to 31 bytes and followed by a NUL that fills the field.
    QTest::newRow("40 ASCII characters") << ff << ascii40 << (QByteArray(31, 'a') + '\0') << QString(31, QChar('a'));
    // 16 letters need 32 bytes. The cut falls on a whole character at 15 letters (30 bytes), the
    // NUL goes at byte 30, and byte 31 keeps its old 0xFF.
    QTest::newRow("16 Cyrillic letters")
        << ff << cyrillic(16) << (cyrillic(15).toUtf8() + '\0' + char(0xFF)) << cyrillic(15);
    QTest::newRow("15 Cyrillic letters kept whole")
        << ff << cyrillic(15) << (cyrillic(15).toUtf8() + '\0' + char(0xFF)) << cyrillic(15);
    const QByteArray twenty = QByteArray("abcdefghijklmnopqrst") + QByteArray(12, '\0');
    // Only the new name and its NUL are written: VWXYZ fills bytes 0..4, NUL goes at 5, and the
    // old bytes from g at 6 onward remain.
    QTest::newRow("shorter rename keeps the old tail")
        << twenty << "VWXYZ" << (QByteArray("VWXYZ") + '\0' + QByteArray("ghijklmnopqrst") + QByteArray(12, '\0'))
        << "VWXYZ";
    // An empty name writes a single NUL and leaves the other 31 bytes as they were.
    QTest::newRow("empty name") << ff << QString() << (QByteArray(1, '\0') + QByteArray(31, char(0xFF))) << QString();
}

void TstExtraCan::nameFields()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, name);
    QFETCH(QByteArray, stored);
    QFETCH(QString, loaded);

    // The same field rule for a digital input (dash and PDM) and a PDM analog input.
    QByteArray section(PdmSection, '\0');
    // Digital input 3 of the PDM is at 2432 + 108 and analog input 3 at 1664 + 144. Both are
    // preloaded with the row's old bytes.
    const int digitalName = 2432 + 36 * 3, analogName = 1664 + 48 * 3;
    section.replace(digitalName, 32, field);
    section.replace(analogName, 32, field);
    PdmCustomCanSettings can;
    // Message 0 is enabled so that the enabled inputs are kept when saved instead of being cleared
    // to their free state, whose name is empty.
    can.canInMessages()[0]->setIsMessageEnabled(true);
    auto *d = can.canDigitalInputs()[3];
    auto *a = can.canAnalogInputs()[3];
    d->setIsInputEnabled(true);
    a->setIsInputEnabled(true);
    d->setInputName(name);
    a->setInputName(name);
    QVERIFY(can.saveToStruct(section, 0));
    QCOMPARE(section.mid(digitalName, 32).toHex(' '), stored.toHex(' '));
    QCOMPARE(section.mid(analogName, 32).toHex(' '), stored.toHex(' '));

    PdmCustomCanSettings back;
    QVERIFY(back.loadFromStruct(section, 0));
    QCOMPARE(back.canDigitalInputs()[3]->inputName(), loaded);
    QCOMPARE(back.canAnalogInputs()[3]->inputName(), loaded);
}

void TstExtraCan::pdmSectionRoundTrip_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::newRow("random 3") << TestSupport::randomBlock(PdmBlockSize, 3);
    QTest::newRow("random 99") << TestSupport::randomBlock(PdmBlockSize, 99);
    QTest::newRow("all 0xFF") << QByteArray(PdmBlockSize, char(0xFF));
    // Every 32-byte name field is all 'n' with no terminator, so loading must stop at the field's
    // end.
    QByteArray noNul(PdmBlockSize, 'n'); // names of 32 bytes without a NUL
    QTest::newRow("names without NUL") << noNul;
}

void TstExtraCan::pdmSectionRoundTrip()
{
    QFETCH(QByteArray, block);

    QByteArray once = block;
    PdmCustomCanSettings first;
    QVERIFY(first.loadFromStruct(once, PdmCanOffset));
    QVERIFY(first.saveToStruct(once, PdmCanOffset));
    // Loading and saving must leave the block outside the section byte-for-byte as it was.
    QCOMPARE(once.left(PdmCanOffset), block.left(PdmCanOffset));
    QCOMPARE(once.mid(PdmCanOffset + PdmSection), block.mid(PdmCanOffset + PdmSection));
    const int s = PdmCanOffset;
    // Bits a load keeps from the stored section: bit 0x02 of each receive message's byte 5, all of
    // byte 5 of each transmit message, the three reserved bytes of each analog input, and the low
    // two bits of byte 33 of each digital input.
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(uint8_t(once[s + 8 * i + 5]) & 0x02, uint8_t(block[s + 8 * i + 5]) & 0x02);
        QCOMPARE(once[s + 64 + 200 * i + 5], block[s + 64 + 200 * i + 5]);
    }
    for (int k = 0; k < 16; ++k)
        QCOMPARE(once.mid(s + 1664 + 48 * k + 35, 3), block.mid(s + 1664 + 48 * k + 35, 3));
    for (int k = 0; k < 32; ++k)
        QCOMPARE(uint8_t(once[s + 2432 + 36 * k + 33]) & 0x03, uint8_t(block[s + 2432 + 36 * k + 33]) & 0x03);

    // The first pass may normalize values, but a second load and save of its output must change
    // nothing.
    QByteArray twice = once;
    PdmCustomCanSettings second;
    QVERIFY(second.loadFromStruct(twice, PdmCanOffset));
    QVERIFY(second.saveToStruct(twice, PdmCanOffset));
    QCOMPARE(twice.toHex(), once.toHex());
}

void TstExtraCan::outOfRangeSectionIsRefused()
{
    PdmCustomCanSettings pdm;
    VeskoCustomCanSettings dash;
    QSignalSpy spy(&dash, &CustomCanSettingsBase::dataChanged);
    // The block is one byte shorter than a dash section, so a save or load at offset 0 must refuse
    // it.
    QByteArray shortBlock(DashSection - 1, char(0x42));
    QVERIFY(!dash.saveToStruct(shortBlock, 0));
    QVERIFY(!dash.loadFromStruct(shortBlock, 0));
    // An offset of 600 puts the PDM section past the end of the block, and a negative offset is
    // refused as well.
    QVERIFY(!pdm.saveToStruct(shortBlock, 600));
    QVERIFY(!pdm.saveToStruct(shortBlock, -1));
    // Refused calls must leave the block untouched and emit no dataChanged.
    QCOMPARE(shortBlock, QByteArray(DashSection - 1, char(0x42)));
    QCOMPARE(spy.count(), 0);
    // A dash set written with the PDM layout lists is refused by their lengths.
    QVERIFY(!dash.canAnalogInputs().isEmpty());
    dash.setCanAnalogInputs({});
    QCOMPARE(dash.canAnalogInputs().size(), 64);
    // The mask list must keep its length of 8; a list of 16 leaves the eight zeros in place.
    pdm.setCanInMessagesFrameIdMask(QList<uint8_t>(16, 1));
    QCOMPARE(pdm.canInMessagesFrameIdMask(), QList<uint8_t>(8, 0));
}

void TstExtraCan::flagAndSettersNotifyOnChangeOnly()
{
    VeskoCustomCanSettings can;
    // Setting the flag to the value it already has emits nothing, so two calls with true give one
    // signal.
    QSignalSpy flag(&can, &CustomCanSettingsBase::hasChangesUpdated);
    can.setHasChanges(true);
    can.setHasChanges(true);
    QCOMPARE(flag.count(), 1);
    QCOMPARE(flag.at(0).at(0).toBool(), true);

    auto *m = can.canInMessages()[0];
    QSignalSpy changed(m, &UserInCanMessage::dataChanged);
    // setProperty returns true when the write succeeds. The first write changes frameSize and
    // emits once; the identical second write emits nothing.
    QVERIFY(m->setProperty("frameSize", 8));
    QVERIFY(m->setProperty("frameSize", 8));
    QCOMPARE(changed.count(), 1);
    QSignalSpy listChanged(&can, &CustomCanSettingsBase::dataChanged);
    // Assigning the list that is already held emits no dataChanged.
    can.setCanInMessages(can.canInMessages());
    QCOMPARE(listChanged.count(), 0);
}

// Provides main with a non-GUI application, which the deferred-delete test needs in order to post
// and deliver events.
QTEST_GUILESS_MAIN(TstExtraCan)
#include "tst_extra_can.moc"
