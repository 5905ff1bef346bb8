#include "Vesko.h"

#include "BoardRecords.h"
#include "DashCatalogues.h"
#include "DeviceBlocks.h"
#include "ByteIo.h"
#include "Endpoints.h"
#include "FirmwareVersion.h"
#include "GPS.h"
#include "GpsAccelerationMeasureSettings.h"
#include "LocalPath.h"
#include "Geodesy.h"
#include "LdExporter.h"
#include "LogExportSensors.h"
#include "LogLapSearch.h"
#include "RefLapRecord.h"
#include "OutgoingMessage.h"
#include "Platform.h"
#include "RunGuard.h"
#include "Tools.h"
#include "UpdateHost.h"
#include "UpdateService.h"
#include "VeskoEnums.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {
// Start point and offset from UTC in the stored dash settings block (common settings
// at 5880: offset from UTC at +276, start point floats at +688, +692, +696).
constexpr int StoredUtcOffset = DashBlock::CommonOffset + 276;
constexpr int StoredStartLat = DashBlock::CommonOffset + 688;

const QString kStartLineApplied = QStringLiteral("Настройки стартовой линии применены");

QTimer *makeTimer(QObject *owner, int intervalMs)
{
    auto *t = new QTimer(owner);
    t->setInterval(intervalMs);
    return t;
}
} // namespace

// The flasher's view of the kernel: link state, socket, send queue and signals.
class KernelFlasherPort : public FlasherPort
{
public:
    explicit KernelFlasherPort(Vesko *kernel) : k(kernel) {}

    int linkStatus() const override { return k->veskoStatus; }
    void setLinkStatus(int status) override { k->setVeskoStatus(uint8_t(status)); }
    int deviceId() const override { return k->deviceId; }
    void setDeviceId(int id) override { k->setDeviceId(uint(id)); }
    void queueCommand(uint8_t command, uint32_t parameter) override
    {
        k->sendToVeskoQueue(VeskoEnums::CommandMessage, command, parameter);
    }
    qint64 writeRaw(const QByteArray &bytes) override
    {
        QTcpSocket *s = k->link.socket;
        if (!s || s->state() != QAbstractSocket::ConnectedState)
            return -1;
        return s->write(bytes);
    }
    void reconnect() override
    {
        if (!k->link.socket)
            return;
        k->link.socket->abort();
        k->link.connectToDevice();
    }
    void replyArrived() override
    {
        k->waitingReply = 0;
        k->sendQueue.replyArrived();
    }
    bool keepOnlineRunning() const override { return k->link.supervisor && k->link.supervisor->keepOnlineActive(); }
    void restartKeepOnline() override { k->link.restartKeepOnline(); }
    QString serialHashText() const override { return k->serialHashText; }
    void setSerialHashText(const QString &text) override { k->serialHashText = text; }
    void setDashFirmwareVersion(const QString &version) override { k->setCurrFirmwareVersion(version); }
    void progress(uint percent) override { emit k->progressMoving(percent); }
    void infoMessage(const QString &text) override { emit k->showInfoMessage(text); }
    void popUp(const QString &text) override { emit k->popUpSignal(text); }
    void hideBusy() override { emit k->hideBusy(); }
    void refreshFirmwareList() override { k->getLocalFirmwaresList(); }

private:
    Vesko *k;
};

// What the description service reads of the kernel.
class Vesko::KernelLogicHost : public LogicHost
{
public:
    explicit KernelLogicHost(Vesko *kernel) : k(kernel) {}
    int deviceId() const override { return k->deviceId; }
    std::optional<Sensor> builtInSensor(int id) const override
    {
        const TheSensorConfig *s = id >= 0 && id < 32 ? k->getSensor(uint8_t(id)) : nullptr;
        if (!s)
            return std::nullopt;
        return Sensor{s->shortSensorName(), s->isFloat()};
    }

private:
    Vesko *k;
};

Vesko::Vesko(QObject *parent) : QObject(parent)
{
    analogGroupsNames = DashCatalogues::analogGroupsNames();
    inputSourceNames = DashCatalogues::inputSourceNames();
    defaultCanBaudByEcu = Catalogues::defaultCanBaudByEcu();

    receiveParser.reset();
    flasherPort = std::make_unique<KernelFlasherPort>(this);
    flasher = std::make_unique<Flasher>(*flasherPort);
    dataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Vesko/");

    buildCatalogues();
    setupLogDir();

    pdmRealtimeData = new PdmRealtimeData(this);
    currentPdmSettings = new PdmSettings(this);
    currentVeskoSettings = new VeskoSettings(this);

    initCircuitSensors();
    // The analog sensor presets are built here by the model's preset catalogue.

    settingsFiles.logStartLineRecord = [this] { return logStartLineRecord.toBytes(); };
    settingsFiles.compressedRefLap = [this] { return lastSearchRefLap; };
    pdmStorage.loadPdmBlock(false);
    dashStorage.loadDashBlock(false);

    if (RunGuard::global().isPrimaryInstance())
        setUpDeviceLink();

    incomingFileTimer = makeTimer(this, 1000);
    connect(incomingFileTimer, &QTimer::timeout, this, &Vesko::desktop_incomingFileRoutine);
    incomingFileTimer->start();

    currFirmwareVersion = settingsStore.value(QStringLiteral("currFirmwareVersion"), QStringLiteral("S0.00")).toString();
    pdmCurrFirmwareVersion =
        settingsStore.value(QStringLiteral("pdmCurrFirmwareVersion"), QStringLiteral("S0.00")).toString();
    veskoBoardVer = uint8_t(settingsStore.value(QStringLiteral("veskoBoardVer"), 4u).toUInt());
    setUpUpdateService();

    logicHost = std::make_unique<KernelLogicHost>(this);
    logic = std::make_unique<Logic>(logicHost.get(), &logicImages);
    refreshLogicImages();
    // Every load and store of a block ends in one of these.
    connect(this, &Vesko::configChangedSignal, this, &Vesko::refreshLogicImages);
    connect(this, &Vesko::newConfigDownloadedFromVesko, this, &Vesko::refreshLogicImages);
    connect(currentPdmSettings, &PdmSettings::dataChanged, this, &Vesko::refreshLogicImages);
    connect(currentVeskoSettings, &VeskoSettings::dataChanged, this, &Vesko::refreshLogicImages);
}

