#include "CsvExporter.h"

#include "ByteIo.h"
#include "CsvFormat.h"
#include "GpsFixRecord.h"
#include "GzipStreamWriter.h"
#include "PdmLogRecord.h"
#include "Tools.h"

#include <QFile>
#include <QSaveFile>
#include <QThreadPool>
#include <QtConcurrent>
#include <zlib.h>

namespace {

enum class Kind : uint8_t { Skip, Sensor, FloatSensor, Unknown, Gps, Pdm, GainLoss };

QString cleanName(const QString &name)
{
    QString t = Tools::transliterate(name);
    t.replace(u',', u' ');
    return t;
}

} // namespace

QString CsvExporter::sensorColumnName(uint8_t id, const LogExportSnapshot &snapshot)
{
    const LogExportSensor &s = snapshot.sensors[id];
    if (!s.present)
        return QStringLiteral("Channel %1").arg(id);
    if (id < 100)
        return s.englishShortName;
    if (s.shortSensorName.isEmpty())
        return QStringLiteral("Custom %1").arg(int(id) - 100);
    return cleanName(s.shortSensorName);
}

namespace {

struct Plan
{
    std::vector<Kind> kinds;
    std::vector<bool> sepAfter;
};

void endLine(std::string &buf)
{
    if (!buf.empty() && buf.back() == ',')
        buf.pop_back();
    buf.push_back('\n');
}

// Data lines r0..r1-1, appended to `buf`.
void formatRows(const VlogContents &log, const LogExportSnapshot &snapshot, const Plan &plan, uint32_t r0, uint32_t r1,
                std::string &buf)
{
    const int n = int(plan.kinds.size());
    for (uint32_t r = r0; r < r1; ++r) {
        CsvFormat::appendUInt(buf, log.rate ? uint64_t(r) * 1000 / log.rate : 0);
        buf.push_back(',');
        for (int i = 0; i < n; ++i) {
            const char *block = log.channelData.at(i);
            switch (plan.kinds[size_t(i)]) {
            case Kind::Skip:
                continue;
            case Kind::Sensor:
            case Kind::Unknown:
                CsvFormat::appendInt(buf, ByteIo::get<int16_t>(block, qsizetype(r) * 2));
                break;
            case Kind::FloatSensor:
                CsvFormat::appendHundredths(buf, ByteIo::get<int16_t>(block, qsizetype(r) * 2));
                break;
            case Kind::GainLoss:
                buf.append("0,");
                break;
            case Kind::Gps: {
                const GpsFixRecord g = GpsFixRecord::fromBytes(block + qsizetype(r) * GpsFixRecord::kSize);
                CsvFormat::appendFixed(buf, float(g.latitude()), 6);
                buf.push_back(',');
                CsvFormat::appendFixed(buf, float(g.longitude()), 6);
                buf.push_back(',');
                CsvFormat::appendFixed(buf, g.speedDiv ? float(g.speedRaw) / float(g.speedDiv) : 0.0f, 2);
                buf.push_back(',');
                CsvFormat::appendFixed(buf, g.courseDiv ? float(g.courseRaw) / float(g.courseDiv) : 0.0f, 2);
                buf.push_back(',');
                CsvFormat::appendTime(buf, g.hour, g.minute, g.second, g.microsecond / 1000);
                buf.push_back(',');
                CsvFormat::appendDate(buf, g.year, g.month, g.day);
                buf.push_back(',');
                CsvFormat::appendFixed(buf, float(g.altitude / 10), 2);
                buf.push_back(',');
                CsvFormat::appendUInt(buf, g.satellites);
                break;
            }
            case Kind::Pdm: {
                const char *p = block + qsizetype(r) * PdmLogRecord::Size;
                namespace P = PdmLogRecord;
                CsvFormat::appendInt(buf, ByteIo::get<int16_t>(p, P::BoardTemperature));
                buf.push_back(',');
                CsvFormat::appendFixed(buf, float(ByteIo::get<uint16_t>(p, P::TotalCurrent)) / 100.0f, 1);
                buf.push_back(',');
                CsvFormat::appendFixed(buf, float(ByteIo::get<uint16_t>(p, P::BattVoltage)) / 1000.0f, 1);
                buf.push_back(',');
                const auto bits = [&buf](uint32_t v, int count) {
                    for (int k = 0; k < count; ++k) {
                        buf.push_back((v >> k) & 1u ? '1' : '0');
                        buf.push_back(',');
                    }
                };
                bits(ByteIo::get<uint32_t>(p, P::InputsState), P::Inputs);
                bits(ByteIo::get<uint32_t>(p, P::OutputsState), P::Outputs);
                for (int k = 0; k < P::Outputs; ++k) {
                    CsvFormat::appendFixed(buf, float(ByteIo::get<uint16_t>(p, P::OutputsCurrent + 2 * k)) / 100.0f, 1);
                    buf.push_back(',');
                }
                bits(ByteIo::get<uint32_t>(p, P::OutputsOvercurrent), P::Outputs);
                bits(ByteIo::get<uint32_t>(p, P::OutputsFault), P::Outputs);
                for (int k = 0; k < P::Outputs; ++k) {
                    if (snapshot.pdmOutputPwm[size_t(k)])
                        CsvFormat::appendUInt(buf, ByteIo::get<uint8_t>(p, P::PwmDuties + k));
                    else
                        buf.push_back('0');
                    buf.push_back(',');
                }
                break;
            }
            }
            if (plan.sepAfter[size_t(i)])
                buf.push_back(',');
        }
        endLine(buf);
    }
}

} // namespace

