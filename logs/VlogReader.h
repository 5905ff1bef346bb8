#pragma once

// Reader of the dash's ".vlog" log files: a qCompress container around either the
// current layout (20-byte header, id table, block length table, user-sensor flags
// and names, column-wise blocks) or the old one (7-byte header, id table, blocks).

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

class InflateProgress;

// Bytes per sample of the module channels 200..215; 0 = the channel is refused.
using ModuleSampleSizes = std::array<uint16_t, 16>;

// The parsed log. It owns its lists, not the samples: `channelData` points into the
// decompressed buffer the reader was given, which must outlive every use.
struct VlogContents
{
    uint8_t version = 0;        // byte 0 of the content; 0 = old layout
    uint8_t rate = 0;           // samples per second of every channel
    uint8_t channelsCount = 0;  // N
    uint32_t samplesCount = 0;  // S from the header
    QByteArray channelIds;      // one id per channel, in file order
    QList<const char *> channelData;  // start of each channel's block
    QList<uint32_t> blockSamples;     // block length / bytes per sample (current layout only)
    QByteArray mismatchedIds;   // ids whose blockSamples differs from S
    float startLat = 0;
    float startLon = 0;
    float startCourse = 0;
    QByteArray customFlags;     // one byte per user-sensor channel, file order
    QStringList customNames;    // one name per user-sensor channel, file order
    uint8_t customCount = 0;
    QString logFileName;        // without its folder

    // Channel i holds at least S whole samples in its block.
    bool isMismatched(uint8_t id) const { return mismatchedIds.contains(char(id)); }
};

class VlogReader
{
public:
    enum Result {
        Ok = 0,
        FileNotFound,       // "Похоже файл не найден"
        Damaged,            // nothing decompresses
        OldIdsDontFit,      // old layout: the id table runs past the end
        Structure1201,      // current layout: tables or lengths do not add up
        Rate1202,           // rate 0 (or a current header shorter than 20 bytes)
        NoSampleSize1203,   // a channel id without a sample size
        OldLength1204,      // old layout: the content length does not add up
        NotRegularFile,     // a folder, a FIFO or a device: never read
        TooLarge,           // content past MaxContentSize (said or found while inflating)
    };

    // How a container inflates: to 1..maxSize bytes, past maxSize, or not at all.
    enum class Inflation { Within, TooLarge, Damaged };

    // The kernel's table: 200 -> 8, 202 -> 80, 203 -> 336, 204 -> 2, others 0.
    static constexpr ModuleSampleSizes defaultModuleSampleSizes()
    {
        ModuleSampleSizes t{};
        t[0] = 8;
        t[2] = 80;
        t[3] = 336;
        t[4] = 2;
        return t;
    }

    // Largest decompressed content accepted. The dash's log files are sized in whole
    // megabytes held in one byte of its settings (the logging page offers 1 to 24), so
    // no log it writes holds more than 255 MiB of samples and its tables: the last
    // mebibyte is room for a final row.
    static constexpr qsizetype MaxContentSize = 256 * 1024 * 1024;
    // The most file bytes read for a content of at most `maxContent` bytes: the 4-byte
    // size prefix, and zlib's stored blocks add 5 bytes in 64 KB, so a longer file
    // cannot be a log (a file of empty blocks would otherwise be read to its end,
    // whatever its size). Above zlib's own worst case (compressBound).
    static constexpr qint64 maxContainerSize(qint64 maxContent) { return maxContent + maxContent / 1000 + 64; }
    // Largest log file (container) taken: maxContainerSize(MaxContentSize).
    static constexpr qint64 MaxContainerSize = MaxContentSize + MaxContentSize / 1000 + 64;

    // Reads, decompresses and parses the file. `content` receives the decompressed
    // bytes, `out` (created empty by the caller) the record. `progress`, when given,
    // is told of the bytes as they are inflated into `content`, and of the end.
    static Result read(const QString &path, QByteArray &content, VlogContents &out,
                       const ModuleSampleSizes &sizes = defaultModuleSampleSizes(),
                       InflateProgress *progress = nullptr);

    // Parses decompressed content already in memory (sets no file name).
    static Result parse(const QByteArray &content, VlogContents &out,
                        const ModuleSampleSizes &sizes = defaultModuleSampleSizes());

    // The qUncompress layout, with the size prefix checked against MaxContentSize
    // before anything is allocated. False (and `out` empty) when nothing decompresses.
    static bool uncompress(const QByteArray &container, QByteArray &out, qsizetype maxSize = MaxContentSize);

    // Whether a container inflates completely to 1..maxSize bytes, checked a piece at
    // a time: the content is never held, so a file that inflates far beyond its size
    // costs no memory and stops at `maxSize`. Nothing is refused that uncompress takes.
    static bool inflatesWithin(const QByteArray &container, qsizetype maxSize = MaxContentSize);
    // The same check, telling a content past maxSize from a damaged one: too large
    // when the stream inflates past maxSize (a size prefix past it alone proves
    // nothing). `size` (when given) then receives the content's size as the prefix
    // tells it, or -1 when the prefix under-states it.
    static Inflation inflation(const QByteArray &container, qsizetype maxSize = MaxContentSize,
                               qint64 *size = nullptr);

    // Whether the header's sample count S is what the blocks hold, for the exports,
    // which write one row per sample: some channel's block holds S samples (old files
    // always do), or the log has neither channels nor samples. Damaged otherwise, and
    // for content too short to hold a header (1 to 6 bytes), which the reader accepts
    // as an empty record: rows that no block backs are not written.
    static Result checkSamples(const VlogContents &log);

    // Bytes per sample of a channel id; 0 when the id has none.
    static uint32_t bytesPerSample(uint8_t id, const ModuleSampleSizes &sizes = defaultModuleSampleSizes());

    // The text shown for a failure; empty for Ok.
    static QString message(Result r);
    // "Лог слишком большой…" with the limit, and the size when it is known (size < 0:
    // only known to be past the limit); `what` qualifies it ("для загрузки").
    static QString tooLargeText(qint64 size = -1, const QString &what = {});
};
