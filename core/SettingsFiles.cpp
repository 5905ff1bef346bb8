/*
 * Exports and imports the files for the dash and PDM settings, the start line, the reference lap
 * and the user logo. exportFile builds the bytes for a file type from the storage blocks, the
 * settings store or the supplied callbacks, writes them whole and reports the outcome.
 * loadDataFromFile reads a regular file up to its type's limit, checks and decompresses it, and
 * hands it to one import method. The import updates the storage blocks, the store and the models,
 * and queues the send when the dash is linked. Block files use the qCompress layout, whose first
 * four bytes give the uncompressed size.
 */
#include "SettingsFiles.h"

#include "ByteIo.h"
#include "DashApply.h"
#include "DashStorage.h"
#include "DeviceBlocks.h"
#include "DeviceSession.h"
#include "FileWrite.h"
#include "Gzip.h"
#include "LocalPath.h"
#include "OutsideFile.h"
#include "PdmSettings.h"
#include "PdmStorage.h"
#include "RefLapRecord.h"
#include "RefLapStore.h"
#include "SettingsHost.h"
#include "ShownText.h"
#include "StartLineRecord.h"
#include "ThePreferenceTransport.h"
#include "VeskoEnums.h"
#include "VeskoSettings.h"

#include <QFile>
#include <QFileInfo>
#include "SettingsStore.h"
#include <QtEndian>
#include <cstring>

namespace {
using E = VeskoEnums;
// Latitude, longitude and course are stored as f32 at this offset, +4 and +8 in the dash block.
constexpr int StartLineLatOffset = DashBlock::CommonOffset + 688;
} // namespace

void SettingsFiles::message(const char *utf8) const
{
    host->showInfo(QString::fromUtf8(utf8));
}

QByteArray SettingsFiles::uncompressChecked(const QByteArray &file, const QList<int> &sizes)
{
    // qCompress output starts with the uncompressed length as a big-endian 32-bit number. It must
    // equal one of sizes and not exceed PdmBlock::Size before anything is inflated, so a file
    // claiming a huge size is refused at once. An empty result means the file is refused.
    if (file.size() < 4)
        return {};
    const quint32 claimed = qFromBigEndian<quint32>(file.constData());
    if (!sizes.contains(int(claimed)) || claimed > quint32(PdmBlock::Size))
        return {};
    QByteArray data;
    return qUncompressLimited(file, data, qsizetype(claimed)) ? data : QByteArray();
}

// ---------------------------------------------------------------- export

void SettingsFiles::exportFile(const QString &filePath, int deviceId, int fileType)
{
    const QString path = LocalPath::fromUrlOrPath(filePath);
    SettingsStore &st = host->store();
    QByteArray data;
    switch (fileType) {
    case E::Settings_FileType:
        if (deviceId == E::Device_Vesko7) {
            // Saving to the store first makes the block hold the model's current values.
            dashStorage.saveToStore(true);
            data = qCompress(dashStorage.block);
        } else if (deviceId == E::Device_Ostrel) {
            QByteArray &b = pdmStorage.block;
            // The serial kept in the store goes to offset 4 before the CRC is recomputed, so the
            // exported copy carries it; the updated block is also written back to the store.
            ByteIo::setU32(b, 4, st.value(QLatin1String(PdmStorage::SerialKey), 0u).toUInt());
            PdmStorage::updateCrc(b);
            st.setValue(QLatin1String(PdmStorage::StoreKey), b);
            st.sync();
            data = qCompress(PdmStorage::exportCopy(b));
        }
        break;
    case E::StartLine_FileType: {
        const QByteArray &b = dashStorage.block;
        StartLineRecord r;
        r.name = st.value(QStringLiteral("startPointName"), QStringLiteral("без имени")).toString();
        r.latitude = ByteIo::f32(b, StartLineLatOffset);
        r.longitude = ByteIo::f32(b, StartLineLatOffset + 4);
        r.course = ByteIo::f32(b, StartLineLatOffset + 8);
        data = r.toVslFile();
        break;
    }
    case E::StartLineInLog_FileType: {
        const QByteArray record = logStartLineRecord ? logStartLineRecord() : QByteArray();
        // Only a record of exactly kSize bytes is exported.
        if (record.size() == StartLineRecord::kSize)
            data = qCompress(record);
        break;
    }
    case E::RefLap_FileType: {
        // No stored lap means nothing to export, not an empty file.
        const QByteArray record = host->refLap().value();
        if (RefLapRecord::holdsLap(record))
            data = RefLapRecord::toVrlFile(record);
        break;
    }
    case E::RefLapInLog_FileType:
        data = compressedRefLap ? compressedRefLap() : QByteArray();
        break;
    default:
        break;
    }

    // Empty data covers every case where nothing was built, including an unknown type or device.
    if (data.isEmpty()) {
        message("Упс, с настройками что-то не то");
        return;
    }
    switch (const FileWrite::Result r = FileWrite::writeWhole(path, data)) {
    case FileWrite::Written:
        break;
    // A full disk gets its own text; other failures show the path and, when known, the reason.
    case FileWrite::NoRoom:
        host->showInfo(QStringLiteral("Ошибка сохранения файла: ") + FileWrite::noRoomText());
        return;
    default: {
        // Where, and why when it can be told.
        const QString why = FileWrite::chosenFailureText(r, path);
        host->showInfo(QStringLiteral("Ошибка сохранения файла, пожалуйста проверьте привелегии приложения\n")
                       + ShownText::asWritten(path) + (why.isEmpty() ? QString() : u'\n' + why));
        return;
    }
    }
    // Where it went, as written: the dialog may have added an extension.
    host->showInfo(QStringLiteral("Файл сохранен успешно\n") + ShownText::asWritten(path));
}