void Vesko::refreshLogicImages()
{
    logicImages.setImage(DeviceImageStore::Dash, 0, dashStorage.block);
    logicImages.setImage(DeviceImageStore::Pdm, 0, pdmStorage.block);
}

Vesko::~Vesko() = default;

void Vesko::buildCatalogues()
{
    Catalogues::fillEcuLists(ecuList_Vesko, ecuList_PDM);
    BoardRecords::buildPdmDescription(pdmDescriptionRev2, 2);
    BoardRecords::buildPdmDescription(pdmDescriptionRev1, 1);
}

void Vesko::setupLogDir()
{
    logStore.setupLogDir(dataFolder);
    logTransfer.setLogFolderPath(dataFolder);
    setUpLogServices();
}

void Vesko::setUpLogServices()
{
    // The log services report through the kernel's signals; the export notices come
    // from pool threads and reach the pages queued.
    connect(&logStore, &LogStore::localLogsFileListUpdateSignal, this, &Vesko::localLogsFileListUpdateSignal);
    connect(&logStore, &LogStore::showInfoMessage, this, &Vesko::showInfoMessage);
    connect(&logStore, &LogStore::incomingVlog_signal, this, &Vesko::incomingVlog_signal);
    connect(&logTransfer, &LogTransfer::progressMoving, this, &Vesko::progressMoving);
    connect(&logTransfer, &LogTransfer::showInfoMessage, this, &Vesko::showInfoMessage);
    connect(&logTransfer, &LogTransfer::hideBusy, this, &Vesko::hideBusy);
    connect(&logTransfer, &LogTransfer::logsFileListUpdateSignal, this, &Vesko::logsFileListUpdateSignal);
    connect(&logTransfer, &LogTransfer::localLogsFileListUpdateSignal, this, &Vesko::localLogsFileListUpdateSignal);
    connect(&logExport, &LogExportDispatch::showInfoMessage, this, &Vesko::showInfoMessage);
    connect(&logExport, &LogExportDispatch::hideBusy, this, &Vesko::hideBusy);
    connect(&logExport, &LogExportDispatch::progressMoving, this, &Vesko::progressMoving);

    logExport.setMobileExportFolder(dataFolder);
    logExport.setSnapshotProvider([this] { return logExportSnapshot(); });
    // Every LD export builds its own exporter (and so its own lap timer); its notices
    // go through the dispatcher, which lives on the GUI thread.
    QPointer<LogExportDispatch> dispatch(&logExport);
    logExport.setLdConverter([dispatch](const QString &in, const QString &out, const LogExportSnapshot &snap) {
        LdExporter exporter;
        if (dispatch) {
            QObject::connect(&exporter, &LdExporter::hideBusy, dispatch, &LogExportDispatch::hideBusy);
            QObject::connect(&exporter, &LdExporter::progressMoving, dispatch, &LogExportDispatch::progressMoving);
            QObject::connect(&exporter, &LdExporter::showInfoMessage, dispatch, &LogExportDispatch::showInfoMessage);
            QObject::connect(&exporter, &LdExporter::exportFinished, dispatch, &LogExportDispatch::finishLogExport);
        }
        return exporter.convertVlogToLD(in, out, snap);
    });
}

// What the update service reads of the kernel.
class Vesko::KernelUpdateHost : public UpdateHost
{
public:
    explicit KernelUpdateHost(Vesko *kernel) : k(kernel) {}
    int veskoStatus() const override { return k->veskoStatus; }
    QString serialHashText() const override { return k->serialHashText; }
    uint pdmSerialNum() const override { return k->pdmSerialNum(); }
    QString currFirmwareVersion() const override { return k->currFirmwareVersion; }
    QString pdmCurrFirmwareVersion() const override { return k->pdmCurrFirmwareVersion; }
    QString veskoClientVersion() const override { return k->veskoClientVersion; }

private:
    Vesko *k;
};

void Vesko::setUpUpdateService()
{
    updateHost = std::make_unique<KernelUpdateHost>(this);
    updateService = std::make_unique<UpdateService>(updateHost.get(), &settingsStore, dataFolder);
    UpdateService *u = updateService.get();
    connect(u, &UpdateService::availableFirmwaresChanged, this, &Vesko::availableFirmwaresChanged);
    connect(u, &UpdateService::isServerOnline_Changed, this, &Vesko::isServerOnline_Changed);
    connect(u, &UpdateService::showInfoMessage, this, &Vesko::showInfoMessage);
    connect(u, &UpdateService::progressMoving, this, &Vesko::progressMoving);
    connect(u, &UpdateService::newClientVersionFound, this, &Vesko::newClientVersionFound);
    connect(u, &UpdateService::killAllInfoMessageDialogs, this, &Vesko::killAllInfoMessageDialogs);
    // The probe, the catalogue and the client version check.
    u->start();
}

