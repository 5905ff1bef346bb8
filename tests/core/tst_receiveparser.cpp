// The receive state machine: start-byte search, header check, dash filler, payload
// CRC, the 50 ms header gap, a payload's pace (1 KiB in every 6 s, in any pieces; one
// behind it stopped or too slow), the payload length limit and boot-loader text lines.
#include "PacketHeader.h"
#include "ReceiveParser.h"
#include "Tools.h"
#include "VeskoEnums.h"

#include <QtTest>

namespace {

// One read of the test stream: the bytes handed to the parser at time t in milliseconds, or only a
// clock tick when there are no bytes.
struct Step
{
    qint64 t = 0;
    QByteArray bytes; // empty: only let the time pass (expire)
    qint64 arrivedAfter = -1; // read late: the bytes came after this time (-1: at t)
};
using Steps = QList<Step>;

// Wire bytes of a command header; the action is fixed to CommandMessage, so no payload follows it.
QByteArray cmd(uint8_t command, uint32_t parameter = 0, uint8_t sender = VeskoEnums::Device_Vesko7)
{
    PacketHeader h;
    h.action = VeskoEnums::CommandMessage;
    h.dataOrCommand = command;
    h.sender = sender;
    h.parameter = parameter;
    return h.toBytes();
}

// A data header whose payload length and CRC match the given payload; callers change payloadLength
// afterwards to test the length limits.
PacketHeader dataHeader(uint8_t type, const QByteArray &payload, uint8_t sender)
{
    PacketHeader h;
    h.action = VeskoEnums::FlashData;
    h.dataOrCommand = type;
    h.sender = sender;
    h.parameter = 7;
    h.payloadLength = uint32_t(payload.size());
    h.payloadCrc = Tools::calcCrc32(payload);
    return h;
}

// A whole data message as the device puts it on the wire.
QByteArray data(uint8_t type, const QByteArray &payload, uint8_t sender = VeskoEnums::Device_Vesko7)
{
    QByteArray out = dataHeader(type, payload, sender).toBytes();
    // Only the Vesko7 sender gets the filler between header and payload; other senders put the
    // payload right after the header, as the PDM rows expect.
    if (sender == VeskoEnums::Device_Vesko7)
        out += QByteArray(ReceiveParser::FillerAfterDashHeader, '\xAA');
    return out + payload;
}

// A repeatable payload of n bytes, each the seed plus seven times its index, wrapping in char, so
// payloads with different seeds differ.
QByteArray payloadOf(int n, char seed = 1)
{
    QByteArray p(n, '\0');
    for (int i = 0; i < n; ++i)
        p[i] = char(seed + i * 7);
    return p;
}

// Turns an event into a short token: C command, H data header, D data with its length, X bad
// payload CRC, B bad header, ! too many bad headers, G header gap (Gd plus the kind for a data
// header), T stopped, S too slow, L plus a boot line; progress and pace give empty tokens.
QString render(const RxEvent &e, bool withLines)
{
    switch (e.kind) {
    case RxEvent::Command: return QStringLiteral("C%1").arg(e.header.dataOrCommand);
    case RxEvent::DataHeader: return QStringLiteral("H%1").arg(e.header.dataOrCommand);
    case RxEvent::PayloadProgress: return {};
    case RxEvent::PayloadPace: return {};
    case RxEvent::Data: return QStringLiteral("D%1:%2").arg(e.header.dataOrCommand).arg(e.bytes.size());
    case RxEvent::PayloadCrcBad: return QStringLiteral("X%1").arg(e.header.dataOrCommand);
    case RxEvent::BadHeader: return QStringLiteral("B");
    case RxEvent::TooManyBadHeaders: return QStringLiteral("!");
    case RxEvent::HeaderGapTimeout:
        return e.dataHeaderStarting ? QStringLiteral("Gd%1").arg(e.header.dataOrCommand) : QStringLiteral("G");
    case RxEvent::PayloadTimeout: return QStringLiteral("T%1").arg(e.header.dataOrCommand);
    case RxEvent::PayloadTooSlow: return QStringLiteral("S%1").arg(e.header.dataOrCommand);
    case RxEvent::BootLine: return withLines ? QStringLiteral("L") + QString::fromLatin1(e.bytes) : QString();
    }
    return QStringLiteral("?");
}

QStringList run(ReceiveParser &p, const Steps &steps, bool withLines = true)
{
    QStringList out;
    for (const Step &s : steps) {
        // A step without bytes only advances the clock through expire; with arrivedAfter, the
        // parser is told when the socket was last seen empty, which decides whether bytes read
        // late still came in time.
        const QList<RxEvent> events = s.bytes.isEmpty() ? p.expire(s.t)
                                      : s.arrivedAfter < 0 ? p.feed(s.bytes, s.t)
                                                           : p.feed(s.bytes, s.t, s.arrivedAfter);
        for (const RxEvent &e : events) {
            const QString r = render(e, withLines);
            // Empty tokens are dropped, so progress, pace and lines hidden by withLines leave no
            // trace in the result.
            if (!r.isEmpty())
                out << r;
        }
    }
    return out;
}

} // namespace