// ---------------------------------------------------------------- import

qint64 SettingsFiles::readLimit(int fileType)
{
    switch (fileType) {
    case E::RefLap_FileType:
        return MaxRefLapFileSize;
    case E::UserLogoSvg_FileType:
        return MaxLogoFileSize;
    default:
        return MaxSettingsFileSize;
    }
}

void SettingsFiles::loadDataFromFile(const QString &filePath, int deviceId, int fileType)
{
    const QString path = LocalPath::fromUrlOrPath(filePath);
    const QFileInfo info(path);
    if (!info.exists()) {
        message("Упс, файл не найден!\n\nПроверьте разрешения доступа или недопустимые символы в имени файла");
        return;
    }
    // Logs are opened only for the dash and skip the size-limited read below.
    if (fileType == E::Vlog_FileType) {
        if (deviceId == E::Device_Vesko7 && openLog)
            openLog(path);
        return;
    }

    // Only a regular file is read, and never past the limit of its kind: a FIFO or
    // a device behind the chosen name would otherwise keep the window waiting.
    const OutsideFile::Read read = OutsideFile::readAll(path, readLimit(fileType));
    if (read.status != OutsideFile::Status::Ok) {
        host->showInfo(OutsideFile::message(read.status));
        return;
    }
    const QByteArray &raw = read.data;

    const bool dash = deviceId == E::Device_Vesko7;
    switch (fileType) {
    case E::Settings_FileType:
        if (deviceId == E::Device_Ostrel) {
            // A PDM file must decompress to exactly PdmBlock::Size bytes and pass the CRC check.
            const QByteArray data = uncompressChecked(raw, {PdmBlock::Size});
            if (PdmStorage::crcMatches(data))
                importPdm(data);
            else
                message("Упс, с файлом что-то не то");
        } else if (dash) {
            // A dash file may have the current or the old size; importDash tells them apart by
            // size.
            const QByteArray data = uncompressChecked(raw, {DashBlock::Size, DashBlock::OldSize});
            if (data.isEmpty())
                message("Упс, с файлом что-то не то");
            else
                importDash(data);
        }
        break;
    case E::StartLine_FileType:
        if (dash) {
            const QByteArray data = uncompressChecked(raw, {StartLineRecord::kSize});
            if (StartLineRecord::fromBytes(data))
                importStartLine(data);
            else
                message("Упс, с файлом что-то не то");
        }
        break;
    case E::RefLap_FileType:
        if (dash) {
            // Reference lap files skip uncompressChecked: fromVrlFile parses them itself and
            // returns empty for a file it rejects.
            const QByteArray record = RefLapRecord::fromVrlFile(raw);
            if (record.isEmpty())
                host->showInfo(RefLapRecord::badFileMessage());
            else
                importRefLap(record);
        }
        break;
    case E::UserLogoSvg_FileType:
        if (dash)
            importLogo(raw);
        break;
    case E::Unknown_FileType: {
        // Every known size is accepted and the decompressed size picks the import; a dash-sized
        // file is imported as dash settings whatever deviceId is. An empty result is reported as
        // an unknown file, and a non-empty one that fails its check as a bad one.
        const QByteArray data = uncompressChecked(
            raw, {DashBlock::Size, DashBlock::OldSize, PdmBlock::Size, StartLineRecord::kSize});
        if (data.size() == DashBlock::Size || data.size() == DashBlock::OldSize)
            importDash(data);
        else if (data.size() == PdmBlock::Size && PdmStorage::crcMatches(data))
            importPdm(data);
        else if (data.size() == StartLineRecord::kSize && StartLineRecord::fromBytes(data))
            importStartLine(data);
        else if (!data.isEmpty())
            message("Упс, с файлом что-то не то");
        else
            message("Неизвестный файл!!");
        break;
    }
    default:
        break;
    }
}

