// The log reader: failure texts, both layouts, block locations and user-sensor
// fields, on files built byte by byte.
#include "VlogReader.h"

#include "TestSupport.h"
#include "VlogBuilder.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace VlogBuilder;

namespace {

// Four bytes, least significant first.
QByteArray le32(uint32_t v)
{
    QByteArray a;
    putLe(a, v, 4);
    return a;
}

// A current-layout content with the given ids, S and block lengths (zero blocks).
QByteArray currentContent(const QList<uint8_t> &ids, uint32_t samples, const QList<uint32_t> &lens, int extra = 0)
{
    QByteArray c;
    // A 20-byte header: version 1, rate 50, the id count, a zero byte, 12 zero bytes, then S in 4
    // bytes; the N = 0 row checks that length.
    c.append(char(1)).append(char(50)).append(char(ids.size())).append(char(0));
    c.append(QByteArray(12, '\0'));
    c.append(le32(samples));
    int custom = 0;
    for (uint8_t id : ids) {
        c.append(char(id));
        // Each custom id adds 25 zero bytes after the length table.
        custom += isCustom(id);
    }
    qint64 sum = 0;
    for (uint32_t l : lens) {
        c.append(le32(l));
        sum += l;
    }
    c.append(QByteArray(25 * custom, '\0'));
    // Data is the sum of the lengths, capped at 1 MiB so a length such as 0xFFFFFFFF does not
    // allocate gigabytes, plus extra (negative to shorten), and never below zero.
    c.append(QByteArray(qMax<qint64>(0, qMin<qint64>(sum, 1 << 20) + extra), '\x11'));
    return c;
}

QByteArray oldContent(uint8_t rate, const QList<uint8_t> &ids, uint32_t samples, qint64 dataBytes)
{
    QByteArray c;
    // Old layout: version 0, rate, id count and S in 4 bytes, so 7 header bytes, then the ids and
    // the data with no length table.
    c.append(char(0)).append(char(rate)).append(char(ids.size()));
    c.append(le32(samples));
    for (uint8_t id : ids)
        c.append(char(id));
    c.append(QByteArray(dataBytes, '\x22'));
    return c;
}

// `bytes` written as `name` in `dir`; the path.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    // Returns an empty path if opening fails or not all bytes are written; callers verify it is
    // non-empty.
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return {};
    return path;
}

} // namespace

class TstVlogReader : public QObject
{
    Q_OBJECT
private slots:
    void outcomes_data();
    void outcomes();
    void missingFile();
    void notARegularFile();
    void customChannelsInFileOrder();
    void blocksPointIntoTheContent_data();
    void blocksPointIntoTheContent();
    void oversizedPrefixIsRefusedBeforeAllocating();
    void fileReadInBlocksMatchesWholeInflate_data();
    void fileReadInBlocksMatchesWholeInflate();
};

