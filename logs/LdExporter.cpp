/*
 * Writes a log as an LD file: header, linked channel records, then every channel's samples.
 * convertVlogToLD reads and checks the log while a lap search follows the inflation, then writes
 * through a QSaveFile by calling writeLd. writeLd gathers the sensor channels and runs or takes
 * over a TrackSearch over the first GPS channel. It starts the lap channels on a thread of its
 * own, then writes the header, the records, the sensor samples, the eight plain GPS channels, the
 * three lap channels and the dash gain or loss. The records' data offsets assume each channel's
 * bytes times one shared sample count n, so the write order must match the record order.
 */
#include "LdExporter.h"

#include "ByteIo.h"
#include "ExportThreads.h"
#include "FileWrite.h"
#include "GpsFixRecord.h"
#include "InflateProgress.h"
#include "ShownText.h"
#include "Tools.h"

#include <QBuffer>
#include <QFile>
#include <QFileDevice>
#include <QLocale>
#include <QSaveFile>
#include <QThreadPool>
#include <QtConcurrent>
#include <cmath>
#include <vector>

namespace LdFormat {

void copyUtf8Field(char *field, int width, const QString &text)
{
    ByteIo::writeUtf8Field(field, width, text);
}

} // namespace LdFormat

namespace {

using namespace LdFormat;

// One channel record's contents; by default a 16-bit integer channel of 2 bytes per sample.
struct ChannelDesc
{
    uint16_t number = 0;
    uint16_t kind = KindInt16;
    uint16_t bytes = 2;
    uint16_t decimals = 0;
    QString name, shortName, unit;
};

struct GpsChannelRow
{
    uint16_t number;
    const char *name;
    const char *shortName;
    const char *unit;
    uint16_t kind;
    uint16_t decimals;
};

// In record order.
constexpr GpsChannelRow kGpsChannels[] = {
    {8067, "GPS Sats Used", "GPSSats", "", KindInt32, 0},
    {8099, "GPS Altitude", "GPS Alt", "m", KindInt32, 1},
    {8112, "GPS Latitude", "GPSLat", "deg", KindInt32, 7},
    {8113, "GPS Longitude", "GPSLong", "deg", KindInt32, 7},
    {8115, "GPS Heading", "GPSHead", "deg", KindInt32, 2},
    {8116, "GPS Time", "GPSTime", "", KindInt32, 3},
    {8117, "GPS Date", "GPSDate", "", KindInt32, 0},
    {8162, "GPS Speed", "GPS Spd", "km/h", KindInt32, 1},
    {110, "Beacon", "Beacon", "", KindBeacon, 0},
    {10000, "GainLoss_Log", "GL_Log", "", KindInt16, 3},
    {125, "Lap Distance", "Lap Dis", "m", KindInt16, 0},
};
// Eleven rows; the first eight are the plain channels and the last three are filled from the lap
// replay.
constexpr int kGpsChannelCount = int(sizeof(kGpsChannels) / sizeof(kGpsChannels[0]));

// The position of a channel among these ids indexes customNames and customFlags.
bool isUserSensorId(uint8_t id) { return id >= 100 && id <= 131; }

using LdLaps::truncToInt16;
using LdLaps::truncToInt32;

// A zero divisor gives 0. Otherwise the degrees are scaled by 1e7 to match the table's 7 decimals;
// 55.7512345 degrees becomes 557512345.
int32_t coordinateValue(int32_t raw, int32_t div)
{
    if (div == 0)
        return 0;
    return truncToInt32(GpsFixRecord::decodeCoordinate(raw, div) * 10000000.0);
}

constexpr int kPlainGpsChannels = 8;
// 2048 fixes times 8 channels times 4 bytes is 64 KiB per piece.
constexpr qsizetype kPlainGpsPiece = 2048; // fixes worked out together: 64 KiB of values

// The values of one fix in the position, speed, heading, time, date and altitude
// channels, in kGpsChannels' order.
void plainGpsValues(const GpsFixRecord &g, int32_t (&v)[kPlainGpsChannels])
{
    v[0] = g.satellites;
    v[1] = g.altitude;
    v[2] = coordinateValue(g.latRaw, g.latDiv);
    v[3] = coordinateValue(g.lonRaw, g.lonDiv);
    // Heading in hundredths of a degree, matching 2 decimals; a zero divisor gives 0.
    v[4] = g.courseDiv == 0 ? 0 : truncToInt32(g.courseDegrees() * 100);
    // Packed as hhmmssmmm. For example, 13:05:07 with 250 ms gives 130000000 + 500000 + 7000 + 250
    // = 130507250, read with 3 decimals.
    v[5] = int32_t(uint32_t(g.hour) * 10000000u + uint32_t(g.minute) * 100000u + uint32_t(g.second) * 1000u
                   + uint32_t(g.microsecond / 1000));
    // Day, month and year fields as decimal digits; day 9, month 6 and a year field of 24 give
    // 90624.
    v[6] = int32_t(uint32_t(g.day) * 10000u + uint32_t(g.month) * 100u + uint32_t(g.year));
    // Knots times 1.852 is km/h, and times 10 gives one decimal; 10 knots gives 185, read as 18.5
    // km/h.
    v[7] = g.speedDiv == 0 ? 0 : truncToInt32(g.speedKnots() * 18.52);
}

// The eight channels of the track's fixes as they are (satellites to speed). The
// fixes are taken in pieces, each read once for all eight channels and worked out
// on `threads` threads a few pieces ahead of the writing; each channel's part of a
// piece is written at its place in the channel. A device that cannot seek takes
// the channels one after another.
bool writePlainGpsChannels(const GpsTrackView &track, QIODevice &out, int threads)
{
    const qsizetype n = track.count();
    // Rounded up; 5000 fixes give 3 pieces, the last holding 904 fixes.
    const qsizetype pieces = (n + kPlainGpsPiece - 1) / kPlainGpsPiece;
    // A piece's values, channel by channel.
    using Piece = std::vector<int32_t>;
    const auto fill = [&track, n](qsizetype k, Piece &v) {
        // Channel-major: channel c's values start at c * 2048, and every piece is sized for a full
        // 2048 fixes even when it is the last.
        v.resize(size_t(kPlainGpsPiece) * kPlainGpsChannels);
        const qsizetype i0 = k * kPlainGpsPiece, i1 = qMin(n, i0 + kPlainGpsPiece);
        int32_t fix[kPlainGpsChannels];
        for (qsizetype i = i0; i < i1; ++i) {
            plainGpsValues(track.fix(i), fix);
            for (int c = 0; c < kPlainGpsChannels; ++c)
                v[size_t(c * kPlainGpsPiece + (i - i0))] = fix[c];
        }
    };
    const auto writePart = [&out, n](qsizetype k, const Piece &v, int c) {
        // The last piece writes only its own fixes; every other piece writes 8192 bytes.
        const qint64 bytes = qint64(qMin<qsizetype>(n - k * kPlainGpsPiece, kPlainGpsPiece)) * 4;
        if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) // the file's order: written as they are
            return out.write(reinterpret_cast<const char *>(v.data() + c * kPlainGpsPiece), bytes) == bytes;
        QByteArray b(bytes, Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes / 4; ++i)
            ByteIo::put<int32_t>(b.data(), 4 * i, v[size_t(c * kPlainGpsPiece + i)]);
        return out.write(b) == bytes;
    };
    // Without seeking, each channel runs over all pieces before the next channel, so every piece
    // is worked out once per channel, eight times in all.
    if (out.isSequential()) {
        Piece v;
        for (int c = 0; c < kPlainGpsChannels; ++c)
            for (qsizetype k = 0; k < pieces; ++k) {
                fill(k, v);
                if (!writePart(k, v, c))
                    return false;
            }
        return true;
    }