Q_DECLARE_METATYPE(Steps)

class TstReceiveParser : public QObject
{
    Q_OBJECT
private slots:
    void stream_data();
    void stream();
    void chunkingDoesNotMatter();
    void bootLineSplitAtEveryByte();
    void payloadBytesAndProgress();
    void badHeadersInARowDisconnect();
    void deadlinesAndReset();
};

void TstReceiveParser::stream_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<bool>("withLines");
    QTest::addColumn<QStringList>("expected");

    const QByteArray keep = cmd(VeskoEnums::KeepOnline, 0x35312E53);
    const QByteArray sync = cmd(VeskoEnums::CheckSettingsSync, 1);
    const QByteArray p100 = payloadOf(100);
    const QByteArray live = payloadOf(400, 3);
    const QByteArray dashLog = data(VeskoEnums::LogFileData, p100);
    // The header alone, with sender 0, so no filler follows; the interruption rows feed only its
    // first bytes.
    const QByteArray dashHeaderOnly = dataHeader(VeskoEnums::LogFileData, p100, 0).toBytes();

    QTest::newRow("garbage before a command, same read")
        << Steps{{0, "junk" + keep}} << true << QStringList{"Ljunk", "C0"};
    QTest::newRow("0x68 0x68 before a header")
        << Steps{{0, "hh" + keep}} << true << QStringList{"Lhh", "C0"};
    QTest::newRow("header split, 30 ms gap")
        << Steps{{0, keep.left(40)}, {30, keep.mid(40)}} << true << QStringList{"C0"};
    // The rest comes 60 ms after the first part, past the 50 ms gap, so the partial header is
    // dropped with G, the rest is not taken as a header, and the sync after it is found.
    QTest::newRow("header split, 60 ms gap: dropped, next header found")
        << Steps{{0, keep.left(40)}, {60, keep.mid(40)}, {70, sync}} << false << QStringList{"G", "C4"};
    // Read late because the thread was busy: the rest came after the last look at the
    // socket, which was before the gap or the payload wait ran out.
    QTest::newRow("header rest read 5 s late, came in time: assembled")
        << Steps{{0, keep.left(40)}, {5000, keep.mid(40), 0}} << true << QStringList{"C0"};
    // Read at 5000 ms, but with the socket seen empty at 60 ms, after the gap had run out, so the
    // partial header is dropped.
    QTest::newRow("header rest read late, socket seen empty past the gap: dropped")
        << Steps{{0, keep.left(40)}, {5000, keep.mid(40), 60}, {5010, sync}} << false << QStringList{"G", "C4"};
    QTest::newRow("payload rest read 8 s late, came in time: complete")
        << Steps{{0, dashLog.left(700)}, {8000, dashLog.mid(700), 10}} << true << QStringList{"H7", "D7:100"};
    // The socket was seen empty at 6100 ms, past the 6000 ms pace window opened at 0, so the
    // payload times out although its bytes are read at 8000.
    QTest::newRow("payload rest read late, socket seen empty past its pace: timed out")
        << Steps{{0, dashLog.left(700)}, {8000, dashLog.mid(700), 6100}, {8010, keep}} << false
        << QStringList{"H7", "T7", "C0"};
    // The kind of a cut data header is told once its byte came.
    QTest::newRow("data header interrupted")
        << Steps{{0, dashHeaderOnly.left(10)}, {50, {}}} << true << QStringList{"Gd7"};
    // Only two header bytes came, before the byte of its kind, so the gap event shows the kind as
    // 255.
    QTest::newRow("data header interrupted before its kind")
        << Steps{{0, dashHeaderOnly.left(2)}, {50, {}}} << true << QStringList{"Gd255"};
    // At 49 ms the gap has not run out; at 50 ms it has, so the deadline falls exactly 50 ms after
    // the last byte.
    QTest::newRow("lone start byte then silence")
        << Steps{{0, QByteArray(1, 'h')}, {49, {}}, {50, {}}} << true << QStringList{"G"};
    QTest::newRow("two commands in one read")
        << Steps{{0, keep + sync}} << true << QStringList{"C0", "C4"};
    QTest::newRow("dash data: filler skipped, payload whole, command after")
        << Steps{{0, dashLog + keep}} << true << QStringList{"H7", "D7:100", "C0"};
    // These offsets treat the first 88 bytes as the header and the next 1372 as the filler, so the
    // second read ends the filler and the third brings the whole payload.
    QTest::newRow("dash filler split over reads")
        << Steps{{0, dashLog.left(88 + 1000)}, {10, dashLog.mid(88 + 1000, 372)}, {20, dashLog.mid(88 + 1372)}}
        << true << QStringList{"H7", "D7:100"};
    QTest::newRow("PDM data: payload right after the header")
        << Steps{{0, data(VeskoEnums::PdmRealtimeData_MessageType, live, VeskoEnums::Device_Ostrel)}}
        << true << QStringList{"H14", "D14:400"};
    // Text inside a payload that looks like boot-loader lines counts as payload bytes and gives no
    // L events.
    QTest::newRow("payload text is not boot-loader text")
        << Steps{{0, data(VeskoEnums::BoardInfoData_MessageType, "BOOT:S1.15\r\nDONE:1\r\n", VeskoEnums::Device_Ostrel)}}
        << true << QStringList{"H16", "D16:20"};

    QByteArray badPayload = dashLog;
    // Flipping the last payload bit keeps the length but breaks the CRC, reported as X; the
    // command that follows is still found.
    badPayload[badPayload.size() - 1] = char(badPayload.at(badPayload.size() - 1) ^ 0x01);
    QTest::newRow("payload CRC mismatch") << Steps{{0, badPayload + keep}} << true << QStringList{"H7", "X7", "C0"};

    QByteArray badCrc = keep;
    badCrc[PacketHeader::CrcOffset] = char(badCrc.at(PacketHeader::CrcOffset) ^ 0x40);
    QTest::newRow("header CRC wrong") << Steps{{0, badCrc + sync}} << false << QStringList{"B", "C4"};
    QByteArray badEnd = keep;
    // Overwriting byte 83, in the header's line end, alone makes the header bad.
    badEnd[83] = 'x';
    QTest::newRow("line end wrong") << Steps{{0, badEnd + sync}} << false << QStringList{"B", "C4"};

    PacketHeader huge = dataHeader(VeskoEnums::AllData, {}, VeskoEnums::Device_Ostrel);
    // One byte above 64 KiB is refused as a bad header.
    huge.payloadLength = 64 * 1024 + 1;
    QTest::newRow("payload length above the limit is a bad header")
        << Steps{{0, huge.toBytes() + sync}} << false << QStringList{"B", "C4"};
    huge.payloadLength = 64 * 1024;
    // Exactly 64 KiB is taken; since that much payload never comes, only H0 appears and the sync
    // bytes are taken as payload.
    QTest::newRow("payload length at the limit is taken")
        << Steps{{0, huge.toBytes() + sync}} << false << QStringList{"H0"};
    PacketHeader bigLog = dataHeader(VeskoEnums::LogFileData, {}, VeskoEnums::Device_Ostrel);
    // A log chunk has a larger limit: 1 MiB plus one byte is refused.
    bigLog.payloadLength = 1024 * 1024 + 1;
    QTest::newRow("log chunk above 1 MiB") << Steps{{0, bigLog.toBytes() + sync}} << false << QStringList{"B", "C4"};

    // With zero payload length the data event follows the header at once.
    QTest::newRow("empty PDM payload completes with its header")
        << Steps{{0, data(VeskoEnums::BoardInfoData_MessageType, {}, VeskoEnums::Device_Ostrel)}}
        << true << QStringList{"H16", "D16:0"};
    QTest::newRow("empty PDM payload, next header in the same read")
        << Steps{{0, data(VeskoEnums::BoardInfoData_MessageType, {}, VeskoEnums::Device_Ostrel) + keep}}
        << true << QStringList{"H16", "D16:0", "C0"};
    const QByteArray emptyDash = data(VeskoEnums::VeskoSerialNumData, {});
    // An empty dash payload still waits for its filler: D8:0 comes only once the second read
    // completes the filler.
    QTest::newRow("empty dash payload completes after the filler")
        << Steps{{0, emptyDash.left(88)}, {10, emptyDash.mid(88)}, {20, keep}}
        << true << QStringList{"H8", "D8:0", "C0"};

    // A payload keeps its pace with 1 KiB (filler included) in every 6 s, however it
    // comes; one that stops is judged when its window ends, and asked for again.
    QTest::newRow("payload stops: timed out when its pace window ends")
        << Steps{{0, dashLog.left(88 + 1372 + 50)}, {3000, {}}, {5999, {}}, {6000, {}}} << true
        << QStringList{"H7", "T7"};
    // The first read brings the filler and 50 payload bytes, over 1 KiB, so a window starts at 0;
    // the payload is complete at 5800, before that window ends at 6000.
    QTest::newRow("slow payload within 3 s per piece")
        << Steps{{0, dashLog.left(88 + 1372 + 50)}, {2900, dashLog.mid(88 + 1372 + 50, 20)},
                 {5800, dashLog.mid(88 + 1372 + 70)}}
        << true << QStringList{"H7", "D7:100"};
    const QByteArray log5k = data(VeskoEnums::LogFileData, payloadOf(5000));
    // Each step is one 1460-byte slice, the first being exactly header and filler, so every slice
    // alone passes 1 KiB and opens a new window long before 6 s.
    Steps segments; // full-size segments 4 s apart: 365 bytes a second
    for (int i = 0; i * 1460 < log5k.size(); ++i)
        segments << Step{4000 * i, log5k.mid(1460 * i, 1460)};
    QTest::newRow("full-size segments 4 s apart keep the pace") << segments << true << QStringList{"H7", "D7:5000"};
    Steps kib; // 1 KiB every 5.9 s in one piece
    kib << Step{0, log5k.left(88 + 1024)};
    // The header plus 1024 filler bytes first, then 1024 bytes every 5.9 s: each read reaches 1
    // KiB just before its window ends and opens the next one.
    for (int i = 1; 88 + 1024 * i < log5k.size(); ++i)
        kib << Step{5900 * i, log5k.mid(88 + 1024 * i, 1024)};
    QTest::newRow("1 KiB in one piece every 5.9 s keeps the pace") << kib << true << QStringList{"H7", "D7:5000"};
    Steps trickle; // 150 bytes a second, 15 every 100 ms
    trickle << Step{0, log5k.left(88)};
    // 15 bytes every 100 ms: by 6000 ms, 60 pieces have brought 900 bytes, short of 1 KiB, and the
    // last piece has only just come, so the payload is judged too slow.
    for (int i = 1; i <= 70; ++i)
        trickle << Step{100 * i, log5k.mid(88 + 15 * (i - 1), 15)};
    QTest::newRow("150 bytes a second: too slow when the window ends") << trickle << true << QStringList{"H7", "S7"};
    // 623 + 400 leaves filler and payload at 1023 bytes; the last piece came 2900 ms before the
    // window ends at 6000, so the payload counts as too slow.
    QTest::newRow("a byte short of 1 KiB, the last 2.9 s before the window ends: too slow")
        << Steps{{0, log5k.left(88 + 623)}, {3100, log5k.mid(88 + 623, 400)}, {5999, {}}, {6000, {}}} << true
        << QStringList{"H7", "S7"};
    // The same bytes with the last piece 3000 ms before the window ends count as stopped, so 3 s
    // is where S turns into T.
    QTest::newRow("a byte short of 1 KiB, the last 3 s before the window ends: stopped")
        << Steps{{0, log5k.left(88 + 623)}, {3000, log5k.mid(88 + 623, 400)}, {5999, {}}, {6000, {}}} << true
        << QStringList{"H7", "T7"};
    // The 1024th counted byte comes at 5000 and opens a window to 11000; nothing happens at 6000,
    // and at 11000 the payload, silent since 5000, is stopped.
    QTest::newRow("1 KiB starts a new window: stopped 6 s after it")
        << Steps{{0, log5k.left(88 + 500)}, {5000, log5k.mid(88 + 500, 524)}, {6000, {}}, {10999, {}}, {11000, {}}}
        << true << QStringList{"H7", "T7"};

    QTest::newRow("boot-loader lines")
        << Steps{{0, "bootloader:ABC\r\nBOOT:S1.15\r\n"}} << true << QStringList{"Lbootloader:ABC", "LBOOT:S1.15"};
    // The text is let go at 500, 300 ms after its last byte at 200, as one line; the tick at 900
    // finds nothing more.
    QTest::newRow("boot-loader text without line end: let go 300 ms after its last byte")
        << Steps{{0, "TIME"}, {200, "OUT:3"}, {499, {}}, {500, {}}, {900, {}}} << true << QStringList{"LTIMEOUT:3"};
    QTest::newRow("boot-loader line split over two reads 30 ms apart")
        << Steps{{0, "bootloader:AB"}, {30, "CD\r\n"}} << true << QStringList{"Lbootloader:ABCD"};
    QTest::newRow("line end split from its line")
        << Steps{{0, "BOOT:S1.15\r"}, {30, "\nFLASHREADY:\r\n"}} << true << QStringList{"LBOOT:S1.15", "LFLASHREADY:"};
    QTest::newRow("W and DONE split inside DONE")
        << Steps{{0, "W:\r\nDO"}, {30, "NE:0\r\n"}} << true << QStringList{"LW:", "LDONE:0"};
    // The start of a frame ends pending text, so DONE:1 comes out as a line before the command.
    QTest::newRow("text without line end, then a frame: the frame ends it")
        << Steps{{0, "DONE:1"}, {10, keep}} << true << QStringList{"LDONE:1", "C0"};
    // 6000 bytes without a line end exceed the 4 KiB limit and are given out at the second read as
    // one line.
    QTest::newRow("endless text is not held past 4 KiB")
        << Steps{{0, QByteArray(3000, 'x')}, {10, QByteArray(3000, 'y')}} << true
        << QStringList{"L" + QString(3000, 'x') + QString(3000, 'y')};
    QTest::newRow("text around a frame, frame bytes kept out")
        << Steps{{0, "W:\r\n" + keep + "DONE:\r\n"}} << true << QStringList{"LW:", "C0", "LDONE:"};
}

