// Wire codec: device CRC, standard CRC, gzip, the 88-byte header and the choice
// of payload, parameter and digest for every outgoing message.
#include "ByteIo.h"
#include "DeviceBlocks.h"
#include "FirmwareVersion.h"
#include "Gzip.h"
#include "OutgoingMessage.h"
#include "PacketHeader.h"
#include "TestSupport.h"
#include "Tools.h"
#include "VeskoEnums.h"

#include <QtTest>

// Each slot checks one layer of the outgoing path: the checksums, gzip and qCompress limits, the
// fixed header layout, the old-firmware test, and what buildOutgoingMessage chooses for each
// message type.
class TstCodec : public QObject
{
    Q_OBJECT
private slots:
    void deviceCrc_data();
    void deviceCrc();
    void gzipCrc_data();
    void gzipCrc();
    void gzipReadableByPython();
    void gzipRoundTripAndLimits();
    void qUncompressLimitedHoldsNoMore();
    void headerFieldByField();
    void headerVerifyRejects_data();
    void headerVerifyRejects();
    void oldFirmware_data();
    void oldFirmware();
    void outgoingCommands();
    void outgoingDataTypes_data();
    void outgoingDataTypes();
    void passwordDigest();
};

// Expected values computed with a separate script written from the definition.
void TstCodec::deviceCrc_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<quint32>("crc");
    // These rows expect the device CRC to use whole 4-byte words only. Input under 4 bytes gives
    // the initial 0xFFFFFFFF, and "abcde" matches "abcd" because the fifth byte is dropped.
    QTest::newRow("empty") << QByteArray() << 0xFFFFFFFFu;
    QTest::newRow("abc") << QByteArray("abc") << 0xFFFFFFFFu;
    QTest::newRow("abcd") << QByteArray("abcd") << 0xA62F1C36u;
    QTest::newRow("abcde, tail ignored") << QByteArray("abcde") << 0xA62F1C36u;
    QTest::newRow("four zeros") << QByteArray(4, '\0') << 0xC704DD7Bu;
    // "123456789" likewise reduces to its first eight bytes, two whole words.
    QTest::newRow("123456789") << QByteArray("123456789") << 0xFEFC54F9u;
    QByteArray seq(256, '\0');
    for (int i = 0; i < 256; ++i)
        seq[i] = char(i);
    QTest::newRow("0..255") << seq << 0xB7EC66F4u;
}

void TstCodec::deviceCrc()
{
    QFETCH(QByteArray, data);
    QFETCH(quint32, crc);
    // The size is passed separately from the pointer, so the CRC reads exactly data.size() bytes.
    QCOMPARE(Tools::calcCrc32(data.constData(), uint32_t(data.size())), crc);
}

void TstCodec::gzipCrc_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<quint32>("crc");
    // The GZIP-polynomial variant also drops trailing bytes, but for input under one word it is
    // expected to return 0 rather than 0xFFFFFFFF.
    QTest::newRow("abc") << QByteArray("abc") << 0u;
    QTest::newRow("abcd") << QByteArray("abcd") << 0xED82CD11u;
    QTest::newRow("abcde") << QByteArray("abcde") << 0xED82CD11u;
    QTest::newRow("four zeros") << QByteArray(4, '\0') << 0x2144DF1Cu;
    QTest::newRow("123456789 -> 12345678") << QByteArray("123456789") << 0x9AE0DAAFu;
}

void TstCodec::gzipCrc()
{
    QFETCH(QByteArray, data);
    QFETCH(quint32, crc);
    QCOMPARE(Tools::crc32usingGZIPPolynomial(data.constData(), uint32_t(data.size())), crc);
}

void TstCodec::gzipReadableByPython()
{
    // Empty input gives an empty array, not a gzip member with an empty body.
    QCOMPARE(gzipCompress(QByteArray()), QByteArray());
    // 100000 seeded random bytes followed by 50000 repeated ones, so the stream has both
    // stored-like and highly compressed parts.
    const QByteArray input = TestSupport::randomBlock(100000, 7) + QByteArray(50000, 'x');
    const QByteArray gz = gzipCompress(input);
    // 18 bytes is the minimal gzip framing, a 10-byte header plus an 8-byte trailer, so a real
    // member must be longer. The first three bytes are the gzip magic and the method byte.
    QVERIFY(gz.size() > 18);
    QCOMPARE(uint8_t(gz[0]), uint8_t(0x1f));
    QCOMPARE(uint8_t(gz[1]), uint8_t(0x8b));
    QCOMPARE(uint8_t(gz[2]), uint8_t(8)); // deflate
    QByteArray out;
    // Python's gzip module is an independent decoder: it reads the member on stdin and writes the
    // plain bytes to stdout, which must equal the input exactly.
    const int rc = TestSupport::runProcess(
        QStringLiteral("python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import gzip,sys; sys.stdout.buffer.write(gzip.decompress(sys.stdin.buffer.read()))")},
        gz, &out);
    QCOMPARE(rc, 0);
    QCOMPARE(out, input);
}

