/*
 * Converts a vlog file to CSV text, optionally gzip-compressed. convertVlogToCSV reads and checks
 * the log, opens a QSaveFile and passes writeCsv a sink, either WriteBehind alone or WriteBehind
 * behind GzipStreamWriter. It reports the outcome through signals. writeCsv sorts each channel id
 * into a Kind, builds a Plan (printed columns, longest line, tables of ready 16-bit cell texts)
 * and writes the header. It then formats rows in rounds of blocks on a thread pool, while the
 * previous round goes to the sink. During formatting the log and the Plan are only read, and each
 * thread writes only its own Block.
 */
#include "CsvExporter.h"

#include "ByteIo.h"
#include "CsvFormat.h"
#include "GpsFixRecord.h"
#include "GzipStreamWriter.h"
#include "PdmLogRecord.h"
#include "ShownText.h"
#include "Tools.h"
#include "WriteBehind.h"

#include <QFile>
#include <QSaveFile>
#include <QThreadPool>
#include <QtConcurrent>
#include <algorithm>
#include <array>
#include <memory>
#include <optional>

namespace {

enum class Kind : uint8_t { Skip, Sensor, FloatSensor, Unknown, Gps, Pdm, GainLoss };

// Commas become spaces so a user's name cannot split a CSV cell.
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
    // Absent sensors get "Channel N". Ids under 100 use the English short name. Ids 100 and up are
    // custom sensors, numbered from id - 100: id 105 with no short name gives "Custom 5".
    if (!s.present)
        return QStringLiteral("Channel %1").arg(id);
    if (id < 100)
        return s.englishShortName;
    if (s.shortSensorName.isEmpty())
        return QStringLiteral("Custom %1").arg(int(id) - 100);
    return cleanName(s.shortSensorName);
}

