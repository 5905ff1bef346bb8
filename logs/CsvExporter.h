#pragma once

// CSV export of a log: one line per sample, a column per sensor, eight per GPS fix,
// 173 per PDM record; optionally gzip-compressed into "<output>.gzip". Safe to run
// on any thread: it reads only its arguments and reports through its signals.

#include "ExportThreads.h"
#include "LogExportSnapshot.h"
#include "VlogReader.h"

#include <QIODevice>
#include <QObject>
#include <QThread>
#include <QString>
#include <functional>
#include <string>

class CsvExporter : public QObject
{
    Q_OBJECT
public:
    explicit CsvExporter(QObject *parent = nullptr) : QObject(parent) {}

    // Reads `inputPath` and writes the CSV (or its gzip form at outputPath + ".gzip")
    // through a temporary file, so a failure leaves any earlier file untouched. Every
    // ending raises hideBusy and progressMoving(100); success also exportFinished
    // with the path written. Returns 1 on success, 0 on failure.
    int convertVlogToCSV(const QString &inputPath, const QString &outputPath, bool isNeedToCompress,
                         const LogExportSnapshot &snapshot);

    // The CSV text of parsed contents, handed to `sink` in order, in pieces of about
    // `chunkBytes`; lines are formatted by up to `threads` threads while earlier ones
    // are being written. `progress` gets whole percents. False when `sink` fails.
    static bool writeCsv(const VlogContents &log, const LogExportSnapshot &snapshot,
                         const std::function<bool(const char *, size_t)> &sink,
                         const std::function<void(uint)> &progress = {}, size_t chunkBytes = 256 << 10,
                         int threads = defaultThreads());

    // Formatting threads of one export: a few, leaving cores for the rest.
    static int defaultThreads() { return exportThreads(); }

    // The header cell of a sensor channel.
    static QString sensorColumnName(uint8_t id, const LogExportSnapshot &snapshot);

signals:
    void hideBusy();
    void progressMoving(uint progress);
    void showInfoMessage(const QString &text);
    void exportFinished(const QString &outputPath);
};