void TstCodec::gzipRoundTripAndLimits()
{
    const QByteArray input = TestSupport::randomBlock(70000, 3);
    const QByteArray gz = gzipCompress(input);
    QByteArray out;
    QVERIFY(gzipDecompress(gz, out));
    QCOMPARE(out, input);
    // Half a stream must fail and leave out empty, not holding a partial result from an earlier
    // call or from the cut stream.
    QVERIFY(!gzipDecompress(gz.left(gz.size() / 2), out));
    QVERIFY(out.isEmpty());
    // The third argument caps the decompressed size; 70000 bytes are well over a cap of 1000.
    QVERIFY(!gzipDecompress(gz, out, 1000)); // over the limit
    QVERIFY(!gzipDecompress(QByteArray("not gzip at all"), out));
}

void TstCodec::qUncompressLimitedHoldsNoMore()
{
    const QByteArray input = TestSupport::randomBlock(5000, 4);
    // qCompress puts the uncompressed length in front of the zlib data as a 4-byte big-endian
    // count. The cases below edit that count.
    const QByteArray packed = qCompress(input);
    QByteArray out;
    // The limit is inclusive: 5000 announced with 5000 allowed succeeds. An empty input with limit
    // 0 also succeeds and gives an empty result.
    QVERIFY(qUncompressLimited(packed, out, 5000));
    QCOMPARE(out, input);
    QVERIFY(qUncompressLimited(qCompress(QByteArray()), out, 0));
    QVERIFY(out.isEmpty());

    // Here the announced length alone is over the limit, so the call is refused before inflating,
    // and out is left empty.
    QVERIFY(!qUncompressLimited(packed, out, 4999)); // announces more than allowed
    QVERIFY(out.isEmpty());
    QVERIFY(!qUncompressLimited(packed.left(packed.size() - 10), out, 5000)); // cut short
    QByteArray longer = packed;
    // Byte 3 is the low byte of the length prefix: 5000 is 0x00001388, so 0x88 becomes 0x87 and
    // the prefix announces 4999 while the stream still inflates to 5000.
    longer[3] = char(uchar(longer[3]) - 1); // the stream gives one byte more than announced
    QVERIFY(!qUncompressLimited(longer, out, 5000));
    QByteArray shorter = packed;
    // 0x88 becomes 0x89, announcing 5001 while only 5000 bytes come out. The limit of 5001 admits
    // the announcement, so only the length mismatch can make it fail.
    shorter[3] = char(uchar(shorter[3]) + 1);
    QVERIFY(!qUncompressLimited(shorter, out, 5001));
    // 16 MiB of zeros announced as 100 bytes: refused without holding more than 100.
    QByteArray bomb = qCompress(QByteArray(16 * 1024 * 1024, '\0'));
    // The prefix is overwritten with 0, 0, 0, 100, so the header announces 100 bytes in front of a
    // stream that inflates to 16 MiB.
    bomb[0] = bomb[1] = bomb[2] = 0;
    bomb[3] = 100;
    QVERIFY(!qUncompressLimited(bomb, out, 1000));
    // Two bytes are shorter than the 4-byte prefix itself.
    QVERIFY(!qUncompressLimited(QByteArray("\0\0"), out, 10));
}