void TstReceiveParser::stream()
{
    QFETCH(Steps, steps);
    QFETCH(bool, withLines);
    QFETCH(QStringList, expected);
    ReceiveParser p;
    QCOMPARE(run(p, steps, withLines), expected);
}

void TstReceiveParser::chunkingDoesNotMatter()
{
    // The same stream, whole or one byte per read 1 ms apart, gives the same messages
    // with the same payloads.
    const QByteArray stream = "xy" + cmd(VeskoEnums::KeepOnline, 5) + data(VeskoEnums::LogFileData, payloadOf(3000))
        + data(VeskoEnums::PdmRealtimeData_MessageType, payloadOf(399), VeskoEnums::Device_Ostrel)
        + data(VeskoEnums::VeskoSerialNumData, {}) + cmd(VeskoEnums::GetTrip, 99);

    // Gives the tokens of a read, leaving out lines, progress and pace, and keeps every data
    // payload so the bytes themselves can be compared.
    auto collect = [](ReceiveParser &p, const QList<RxEvent> &events, QList<QByteArray> &payloads) {
        QStringList r;
        for (const RxEvent &e : events) {
            if (e.kind == RxEvent::Data)
                payloads << e.bytes;
            if (e.kind != RxEvent::BootLine && e.kind != RxEvent::PayloadProgress && e.kind != RxEvent::PayloadPace)
                r << render(e, false);
        }
        Q_UNUSED(p);
        return r;
    };

    ReceiveParser whole;
    QList<QByteArray> wholePayloads;
    const QStringList wholeEvents = collect(whole, whole.feed(stream, 0), wholePayloads);
    QCOMPARE(wholeEvents, (QStringList{"C0", "H7", "D7:3000", "H14", "D14:399", "H8", "D8:0", "C33"}));

    ReceiveParser bytewise;
    QList<QByteArray> bytePayloads;
    QStringList byteEvents;
    // Each byte comes 1 ms after the one before, well inside the 50 ms header gap, so only the
    // splitting differs from the whole feed.
    for (int i = 0; i < stream.size(); ++i)
        byteEvents += collect(bytewise, bytewise.feed(stream.mid(i, 1), i), bytePayloads);
    QCOMPARE(byteEvents, wholeEvents);
    QCOMPARE(bytePayloads, wholePayloads);
    QCOMPARE(wholePayloads.at(0), payloadOf(3000));
}