void Vesko::initCircuitSensors()
{
    moduleSampleSizes = VlogReader::defaultModuleSampleSizes();
    circuitSensors.clear();
    circuitSensors = Catalogues::createLapSensors(currentVeskoSettings);
}

void Vesko::setUpDeviceLink()
{
    link.setUp(this);
    setUpLinkToLogTransfer();
    QTcpSocket *socket = link.socket;
    connect(socket, &QTcpSocket::readyRead, this, &Vesko::onWifiDataReady);
    connect(socket, &QTcpSocket::connected, this, &Vesko::onWifiConnected);
    connect(socket, &QTcpSocket::disconnected, this, &Vesko::onWifiDisconnected);
    connect(socket, &QTcpSocket::errorOccurred, this, &Vesko::onWifiError);
    connect(link.rxTimer, &QTimer::timeout, this, &Vesko::wifi_headerParseTimeout);

    sendQueue.setLinkStateProvider([this] {
        return SendQueue::LinkState{veskoStatus, deviceId, link.socketConnected(), logTransfer.isActive()};
    });
    connect(&sendQueue, &SendQueue::sendRequested, this,
            [this](const SendQueueItem &item) { sendToVesko(item.action, item.dataOrCommand, item.parameter); });
    connect(&sendQueue, &SendQueue::showBusyWithTimeout, this, &Vesko::showBusyWithTimeout);
    // The live values start from zero with every start of the loop.
    connect(&sendQueue, &SendQueue::pdmRealtimeResetRequested, this, [this] { pdmRealtimeData->reset(); });
    connect(&sendQueue, &SendQueue::keepOnlineRestartRequested, this, [this] { link.restartKeepOnline(); });
    connect(&sendQueue, &SendQueue::checkOnlineRestartRequested, this,
            [this](int ms) { link.restartCheckOnline(ms); });

    link.supervisor->start();
    link.connectToDevice();
}

void Vesko::setUpLinkToLogTransfer()
{
    connect(&logTransfer, &LogTransfer::sendNow, this,
            [this](uint command, uint parameter) { sendToVesko(VeskoEnums::CommandMessage, command, parameter); });
    // The queue is held while the download runs: its requests go at once as well.
    connect(&logTransfer, &LogTransfer::queueCommand, this,
            [this](uint command, uint parameter) { sendToVesko(VeskoEnums::CommandMessage, command, parameter); });
    connect(&logTransfer, &LogTransfer::restartOnlineCheck, this, [this](int ms) { link.restartCheckOnline(ms); });
}

// ---------------------------------------------------------------- properties

void Vesko::setIsPdmEeepromOk(bool v)
{
    if (v == IsPdmEeepromOk)
        return;
    IsPdmEeepromOk = v;
    emit syncCompletedSignal();
}

void Vesko::setIsLogsSettingsMustBeChanged(bool v)
{
    if (v == IsLogsSettingsMustBeChanged)
        return;
    IsLogsSettingsMustBeChanged = v;
    emit configChangedSignal();
}

void Vesko::setCurSkinNum(int v)
{
    if (v == int(curSkinNum))
        return;
    curSkinNum = uint8_t(v);
    emit configChangedSignal();
}

void Vesko::setCurSkinMode(int v)
{
    if (v == int(curSkinMode))
        return;
    curSkinMode = uint8_t(v);
    emit configChangedSignal();
}

QVariantList Vesko::getLampsInfo() const
{
    return DashCatalogues::lampsInfo();
}

QStringList Vesko::getUnits() const
{
    const ThePreferenceTransport *common = currentVeskoSettings ? currentVeskoSettings->commonSettings() : nullptr;
    return DashCatalogues::units(common && common->isRu() != 0);
}

void Vesko::writeVeskoStatus(int v)
{
    if (v == int(veskoStatus))
        return;
    veskoStatus = uint8_t(v);
    emit veskoStatusChangedSignal();
}

QQmlListProperty<TheSensorConfig> Vesko::getCircuitSensors()
{
    return QQmlListProperty<TheSensorConfig>(this, &circuitSensors, &Vesko::circuitAppend, &Vesko::circuitCount,
                                             &Vesko::circuitAt, &Vesko::circuitClear, &Vesko::circuitReplace,
                                             &Vesko::circuitRemoveLast);
}

qsizetype Vesko::circuitCount(QQmlListProperty<TheSensorConfig> *list)
{
    return static_cast<QList<TheSensorConfig *> *>(list->data)->size();
}

TheSensorConfig *Vesko::circuitAt(QQmlListProperty<TheSensorConfig> *list, qsizetype index)
{
    auto *l = static_cast<QList<TheSensorConfig *> *>(list->data);
    return index >= 0 && index < l->size() ? l->at(index) : nullptr;
}

void Vesko::circuitAppend(QQmlListProperty<TheSensorConfig> *list, TheSensorConfig *sensor)
{
    static_cast<QList<TheSensorConfig *> *>(list->data)->append(sensor);
}

void Vesko::circuitClear(QQmlListProperty<TheSensorConfig> *list)
{
    static_cast<QList<TheSensorConfig *> *>(list->data)->clear();
}