void TstVlogReader::outcomes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");  // empty: accepted
    QTest::addColumn<int>("channels");
    QTest::addColumn<QByteArray>("mismatched");

    const QString damaged = QStringLiteral("Похоже файл поврежден");
    const QString e1201 = QStringLiteral("Ошибка чтения структуры файла #1201");
    const QString e1202 = QStringLiteral("Похоже файл поврежден, либо имеет другую версию #1202");
    const QString e1203 = QStringLiteral("Похоже файл поврежден, либо имеет другую версию #1203");
    const QString e1204 = QStringLiteral("Похоже файл поврежден, либо имеет другую версию #1204");
    const QString oldIds = QStringLiteral("Похоже файл поврежден, либо имеет другую версию");

    // damaged covers input that does not inflate and an inflated content of zero bytes.
    QTest::newRow("empty file") << QByteArray() << damaged << 0 << QByteArray();
    QTest::newRow("not a container") << QByteArray("just some text, not compressed") << damaged << 0 << QByteArray();
    QByteArray truncated = wrap(currentContent({1}, 4, {8}));
    truncated.chop(6);
    // Cutting 6 bytes off the end of the compressed file leaves a stream that never finishes.
    QTest::newRow("truncated stream") << truncated << damaged << 0 << QByteArray();
    QTest::newRow("empty content") << wrap(QByteArray()) << damaged << 0 << QByteArray();
    // Contents of 1 to 6 bytes are accepted as logs with no channels.
    for (int n = 1; n <= 6; ++n)
        QTest::addRow("%d-byte content", n) << wrap(QByteArray(n, '\x05')) << QString() << 0 << QByteArray();
    QTest::newRow("N = 0, exactly 20 bytes") << wrap(currentContent({}, 0, {})) << QString() << 0 << QByteArray();
    QTest::newRow("current, well formed") << wrap(currentContent({1, 202}, 2, {4, 160})) << QString() << 2 << QByteArray();
    // The data must match the length table exactly: one byte over or under is e1201.
    QTest::newRow("current, one byte long") << wrap(currentContent({1}, 2, {4}, 1)) << e1201 << 0 << QByteArray();
    QTest::newRow("current, one byte short") << wrap(currentContent({1}, 2, {4}, -1)) << e1201 << 0 << QByteArray();
    QByteArray noTables = currentContent({}, 0, {});
    // Five ids announced with none present: the tables do not fit.
    noTables[2] = char(5);
    QTest::newRow("current, tables do not fit") << wrap(noTables) << e1201 << 0 << QByteArray();
    // 0xFFFFFFFF + 2 wraps to 1 in 32 bits: the content must not be taken as 1 byte of data.
    QByteArray wrapped = currentContent({1, 2}, 2, {}, 0);
    wrapped.insert(22, le32(2));
    wrapped.insert(22, le32(0xFFFFFFFFu));
    wrapped.append('\x01');
    QTest::newRow("current, lengths wrap in 32 bits") << wrap(wrapped) << e1201 << 0 << QByteArray();
    // Nine bytes with version 1 are past the 6-byte limit but short of the 20-byte header, so
    // e1202.
    QTest::newRow("current, shorter than its header") << wrap(QByteArray("\x01\x32\x00\x00\x00\x00\x00\x00\x00", 9))
                                                      << e1202 << 0 << QByteArray();
    // Rate 0 is refused in either layout.
    QByteArray rate0 = currentContent({1}, 2, {4});
    rate0[1] = 0;
    QTest::newRow("current, rate 0") << wrap(rate0) << e1202 << 0 << QByteArray();
    QTest::newRow("old, rate 0") << wrap(oldContent(0, {1}, 2, 4)) << e1202 << 0 << QByteArray();
    // Ids 0, 201 and 205 are refused with e1203 in either layout.
    QTest::newRow("id 201") << wrap(currentContent({1, 201}, 2, {4, 0})) << e1203 << 0 << QByteArray();
    QTest::newRow("id 0") << wrap(currentContent({0}, 2, {4})) << e1203 << 0 << QByteArray();
    QTest::newRow("id 205") << wrap(oldContent(10, {205}, 1, 2)) << e1203 << 0 << QByteArray();
    // For ids 1 and 203 over S = 3 the data must be 6 + 3 × 336 bytes, id 1 taking 2 bytes a
    // sample; one byte fewer is e1204.
    QTest::newRow("old, well formed") << wrap(oldContent(10, {1, 203}, 3, 6 + 3 * 336)) << QString() << 2 << QByteArray();
    QTest::newRow("old, one byte short") << wrap(oldContent(10, {1, 203}, 3, 6 + 3 * 336 - 1)) << e1204 << 0 << QByteArray();
    // Id 1 over 3 samples needs 6 bytes, so 7 is e1204.
    QTest::newRow("old, one byte long") << wrap(oldContent(10, {1}, 3, 7)) << e1204 << 0 << QByteArray();
    // S x 2 = 2^32 wraps to 0 in 32 bits.
    QTest::newRow("old, S x b wraps in 32 bits") << wrap(oldContent(10, {1}, 0x80000000u, 0)) << e1204 << 0 << QByteArray();
    QByteArray idsPastEnd = oldContent(10, {}, 0, 0);
    // Ten ids announced with none present gives the message without a number.
    idsPastEnd[2] = char(10);
    QTest::newRow("old, ids do not fit") << wrap(idsPastEnd) << oldIds << 0 << QByteArray();
    // A block that is not a whole number of samples is accepted: channel 7 gets 3 samples from 7
    // bytes and is listed in mismatchedIds, while channel 3 keeps its 4.
    QTest::newRow("7-byte block of a 2-byte channel, S = 4")
        << wrap(currentContent({3, 7}, 4, {8, 7})) << QString() << 2 << QByteArray("\x07");
    // 240 bytes is one fix more than S = 2 needs; id 202 is listed as mismatched and the log is
    // still accepted.
    QTest::newRow("GPS block one fix long") << wrap(currentContent({202, 5}, 2, {240, 4})) << QString() << 2
                                            << QByteArray("\xCA");
}

