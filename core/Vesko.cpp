#include "Vesko.h"

#include "ByteIo.h"
#include "Endpoints.h"
#include "OutgoingMessage.h"
#include "Platform.h"
#include "RunGuard.h"
#include "Tools.h"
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

namespace {
constexpr int LogicWorkAreaSize = 180632;

QTimer *makeTimer(QObject *owner, int intervalMs)
{
    auto *t = new QTimer(owner);
    t->setInterval(intervalMs);
    return t;
}
} // namespace

Vesko::Vesko(QObject *parent) : QObject(parent)
{
    analogGroupsNames = Catalogues::analogGroupsNames();
    inputSourceNames = Catalogues::inputSourceNames();
    defaultCanBaudByEcu = Catalogues::defaultCanBaudByEcu();

    receiveParser.reset();
    dataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Vesko/");

    buildCatalogues();
    setupLogDir();

    pdmRealtimeData = new PdmRealtimeData(this);
    currentPdmSettings = new PdmSettings(this);
    currentVeskoSettings = new VeskoSettings(this);

    initCircuitSensors();
    // The analog sensor presets are built here by the model's preset catalogue.

    // PDM block: the PDM settings storage loads it from the store and builds the
    // defaults when nothing valid is stored.
    pdmStorage.block.fill('\0', PdmBlock::Size);
    // Dash block: the same for the dash; a stored full-size block is taken as it is.
    if (dashStorage.loadStoredBlock(settingsStore))
        currentVeskoSettings->loadFromStruct(&dashStorage.block);

    setUpLogTransfer();

    if (RunGuard::global().isPrimaryInstance())
        setUpDeviceLink();

    incomingFileTimer = makeTimer(this, 1000);
    connect(incomingFileTimer, &QTimer::timeout, this, &Vesko::desktop_incomingFileRoutine);
    incomingFileTimer->start();

    downloadWatchdogTimer = makeTimer(this, 8000);
    connect(downloadWatchdogTimer, &QTimer::timeout, this, &Vesko::downloadTimeout);

    networkManager = new QNetworkAccessManager(this);
    connect(networkManager, &QNetworkAccessManager::finished, this, &Vesko::webServerReply);

    serverPingTimer = makeTimer(this, 500);
    connect(serverPingTimer, &QTimer::timeout, this, &Vesko::ping_remote_timeout);
    serverPingTimer->start();
    // The downloader's dl_error is connected to downloading_failed here once the
    // downloader exists.

    currFirmwareVersion = settingsStore.value(QStringLiteral("currFirmwareVersion"), QStringLiteral("S0.00")).toString();
    pdmCurrFirmwareVersion =
        settingsStore.value(QStringLiteral("pdmCurrFirmwareVersion"), QStringLiteral("S0.00")).toString();
    veskoBoardVer = uint8_t(settingsStore.value(QStringLiteral("veskoBoardVer"), 4u).toUInt());
    updatesHistory = settingsStore.value(QStringLiteral("updatesHistory")).toString();
    pdmUpdatesHistory = settingsStore.value(QStringLiteral("pdmUpdatesHistory")).toString();

    if (Platform::current().shouldCheckClientUpdate(QCoreApplication::applicationDirPath()))
        requestClientUpdate();

    logicWorkArea = QByteArray(LogicWorkAreaSize, '\0');
    logic = std::make_unique<Logic>(this, logicWorkArea.data());
}

Vesko::~Vesko() = default;

void Vesko::buildCatalogues()
{
    Catalogues::fillEcuLists(ecuList_Vesko, ecuList_PDM);
    // The two PDM board descriptions are filled in here by the board catalogue.
}

void Vesko::setupLogDir()
{
    QDir().mkpath(dataFolder);
    localLogsDir = std::make_unique<QDir>(dataFolder);
    localLogsDir->setFilter(QDir::Files);
    localLogsDir->setNameFilters({QStringLiteral("*.vlog")});
    localLogsDir->setSorting(QDir::NoSort);
}

void Vesko::initCircuitSensors()
{
    moduleSampleSizes = Catalogues::moduleSampleSizes();
    circuitSensors.clear();
    circuitSensors = Catalogues::createLapSensors(currentVeskoSettings);
}