void TstCodec::headerFieldByField()
{
    PacketHeader h;
    h.action = 0;
    h.dataOrCommand = 13;
    h.parameter = 0x11223344;
    h.payloadCrc = 0xA1B2C3D4;
    h.payloadLength = 40960;
    for (int i = 0; i < 64; ++i)
        h.passwordHash[i] = uint8_t(i + 1);
    h.extraByte = 3;
    // toBytes writes the fixed 88-byte form checked byte by byte below.
    const QByteArray b = h.toBytes();
    QCOMPARE(b.size(), 88);
    // The first 16 bytes, as expected here, are 0x68, action 0, dataOrCommand 13 (0x0D) and 0x06,
    // then parameter, payload CRC and payload length, each as a little-endian 32-bit word. For
    // example 40960 is 0x0000A000, which becomes 00 A0 00 00.
    const char expectStart[] = {0x68, 0x00, 0x0D, 0x06, 0x44, 0x33, 0x22, 0x11,
                                char(0xD4), char(0xC3), char(0xB2), char(0xA1), 0x00, char(0xA0), 0x00, 0x00};
    QCOMPARE(b.left(16), QByteArray(expectStart, 16));
    // Bytes 16..79 carry the 64-byte password hash as given.
    for (int i = 0; i < 64; ++i)
        QCOMPARE(uint8_t(b[16 + i]), uint8_t(i + 1));
    // Byte 80 is extraByte, byte 81 is zero, bytes 82..83 are CR LF, and bytes 84..87 hold the
    // device CRC over the first 84 bytes.
    QCOMPARE(uint8_t(b[80]), uint8_t(3));
    QCOMPARE(uint8_t(b[81]), uint8_t(0));
    QCOMPARE(b.mid(82, 2), QByteArray("\r\n"));
    QCOMPARE(ByteIo::u32(b, 84), Tools::calcCrc32(b.constData(), 84));

    // parse must read back every field, so serialising the parsed header gives the same 88 bytes.
    const auto parsed = PacketHeader::parse(b);
    QVERIFY(parsed.has_value());
    QCOMPARE(parsed->dataOrCommand, uint8_t(13));
    QCOMPARE(parsed->parameter, 0x11223344u);
    QCOMPARE(parsed->payloadLength, 40960u);
    QCOMPARE(parsed->passwordHash, h.passwordHash);
    QCOMPARE(parsed->toBytes(), b);
}

void TstCodec::headerVerifyRejects_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<char>("value");
    QTest::newRow("start byte") << 0 << char(0x69);
    QTest::newRow("CR") << 82 << char('\n');
    QTest::newRow("LF") << 83 << char('\r');
    QTest::newRow("a field under the CRC") << 5 << char(0x7F);
    QTest::newRow("the CRC itself") << 86 << char(0x00);
}

void TstCodec::headerVerifyRejects()
{
    QFETCH(int, offset);
    QFETCH(char, value);
    PacketHeader h;
    h.action = 1;
    h.parameter = 0x01020304;
    QByteArray b = h.toBytes();
    QVERIFY(PacketHeader::verify(b.constData()));
    // If the byte already holds the replacement value, XOR with 0x55 makes it differ, so every row
    // really alters the header.
    if (b[offset] == value)
        value = char(value ^ 0x55);
    b[offset] = value;
    // Each altered position must fail both verify on the raw bytes and parse on the array.
    QVERIFY(!PacketHeader::verify(b.constData()));
    QVERIFY(!PacketHeader::parse(b).has_value());
}

void TstCodec::oldFirmware_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("old");
    // Only versions below S0.95 are expected to count as old. S0.00, a six-character string, an
    // empty string and non-digits are all treated as new firmware.
    QTest::newRow("S0.94") << "S0.94" << true;
    QTest::newRow("S0.10") << "S0.10" << true;
    QTest::newRow("S0.95") << "S0.95" << false;
    QTest::newRow("S1.15") << "S1.15" << false;
    QTest::newRow("unknown S0.00") << "S0.00" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("six characters") << "S0.945" << false;
    QTest::newRow("garbage") << "Sx.yz" << false;
}

void TstCodec::oldFirmware()
{
    QFETCH(QString, version);
    QFETCH(bool, old);
    QCOMPARE(FirmwareVersion::isOldDashFirmware(version), old);
}

static OutgoingContext makeContext()
{
    OutgoingContext c;
    // Seeded random blocks make the payloads reproducible. The two different seeds keep the dash
    // and PDM blocks distinct, so a payload taken from the wrong block fails.
    c.dashBlock = TestSupport::randomBlock(DashBlock::Size, 11);
    c.pdmBlock = TestSupport::randomBlock(PdmBlock::Size, 12);
    // Clears bit 7 of the password flag byte, so every context starts with no PDM password set.
    // outgoingDataTypes and passwordDigest both rely on that.
    c.pdmBlock[PdmBlock::PasswordFlagByte] = char(uint8_t(c.pdmBlock[PdmBlock::PasswordFlagByte]) & 0x7F);
    c.currFirmwareVersion = QStringLiteral("S1.15");
    c.curSkinMode = 2;
    return c;
}