void TstVlogReader::outcomes()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    QFETCH(int, channels);
    QFETCH(QByteArray, mismatched);

    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("run 1.vlog"), file);
    QVERIFY(!path.isEmpty());

    QByteArray content;
    VlogContents log;
    const VlogReader::Result r = VlogReader::read(path, content, log);
    QCOMPARE(VlogReader::message(r), message);
    // The file name is filled in even when reading fails.
    QCOMPARE(log.logFileName, QStringLiteral("run 1.vlog"));
    if (!message.isEmpty())
        return;
    QCOMPARE(int(log.channelsCount), channels);
    QCOMPARE(log.channelIds.size(), channels);
    QCOMPARE(log.channelData.size(), channels);
    QCOMPARE(log.mismatchedIds, mismatched);
    // Contents of 6 bytes or fewer leave version and rate at zero.
    if (content.size() <= 6) {
        QCOMPARE(log.version, uint8_t(0));
        QCOMPARE(log.rate, uint8_t(0));
    }
    if (QTest::currentDataTag() == QByteArray("7-byte block of a 2-byte channel, S = 4"))
        QCOMPARE(log.blockSamples, (QList<uint32_t>{4, 3}));
}

void TstVlogReader::missingFile()
{
    QByteArray content("stale");
    VlogContents log;
    const auto r = VlogReader::read(QStringLiteral("/nonexistent/x.vlog"), content, log);
    QCOMPARE(VlogReader::message(r), QStringLiteral("Похоже файл не найден"));
    // Content is cleared even when the file is not found.
    QVERIFY(content.isEmpty());
}

// The lap search and the exports read through here: a FIFO, a device or a folder
// given as a log is refused before it is opened for reading.
void TstVlogReader::notARegularFile()
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo.vlog"));
    QVERIFY(TestSupport::makeFifo(fifo));
    const QString zero = dir.filePath(QStringLiteral("zero.vlog"));
    // A symlink to a device is refused as well.
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString folder = dir.filePath(QStringLiteral("folder.vlog"));
    QVERIFY(QDir().mkpath(folder));
    for (const QString &path : {fifo, zero, folder}) {
        QByteArray content("stale");
        VlogContents log;
        QCOMPARE(VlogReader::read(path, content, log), VlogReader::NotRegularFile);
        QCOMPARE(VlogReader::message(VlogReader::NotRegularFile),
                 QStringLiteral("Это не файл, а папка или устройство: открыть можно только обычный файл"));
        QVERIFY(content.isEmpty());
    }
}