void TstReceiveParser::bootLineSplitAtEveryByte()
{
    // The boot loader's introduction with its line end, cut at every byte, the rest
    // 30 ms later: one whole line each time, nothing held afterwards.
    const QByteArray line = "bootloader:" + QByteArray(64, '\x5c').toHex();
    const QByteArray wire = line + "\r\n";
    // Cuts run from 1 to one short of the end, so both reads are non-empty, one cut falling
    // between the \r and the \n.
    for (int cut = 1; cut < wire.size(); ++cut) {
        ReceiveParser p;
        const QStringList got = run(p, {{0, wire.left(cut)}, {30, wire.mid(cut)}});
        QCOMPARE(got, QStringList{"L" + QString::fromLatin1(line)});
        // No deadline left means no text or partial frame is held after the line.
        QVERIFY(!p.nextDeadline());
    }
}

void TstReceiveParser::payloadBytesAndProgress()
{
    // The progress events count payload bytes only (never the filler) and mark the first
    // piece; the pace marks count the filler too, one for every read that brings the
    // message's bytes since the last mark to 1 KiB, and each starts a new window.
    const QByteArray block = payloadOf(28876);
    const QByteArray wire = data(VeskoEnums::AllData, block);
    ReceiveParser p;
    QList<int> marks;
    QList<qint64> deadlines;
    QList<RxEvent> ev;
    // With 88 header and 1372 filler bytes, reads one and two are still header and filler, and
    // read three brings the first 1000 payload bytes.
    const QList<QPair<qint64, QByteArray>> reads{{0, wire.left(88 + 700)},
                                                 {1000, wire.mid(88 + 700, 324)},
                                                 {2000, wire.mid(88 + 1024, 348 + 1000)},
                                                 {3000, wire.mid(88 + 1372 + 1000, 20000)},
                                                 {4000, wire.mid(88 + 1372 + 21000)}};
    for (const auto &read : reads) {
        const QList<RxEvent> got = p.feed(read.second, read.first);
        marks << int(std::count_if(got.cbegin(), got.cend(),
                                   [](const RxEvent &e) { return e.kind == RxEvent::PayloadPace; }));
        // Pace trace: read one brings 700 counted bytes, no mark, window to 6000; read two reaches
        // 1024, a mark, window to 7000; reads three and four each pass 1 KiB, windows to 8000 and
        // 9000; read five completes the message and leaves no deadline (-1).
        deadlines << p.nextDeadline().value_or(-1);
        ev += got;
    }
    QList<uint32_t> received;
    QList<bool> first;
    QByteArray got;
    for (const RxEvent &e : ev) {
        if (e.kind == RxEvent::PayloadProgress) {
            received << e.received;
            first << e.firstPiece;
        }
        if (e.kind == RxEvent::Data)
            got = e.bytes;
    }
    QCOMPARE(received, (QList<uint32_t>{1000, 21000, 28876}));
    QCOMPARE(first, (QList<bool>{true, false, false}));
    QCOMPARE(marks, (QList<int>{0, 1, 1, 1, 1}));
    QCOMPARE(deadlines, (QList<qint64>{6000, 7000, 8000, 9000, -1}));
    QCOMPARE(got, block);
    QVERIFY(!p.receiving());
}