void Vesko::circuitReplace(QQmlListProperty<TheSensorConfig> *list, qsizetype index, TheSensorConfig *sensor)
{
    auto *l = static_cast<QList<TheSensorConfig *> *>(list->data);
    if (index >= 0 && index < l->size())
        (*l)[index] = sensor;
}

void Vesko::circuitRemoveLast(QQmlListProperty<TheSensorConfig> *list)
{
    auto *l = static_cast<QList<TheSensorConfig *> *>(list->data);
    if (!l->isEmpty())
        l->removeLast();
}

QVariantList Vesko::getAvailableFirmwares() const
{
    return updateService->availableFirmwares();
}

void Vesko::setAvailableFirmwares(const QVariantList &v)
{
    updateService->setAvailableFirmwares(v);
}

QString Vesko::getUpdatesHistory() const
{
    return updateService->updatesHistory();
}

void Vesko::setUpdatesHistory(const QString &v)
{
    updateService->setUpdatesHistory(v);
}

QString Vesko::getPdmUpdatesHistory() const
{
    return updateService->pdmUpdatesHistory();
}

void Vesko::setPdmUpdatesHistory(const QString &v)
{
    updateService->setPdmUpdatesHistory(v);
}

QString Vesko::getDownloadingFileName() const
{
    return updateService->downloadingFileName();
}

void Vesko::setDownloadingFileName(const QString &v)
{
    updateService->setDownloadingFileName(v);
}

QString Vesko::getLogNameToSave() const
{
    return logTransfer.logNameToSave();
}

void Vesko::setLogNameToSave(const QString &v)
{
    logTransfer.setLogNameToSave(v);
}

#define VESKO_TEXT_SETTER(setter, member)                                                                            \
    void Vesko::setter(const QString &v)                                                                             \
    {                                                                                                                \
        if (v == member)                                                                                             \
            return;                                                                                                  \
        member = v;                                                                                                  \
        emit availableFirmwaresChanged();                                                                            \
    }
VESKO_TEXT_SETTER(setCurrFirmwareVersion, currFirmwareVersion)
VESKO_TEXT_SETTER(setPdmCurrFirmwareVersion, pdmCurrFirmwareVersion)
#undef VESKO_TEXT_SETTER

QVariantList Vesko::getLogsFilesList() const
{
    return logTransfer.logsFilesList();
}

QVariantList Vesko::getLocalLogsFilesList() const
{
    return logStore.localLogsFilesList();
}

QVariantMap Vesko::getPdmDescription() const
{
    return pdmBoardRevision == 1 ? pdmDescriptionRev1 : pdmDescriptionRev2;
}

QVariantMap Vesko::getPdmBoardInfo() const
{
    return BoardRecords::decodePdmBoardInfo(pdmBoardInfoData);
}

uint Vesko::veskoSerialNum()
{
    return settingsStore.value(QStringLiteral("serialNum"), 0u).toUInt();
}

uint Vesko::pdmSerialNum()
{
    return settingsStore.value(QStringLiteral("pdmSerialNumber"), 0u).toUInt() & 0xFFFFu;
}

void Vesko::setVeskoBoardVer(uint v)
{
    if (v == uint(veskoBoardVer))
        return;
    veskoBoardVer = uint8_t(v);
    emit veskoSerialNumChanged();
}

bool Vesko::getIsServerOnline() const
{
    return updateService->isServerOnline();
}

void Vesko::setIsServerOnline(bool v)
{
    updateService->setIsServerOnline(v);
}

void Vesko::setCurrentPdmSettings(PdmSettings *v)
{
    if (v == currentPdmSettings)
        return;
    currentPdmSettings = v;
    emit newConfigDownloadedFromVesko();
}

void Vesko::setCurrentVeskoSettings(VeskoSettings *v)
{
    if (v == currentVeskoSettings)
        return;
    currentVeskoSettings = v;
    emit newConfigDownloadedFromVesko();
}

void Vesko::setPdmRealtimeData(PdmRealtimeData *v)
{
    if (v == pdmRealtimeData)
        return;
    pdmRealtimeData = v;
    emit newPdmRealtimeDataRecieved();
}

// ---------------------------------------------------------------- kernel state

void Vesko::saveNewWifiData(QString ssid, QString pass, int parentDevice)
{
    if (parentDevice == VeskoEnums::Device_Ostrel) {
        pdmSsidWifi = ssid;
        pdmPassWifi = pass;
        settingsStore.setValue(QStringLiteral("pdmSsidWifi"), pdmSsidWifi);
        settingsStore.setValue(QStringLiteral("pdmPassWifi"), pdmPassWifi);
    } else {
        ssidWifi = ssid;
        passWifi = pass;
        settingsStore.setValue(QStringLiteral("ssidWifi"), ssidWifi);
        settingsStore.setValue(QStringLiteral("passWifi"), passWifi);
    }
    emit configChangedSignal();
}

void Vesko::setVeskoStatus(uint8_t newStatus)
{
    if (newStatus == veskoStatus)
        return;
    veskoStatus = newStatus;
    if (newStatus == VeskoEnums::veskoOffline)
        pdmStorage.dropPasswordCandidate();
    emit veskoStatusChangedSignal();
}

void Vesko::setDeviceId(uint newDeviceId)
{
    if (newDeviceId == uint(deviceId))
        return;
    deviceId = uint8_t(newDeviceId);
    emit deviceIdChanged();
}

