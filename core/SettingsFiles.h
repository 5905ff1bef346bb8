#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

class DashApply;
class DashStorage;
class PdmStorage;
class SettingsHost;

// Import and export of ".vesko7" and ".ostrel" settings files, start-line ".vsl"
// and reference-lap ".vrl" files and the user logo, and the hand-over of a ".vlog"
// to the lap analysis. Files are written through a temporary file that replaces
// the old one only when everything was written; compressed files are checked
// against their expected size before anything is decompressed.
class SettingsFiles
{
public:
    // The longest compressed logo the dash takes.
    static constexpr int MaxLogoCompressed = 32592;
    // Files are read whole, up to a limit by kind. A settings block compresses to
    // at most about 41 KB and a start line to under 100 bytes: 1 MB is far above
    // either. A reference lap holds at most RefLapRecord::kMaxSize (3 MB) before
    // compression. A logo is taken only when it compresses to MaxLogoCompressed;
    // a drawing more than 4 MB long would have to shrink more than a hundredfold.
    static constexpr qint64 MaxSettingsFileSize = 1024 * 1024;
    static constexpr qint64 MaxRefLapFileSize = 4 * 1024 * 1024;
    static constexpr qint64 MaxLogoFileSize = 4 * 1024 * 1024;
    // The read limit for a kind of file (VeskoFileTypes).
    static qint64 readLimit(int fileType);

    SettingsFiles(SettingsHost *host, DashStorage &dash, PdmStorage &pdm, DashApply &apply)
        : host(host), dashStorage(dash), pdmStorage(pdm), dashApply(apply)
    {
    }

    // Sources for the two exports that belong to the lap timer: the start-line
    // record of the analysed log (76 bytes) and the compressed reference lap of the
    // last analysis. Empty (or unset) means there is nothing to export.
    std::function<QByteArray()> logStartLineRecord;
    std::function<QByteArray()> compressedRefLap;
    // Opens a ".vlog" chosen as a settings file in the lap analysis.
    std::function<void(const QString &)> openLog;

    // The user logo of the last import, compressed as the dash takes it; empty when
    // none was imported or it was too large.
    QByteArray userLogoCompressed;

    void exportFile(const QString &filePath, int deviceId, int fileType);
    void loadDataFromFile(const QString &filePath, int deviceId, int fileType);

    // qUncompress of a qCompress'd file whose 4-byte big-endian size prefix is one of
    // `sizes`; empty for anything else (a raw file, a tampered prefix, a bad stream).
    static QByteArray uncompressChecked(const QByteArray &file, const QList<int> &sizes);

private:
    void importDash(const QByteArray &data);
    void importPdm(const QByteArray &data);
    void importStartLine(const QByteArray &data);
    void importRefLap(const QByteArray &record);
    void importLogo(const QByteArray &raw);
    void message(const char *utf8) const;

    SettingsHost *host;
    DashStorage &dashStorage;
    PdmStorage &pdmStorage;
    DashApply &dashApply;
};