void Vesko::setUpDeviceLink()
{
    link.setUp(this);
    QTcpSocket *socket = link.socket;
    connect(socket, &QTcpSocket::readyRead, this, &Vesko::onWifiDataReady);
    connect(socket, &QTcpSocket::connected, this, &Vesko::onWifiConnected);
    connect(socket, &QTcpSocket::disconnected, this, &Vesko::onWifiDisconnected);
    connect(socket, &QTcpSocket::errorOccurred, this, &Vesko::onWifiError);
    connect(link.rxTimer, &QTimer::timeout, this, &Vesko::wifi_headerParseTimeout);
    connect(link.flashingTimer, &QTimer::timeout, this, &Vesko::wifi_flashingTimeout);
    connect(link.oldBootLoaderTimer, &QTimer::timeout, this, &Vesko::wifi_kostilStariyBootTimeout);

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

void Vesko::setUpLogTransfer()
{
    logTransfer.setLogFolderPath(dataFolder);
    connect(&logTransfer, &LogTransfer::sendNow, this,
            [this](uint command, uint parameter) { sendToVesko(VeskoEnums::CommandMessage, command, parameter); });
    // The queue is held while the download runs: its requests go at once as well.
    connect(&logTransfer, &LogTransfer::queueCommand, this,
            [this](uint command, uint parameter) { sendToVesko(VeskoEnums::CommandMessage, command, parameter); });
    connect(&logTransfer, &LogTransfer::restartOnlineCheck, this, [this](int ms) { link.restartCheckOnline(ms); });
    connect(&logTransfer, &LogTransfer::progressMoving, this, &Vesko::progressMoving);
    connect(&logTransfer, &LogTransfer::showInfoMessage, this, &Vesko::showInfoMessage);
    connect(&logTransfer, &LogTransfer::hideBusy, this, &Vesko::hideBusy);
    connect(&logTransfer, &LogTransfer::logsFileListUpdateSignal, this, &Vesko::logsFileListUpdateSignal);
    connect(&logTransfer, &LogTransfer::localLogsFileListUpdateSignal, this, &Vesko::localLogsFileListUpdateSignal);
}

void Vesko::requestClientUpdate()
{
    const Endpoints &ep = Endpoints::get();
    const QUrl url = ep.updateServerUrl(QStringLiteral("downloads/getUpdate.php?win"));
    if (!ep.allowUrl(url))
        return;
    networkManager->get(QNetworkRequest(url));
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
    return {}; // the lamp catalogue of the extra settings model
}

QStringList Vesko::getUnits() const
{
    return {}; // the unit captions of the model's catalogue, in the chosen language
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

void Vesko::setAvailableFirmwares(const QVariantList &v)
{
    if (v == availableFirmwares)
        return;
    availableFirmwares = v;
    emit availableFirmwaresChanged();
}

#define VESKO_TEXT_SETTER(setter, member)                                                                            \
    void Vesko::setter(const QString &v)                                                                             \
    {                                                                                                                \
        if (v == member)                                                                                             \
            return;                                                                                                  \
        member = v;                                                                                                  \
        emit availableFirmwaresChanged();                                                                            \
    }
VESKO_TEXT_SETTER(setUpdatesHistory, updatesHistory)
VESKO_TEXT_SETTER(setPdmUpdatesHistory, pdmUpdatesHistory)
VESKO_TEXT_SETTER(setCurrFirmwareVersion, currFirmwareVersion)
VESKO_TEXT_SETTER(setPdmCurrFirmwareVersion, pdmCurrFirmwareVersion)
VESKO_TEXT_SETTER(setDownloadingFileName, downloadingFileName)
#undef VESKO_TEXT_SETTER

QVariantList Vesko::getLogsFilesList() const
{
    return logTransfer.logsFilesList();
}

QVariantList Vesko::getLocalLogsFilesList() const
{
    return {}; // one map per file of localLogsDir, by the log service
}

QVariantMap Vesko::getPdmDescription() const
{
    return pdmBoardRevision == 1 ? pdmDescriptionRev1 : pdmDescriptionRev2;
}

QVariantMap Vesko::getPdmBoardInfo() const
{
    return {}; // decoded from pdmBoardInfoData by the board catalogue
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

void Vesko::setIsServerOnline(bool v)
{
    isServerOnline = v;
    emit isServerOnline_Changed(v);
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
    QList<TheSensorConfig *> list;
    int index = -1;
    if (sensId <= 31) {
        if (currentVeskoSettings)
            list = currentVeskoSettings->property("sensors").value<QList<TheSensorConfig *>>();
        index = sensId;
    } else if (sensId >= 100 && sensId <= 163) {
        if (currentVeskoSettings)
            list = currentVeskoSettings->property("customSensors").value<QList<TheSensorConfig *>>();
        index = sensId - 100;
    } else if (sensId >= 164 && sensId <= 179) {
        list = circuitSensors;
        index = sensId - 164;
    }
    return index >= 0 && index < list.size() ? list.at(index) : nullptr;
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
            logTransfer.setLogNameToSave(logNameToSave);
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
    setVeskoStatus(VeskoEnums::veskoOffline);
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

bool firmwareHasExtraSection(const QString &version)
{
    if (version.size() != 5)
        return false;
    bool ok = false;
    const double v = version.mid(1, 4).toDouble(&ok);
    return ok && v > 0.945;
}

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
        else if (!moved && firmwareHasExtraSection(currFirmwareVersion))
            sendToVeskoQueue(VeskoEnums::FlashData, VeskoEnums::DashExtraSettingsData, 0);
    }
    settingsStore.setValue(QLatin1String(DashStorage::StoreKey), block);
    settingsStore.sync();
    currentVeskoSettings->loadFromStruct(&block);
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
    // Checked before anything is stored: a bad block must neither replace the stored
    // one nor make the program answer with its defaults, which would wipe the PDM.
    const bool valid = payload.size() == PdmBlock::Size
        && ByteIo::u32(payload, 0) == Tools::calcCrc32(payload.constData() + 4, PdmBlock::Size - 4);
    if (!valid) {
        emit hideBusy();
        emit showInfoMessage(QStringLiteral("Получены повреждённые настройки PDM, сохранённые настройки не "
                                            "изменены"));
        return false;
    }
    pdmStorage.block = payload;
    settingsStore.setValue(QStringLiteral("pdmCommonSettings"), payload);
    settingsStore.sync();
    currentPdmSettings->loadFromStruct(&pdmStorage.block);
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

void Vesko::handleBootText(const QByteArray &line)
{
    Q_UNUSED(line); // the boot-loader dialogue of the flasher
}

void Vesko::handleFlashCommand(const PacketHeader &header)
{
    Q_UNUSED(header); // the PDM boot loader's flashing replies, for the flasher
}

// ---------------------------------------------------------------- firmware (with the flasher)

void Vesko::flashFirmware(QString fileName)
{
    Q_UNUSED(fileName);
}
void Vesko::wifi_flashingTimeout() {}
void Vesko::wifi_kostilStariyBootTimeout() {}
void Vesko::wifi_preparePacketToSend(uint32_t packetNum, QByteArray *nextPacketWithCrc)
{
    Q_UNUSED(packetNum);
    Q_UNUSED(nextPacketWithCrc);
}

// ---------------------------------------------------------------- settings (with the storage)

void Vesko::loadDefaultExtraSettings() {}
bool Vesko::transferOldExtraSettings()
{
    return false;
}
void Vesko::loadDefaultSkinsSettings() {}
void Vesko::loadDefaultAllSettings() {}
void Vesko::resetVeskoSettings() {}
void Vesko::saveNewSkinPos(int s_index, int p_index)
{
    Q_UNUSED(s_index);
    Q_UNUSED(p_index);
}
void Vesko::saveNewSkinSettings(int settingsIndex, int settingsValue)
{
    Q_UNUSED(settingsIndex);
    Q_UNUSED(settingsValue);
}
void Vesko::setPwmDuty(int duty, int lcdOrLeds, int needSend)
{
    Q_UNUSED(duty);
    Q_UNUSED(lcdOrLeds);
    Q_UNUSED(needSend);
}
void Vesko::changeSkinMode() {}
void Vesko::applyNewVeskoSettings(bool isFull)
{
    Q_UNUSED(isFull);
}
void Vesko::applyNewVeskoSettings()
{
    applyNewVeskoSettings(false);
}
void Vesko::setPdmPasswordSettings(QString password, bool upload)
{
    Q_UNUSED(password);
    Q_UNUSED(upload);
}
void Vesko::loadDefaultPdmSettings(bool isForceReset)
{
    Q_UNUSED(isForceReset);
}
void Vesko::applyNewPdmSettings() {}
void Vesko::loadDataFromFile(QString filePath, int deviceId_settings, int fileType)
{
    Q_UNUSED(filePath);
    Q_UNUSED(deviceId_settings);
    Q_UNUSED(fileType);
}
void Vesko::exportFile(QString filePath, int deviceId_settings, int fileType)
{
    Q_UNUSED(filePath);
    Q_UNUSED(deviceId_settings);
    Q_UNUSED(fileType);
}
QVariantMap Vesko::getDashDescription()
{
    return {};
}

// ---------------------------------------------------------------- logs and lap timing

void Vesko::deleteFileWithAbsolutePath(QString filename)
{
    Q_UNUSED(filename);
}
void Vesko::logDataTimeout()
{
    logTransfer.logDataTimeout();
}
QString Vesko::importVlog(QString inputPath)
{
    Q_UNUSED(inputPath);
    return {};
}
void Vesko::exportVlog(QString inputPath, QString outputPath)
{
    Q_UNUSED(inputPath);
    Q_UNUSED(outputPath);
}
int Vesko::convertVlogToCSV(QString inputPath, QString outputPath, bool isNeedToCompress)
{
    Q_UNUSED(inputPath);
    Q_UNUSED(outputPath);
    Q_UNUSED(isNeedToCompress);
    return 0;
}
void Vesko::exportLog_x64(QString inputPath, QString outputPath, int format)
{
    Q_UNUSED(inputPath);
    Q_UNUSED(outputPath);
    Q_UNUSED(format);
}
void Vesko::exportLog_mobile(QString inputPath, int format)
{
    Q_UNUSED(inputPath);
    Q_UNUSED(format);
}
void Vesko::exportLog_iCloud(QString inputPath, int format)
{
    Q_UNUSED(inputPath);
    Q_UNUSED(format);
}
QVariantMap Vesko::findLapsInLog(QString inputPath)
{
    Q_UNUSED(inputPath);
    return {};
}
int Vesko::convertVlogToLD(QString inputPath, QString outputPath)
{
    Q_UNUSED(inputPath);
    Q_UNUSED(outputPath);
    return 0;
}
void Vesko::finishLogExport(QString outputPath)
{
    Q_UNUSED(outputPath);
}
double Vesko::getGpsDistance(double lat1, double lon1, double lat2, double lon2)
{
    Q_UNUSED(lat1);
    Q_UNUSED(lon1);
    Q_UNUSED(lat2);
    Q_UNUSED(lon2);
    return 0.0;
}
QVariantMap Vesko::getRefLapInfo()
{
    return {};
}
void Vesko::setStartLineLogFileData(QString name, float lat, float lon, float course, bool isApply)
{
    Q_UNUSED(name);
    Q_UNUSED(lat);
    Q_UNUSED(lon);
    Q_UNUSED(course);
    Q_UNUSED(isApply);
}
void Vesko::setRefLapLogFileData() {}
void Vesko::applyStartLineFromRefLap() {}

// ---------------------------------------------------------------- update service

void Vesko::deleteLocalFile(QString fileName)
{
    Q_UNUSED(fileName);
}
void Vesko::webServerFileListRequest() {}
void Vesko::webServerReply(QNetworkReply *reply)
{
    if (reply)
        reply->deleteLater();
}
void Vesko::webServerDownloadFile(QString fileName, QString firmwareType)
{
    Q_UNUSED(fileName);
    Q_UNUSED(firmwareType);
}
void Vesko::webServerUpdateDownloadProgress(qlonglong bytesReceived, qlonglong bytesTotal)
{
    Q_UNUSED(bytesReceived);
    Q_UNUSED(bytesTotal);
}
void Vesko::getLocalFirmwaresList() {}
void Vesko::downloadTimeout()
{
    downloadWatchdogTimer->stop();
}
void Vesko::downloadClientUpdate(QString url)
{
    Q_UNUSED(url);
}
void Vesko::checkFirmwareVersion() {}
void Vesko::ping_remote_timeout()
{
    if (serverPingTimer->interval() != 1200)
        serverPingTimer->setInterval(1200);
}
void Vesko::update_client_downloaded() {}
void Vesko::downloading_failed(int error)
{
    Q_UNUSED(error);
}