void Vesko::ios_stop_securityScope(QString inFilePath)
{
    Q_UNUSED(inFilePath);
}

TheSensorConfig *Vesko::getSensor(uint8_t sensId)
{
    return currentVeskoSettings ? currentVeskoSettings->sensorById(sensId, circuitSensors) : nullptr;
}

// ---------------------------------------------------------------- incoming files

void Vesko::desktop_incomingFileRoutine()
{
    const QString path = RunGuard::global().takeIncomingFilePath();
    if (path.isEmpty())
        return;
    if (path != QLatin1String("just_focus"))
        parseIncomingFile(path);
    emit incomingEvent_focusWindow_signal();
}

void Vesko::parseIncomingFile(QString url)
{
    if (!QFileInfo::exists(url)) {
        emit showInfoMessage(QStringLiteral("Неизвестный файл!"));
        return;
    }
    if (url.endsWith(QLatin1String(".vlog"), Qt::CaseSensitive)) {
        emit incomingFileSignal(LogStore::incomingVlogInfo(url));
        return;
    }
    struct Kind
    {
        const char *suffix;
        int deviceId;
        int fileType;
    };
    static const Kind kinds[] = {
        {".ostrel", VeskoEnums::Device_Ostrel, VeskoEnums::Settings_FileType},
        {".vesko7", VeskoEnums::Device_Vesko7, VeskoEnums::Settings_FileType},
        {".vsl", VeskoEnums::Device_Vesko7, VeskoEnums::StartLine_FileType},
        {".vrl", VeskoEnums::Device_Vesko7, VeskoEnums::RefLap_FileType},
        {".svg", VeskoEnums::Device_Vesko7, VeskoEnums::UserLogoSvg_FileType},
        {".vlog", VeskoEnums::Device_Vesko7, VeskoEnums::Vlog_FileType},
    };
    int device = VeskoEnums::Device_All_Broadcast;
    int type = VeskoEnums::Unknown_FileType;
    for (const Kind &k : kinds) {
        if (url.endsWith(QLatin1String(k.suffix), Qt::CaseSensitive)) {
            device = k.deviceId;
            type = k.fileType;
            break;
        }
    }
    QVariantMap info;
    info.insert(QStringLiteral("deviceId"), device);
    info.insert(QStringLiteral("fileType"), type);
    info.insert(QStringLiteral("isImport"), true);
    info.insert(QStringLiteral("url"), url);
    info.insert(QStringLiteral("fileName"), QFileInfo(url).fileName());
    emit incomingFileSignal(info);
}

// ---------------------------------------------------------------- messages and the link

uint32_t Vesko::crc32usingGZIPPolynomial(const char *inputData, uint32_t len)
{
    return Tools::crc32usingGZIPPolynomial(inputData, len);
}

OutgoingContext Vesko::outgoingContext() const
{
    OutgoingContext ctx;
    ctx.veskoStatus = veskoStatus;
    ctx.deviceId = deviceId;
    ctx.curSkinMode = curSkinMode;
    ctx.currFirmwareVersion = currFirmwareVersion;
    ctx.dashBlock = dashStorage.block;
    ctx.pdmBlock = pdmStorage.block;
    ctx.pdmPasswordCandidate = pdmStorage.passwordCandidate;
    ctx.refLapData = settingsStore.value(QStringLiteral("refLapData")).toByteArray();
    ctx.userLogoCompressed = userLogoCompressed;
    ctx.localTimeSeconds = currentLocalTimeSeconds();
    return ctx;
}

void Vesko::sendToVesko(uint action, uint dataOrCommand, uint i_parameter)
{
    const OutgoingMessage m = buildOutgoingMessage(outgoingContext(), action, dataOrCommand, i_parameter);
    if (!m.send)
        return;
    if (action == VeskoEnums::CommandMessage) {
        switch (uint8_t(dataOrCommand)) {
        case VeskoEnums::GetSettings:
            emit showBusyWithTimeout(3000);
            break;
        case VeskoEnums::GetLogFile:
            logTransfer.onGetLogFileSent();
            break;
        default:
            break;
        }
    }
    link.write(m);
}

void Vesko::sendToVeskoQueue(uint action, uint dataOrCommand, uint parameter)
{
    sendQueue.enqueue(uint8_t(action), uint8_t(dataOrCommand), parameter);
}

void Vesko::goWifiOffline()
{
    link.setVeskoStatus(VeskoEnums::veskoOffline);
    if (link.socket)
        link.socket->close();
    serialHashText.clear();
}

void Vesko::onWifiConnected()
{
    link.onConnected();
}

void Vesko::onWifiDisconnected()
{
    link.onDisconnected();
}

void Vesko::onWifiError(QAbstractSocket::SocketError socketError)
{
    Q_UNUSED(socketError);
    link.onError();
}

void Vesko::wifi_keepOnlineTimeout()
{
    if (link.supervisor)
        link.supervisor->keepOnlineTick();
}

void Vesko::wifi_checkOnlineTimeout()
{
    if (link.supervisor)
        link.supervisor->checkOnlineTick();
}

void Vesko::wifi_sendToVeskoTimeout()
{
    sendQueue.tick();
}

void Vesko::onWifiDataReady()
{
    link.onReadyRead();
}

// One receive timer serves the 50 ms header gap and the 3 s payload wait.
void Vesko::wifi_gotHeaderTimeout()
{
    link.expireReceive();
}

void Vesko::wifi_headerParseTimeout()
{
    link.expireReceive();
}