namespace {

// One printed column group: a channel that writes cells, in file order.
struct Column
{
    Kind kind;
    bool sepAfter;
    // Start of this channel's samples; row r is read at r times the channel's record size.
    const char *block;
};

// The text of every value of a 16-bit field, made once per export by one of the
// CsvFormat functions: a cell is then one copy instead of a conversion. Each text
// is copied as 8 bytes; every cell's room in a line (see maxCells) is longer.
class CellTable
{
public:
    // Runs put once for every one of the 65536 values, so building one table costs 65536
    // conversions and 512 KiB; the assert holds each text to the 7 bytes of Cell::text.
    template<typename Put>
    explicit CellTable(Put put) : m_cells(new Cell[65536])
    {
        for (uint32_t v = 0; v < 65536; ++v) {
            char text[CsvFormat::MaxFixed + 1];
            const size_t n = size_t(put(text, uint16_t(v)) - text);
            Q_ASSERT(n <= sizeof(Cell::text));
            std::memcpy(m_cells[v].text, text, n);
            m_cells[v].size = uint8_t(n);
        }
    }
    // Copies the whole 8-byte Cell, the size byte included, but advances only by the text length;
    // the bytes left past the returned pointer are overwritten by the next write. For example,
    // value 5 in the integer table writes "5" and returns p + 1.
    char *put(char *p, uint16_t v) const
    {
        std::memcpy(p, &m_cells[v], sizeof(Cell));
        return p + m_cells[v].size;
    }

private:
    struct Cell
    {
        char text[7];
        uint8_t size;
    };
    std::unique_ptr<Cell[]> m_cells;
};

struct Plan
{
    std::vector<Column> columns;
    uint32_t pwmOutputs = 0; // bit k: output k + 1 prints its PWM duty
    // Block buffers are sized as rows times this, so every cell's worst case must be counted in
    // it.
    size_t maxLine = 0;      // longest data line, newline included
    // Texts of the kinds of values the log holds.
    std::optional<CellTable> ints;       // signed 16-bit integers
    std::optional<CellTable> hundredths; // signed 16-bit hundredths
    // Built only when a PDM column exists; prints the value divided by 100 with one decimal.
    std::optional<CellTable> currents;   // unsigned 16-bit hundredths of an ampere, one decimal
};

// Longest text of a channel's cells, separators included.
size_t maxCells(Kind k)
{
    using namespace CsvFormat;
    // Each count includes the commas the cells write themselves; writeCsv adds one byte per column
    // for the sepAfter comma. GPS has five fixed cells, then time and date, then satellites
    // without its own comma. PDM per output has state 2, current, overcurrent 2, fault 2 and a PWM
    // integer.
    switch (k) {
    case Kind::Sensor:
    case Kind::Unknown: return MaxInt + 1;
    case Kind::FloatSensor: return MaxHundredths + 1;
    case Kind::GainLoss: return 2;
    case Kind::Gps: return 5 * (MaxFixed + 1) + (MaxTime + 1) + (MaxDate + 1) + MaxInt;
    case Kind::Pdm: return (MaxInt + 1) + 2 * (MaxFixed + 1) + 2 * PdmLogRecord::Inputs
                           + PdmLogRecord::Outputs * (2 + MaxFixed + 1 + 2 + 2 + MaxInt + 1);
    case Kind::Skip: return 0;
    }
    return 0;
}

// "1," or "0," for each of the low `count` bits of v, lowest first, four at a time.
char *putBits(char *p, uint32_t v, int count)
{
    // Built at compile time: entry n holds n's four bits, lowest first, each followed by a comma,
    // so n = 6 (binary 0110) gives "0,1,1,0,".
    static constexpr auto nibbles = [] {
        std::array<std::array<char, 8>, 16> t{};
        for (int n = 0; n < 16; ++n) {
            for (int k = 0; k < 4; ++k) {
                t[size_t(n)][size_t(2 * k)] = (n >> k) & 1 ? '1' : '0';
                t[size_t(n)][size_t(2 * k + 1)] = ',';
            }
        }
        return t;
    }();
    int k = 0;
    // Whole groups of four bits are copied 8 bytes at a time, and the rest one bit at a time:
    // count 10 gives two table copies and two single bits.
    for (; k + 4 <= count; k += 4) {
        std::memcpy(p, nibbles[(v >> k) & 15u].data(), 8);
        p += 8;
    }
    for (; k < count; ++k) {
        p[0] = (v >> k) & 1u ? '1' : '0';
        p[1] = ',';
        p += 2;
    }
    return p;
}

// 1234 -> 12.34; the currents table then prints it with one decimal.
float centiAmperes(uint16_t v)
{
    return float(v) / 100.0f;
}

// Data lines r0..r1-1 written at `p`, which has room for (r1 - r0) * plan.maxLine
// bytes; returns the end of the text.
char *formatRows(const VlogContents &log, const Plan &plan, uint32_t r0, uint32_t r1, char *p)
{
    using namespace CsvFormat;
    for (uint32_t r = r0; r < r1; ++r) {
        // Milliseconds from the row index and the sample rate: rate 50, row 75 -> 75000 / 50 =
        // 1500. A rate of 0 gives 0 on every row, and the 64-bit product keeps r * 1000 from
        // overflowing.
        p = putUInt(p, log.rate ? uint64_t(r) * 1000 / log.rate : 0);
        *p++ = ',';
        for (const Column &c : plan.columns) {
            switch (c.kind) {
            case Kind::Skip:
                break;
            case Kind::Sensor:
            case Kind::Unknown:
                // Sensor blocks hold one 16-bit value per row, hence the offset r * 2.
                p = plan.ints->put(p, ByteIo::get<uint16_t>(c.block, qsizetype(r) * 2));
                break;
            case Kind::FloatSensor:
                p = plan.hundredths->put(p, ByteIo::get<uint16_t>(c.block, qsizetype(r) * 2));
                break;
            case Kind::GainLoss:
                *p++ = '0';
                *p++ = ',';
                break;
            case Kind::Gps: {
                // A zero speed or course divisor prints 0.00 instead of dividing by zero;
                // microseconds become milliseconds for the time cell.
                const GpsFixRecord g = GpsFixRecord::fromBytes(c.block + qsizetype(r) * GpsFixRecord::kSize);
                p = putFixed(p, float(g.latitude()), 6);
                *p++ = ',';
                p = putFixed(p, float(g.longitude()), 6);
                *p++ = ',';
                p = putFixed(p, g.speedDiv ? float(g.speedRaw) / float(g.speedDiv) : 0.0f, 2);
                *p++ = ',';
                p = putFixed(p, g.courseDiv ? float(g.courseRaw) / float(g.courseDiv) : 0.0f, 2);
                *p++ = ',';
                p = putTime(p, g.hour, g.minute, g.second, g.microsecond / 1000);
                *p++ = ',';
                p = putDate(p, g.year, g.month, g.day);
                *p++ = ',';
                p = putFixed(p, float(g.altitude / 10), 2);
                *p++ = ',';
                p = putUInt(p, g.satellites);
                break;
            }
            // Fields are read at fixed offsets inside each PdmLogRecord::Size record; the voltage
            // is divided by 1000 with one decimal, so 12600 -> "12.6".
            case Kind::Pdm: {
                const char *rec = c.block + qsizetype(r) * PdmLogRecord::Size;
                namespace P = PdmLogRecord;
                p = plan.ints->put(p, ByteIo::get<uint16_t>(rec, P::BoardTemperature));
                *p++ = ',';
                p = plan.currents->put(p, ByteIo::get<uint16_t>(rec, P::TotalCurrent));
                *p++ = ',';
                p = putFixed(p, float(ByteIo::get<uint16_t>(rec, P::BattVoltage)) / 1000.0f, 1);
                *p++ = ',';
                p = putBits(p, ByteIo::get<uint32_t>(rec, P::InputsState), P::Inputs);
                p = putBits(p, ByteIo::get<uint32_t>(rec, P::OutputsState), P::Outputs);
                for (int k = 0; k < P::Outputs; ++k) {
                    p = plan.currents->put(p, ByteIo::get<uint16_t>(rec, P::OutputsCurrent + 2 * k));
                    *p++ = ',';
                }
                p = putBits(p, ByteIo::get<uint32_t>(rec, P::OutputsOvercurrent), P::Outputs);
                p = putBits(p, ByteIo::get<uint32_t>(rec, P::OutputsFault), P::Outputs);
                // Outputs without PWM in the snapshot still print "0," so every row has the same
                // number of cells as the header.
                for (int k = 0; k < P::Outputs; ++k) {
                    if (plan.pwmOutputs & (1u << k))
                        p = putUInt(p, ByteIo::get<uint8_t>(rec, P::PwmDuties + k));
                    else
                        *p++ = '0';
                    *p++ = ',';
                }
                break;
            }
            }
            if (c.sepAfter)
                *p++ = ',';
        }
        // Drops the comma left by the last cell, since the PDM group ends with its own commas
        // whatever sepAfter says.
        if (p[-1] == ',')
            --p;
        *p++ = '\n';
    }
    return p;
}

// The text of one block of lines, formatted by one thread. Each block has its own
// cache lines: the threads never write next to each other.
struct alignas(64) Block
{
    std::unique_ptr<char[]> data;
    size_t capacity = 0;
    size_t size = 0;