    // A ring of pieces: while one is written, the next ones are worked out.
    QThreadPool pool;
    pool.setMaxThreadCount(qMax(1, threads));
    // One slot more than threads; piece k uses slot k % ring.
    const size_t ring = size_t(qMax(1, threads)) + 1;
    std::vector<Piece> values(ring);
    std::vector<QFuture<void>> done(ring);
    const auto start = [&](qsizetype k) {
        if (k < pieces)
            done[size_t(k) % ring] =
                QtConcurrent::run(&pool, [&fill, &values, k, ring] { fill(k, values[size_t(k) % ring]); });
    };
    for (qsizetype k = 0; k < qsizetype(ring); ++k)
        start(k);
    // Channel c of piece k goes to first + c * n * 4 + k * 8192. With n = 5000, channel 1 of piece
    // 2 lands at first + 20000 + 16384.
    const qint64 first = out.pos();
    const qint64 channelBytes = qint64(n) * 4;
    bool ok = true;
    for (qsizetype k = 0; k < pieces; ++k) {
        // The slot is refilled with piece k + ring only after all eight parts of piece k are
        // written.
        done[size_t(k) % ring].waitForFinished();
        for (int c = 0; ok && c < kPlainGpsChannels; ++c)
            ok = out.seek(first + c * channelBytes + qint64(k) * kPlainGpsPiece * 4)
                 && writePart(k, values[size_t(k) % ring], c);
        if (!ok)
            break;
        start(k + qsizetype(ring));
    }
    // Workers still running write into values, so they are waited for even after a failed write.
    pool.waitForDone();
    // Leaves the position after the eighth channel, where the lap channels follow.
    return ok && out.seek(first + kPlainGpsChannels * channelBytes);
}