void TstCodec::outgoingCommands()
{
    OutgoingContext c = makeContext();
    c.veskoStatus = VeskoEnums::veskoOffline;
    c.deviceId = VeskoEnums::Device_Vesko7;

    // Offline: only KeepOnline passes for commands.
    QVERIFY(!buildOutgoingMessage(c, 1, VeskoEnums::GetSettings, 0).send);
    // KeepOnline is the one command built while offline. Its header is expected to have extraByte
    // 2, a zero digest field and 6 at byte 3.
    OutgoingMessage keep = buildOutgoingMessage(c, 1, VeskoEnums::KeepOnline, 0);
    QVERIFY(keep.send);
    QVERIFY(!keep.isData);
    QCOMPARE(keep.header.extraByte, uint8_t(2));
    const QByteArray kb = keep.headerBytes();
    QCOMPARE(kb.mid(16, 64), QByteArray(64, '\0'));
    QCOMPARE(uint8_t(kb[3]), uint8_t(6));

    // The PDM boot loader takes commands while the link is not "online".
    c.deviceId = VeskoEnums::Device_OstrelBoot;
    // With the link offline, GetSettings is built for Device_OstrelBoot even though it was refused
    // for the dash just above.
    QVERIFY(buildOutgoingMessage(c, 1, VeskoEnums::GetSettings, 0).send);

    c.veskoStatus = VeskoEnums::veskoOnline;
    c.deviceId = VeskoEnums::Device_Vesko7;
    // CheckSettingsSync passes its parameter through unchanged. It puts the device CRC of the dash
    // block in payloadCrc and carries no payload.
    OutgoingMessage sync = buildOutgoingMessage(c, 1, VeskoEnums::CheckSettingsSync, 1234);
    QCOMPARE(sync.header.parameter, 1234u);
    QCOMPARE(sync.header.payloadCrc, Tools::calcCrc32(c.dashBlock.constData(), DashBlock::Size));
    QCOMPARE(sync.header.payloadLength, 0u);
    c.currFirmwareVersion = QStringLiteral("S0.94");
    // With S0.94 the same message covers only the first OldSize bytes of the dash block.
    sync = buildOutgoingMessage(c, 1, VeskoEnums::CheckSettingsSync, 0);
    QCOMPARE(sync.header.payloadCrc, Tools::calcCrc32(c.dashBlock.constData(), DashBlock::OldSize));

    c.deviceId = VeskoEnums::Device_Ostrel;
    // Sent to the PDM, the dash sync check carries CRC 0, while the PDM sync check carries the CRC
    // of the whole PDM block.
    QCOMPARE(buildOutgoingMessage(c, 1, VeskoEnums::CheckSettingsSync, 0).header.payloadCrc, 0u);
    QCOMPARE(buildOutgoingMessage(c, 1, VeskoEnums::CheckPdmSettingsSync, 0).header.payloadCrc,
             Tools::calcCrc32(c.pdmBlock.constData(), PdmBlock::Size));
    // Only the low 8 bits of the command reach the header.
    QCOMPARE(buildOutgoingMessage(c, 1, 0x100 + VeskoEnums::GetTrip, 0).header.dataOrCommand,
             uint8_t(VeskoEnums::GetTrip));
}

void TstCodec::outgoingDataTypes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("length");
    // offset and length locate the part of the dash block each data type sends. For example, type
    // 1 sends 980 bytes from 5880. An offset of -1 marks the PDM types, whose payload is the whole
    // PDM block.
    QTest::newRow("AllData") << 0 << "S1.15" << 0 << DashBlock::Size;
    // S0.00 is not old (see oldFirmware), so AllData sends the full Size, not OldSize.
    QTest::newRow("AllData, unknown version is new") << 0 << "S0.00" << 0 << DashBlock::Size;
    QTest::newRow("AllData, old firmware") << 0 << "S0.94" << 0 << DashBlock::OldSize;
    QTest::newRow("common") << 1 << "S1.15" << 5880 << 980;
    QTest::newRow("sensors") << 2 << "S1.15" << 2040 << 1920;
    QTest::newRow("user sensors") << 3 << "S1.15" << 3960 << 1920;
    QTest::newRow("skins") << 4 << "S1.15" << 0 << 2040;
    QTest::newRow("user analog") << 5 << "S1.15" << 6860 << 9728;
    QTest::newRow("extra") << 21 << "S1.15" << 16588 << 12288;
    QTest::newRow("PDM block") << 13 << "S1.15" << -1 << PdmBlock::Size;
    QTest::newRow("PDM defaults") << 20 << "S1.15" << -1 << PdmBlock::Size;
}