void TstVlogReader::customChannelsInFileOrder()
{
    Log log;
    log.samples = 1;
    log.startLat = 55.5f;
    log.startLon = 37.25f;
    log.startCourse = 270.0f;
    // Channel 5 is not custom, so three custom entries follow, with flags 1, 0 and 7 in file
    // order.
    log.channels = {
        {5, int16Block({1}), {}, 0, {}},
        {105, int16Block({2}), {}, 1, QByteArray()},
        {101, int16Block({3}), {}, 0, QByteArray("Boost")},
        {131, int16Block({4}), {}, 7, QByteArray("Давление масла, бар")}, // 24 bytes cut mid-letter
    };
    const QByteArray content = VlogBuilder::content(log);
    VlogContents c;
    QCOMPARE(VlogReader::parse(content, c), VlogReader::Ok);
    QCOMPARE(c.customCount, uint8_t(3));
    QCOMPARE(c.customFlags, QByteArray("\x01\x00\x07", 3));
    QCOMPARE(c.customNames.size(), 3);
    // An empty name falls back to Custom and the id.
    QCOMPARE(c.customNames.at(0), QStringLiteral("Custom 105"));
    QCOMPARE(c.customNames.at(1), QStringLiteral("Boost"));
    QVERIFY(c.customNames.at(2).startsWith(QStringLiteral("Давление мас")));
    QCOMPARE(c.startLat, 55.5f);
    QCOMPARE(c.startLon, 37.25f);
    QCOMPARE(c.startCourse, 270.0f);
    // Ids keep file order, 105 before 101; they are not sorted.
    QCOMPARE(c.channelIds, QByteArray("\x05\x69\x65\x83"));
}

void TstVlogReader::blocksPointIntoTheContent_data()
{
    QTest::addColumn<int>("version");
    QTest::newRow("current layout") << 1;
    QTest::newRow("old layout") << 0;
}

void TstVlogReader::blocksPointIntoTheContent()
{
    QFETCH(int, version);
    Log log;
    log.version = uint8_t(version);
    log.rate = 25;
    log.samples = 3;
    log.channels = {
        {1, int16Block({-1, 2, 3}), {}, 0, {}},
        {202, gpsDrive(3, 25), {}, 0, {}},
        {120, int16Block({100, 200, 300}), {}, 1, QByteArray("Lambda")},
        {203, pdmRun(3), {}, 0, {}},
        {200, QByteArray(24, '\x33'), {}, 0, {}},
    };
    const QByteArray content = VlogBuilder::content(log);
    VlogContents c;
    QCOMPARE(VlogReader::parse(content, c), VlogReader::Ok);
    QCOMPARE(c.version, uint8_t(version));
    QCOMPARE(c.rate, uint8_t(25));
    QCOMPARE(c.samplesCount, uint32_t(3));
    // Blocks sit end to end at the end of the content, so stepping back from the end by each
    // block's size gives each channel's offset; channelData points into content itself, not into a
    // copy.
    qint64 at = content.size();
    for (int i = log.channels.size() - 1; i >= 0; --i) {
        at -= log.channels[i].block.size();
        QCOMPARE(c.channelData[i] - content.constData(), at);
        QCOMPARE(QByteArray(c.channelData[i], log.channels[i].block.size()), log.channels[i].block);
    }
    // The old layout carries no start position, custom fields or per-block sample counts.
    if (version == 0) {
        QCOMPARE(c.startLat, 0.0f);
        QVERIFY(c.customFlags.isEmpty());
        QVERIFY(c.customNames.isEmpty());
        QVERIFY(c.blockSamples.isEmpty());
        QCOMPARE(at, qint64(7 + 5)); // blocks right after the id table
    } else {
        // Each block holds 3 samples, the log's S.
        QCOMPARE(c.blockSamples, (QList<uint32_t>{3, 3, 3, 3, 3}));
        QCOMPARE(c.customNames, QStringList{QStringLiteral("Lambda")});
    }
}

void TstVlogReader::oversizedPrefixIsRefusedBeforeAllocating()
{
    // A valid stream behind a prefix claiming 4 GB, and one claiming just over the cap.
    QByteArray file = wrap(QByteArray(100, 'x'));
    // The first four bytes are the expected size, most significant first; 0xFFFFFFF0 is refused
    // and out is cleared.
    file[0] = char(0xFF);
    file[1] = char(0xFF);
    file[2] = char(0xFF);
    file[3] = char(0xF0);
    QByteArray out("stale");
    QVERIFY(!VlogReader::uncompress(file, out));
    QVERIFY(out.isEmpty());
    // A prefix that under-states the size is only a hint, as with qUncompress.
    QByteArray small = wrap(QByteArray(100000, 'y'));
    small[0] = small[1] = small[2] = 0;
    small[3] = char(10);
    QVERIFY(VlogReader::uncompress(small, out));
    QCOMPARE(out, QByteArray(100000, 'y'));
    // Output growing past the cap is refused too.
    QVERIFY(!VlogReader::uncompress(wrap(QByteArray(5000, 'z')), out, 4096));
}