void SettingsFiles::importDash(const QByteArray &data)
{
    // Setting settingsFileLoaded makes the next dash settings check keep the PC's skin mode
    // instead of taking the device's.
    host->session().settingsFileLoaded = true;
    QByteArray &b = dashStorage.block;
    // Copies the data to the start of the block; for an old-size file the two calls below load the
    // default extra settings, then carry the old values over.
    std::memcpy(b.data(), data.constData(), size_t(data.size()));
    if (data.size() == DashBlock::OldSize) {
        dashStorage.loadDefaultExtraSettings();
        dashStorage.transferOldExtraSettings();
    }
    // The block is stored first, then the model is reloaded from it.
    dashStorage.saveToStore(true);
    host->localCopyChanged(0);
    dashStorage.loadDashBlock(true);
    message("Настройки Vesko 7 загружены");
    host->configChanged();
    host->newConfigDownloaded();
    // With the dash on an active link, the queue is cleared and all the settings go out, followed
    // by the current skin mode.
    if (host->session().status != E::veskoOffline && host->session().onLink() == E::Device_Vesko7) {
        host->clearQueue();
        host->queue(E::FlashData, E::AllData, 0);
        host->queue(E::CommandMessage, E::ChangeScreen, host->session().curSkinMode);
    }
}

void SettingsFiles::importPdm(const QByteArray &data)
{
    // The block is replaced whole and committed, then the model is loaded from it; tellLoadRepairs
    // reports with the given text.
    pdmStorage.block = data;
    host->localCopyChanged(1);
    pdmStorage.commitPdmBlock(false);
    host->pdmModel()->loadFromStruct(&pdmStorage.block);
    host->newConfigDownloaded();
    pdmStorage.tellLoadRepairs(QStringLiteral("Настройки OSTREL загружены"));
}

void SettingsFiles::importStartLine(const QByteArray &data)
{
    // fromBytes supplies the coordinates; a record it rejects changes nothing.
    const auto r = StartLineRecord::fromBytes(data);
    if (!r)
        return;
    // The name is everything up to the first zero of the 60-byte field.
    const QString name = ByteIo::readUtf8Field(data, 0, StartLineRecord::kNameWidth);
    SettingsStore &st = host->store();
    st.setValue(QStringLiteral("startPointName"), name);
    st.sync();
    VeskoSettings *m = host->dashModel();
    GpsAccelerationMeasureSettings *gps = m->commonSettings()->gpsAccelerationMeasureSettings();
    if (gps) {
        // Only the model is changed here; applyNewVeskoSettings(false) at the end takes it
        // further.
        gps->setStartPointDirect(r->latitude, r->longitude, r->course);
        emit gps->dataChanged();
    }
    if (!m->commonSettingsHasChanges())
        m->setCommonSettingsHasChanges(true);
    message("Настройки стартовой линии загружены");
    dashApply.applyNewVeskoSettings(false);
}

void SettingsFiles::importRefLap(const QByteArray &record)
{
    // On a failed write the lap kept before stays, failedText gives the reason (saying when the
    // disk was full), and nothing is sent.
    if (!host->refLap().setValue(record)) {
        host->showInfo(host->refLap().failedText());
        return;
    }
    host->refLapDataReceived();
    message("Настройки лучшего круга загружены");
    if (host->session().linkedTo(E::Device_Vesko7))
        host->queue(E::FlashData, E::RefLapData, 0);
}

void SettingsFiles::importLogo(const QByteArray &raw)
{
    // The size limit is checked on the compressed form; when no dash is linked, the compressed
    // logo stays in userLogoCompressed unsent.
    userLogoCompressed = qCompress(raw);
    if (userLogoCompressed.size() > MaxLogoCompressed) {
        message("Файл слишком большого размера!");
        userLogoCompressed.clear();
        return;
    }
    if (host->session().linkedTo(E::Device_Vesko7)) {
        host->queue(E::FlashData, E::UserLogoData, 0);
        message("Файл передается, проверьте на экране Vesko.");
    } else {
        message("Нет подключения к устройству!");
    }
}