void TstCodec::outgoingDataTypes()
{
    QFETCH(int, type);
    QFETCH(QString, firmware);
    QFETCH(int, offset);
    QFETCH(int, length);
    OutgoingContext c = makeContext();
    c.currFirmwareVersion = firmware;
    c.veskoStatus = VeskoEnums::veskoOffline; // data messages pass regardless
    // The negative offset of the PDM rows also selects the PDM device, so those types are built
    // for the link they belong to.
    c.deviceId = offset < 0 ? VeskoEnums::Device_Ostrel : VeskoEnums::Device_Vesko7;
    const OutgoingMessage m = buildOutgoingMessage(c, 0, unsigned(type), 7);
    QVERIFY(m.send);
    QVERIFY(m.isData);
    // For these types, the requested parameter 7 is replaced by 255. payloadLength and payloadCrc
    // describe the gzip-compressed payload, not the plain section.
    QCOMPARE(m.header.parameter, 255u);
    QCOMPARE(m.header.payloadLength, uint32_t(m.payload.size()));
    QCOMPARE(m.header.payloadCrc, Tools::calcCrc32(m.payload));
    QByteArray plain;
    QVERIFY(gzipDecompress(m.payload, plain));
    // For example, the skins row must inflate to exactly the first 2040 bytes of the dash block.
    const QByteArray expected = offset < 0 ? c.pdmBlock : c.dashBlock.mid(offset, length);
    QCOMPARE(plain, expected);
    // makeContext leaves the PDM password flag clear, so the digest field stays zero even for the
    // PDM types.
    QCOMPARE(m.headerBytes().mid(16, 64), QByteArray(64, '\0'));
}

void TstCodec::passwordDigest()
{
    OutgoingContext c = makeContext();
    c.veskoStatus = VeskoEnums::veskoOnline;
    c.deviceId = VeskoEnums::Device_Ostrel;
    // 78 bytes of reference lap data, which the RefLapData message below sends.
    c.refLapData = QByteArray(78, 'r');

    // Types without a payload: parameter 255, CRC 0xFFFFFFFF, nothing follows.
    OutgoingMessage none = buildOutgoingMessage(c, 0, VeskoEnums::LogsFileListData, 7);
    QCOMPARE(none.header.parameter, 255u);
    QCOMPARE(none.header.payloadLength, 0u);
    QCOMPARE(none.header.payloadCrc, 0xFFFFFFFFu);
    QVERIFY(none.payload.isEmpty());
    OutgoingContext dash = c;
    dash.deviceId = VeskoEnums::Device_Vesko7;
    // RefLapData keeps parameter 7, and its payload is in qCompress form, not gzip.
    OutgoingMessage ref = buildOutgoingMessage(dash, 0, VeskoEnums::RefLapData, 7);
    QCOMPARE(ref.header.parameter, 7u);
    QCOMPARE(qUncompress(ref.payload), c.refLapData);
    // The dash's data never goes on the PDM's link.
    QVERIFY(!buildOutgoingMessage(c, 0, VeskoEnums::RefLapData, 7).send);

    QVERIFY(!pdmPasswordSet(c.pdmBlock));
    // Setting 0x80 in the flag byte marks a password as set. The 64 bytes at PasswordDigestOffset
    // then fill header bytes 16..79 of both PDM settings uploads and of GetSettings to the PDM.
    c.pdmBlock[PdmBlock::PasswordFlagByte] = char(0x80);
    const QByteArray digest = c.pdmBlock.mid(PdmBlock::PasswordDigestOffset, 64);
    QCOMPARE(buildOutgoingMessage(c, 0, VeskoEnums::PdmCommonSettings, 0).headerBytes().mid(16, 64), digest);
    QCOMPARE(buildOutgoingMessage(c, 0, VeskoEnums::PdmDEFAULTCommonSettings, 0).headerBytes().mid(16, 64), digest);
    QCOMPARE(buildOutgoingMessage(c, 1, VeskoEnums::GetSettings, 0).headerBytes().mid(16, 64), digest);
    // Not for other messages, nor GetSettings to the dash.
    QCOMPARE(buildOutgoingMessage(c, 1, VeskoEnums::GetTrip, 0).headerBytes().mid(16, 64), QByteArray(64, '\0'));
    c.deviceId = VeskoEnums::Device_Vesko7;
    QCOMPARE(buildOutgoingMessage(c, 1, VeskoEnums::GetSettings, 0).headerBytes().mid(16, 64), QByteArray(64, '\0'));
}

QTEST_GUILESS_MAIN(TstCodec)
#include "tst_codec.moc"