bool CsvExporter::writeCsv(const VlogContents &log, const LogExportSnapshot &snapshot,
                           const std::function<bool(const char *, size_t)> &sink,
                           const std::function<void(uint)> &progress, size_t chunkBytes, int threads)
{
    const int n = log.channelIds.size();
    Plan plan;
    plan.kinds.assign(size_t(n), Kind::Skip);
    plan.sepAfter.assign(size_t(n), false);
    const uint8_t lastId = n > 0 ? uint8_t(log.channelIds.at(n - 1)) : 0;
    for (int i = 0; i < n; ++i) {
        const uint8_t id = uint8_t(log.channelIds.at(i));
        Kind k;
        if (log.isMismatched(id) || id == 200)
            k = Kind::Skip;
        else if (id == 202)
            k = Kind::Gps;
        else if (id == 203)
            k = Kind::Pdm;
        else if (id == 204)
            k = Kind::GainLoss;
        else if (id >= 1 && id <= 199)
            k = !snapshot.sensors[id].present ? Kind::Unknown
                : snapshot.sensors[id].isFloat ? Kind::FloatSensor
                                               : Kind::Sensor;
        else
            k = Kind::Skip; // the reader refuses every other id
        plan.kinds[size_t(i)] = k;
        plan.sepAfter[size_t(i)] = !(i == n - 1 || (n > 2 && lastId == 200 && i == n - 2));
    }

    std::string header;
    header.append("Time,");
    for (int i = 0; i < n; ++i) {
        const uint8_t id = uint8_t(log.channelIds.at(i));
        switch (plan.kinds[size_t(i)]) {
        case Kind::Skip:
            continue;
        case Kind::Sensor:
        case Kind::FloatSensor:
        case Kind::Unknown:
            header.append(sensorColumnName(id, snapshot).toStdString());
            break;
        case Kind::Gps:
            header.append("GpsLat,GpsLon,GpsSpeed(Knots),GpsCourse,GpsTime,GpsDate,GpsAltitude,GpsSatellites");
            break;
        case Kind::GainLoss:
            header.append("GpsGainLoss,");
            break;
        case Kind::Pdm: {
            QString h = QStringLiteral("PDM_BoardTemp,PDM_TotalCurrent,PDM_Battery_Voltage,");
            const auto name = [](const QStringList &l, int k) { return k < l.size() ? cleanName(l.at(k)) : QString(); };
            for (int k = 1; k <= PdmLogRecord::Inputs; ++k)
                h += QStringLiteral("PDM_Input State #%1 (%2),").arg(k, 2, 10, QLatin1Char('0')).arg(name(snapshot.pdmInputNames, k - 1));
            const char *groups[] = {"PDM_Output State", "PDM_Output Current", "PDM_Output Overcurrent Flag",
                                    "PDM_Output Fault Flag", "PDM_Output PWM Duty"};
            for (const char *g : groups) {
                for (int k = 1; k <= PdmLogRecord::Outputs; ++k)
                    h += QStringLiteral("%1 #%2 (%3),").arg(QLatin1String(g)).arg(k, 2, 10, QLatin1Char('0')).arg(name(snapshot.pdmOutputNames, k - 1));
            }
            header.append(h.toStdString());
            break;
        }
        }
        if (plan.sepAfter[size_t(i)])
            header.push_back(',');
    }
    endLine(header);
    if (!sink(header.data(), header.size()))
        return false;

    const uint32_t s = log.samplesCount;
    if (s == 0)
        return true;
    // Rows per block, from the length of the first line; each round formats one
    // block per thread while the previous round goes to the sink.
    std::string first;
    formatRows(log, snapshot, plan, 0, 1, first);
    const uint32_t blockRows = uint32_t(qBound<size_t>(1, chunkBytes / qMax<size_t>(1, first.size()), 1u << 20));
    threads = qMax(1, threads);
    QThreadPool pool;
    pool.setMaxThreadCount(threads);

    uint lastP = 1;
    const auto report = [&](uint32_t r0, uint32_t r1) {
        if (!progress)
            return;
        for (uint32_t r = r0; r < r1; ++r) {
            const uint p = uint(uint64_t(r) * 100 / s);
            if (p != 0 && p != lastP) {
                progress(p);
                lastP = p;
            }
        }
    };

    std::vector<std::string> cur(static_cast<size_t>(threads)), next(static_cast<size_t>(threads));
    const auto formatRound = [&](uint32_t r0, std::vector<std::string> &out) {
        QList<int> parts;
        for (int t = 0; t < threads; ++t)
            parts.append(t);
        for (std::string &o : out)
            o.clear();
        const auto one = [&](int t) {
            const uint64_t a = uint64_t(r0) + uint64_t(t) * blockRows;
            const uint64_t b = qMin<uint64_t>(s, a + blockRows);
            if (a < b) {
                out[size_t(t)].reserve(size_t(b - a) * (first.size() + 16));
                formatRows(log, snapshot, plan, uint32_t(a), uint32_t(b), out[size_t(t)]);
            }
        };
        if (threads == 1)
            one(0);
        else
            QtConcurrent::blockingMap(&pool, parts, one);
    };
    const uint64_t roundRows = uint64_t(blockRows) * uint64_t(threads);
    formatRound(0, cur);
    for (uint64_t r0 = 0; r0 < s; r0 += roundRows) {
        const uint64_t r1 = qMin<uint64_t>(s, r0 + roundRows);
        QFuture<void> ahead;
        if (r1 < s)
            ahead = QtConcurrent::run(&pool, [&, r1] { formatRound(uint32_t(r1), next); });
        report(uint32_t(r0), uint32_t(r1));
        bool ok = true;
        for (const std::string &part : cur) {
            if (ok && !part.empty())
                ok = sink(part.data(), part.size());
        }
        ahead.waitForFinished();
        if (!ok)
            return false;
        std::swap(cur, next);
    }
    return true;
}