bool writeSamples(QIODevice &out, const QList<int16_t> &samples)
{
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) // the file's order: written as they are
        return out.write(reinterpret_cast<const char *>(samples.constData()), samples.size() * 2) == samples.size() * 2;
    QByteArray bytes(samples.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < samples.size(); ++i)
        ByteIo::put<int16_t>(bytes.data(), 2 * i, samples[i]);
    return out.write(bytes) == bytes.size();
}

// Prev and next are file offsets of the neighbouring records; shift, multiplier and scale are
// fixed, and only decimals vary per channel.
void fillRecord(char *rec, const ChannelDesc &d, uint32_t prev, uint32_t next, uint32_t dataOffset,
                uint32_t count, uint16_t rate)
{
    using namespace LdFormat::R;
    ByteIo::put<uint32_t>(rec, Prev, prev);
    ByteIo::put<uint32_t>(rec, Next, next);
    ByteIo::put<uint32_t>(rec, Data, dataOffset);
    ByteIo::put<uint32_t>(rec, Count, count);
    ByteIo::put<uint16_t>(rec, Number, d.number);
    ByteIo::put<uint16_t>(rec, LdFormat::R::Kind, d.kind);
    ByteIo::put<uint16_t>(rec, Bytes, d.bytes);
    ByteIo::put<uint16_t>(rec, Rate, rate);
    ByteIo::put<int16_t>(rec, Shift, 0);
    ByteIo::put<uint16_t>(rec, Mul, 1);
    ByteIo::put<uint16_t>(rec, Scale, 1);
    ByteIo::put<uint16_t>(rec, Decimals, d.decimals);
    copyUtf8Field(rec + Name, NameWidth, d.name);
    copyUtf8Field(rec + ShortName, ShortNameWidth, d.shortName);
    copyUtf8Field(rec + Unit, UnitWidth, d.unit);
}