// The file is inflated as it is read, a block at a time; what comes out (content,
// record, failure) must be what inflating the whole file at once gives, wherever
// the file ends or lies. The log barely compresses, so its file spans many blocks.
void TstVlogReader::fileReadInBlocksMatchesWholeInflate_data()
{
    Log log;
    log.samples = 150000;
    // A linear congruential sequence fills each 300000-byte block with bytes that barely compress,
    // so four blocks make a file over 1 MiB.
    uint32_t seed = 12345;
    for (uint8_t id : {1, 2, 3, 101}) {
        QByteArray block(qsizetype(log.samples) * 2, Qt::Uninitialized);
        for (char &b : block) {
            seed = seed * 1103515245u + 12345u;
            b = char(seed >> 24);
        }
        log.channels.append({id, block, {}, 1, QByteArray("Boost")});
    }
    const QByteArray file = wrap(VlogBuilder::content(log));
    QVERIFY(file.size() > 4 * 256 * 1024);

    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("whole") << file << true;
    // Cuts at 100 bytes, at exactly 4 + 256 KiB and one byte past it, and one byte short of the
    // end; all must fail.
    for (qsizetype cut : {qsizetype(100), qsizetype(4 + 256 * 1024), qsizetype(4 + 256 * 1024 + 1), file.size() - 1})
        QTest::addRow("cut to %lld bytes", qlonglong(cut)) << file.left(cut) << false;
    QByteArray corrupt = file;
    corrupt[corrupt.size() / 2] = char(corrupt[corrupt.size() / 2] ^ 0x55);
    QTest::newRow("a byte changed mid-stream") << corrupt << false;
    QByteArray checksum = file;
    // The last byte of the stream is part of its checksum.
    checksum[checksum.size() - 1] = char(checksum[checksum.size() - 1] ^ 1);
    QTest::newRow("checksum wrong") << checksum << false;
    QByteArray under = file;
    // The prefix is only a hint: 1 byte, or 0x08 in the top byte (at least 128 MiB), still
    // inflates to the full content.
    under[0] = under[1] = under[2] = 0;
    under[3] = char(1);
    QTest::newRow("prefix says 1 byte") << under << true;
    QByteArray over = file;
    over[0] = char(0x08);
    QTest::newRow("prefix says 128 MB") << over << true;
    // Bytes after the end of the stream are ignored.
    QTest::newRow("bytes after the stream") << file + QByteArray(1000, 'x') << true;
}

void TstVlogReader::fileReadInBlocksMatchesWholeInflate()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, accepted);
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("big.vlog"), file);
    QVERIFY(!path.isEmpty());

    QByteArray whole;
    // Inflating the whole file at once is the reference; read must agree with it on acceptance and
    // on content.
    QCOMPARE(VlogReader::uncompress(file, whole), accepted);
    QByteArray content("stale");
    VlogContents log;
    const VlogReader::Result r = VlogReader::read(path, content, log);
    QCOMPARE(VlogReader::message(r), accepted ? QString() : QStringLiteral("Похоже файл поврежден"));
    // On failure too, content must match what uncompress left.
    QCOMPARE(content.size(), whole.size());
    QVERIFY(content == whole);
    if (!accepted)
        return;
    VlogContents fromWhole;
    QCOMPARE(VlogReader::parse(whole, fromWhole), VlogReader::Ok);
    QCOMPARE(log.channelIds, fromWhole.channelIds);
    QCOMPARE(log.blockSamples, fromWhole.blockSamples);
    QCOMPARE(log.customNames, fromWhole.customNames);
    // Offsets into each buffer are compared, not pointer values, since the two contents live in
    // different buffers.
    for (int i = 0; i < log.channelData.size(); ++i)
        QCOMPARE(log.channelData[i] - content.constData(), fromWhole.channelData[i] - whole.constData());
}

QTEST_GUILESS_MAIN(TstVlogReader)
#include "tst_vlogreader.moc"