    void format(const VlogContents &log, const Plan &plan, uint32_t r0, uint32_t r1)
    {
        // The buffer only grows; rounds reuse it, so it is reallocated only when a block needs
        // more room than before.
        const size_t need = size_t(r1 - r0) * plan.maxLine;
        if (need > capacity) {
            data.reset(new char[need]);
            capacity = need;
        }
        size = size_t(formatRows(log, plan, r0, r1, data.get()) - data.get());
    }
};

// The header's last group may end in a comma, for example the PDM names; it is trimmed here the
// same way formatRows trims a data line.
void endLine(std::string &buf)
{
    if (!buf.empty() && buf.back() == ',')
        buf.pop_back();
    buf.push_back('\n');
}

} // namespace

bool CsvExporter::writeCsv(const VlogContents &log, const LogExportSnapshot &snapshot,
                           const std::function<bool(const char *, size_t)> &sink,
                           const std::function<void(uint)> &progress, size_t chunkBytes, int threads)
{
    const int n = log.channelIds.size();
    std::vector<Kind> kinds(size_t(n), Kind::Skip);
    std::vector<bool> sepAfter(size_t(n), false);
    Plan plan;
    // maxLine starts with the time cell, its comma and the newline, then grows per printed column.
    plan.maxLine = CsvFormat::MaxInt + 2; // time cell, its comma and the newline
    for (int k = 0; k < PdmLogRecord::Outputs; ++k)
        if (snapshot.pdmOutputPwm[size_t(k)])
            plan.pwmOutputs |= 1u << k;
    const uint8_t lastId = n > 0 ? uint8_t(log.channelIds.at(n - 1)) : 0;
    for (int i = 0; i < n; ++i) {
        const uint8_t id = uint8_t(log.channelIds.at(i));
        Kind k;
        // Mismatched channels and id 200 print nothing. 202, 203 and 204 are GPS, PDM and
        // gain/loss. Ids 1 to 199 are sensors: absent ones print as integers, and float ones as
        // hundredths.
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
        kinds[size_t(i)] = k;
        // No separator after the last channel, nor after the second-to-last when the last is id
        // 200 and there are more than two. For ids [1, 202, 200], 202 gets no comma, so the
        // skipped 200 leaves no empty cell.
        sepAfter[size_t(i)] = !(i == n - 1 || (n > 2 && lastId == 200 && i == n - 2));
        if (k != Kind::Skip) {
            plan.columns.push_back({k, sepAfter[size_t(i)], log.channelData.at(i)});
            plan.maxLine += maxCells(k) + 1;
        }
    }
    const auto uses = [&plan](std::initializer_list<Kind> ks) {
        return std::any_of(plan.columns.begin(), plan.columns.end(), [ks](const Column &c) {
            return std::find(ks.begin(), ks.end(), c.kind) != ks.end();
        });
    };
    // Each table is built only when a printed column reads it. The 16-bit raw value is read as
    // signed, so 65535 prints as "-1".
    if (uses({Kind::Sensor, Kind::Unknown, Kind::Pdm}))
        plan.ints.emplace([](char *p, uint16_t v) { return CsvFormat::putInt(p, int16_t(v)); });
    if (uses({Kind::FloatSensor}))
        plan.hundredths.emplace([](char *p, uint16_t v) { return CsvFormat::putHundredths(p, int16_t(v)); });
    if (uses({Kind::Pdm}))
        plan.currents.emplace([](char *p, uint16_t v) { return CsvFormat::putFixed(p, centiAmperes(v), 1); });

    std::string header;
    header.append("Time,");
    // Walks the same kinds and sepAfter flags as formatRows, so each header name lines up with its
    // data cells.
    for (int i = 0; i < n; ++i) {
        const uint8_t id = uint8_t(log.channelIds.at(i));
        switch (kinds[size_t(i)]) {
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
            // A missing name gives empty parentheses, as in "PDM_Input State #03 ()"; numbers are
            // zero-padded to two digits.
            const auto name = [](const QStringList &l, int k) { return k < l.size() ? cleanName(l.at(k)) : QString(); };
            for (int k = 1; k <= PdmLogRecord::Inputs; ++k)
                h += QStringLiteral("PDM_Input State #%1 (%2),").arg(k, 2, 10, QLatin1Char('0')).arg(name(snapshot.pdmInputNames, k - 1));
            // Same group order as the data: state bits, currents, overcurrent bits, fault bits,
            // PWM duties.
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
        if (sepAfter[size_t(i)])
            header.push_back(',');
    }
    endLine(header);
    if (!sink(header.data(), header.size()))
        return false;

    const uint32_t s = log.samplesCount;
    // An empty log yields a file with the header only.
    if (s == 0)
        return true;
    // Rows per block, from the length of the first line; each round formats one
    // block per thread while the previous round goes to the sink.
    Block first;
    first.format(log, plan, 0, 1);
    // Rows per block come from the first line's length, bounded to 1 to 2^20: chunkBytes 1048576
    // with a 200-byte line gives 5242 rows. Later lines may differ in length, so block sizes only
    // approximate chunkBytes.
    const uint32_t blockRows = uint32_t(qBound<size_t>(1, chunkBytes / qMax<size_t>(1, first.size), 1u << 20));
    threads = qMax(1, threads);
    QThreadPool pool;
    pool.setMaxThreadCount(threads);

    // Progress: every whole percent p = 100 r / S reached, from 2 on.
    uint lastP = 1;
    const auto report = [&](uint32_t r0, uint32_t r1) {
        if (!progress)
            return;
        for (uint64_t r = r0; r < r1;) {
            const uint p = uint(r * 100 / s);
            if (p != 0 && p != lastP) {
                progress(p);
                lastP = p;
            }
            // Jumps to the first row of the next percent instead of testing each row: s = 1000, p
            // = 3 -> (4000 + 99) / 100 = 40. The r + 1 floor keeps the loop moving when s is under
            // 100.
            r = qMax(r + 1, (uint64_t(p + 1) * s + 99) / 100); // the first row of the next percent
        }
    };

    // cur holds the round going to the sink, and next the round being formatted; they swap after
    // each round, so the buffers are reused.
    std::vector<Block> cur(static_cast<size_t>(threads)), next(static_cast<size_t>(threads));
    QList<int> parts;
    for (int t = 0; t < threads; ++t)
        parts.append(t);
    const auto formatRound = [&](uint32_t r0, std::vector<Block> &out) {
        const auto one = [&](int t) {
            // Thread t takes rows a to b - 1; a block starting past the end gets size 0 and is
            // skipped by the sink loop.
            const uint64_t a = uint64_t(r0) + uint64_t(t) * blockRows;
            const uint64_t b = qMin<uint64_t>(s, a + blockRows);
            out[size_t(t)].size = 0;
            if (a < b)
                out[size_t(t)].format(log, plan, uint32_t(a), uint32_t(b));
        };
        if (threads == 1)
            one(0);
        else
            QtConcurrent::blockingMap(&pool, parts, one);
    };
    const uint64_t roundRows = uint64_t(blockRows) * uint64_t(threads);
    // The first round is formatted before the loop, and blocks until done, so cur is ready when
    // writing starts.
    formatRound(0, cur);
    for (uint64_t r0 = 0; r0 < s; r0 += roundRows) {
        const uint64_t r1 = qMin<uint64_t>(s, r0 + roundRows);
        QFuture<void> ahead;
        if (r1 < s)
            ahead = QtConcurrent::run(&pool, [&, r1] { formatRound(uint32_t(r1), next); });
        report(uint32_t(r0), uint32_t(r1));
        bool ok = true;
        for (const Block &part : cur) {
            if (ok && part.size > 0)
                ok = sink(part.data.get(), part.size);
        }
        // Awaited before any return, because the background round uses cur, next and the locals by
        // reference.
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
    // Returns 0 after hiding the busy state and moving progress to 100, with a message only when
    // text is non-empty.
    const auto fail = [this](const QString &text) {
        emit hideBusy();
        if (!text.isEmpty())
            emit showInfoMessage(text);
        emit progressMoving(100);
        return 0;
    };

    QByteArray content;
    VlogContents log;
    VlogReader::Result r = VlogReader::read(inputPath, content, log, snapshot.moduleSampleSizes);
    // One row per sample: a header whose count no block backs would write rows of nothing.
    if (r == VlogReader::Ok)
        r = VlogReader::checkSamples(log);
    if (r != VlogReader::Ok) {
        emit hideBusy();
        emit showInfoMessage(VlogReader::message(r));
        return fail({});
    }

    // Compression adds ".gzip" to the chosen path.
    const QString target = isNeedToCompress ? outputPath + QStringLiteral(".gzip") : outputPath;
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return fail(FileWrite::openFailure(file) == FileWrite::NoRoom
                        ? QStringLiteral("Ошибка записи файла: ") + FileWrite::noRoomText() + u'\n' + ShownText::asWritten(target)
                        : QStringLiteral("Похоже нет прав для создания файлов"));

    const auto progress = [this](uint p) { emit progressMoving(p); };
    bool ok;
    FileWrite::Result why = FileWrite::Failed;
    {
        // The scope ends WriteBehind's lifetime before the file is committed or cancelled, and its
        // failure reason is read while it still exists.
        WriteBehind out(file);
        if (isNeedToCompress) {
            GzipStreamWriter gz([&out](const char *d, qint64 n) { return out.write(d, n); }, defaultThreads());
            // gz.finish runs only when writeCsv succeeded.
            ok = writeCsv(log, snapshot, [&gz](const char *d, size_t n) { return gz.write(d, n); }, progress)
                 && gz.finish();
        } else {
            ok = writeCsv(log, snapshot, [&out](const char *d, size_t n) { return out.write(d, qint64(n)); },
                          progress);
        }
        if (!ok)
            why = out.failure();
    }
    if (ok) {
        // Success still depends on the commit; a no-room result gets its own message below.
        why = FileWrite::commit(file);
        ok = why == FileWrite::Written;
    } else {
        // Discards the written data; the file at the target path is not replaced.
        file.cancelWriting();
    }
    if (!ok) {
        const QString cause = why == FileWrite::NoRoom ? QStringLiteral(": ") + FileWrite::noRoomText() : QString();
        return fail(QStringLiteral("Ошибка записи файла") + cause + u'\n' + ShownText::asWritten(target));
    }
    // Only the file written is touched: a plain file of the chosen name stays.
    emit hideBusy();
    emit progressMoving(100);
    emit exportFinished(target);
    return 1;
}