QByteArray buildHeader(const LogExportSnapshot &snapshot, const QString &session, const QDateTime &now)
{
    // Zero-filled, so every field left unwritten, and each text field's tail, stays zero.
    QByteArray h(HeaderSize, '\0');
    char *p = h.data();
    using namespace LdFormat::H;
    ByteIo::put<uint32_t>(p, Marker, 64);
    ByteIo::put<uint32_t>(p, FirstRecord, HeaderSize);
    ByteIo::put<uint32_t>(p, EventPtr, EventBlock);
    ByteIo::put<uint32_t>(p, Const66, 1000000);
    ByteIo::put<uint32_t>(p, Const70, 12007);
    copyUtf8Field(p + Device, 8, QStringLiteral("ADL"));
    ByteIo::put<uint16_t>(p, Const82, 0);
    ByteIo::put<uint16_t>(p, Const84, 128);
    ByteIo::put<uint16_t>(p, Const90, 100);
    ByteIo::put<uint16_t>(p, Const92, 1);
    const QDateTime local = now.toLocalTime();
    // The C locale keeps the date and time digits independent of the system locale.
    copyUtf8Field(p + Date, 16, QLocale::c().toString(local, QStringLiteral("dd/MM/yyyy")));
    copyUtf8Field(p + Time, 16, QLocale::c().toString(local, QStringLiteral("hh:mm:ss")));
    copyUtf8Field(p + Driver, 64, QStringLiteral("Driver"));
    copyUtf8Field(p + Vehicle, 64, QStringLiteral("Vesko ") + QString::number(snapshot.veskoSerialNum));
    copyUtf8Field(p + Venue, 64, QStringLiteral("Place"));
    copyUtf8Field(p + ShortComment, 64, QStringLiteral("shortComment"));
    copyUtf8Field(p + Event, 64, QStringLiteral("event"));
    copyUtf8Field(p + Session, 64, session.isEmpty() ? QStringLiteral("session") : session);
    copyUtf8Field(p + Comment, 1024, QStringLiteral("Comment"));
    copyUtf8Field(p + Venue2, 3102, QStringLiteral("venue2"));
    copyUtf8Field(p + Car2, 64, QStringLiteral("car2"));
    copyUtf8Field(p + CarDesc, 132, QStringLiteral("carDesc"));
    copyUtf8Field(p + Car3, 64, QStringLiteral("car3"));
    return h;
}

} // namespace

QString LdExporter::sessionText(const QString &outputPath)
{
    // A path without a slash gives lastIndexOf -1, so the whole path is used.
    return Tools::transliterate(outputPath.mid(outputPath.lastIndexOf(u'/') + 1));
}

