// vesko-tool: runs the program's log code from the command line.
//   vesko-tool info IN.vlog               the reader's result as JSON
//   vesko-tool csv IN.vlog OUT.csv [--gzip]   the CSV export (OUT.csv.gzip with --gzip)
//   vesko-tool ld IN.vlog OUT.ld [--start LAT,LON,COURSE]   the LD export
//   vesko-tool laps IN.vlog [--start LAT,LON,COURSE]        the lap search's map as JSON
// --start stands for the start point of the dash settings (used when the log's
// header has none). csv and ld see the sensors as the program does with its
// default dash settings, so they write what the program's own exports write there.
#include "Catalogues.h"
#include "CsvExporter.h"
#include "DashStorage.h"
#include "DeviceBlocks.h"
#include "ExportSnapshot.h"
#include "LdExporter.h"
#include "LogLapSearch.h"
#include "PdmStorage.h"
#include "ShownText.h"
#include "TheSensorConfig.h"
#include "VeskoSettings.h"
#include "VlogReader.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: vesko-tool info IN.vlog\n"
                         "       vesko-tool csv IN.vlog OUT.csv [--gzip]\n"
                         "       vesko-tool ld IN.vlog OUT.ld [--start LAT,LON,COURSE]\n"
                         "       vesko-tool laps IN.vlog [--start LAT,LON,COURSE]\n");
    return 2;
}

QString failureCode(VlogReader::Result r)
{
    switch (r) {
    case VlogReader::Ok: return {};
    case VlogReader::FileNotFound: return QStringLiteral("not-found");
    case VlogReader::Damaged: return QStringLiteral("damaged");
    case VlogReader::OldIdsDontFit: return QStringLiteral("old-ids");
    case VlogReader::Structure1201: return QStringLiteral("1201");
    case VlogReader::Rate1202: return QStringLiteral("1202");
    case VlogReader::NoSampleSize1203: return QStringLiteral("1203");
    case VlogReader::OldLength1204: return QStringLiteral("1204");
    case VlogReader::NotRegularFile: return QStringLiteral("not-regular");
    case VlogReader::TooLarge: return QStringLiteral("too-large");
    }
    return {};
}

int info(const QString &path)
{
    QByteArray content;
    VlogContents log;
    const VlogReader::Result r = VlogReader::read(path, content, log);
    QJsonObject o;
    o.insert(QStringLiteral("file"), log.logFileName);
    o.insert(QStringLiteral("ok"), r == VlogReader::Ok);
    o.insert(QStringLiteral("failureCode"), r == VlogReader::Ok ? QJsonValue() : QJsonValue(failureCode(r)));
    o.insert(QStringLiteral("message"), VlogReader::message(r));
    o.insert(QStringLiteral("contentBytes"), qint64(content.size()));
    if (r == VlogReader::Ok) {
        o.insert(QStringLiteral("version"), log.version);
        o.insert(QStringLiteral("rate"), log.rate);
        o.insert(QStringLiteral("samples"), qint64(log.samplesCount));
        QJsonArray ids, blocks, mismatched;
        for (char id : log.channelIds)
            ids.append(uint8_t(id));
        for (uint32_t b : log.blockSamples)
            blocks.append(qint64(b));
        for (char id : log.mismatchedIds)
            mismatched.append(uint8_t(id));
        o.insert(QStringLiteral("channelIds"), ids);
        o.insert(QStringLiteral("blockSamples"), blocks);
        o.insert(QStringLiteral("mismatchedIds"), mismatched);
        o.insert(QStringLiteral("startLine"), QJsonArray{log.startLat, log.startLon, log.startCourse});
        QJsonArray custom;
        for (int k = 0; k < log.customNames.size(); ++k)
            custom.append(QJsonObject{{QStringLiteral("name"), log.customNames.at(k)},
                                      {QStringLiteral("hundredths"), log.customFlags.at(k) != 0}});
        o.insert(QStringLiteral("customChannels"), custom);
    }
    std::fputs(QJsonDocument(o).toJson(QJsonDocument::Indented).constData(), stdout);
    return r == VlogReader::Ok ? 0 : 1;
}