// ---------------------------------------------------------------- what the device sends

namespace {

constexpr uint32_t ExtraInitMarker = 0x70809000;

} // namespace

bool Vesko::storeReceivedDashBlock(const QByteArray &payload)
{
    if (payload.size() != DashBlock::Size && payload.size() != DashBlock::OldSize) {
        emit hideBusy();
        emit showInfoMessage(QStringLiteral("Получены настройки неверного размера (%1 байт), сохранённые "
                                            "настройки не изменены")
                                 .arg(payload.size()));
        return false;
    }
    QByteArray &block = dashStorage.block;
    if (block.size() != DashBlock::Size)
        block.resize(DashBlock::Size);
    block.replace(0, payload.size(), payload);
    const bool oldLayout = payload.size() == DashBlock::OldSize
        || ByteIo::u32(block, DashBlock::ExtraOffset) != ExtraInitMarker;
    if (oldLayout) {
        loadDefaultExtraSettings();
        const bool moved = transferOldExtraSettings();
        if (moved && veskoStatus != VeskoEnums::veskoOffline && deviceId == VeskoEnums::Device_Vesko7)
            sendToVeskoQueue(VeskoEnums::FlashData, VeskoEnums::AllData, 0);
        else if (!moved && FirmwareVersion::isKnownNewDashFirmware(currFirmwareVersion))
            sendToVeskoQueue(VeskoEnums::FlashData, VeskoEnums::DashExtraSettingsData, 0);
    }
    settingsStore.setValue(QLatin1String(DashStorage::StoreKey), block);
    settingsStore.sync();
    dashStorage.loadDashBlock(true);
    settingsSynchronised = true;
    emit hideBusy();
    emit popUpSignal(QStringLiteral("все настройки загружены из vesko"));
    emit configChangedSignal();
    emit newConfigDownloadedFromVesko();
    emit syncCompletedSignal();
    return true;
}

bool Vesko::storeReceivedPdmBlock(const QByteArray &payload)
{
    // The PDM has answered the settings request: a password tried on it is done with.
    pdmStorage.dropPasswordCandidate();
    // Checked before anything is stored: a bad block must neither replace the stored
    // one nor make the program answer with its defaults, which would wipe the PDM.
    if (!PdmStorage::crcMatches(payload)) {
        emit hideBusy();
        emit showInfoMessage(QStringLiteral("Получены повреждённые настройки PDM, сохранённые настройки не "
                                            "изменены"));
        return false;
    }
    pdmStorage.block = payload;
    settingsStore.setValue(QLatin1String(PdmStorage::StoreKey), payload);
    settingsStore.sync();
    pdmStorage.loadPdmBlock(true);
    settingsSynchronised = true;
    emit hideBusy();
    emit popUpSignal(QStringLiteral("все настройки загружены из PDM"));
    emit configChangedSignal();
    emit newConfigDownloadedFromVesko();
    emit syncCompletedSignal();
    return true;
}

void Vesko::receiveLogList(const QByteArray &payload)
{
    logTransfer.onLogsFileListData(payload);
}

void Vesko::receiveLogChunk(const QByteArray &chunk, uint32_t parameter)
{
    logTransfer.onLogFileData(chunk, parameter, firmwareNumber);
}

void Vesko::resetLogTransfer()
{
    logTransfer.resetLogTransfer();
}

void Vesko::receivePdmLiveData(const QByteArray &payload)
{
    if (pdmRealtimeData->loadFromPayload(payload))
        emit newPdmRealtimeDataRecieved();
}

// ---------------------------------------------------------------- firmware (with the flasher)

void Vesko::flashFirmware(QString fileName)
{
    flasher->flashFirmware(dataFolder, fileName);
}

void Vesko::wifi_flashingTimeout()
{
    flasher->flashingTimeout();
}

void Vesko::wifi_kostilStariyBootTimeout()
{
    flasher->oldBootLoaderTimeout();
}

void Vesko::wifi_preparePacketToSend(uint32_t packetNum, QByteArray *nextPacketWithCrc)
{
    if (nextPacketWithCrc)
        *nextPacketWithCrc = flasher->preparePacket(packetNum);
}

void Vesko::handleBootText(QByteArray line)
{
    flasher->onBootText(line);
}

void Vesko::handleFlashCommand(const PacketHeader &header)
{
    flasher->onFlashCommand(header);
}

// ---------------------------------------------------------------- settings (with the storage)