bool LdExporter::writeLd(const VlogContents &log, const LogExportSnapshot &snapshot, const QString &session,
                         const QDateTime &now, QIODevice &out, TrackSearch *ahead)
{
    const uint32_t s = log.samplesCount;
    const uint16_t rate = log.rate;
    const qsizetype channels = log.channelIds.size();

    // Sensor channels, in file order. A user-sensor channel takes the custom name
    // and flag at its own position among the log's user-sensor channels.
    struct SensorChannel
    {
        qsizetype index;
        ChannelDesc desc;
    };
    std::vector<SensorChannel> sensors;
    qsizetype gpsIndex = -1, gainLossIndex = -1;
    int userSensorPosition = 0;
    for (qsizetype i = 0; i < channels && i < log.channelData.size(); ++i) {
        const uint8_t id = uint8_t(log.channelIds.at(i));
        // The position is counted before the skip below, so a skipped user-sensor channel still
        // takes its slot; with ids 100 (skipped) and 101, the second gets position 1.
        const int position = isUserSensorId(id) ? userSensorPosition++ : -1;
        if (log.isMismatched(id) || log.channelData.at(i) == nullptr)
            continue;
        // These ids are over 199, so they are only remembered here, never named as sensors.
        if (id == 202 && gpsIndex < 0)
            gpsIndex = i;
        if (id == 204 && gainLossIndex < 0)
            gainLossIndex = i;
        if (id == 0 || id > 199)
            continue;
        const LogExportSensor &sensor = snapshot.sensors[id];
        if (!sensor.present)
            continue; // no sensor behind the id: nothing to name the channel after
        ChannelDesc d;
        d.number = uint16_t(sensor.exportChannelId);
        d.unit = sensor.exportUnit;
        if (!sensor.custom) {
            d.name = sensor.exportName;
            d.shortName = sensor.exportShortName;
            d.decimals = sensor.isFloat ? 2 : 0;
        } else {
            QString name;
            bool hundredths = sensor.isFloat;
            // A position past the custom names falls back to the sensor's short name, or "Custom
            // N" with N = id − 100, where id 103 gives "Custom 3". Only then does isFloat decide
            // the decimals.
            if (position >= 0 && position < log.customNames.size()) {
                name = log.customNames.at(position);
                // A flags list shorter than the names means no hundredths for the extra positions.
                hundredths = position < log.customFlags.size() && log.customFlags.at(position) != 0;
            } else {
                name = sensor.shortSensorName.isEmpty() ? QStringLiteral("Custom %1").arg(int(id) - 100)
                                                        : sensor.shortSensorName;
            }
            d.name = d.shortName = Tools::transliterate(name);
            d.decimals = hundredths ? 2 : 0;
        }
        sensors.push_back({i, d});
    }

    // The GPS part: laps on a timer of this run only, thinning, derived channels.
    // The channels that replay the laps are worked out on a thread of their own
    // while the header, the sensors and the plain GPS channels are written.
    TrackSearch search;
    GpsTrackView track;
    QThreadPool lapThread;
    lapThread.setMaxThreadCount(1);
    QFuture<LdLaps::LapChannels> lapChannels;
    uint32_t n = s;
    if (gpsIndex >= 0) {
        const TrackSearchInput in = TrackSearchInput::of(log, gpsIndex);
        // The search done during reading is moved in, not copied, and only when it ran over this
        // very input.
        if (ahead && ahead->input == in)
            search = std::move(*ahead);
        else
            search = TrackSearch::run(in, snapshot);
        // Without kept indices the track covers all s fixes. Otherwise it sees only the kept
        // fixes, and n shrinks to their count for every channel's record.
        if (search.kept.empty()) {
            track = GpsTrackView(in.block, qsizetype(s));
        } else {
            n = uint32_t(search.kept.size());
            track = GpsTrackView(in.block, search.kept.data(), qsizetype(search.kept.size()));
        }
        // The lambda holds search by reference; result() below waits for it before search goes out
        // of scope.
        lapChannels = QtConcurrent::run(&lapThread, [&search, track] { return search.lapChannels(track); });
    }

    const uint32_t count = uint32_t(sensors.size()) + (gpsIndex >= 0 ? kGpsChannelCount : 0)
                           + (gainLossIndex >= 0 ? 1 : 0);
    QByteArray header = buildHeader(snapshot, session, now);
    // With 5 sensors, a GPS track and a gain or loss channel, count is 17 and samples start at
    // 13384 + 2108 = 15492.
    const uint32_t firstSample = uint32_t(HeaderSize) + uint32_t(RecordSize) * count;
    // Filled here because the count is only known after the channels are gathered.
    ByteIo::put<uint32_t>(header.data(), H::ChannelCount, count);
    ByteIo::put<uint32_t>(header.data(), H::FirstSample, firstSample);

    std::vector<ChannelDesc> descs;
    descs.reserve(count);
    for (const SensorChannel &c : sensors)
        descs.push_back(c.desc);
    if (gpsIndex >= 0)
        for (const GpsChannelRow &row : kGpsChannels) {
            ChannelDesc d;
            d.number = row.number;
            d.kind = row.kind;
            // Beacon and 16-bit rows take 2 bytes, 32-bit rows 4.
            d.bytes = row.kind == KindInt32 ? 4 : 2;
            d.decimals = row.decimals;
            d.name = QString::fromLatin1(row.name);
            d.shortName = QString::fromLatin1(row.shortName);
            d.unit = QString::fromLatin1(row.unit);
            descs.push_back(d);
        }
    if (gainLossIndex >= 0) {
        ChannelDesc d;
        d.number = 10001;
        d.decimals = 3;
        d.name = QStringLiteral("GainLoss_Dash");
        d.shortName = QStringLiteral("GL_Dash");
        descs.push_back(d);
    }

    QByteArray records(qsizetype(RecordSize) * count, '\0');
    uint32_t dataOffset = firstSample;
    // The first record's prev and the last one's next are 0. Data offsets grow by bytes times n,
    // so a 16-bit first channel puts the second channel at firstSample + 2n.
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t at = uint32_t(HeaderSize) + uint32_t(RecordSize) * k;
        fillRecord(records.data() + qsizetype(RecordSize) * k, descs[k], k == 0 ? 0 : at - RecordSize,
                   k + 1 == count ? 0 : at + RecordSize, dataOffset, n, rate);
        dataOffset += uint32_t(descs[k].bytes) * n;
    }

    bool ok = out.write(header) == header.size() && out.write(records) == records.size();
    const QList<LdLaps::LapSegment> &segments = search.segments;
    // With lap segments, thinChannel drops the same samples the track skipped, leaving n samples;
    // without them all s samples are written as read.
    const auto writeChannel = [&](qsizetype index) {
        const char *data = log.channelData.at(index);
        if (segments.isEmpty())
            return out.write(data, qint64(s) * 2) == qint64(s) * 2;
        const QByteArray thinned = LdLaps::thinChannel(data, s, segments, 2);
        return out.write(thinned) == thinned.size();
    };
    for (const SensorChannel &c : sensors)
        ok = ok && writeChannel(c.index);
    if (gpsIndex >= 0) {
        ok = ok && writePlainGpsChannels(track, out, exportThreads());
        // Most of the file is written: the disk may start on it while the lap
        // channels are worked out.
        if (auto *file = qobject_cast<QFileDevice *>(&out); ok && file)
            FileWrite::startDiskWrite(*file);
        // Blocks until the lap thread has finished.
        const LdLaps::LapChannels &laps = lapChannels.result();
        // Beacon, gain or loss, then lap distance: the order of the table's last three rows.
        ok = ok && writeSamples(out, laps.beacon) && writeSamples(out, laps.gainLoss)
             && writeSamples(out, laps.lapDistance);
    }
    // Written last, matching its record after the GPS rows.
    if (gainLossIndex >= 0)
        ok = ok && writeChannel(gainLossIndex);
    return ok;
}