// What the program's exports take of the settings when it holds the default dash
// and PDM settings (sensors, lap sensors, PDM names) and `start` as its stored start
// point; both csv and ld use it.
LogExportSnapshot defaultSettingsSnapshot(const LogLapSearch::StoredStart &start = {})
{
    VeskoSettings settings;
    QByteArray block = DashStorage::defaultBlock(settings, 0);
    settings.loadFromStruct(&block);
    const QList<TheSensorConfig *> lapSensors = Catalogues::createLapSensors(&settings);
    QByteArray pdmBlock(PdmBlock::Size, '\0');
    PdmStorage::writeDefaults(pdmBlock, 0);
    return ExportSnapshot::make([&](uint8_t id) { return Catalogues::sensorById(&settings, lapSensors, id); },
                                pdmBlock, 0, VlogReader::defaultModuleSampleSizes(), start);
}

int csv(const QString &in, const QString &out, bool gzip)
{
    const LogExportSnapshot snap = defaultSettingsSnapshot();
    CsvExporter e;
    QObject::connect(&e, &CsvExporter::showInfoMessage, [](const QString &t) {
        std::fprintf(stderr, "%s\n", ShownText::plain(t).toUtf8().constData());
    });
    QObject::connect(&e, &CsvExporter::exportFinished, [](const QString &p) {
        std::fprintf(stdout, "%s\n", p.toUtf8().constData());
    });
    return e.convertVlogToCSV(in, out, gzip, snap) ? 0 : 1;
}

// "--start LAT,LON,COURSE" among the trailing arguments; false when malformed.
bool storedStart(const QStringList &rest, LogLapSearch::StoredStart &out)
{
    if (rest.isEmpty())
        return true;
    if (rest.size() != 2 || rest[0] != QLatin1String("--start"))
        return false;
    const QStringList p = rest[1].split(u',');
    if (p.size() != 3)
        return false;
    bool a = false, b = false, c = false;
    out.lat = p[0].toFloat(&a);
    out.lon = p[1].toFloat(&b);
    out.course = p[2].toFloat(&c);
    return a && b && c;
}

int ld(const QString &in, const QString &out, const LogLapSearch::StoredStart &start)
{
    const LogExportSnapshot snap = defaultSettingsSnapshot(start);
    LdExporter e;
    QObject::connect(&e, &LdExporter::showInfoMessage, [](const QString &t) {
        std::fprintf(stderr, "%s\n", ShownText::plain(t).toUtf8().constData());
    });
    QObject::connect(&e, &LdExporter::exportFinished, [](const QString &p) {
        std::fprintf(stdout, "%s\n", p.toUtf8().constData());
    });
    return e.convertVlogToLD(in, out, snap) ? 0 : 1;
}

int laps(const QString &in, const LogLapSearch::StoredStart &start)
{
    VlogReader::Result r = VlogReader::Ok;
    const LapSearchResult result = LogLapSearch::findLapsInLog(in, start, {}, &r);
    if (r != VlogReader::Ok)
        std::fprintf(stderr, "%s\n", VlogReader::message(r).toUtf8().constData());
    std::fputs(QJsonDocument(QJsonObject::fromVariantMap(result.map)).toJson(QJsonDocument::Indented).constData(),
               stdout);
    return r == VlogReader::Ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("info"))
        return info(args[1]);
    if ((args.size() == 3 || (args.size() == 4 && args[3] == QLatin1String("--gzip"))) && args[0] == QLatin1String("csv"))
        return csv(args[1], args[2], args.size() == 4);
    LogLapSearch::StoredStart start;
    if (args.size() >= 3 && args[0] == QLatin1String("ld") && storedStart(args.mid(3), start))
        return ld(args[1], args[2], start);
    if (args.size() >= 2 && args[0] == QLatin1String("laps") && storedStart(args.mid(2), start))
        return laps(args[1], start);
    return usage();
}