void Vesko::loadDefaultExtraSettings()
{
    dashStorage.loadDefaultExtraSettings();
}
bool Vesko::transferOldExtraSettings()
{
    return dashStorage.transferOldExtraSettings();
}
void Vesko::loadDefaultSkinsSettings()
{
    dashStorage.loadDefaultSkinsSettings();
}
void Vesko::loadDefaultAllSettings()
{
    dashStorage.loadDefaultAllSettings();
}
void Vesko::resetVeskoSettings()
{
    dashStorage.resetVeskoSettings();
}
void Vesko::saveNewSkinPos(int s_index, int p_index)
{
    dashApply.saveNewSkinPos(s_index, p_index);
}
void Vesko::saveNewSkinSettings(int settingsIndex, int settingsValue)
{
    dashApply.saveNewSkinSettings(settingsIndex, settingsValue);
}
void Vesko::setPwmDuty(int duty, int lcdOrLeds, int needSend)
{
    dashApply.setPwmDuty(duty, lcdOrLeds, needSend);
}
void Vesko::changeSkinMode()
{
    dashApply.changeSkinMode();
}
void Vesko::applyNewVeskoSettings(bool isFull)
{
    dashApply.applyNewVeskoSettings(isFull);
}
void Vesko::applyNewVeskoSettings()
{
    applyNewVeskoSettings(false);
}
void Vesko::setPdmPasswordSettings(QString password, bool upload)
{
    pdmStorage.setPdmPasswordSettings(password, upload);
}
void Vesko::loadDefaultPdmSettings(bool isForceReset)
{
    pdmStorage.loadDefaultPdmSettings(isForceReset);
}
void Vesko::applyNewPdmSettings()
{
    pdmStorage.applyNewPdmSettings();
}
void Vesko::loadDataFromFile(QString filePath, int deviceId_settings, int fileType)
{
    settingsFiles.loadDataFromFile(filePath, deviceId_settings, fileType);
}
void Vesko::exportFile(QString filePath, int deviceId_settings, int fileType)
{
    settingsFiles.exportFile(filePath, deviceId_settings, fileType);
}
QVariantMap Vesko::getDashDescription()
{
    return BoardRecords::dashDescription(veskoBoardVer);
}

// ---------------------------------------------------------------- logs and lap timing

LogLapSearch::StoredStart Vesko::storedLapSettings() const
{
    LogLapSearch::StoredStart st;
    const QByteArray &b = dashStorage.block;
    if (b.size() >= StoredStartLat + 12) {
        st.lat = ByteIo::f32(b, StoredStartLat);
        st.lon = ByteIo::f32(b, StoredStartLat + 4);
        st.course = ByteIo::f32(b, StoredStartLat + 8);
    }
    if (b.size() >= StoredUtcOffset + 2)
        st.utcOffset = ByteIo::u16(b, StoredUtcOffset);
    return st;
}

bool Vesko::readVlogFile(const QString &path, QByteArray &content, VlogContents &out)
{
    const VlogReader::Result r = VlogReader::read(path, content, out, moduleSampleSizes);
    if (r == VlogReader::Ok)
        return true;
    emit hideBusy();
    emit showInfoMessage(VlogReader::message(r));
    return false;
}

LogExportSnapshot Vesko::logExportSnapshot()
{
    LogExportSnapshot snap =
        LogExportSensors::settingsSnapshot([this](uint8_t id) { return getSensor(id); }, pdmStorage.block);
    snap.veskoSerialNum = veskoSerialNum();
    snap.moduleSampleSizes = moduleSampleSizes;
    const LogLapSearch::StoredStart st = storedLapSettings();
    snap.startPointLat = st.lat;
    snap.startPointLon = st.lon;
    snap.startPointCourse = st.course;
    snap.utcOffset = st.utcOffset;
    return snap;
}