int LdExporter::convertVlogToLD(const QString &inputPath, const QString &outputPath,
                                const LogExportSnapshot &snapshot)
{
    // Taken before reading, so the header holds the time the export began.
    const QDateTime now = QDateTime::currentDateTime();
    // Every ending takes the busy indicator down; a failure leaves any earlier file
    // at outputPath as it was.
    const auto fail = [this](const QStringList &texts) {
        emit hideBusy();
        for (const QString &t : texts)
            emit showInfoMessage(t);
        emit progressMoving(100);
        return 0;
    };

    QByteArray content;
    VlogContents log;
    // The lap search follows the reader over the log's GPS track as it is inflated.
    InflateProgress progress;
    // Follows the inflation progress, so the lap search runs while the log is read.
    TrackSearchAhead searchAhead(progress, snapshot);
    VlogReader::Result r = VlogReader::read(inputPath, content, log, snapshot.moduleSampleSizes, &progress);
    // Every channel's samples must be what the header counts.
    if (r == VlogReader::Ok)
        r = VlogReader::checkSamples(log);
    if (r != VlogReader::Ok)
        return fail({VlogReader::message(r), QStringLiteral("Ошибка #EL101")});
    // A log with fewer than two channels is refused before any file is opened.
    if (log.channelsCount < 2)
        return fail({QStringLiteral("пустой лог")});

    // Written through a temporary file: a failed export leaves no half-written file.
    QSaveFile file(outputPath);
    // Only NoRoom names the path; any other reason shows the permission message.
    const auto cannotWrite = [&](FileWrite::Result why) {
        return fail({why == FileWrite::NoRoom
                         ? QStringLiteral("Ошибка записи файла: ") + FileWrite::noRoomText() + u'\n' + ShownText::asWritten(outputPath)
                         : QStringLiteral("Похоже нет прав для создания файлов")});
    };
    if (!file.open(QIODevice::WriteOnly))
        return cannotWrite(FileWrite::openFailure(file));
    emit progressMoving(1);
    // The search done ahead is offered only when inflation finished; otherwise writeLd runs a
    // search of its own.
    if (!writeLd(log, snapshot, sessionText(outputPath), now, file,
                 progress.finished() ? searchAhead.result() : nullptr)) {
        // The reason is read before cancelWriting discards the temporary file.
        const FileWrite::Result why = FileWrite::failure(file);
        file.cancelWriting();
        return cannotWrite(why);
    }
    // Committing can fail too, and then reports its own reason.
    if (const FileWrite::Result why = FileWrite::commit(file); why != FileWrite::Written)
        return cannotWrite(why);
    emit hideBusy();
    emit progressMoving(100);
    emit exportFinished(outputPath);
    return 1;
}