void TstReceiveParser::badHeadersInARowDisconnect()
{
    QByteArray bad = cmd(VeskoEnums::KeepOnline);
    // Flipping one bit in the sixth byte makes the header bad.
    bad[5] = char(bad.at(5) ^ 0x10);
    ReceiveParser p;
    // Twenty bad headers in a row give only B.
    QStringList r = run(p, {{0, bad.repeated(20)}});
    QCOMPARE(r, QStringList(20, "B"));
    // A valid header in between starts the count again.
    r = run(p, {{1, cmd(VeskoEnums::KeepOnline) + bad.repeated(20)}});
    QCOMPARE(r.count("!"), 0);
    r = run(p, {{2, bad}});
    // The count started again after the valid command, so these 20 plus this one make 21 in a row:
    // B, then the ! disconnect request.
    QCOMPARE(r, (QStringList{"B", "!"}));
    // The count starts again after the disconnect request.
    r = run(p, {{3, bad.repeated(20)}});
    QCOMPARE(r.count("!"), 0);
}

void TstReceiveParser::deadlinesAndReset()
{
    ReceiveParser p;
    QVERIFY(!p.nextDeadline());
    p.feed(cmd(VeskoEnums::KeepOnline).left(10), 100);
    // Ten header bytes at 100 ms set the gap deadline 50 ms later.
    QCOMPARE(p.nextDeadline().value_or(-1), 150);
    QVERIFY(p.receiving());
    p.reset();
    QVERIFY(!p.receiving());
    QVERIFY(!p.nextDeadline());
    // After a reset the stream starts clean: a half header is not completed by what follows.
    QCOMPARE(run(p, {{200, cmd(VeskoEnums::GetTrip, 4)}}), QStringList{"C33"});

    p.feed(data(VeskoEnums::LogFileData, payloadOf(10)).left(100), 300);
    QVERIFY(p.payloadPending());
    // The 100 bytes go past the header, so the parser waits for the payload and its deadline is
    // one pace window after 300.
    QCOMPARE(p.nextDeadline().value_or(-1), 300 + ReceiveParser::PaceMs);
    // Abandoned (asked for again): what follows is searched for the next frame.
    p.abandonPayload();
    QVERIFY(!p.payloadPending());
    QCOMPARE(run(p, {{310, cmd(VeskoEnums::GetTrip, 5)}}), QStringList{"C33"});

    // Text waiting for its line end has a deadline of its own, and a reset drops it.
    p.reset();
    p.feed(QByteArray("DON"), 400);
    // Text waiting for its line end has a flush deadline but does not count as receiving a frame.
    QCOMPARE(p.nextDeadline().value_or(-1), 400 + ReceiveParser::TextFlushMs);
    QVERIFY(!p.receiving());
    p.reset();
    QVERIFY(!p.nextDeadline());
    // After the reset, E:2 starts a new line instead of completing DON.
    QCOMPARE(run(p, {{410, "E:2\r\n"}}), QStringList{"LE:2"});
}

QTEST_GUILESS_MAIN(TstReceiveParser)
#include "tst_receiveparser.moc"