void Vesko::deleteFileWithAbsolutePath(QString filename)
{
    logStore.deleteFileWithAbsolutePath(filename);
}
void Vesko::logDataTimeout()
{
    logTransfer.logDataTimeout();
}
QString Vesko::importVlog(QString inputPath)
{
    return logStore.importVlog(inputPath);
}
void Vesko::exportVlog(QString inputPath, QString outputPath)
{
    logStore.exportVlog(inputPath, outputPath);
}
int Vesko::convertVlogToCSV(QString inputPath, QString outputPath, bool isNeedToCompress)
{
    return logExport.convertVlogToCSV(inputPath, outputPath, isNeedToCompress);
}
void Vesko::exportLog_x64(QString inputPath, QString outputPath, int format)
{
    logExport.exportLog_x64(inputPath, outputPath, format);
}
void Vesko::exportLog_mobile(QString inputPath, int format)
{
    logExport.exportLog_mobile(inputPath, format);
}
void Vesko::exportLog_iCloud(QString inputPath, int format)
{
    Q_UNUSED(inputPath);
    Q_UNUSED(format);
}
QVariantMap Vesko::findLapsInLog(QString inputPath)
{
    // Every search runs on a lap timer of its own; the kernel keeps only the best lap
    // of this log for setRefLapLogFileData.
    VlogReader::Result r = VlogReader::Ok;
    const LapSearchResult result = LogLapSearch::findLapsInLog(
        LocalPath::fromUrlOrPath(inputPath), storedLapSettings(), [this](uint p) { emit progressMoving(p); }, &r,
        moduleSampleSizes);
    if (r != VlogReader::Ok) {
        emit hideBusy();
        emit showInfoMessage(VlogReader::message(r));
    }
    lastSearchRefLap = result.compressedRefLap;
    return result.map;
}
int Vesko::convertVlogToLD(QString inputPath, QString outputPath)
{
    LdExporter exporter;
    connect(&exporter, &LdExporter::hideBusy, this, &Vesko::hideBusy);
    connect(&exporter, &LdExporter::progressMoving, this, &Vesko::progressMoving);
    connect(&exporter, &LdExporter::showInfoMessage, this, &Vesko::showInfoMessage);
    connect(&exporter, &LdExporter::exportFinished, this, &Vesko::finishLogExport);
    return exporter.convertVlogToLD(LocalPath::fromUrlOrPath(inputPath), LocalPath::fromUrlOrPath(outputPath),
                                    logExportSnapshot());
}
void Vesko::finishLogExport(QString outputPath)
{
    logExport.finishLogExport(outputPath);
}
double Vesko::getGpsDistance(double lat1, double lon1, double lat2, double lon2)
{
    return Geodesy::vincentyDistance(lat1, lon1, lat2, lon2);
}
QVariantMap Vesko::getRefLapInfo()
{
    const QByteArray bytes = settingsStore.value(QStringLiteral("refLapData")).toByteArray();
    const std::optional<RefLapRecord> header = RefLapRecord::headerOf(bytes);
    if (!header)
        return {{QStringLiteral("isLapExist"), false}};
    const float lat = float(header->lineLat), lon = float(header->lineLon), course = float(header->lineCourse);
    const LogLapSearch::StoredStart stored = storedLapSettings();
    QString finishTime, finishDate;
    RefLapRecord::finishTexts(header->finishStamp, stored.utcOffset, QDate::currentDate(), finishTime, finishDate);
    QVariantMap d;
    d.insert(QStringLiteral("isLapExist"), true);
    d.insert(QStringLiteral("lapTimeString"), GPS::lapTimeText(header->lapTimeMs));
    d.insert(QStringLiteral("finishTime"), finishTime);
    d.insert(QStringLiteral("finishDate"), finishDate);
    d.insert(QStringLiteral("startPointLat"), lat);
    d.insert(QStringLiteral("startPointLon"), lon);
    d.insert(QStringLiteral("startPointCourse"), course);
    d.insert(QStringLiteral("isStartPointValid"), lat == stored.lat && lon == stored.lon && course == stored.course);
    return d;
}
void Vesko::setStartLinePoint(float lat, float lon, float course)
{
    ThePreferenceTransport *common = currentVeskoSettings ? currentVeskoSettings->commonSettings() : nullptr;
    GpsAccelerationMeasureSettings *gps = common ? common->gpsAccelerationMeasureSettings() : nullptr;
    if (!gps)
        return;
    gps->setStartPointDirect(lat, lon, course);
    emit gps->dataChanged();
    if (!currentVeskoSettings->commonSettingsHasChanges())
        currentVeskoSettings->setCommonSettingsHasChanges(true);
}
void Vesko::setStartLineLogFileData(QString name, float lat, float lon, float course, bool isApply)
{
    logStartLineRecord.name = name;
    logStartLineRecord.latitude = lat;
    logStartLineRecord.longitude = lon;
    logStartLineRecord.course = course;
    if (!isApply)
        return;
    settingsStore.setValue(QStringLiteral("startPointName"), name);
    settingsStore.sync();
    setStartLinePoint(lat, lon, course);
    emit showInfoMessage(kStartLineApplied);
    applyNewVeskoSettings(false);
}
void Vesko::setRefLapLogFileData()
{
    // Only a complete lap of the log last searched becomes the reference lap; the
    // stored one is never replaced by nothing or by an earlier log's lap.
    const QByteArray bytes = lastSearchRefLap.isEmpty() ? QByteArray() : qUncompress(lastSearchRefLap);
    if (!RefLapRecord::isValid(bytes)) {
        emit showInfoMessage(QStringLiteral("В логе нет ни одного полного круга, лучший круг не загружен"));
        return;
    }
    settingsStore.setValue(QStringLiteral("refLapData"), bytes);
    settingsStore.sync();
    emit refLapDataRecieved();
    emit showInfoMessage(QStringLiteral("Настройки лучшего круга загружены"));
    if (veskoStatus == VeskoEnums::veskoOnline)
        sendToVeskoQueue(VeskoEnums::FlashData, VeskoEnums::RefLapData, 0);
}
void Vesko::applyStartLineFromRefLap()
{
    const QVariantMap d = getRefLapInfo();
    if (!d.contains(QStringLiteral("startPointLat")))
        return;
    settingsStore.setValue(QStringLiteral("startPointName"), QString());
    settingsStore.sync();
    setStartLinePoint(d.value(QStringLiteral("startPointLat")).toFloat(), d.value(QStringLiteral("startPointLon")).toFloat(),
                      d.value(QStringLiteral("startPointCourse")).toFloat());
    applyNewVeskoSettings(false);
    emit showInfoMessage(kStartLineApplied);
}

// ---------------------------------------------------------------- update service

void Vesko::deleteLocalFile(QString fileName)
{
    updateService->deleteLocalFile(fileName);
}
void Vesko::webServerFileListRequest()
{
    updateService->webServerFileListRequest();
}
void Vesko::webServerReply(QNetworkReply *reply)
{
    updateService->webServerReply(reply);
}
void Vesko::webServerDownloadFile(QString fileName, QString firmwareType)
{
    updateService->webServerDownloadFile(fileName, firmwareType);
}
void Vesko::webServerUpdateDownloadProgress(qlonglong bytesReceived, qlonglong bytesTotal)
{
    updateService->webServerUpdateDownloadProgress(bytesReceived, bytesTotal);
}
void Vesko::getLocalFirmwaresList()
{
    updateService->getLocalFirmwaresList();
}
void Vesko::downloadTimeout()
{
    updateService->downloadTimeout();
}
void Vesko::downloadClientUpdate(QString url)
{
    updateService->downloadClientUpdate(url);
}
void Vesko::checkFirmwareVersion()
{
    updateService->checkFirmwareVersion();
}
void Vesko::ping_remote_timeout()
{
    updateService->ping_remote_timeout();
}
void Vesko::update_client_downloaded()
{
    updateService->update_client_downloaded();
}
void Vesko::downloading_failed(Downloader::DL_Errors error)
{
    updateService->downloading_failed(error);
}