int CsvExporter::convertVlogToCSV(const QString &inputPath, const QString &outputPath, bool isNeedToCompress,
                                  const LogExportSnapshot &snapshot)
{
    const auto fail = [this](const QString &text) {
        emit hideBusy();
        if (!text.isEmpty())
            emit showInfoMessage(text);
        emit progressMoving(100);
        return 0;
    };

    QByteArray content;
    VlogContents log;
    const VlogReader::Result r = VlogReader::read(inputPath, content, log, snapshot.moduleSampleSizes);
    if (r != VlogReader::Ok) {
        emit hideBusy();
        emit showInfoMessage(VlogReader::message(r));
        return fail({});
    }

    const QString target = isNeedToCompress ? outputPath + QStringLiteral(".gzip") : outputPath;
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("Похоже нет прав для создания файлов"));

    const auto progress = [this](uint p) { emit progressMoving(p); };
    bool ok;
    if (isNeedToCompress) {
        GzipStreamWriter gz(&file, defaultThreads());
        ok = writeCsv(log, snapshot, [&gz](const char *d, size_t n) { return gz.write(d, n); }, progress)
             && gz.finish();
    } else {
        ok = writeCsv(log, snapshot,
                      [&file](const char *d, size_t n) { return file.write(d, qint64(n)) == qint64(n); }, progress);
    }
    // commit() does not see a failed final flush (a full disk): flush first.
    if (!ok || !file.flush() || !file.commit()) {
        file.cancelWriting();
        return fail(QStringLiteral("Ошибка записи файла\n") + target);
    }
    // The compressed export replaces the plain one the user chose.
    if (isNeedToCompress && QFile::exists(outputPath))
        QFile::remove(outputPath);

    emit hideBusy();
    emit progressMoving(100);
    emit exportFinished(target);
    return 1;
}
