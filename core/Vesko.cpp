/*
 * The object the QML pages talk to. Its constructor builds member services (storages, device link,
 * reply and data handlers, settings sync, log store, transfer and export, lap timing, update
 * service) and forwards their signals as its own. It then finishes start-up at once, unless
 * startAfterFirstFrame(true) was called before, in which case completeStartUp comes later. The
 * shared DeviceSession `session` is read by the link, the handlers and the status setters. Most
 * other methods pass straight through to one member.
 */
#include "Vesko.h"

#include "BoardRecords.h"
#include "DashCatalogues.h"
#include "ExportSnapshot.h"
#include "Geodesy.h"
#include "IncomingFile.h"
#include "KernelHosts.h"
#include "LdExporter.h"
#include "LocalPath.h"
#include "OutgoingMessage.h"
#include "RunGuard.h"
#include "ShownText.h"
#include "Tools.h"
#include "UpdateService.h"
#include "VeskoEnums.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTimer>

// Members are built in the order the class declares them, not in this list's order. The references
// into adapters, dashStorage and pdmStorage hold only while adapters and those storages are
// declared before the members that take them.
Vesko::Vesko(QObject *parent)
    : QObject(parent), adapters(std::make_unique<Adapters>(*this)), dashStorage(&adapters->settings),
      pdmStorage(&adapters->settings), settingsSync(adapters->sync), link(session, sendQueue, adapters->link),
      replyHandler(session, sendQueue, adapters->reply), dataHandler(session, sendQueue, adapters->data),
      lapTiming(adapters->lap), dashApply(&adapters->settings, dashStorage),
      settingsFiles(&adapters->settings, dashStorage, pdmStorage, dashApply)
{
    analogGroupsNames = DashCatalogues::analogGroupsNames();
    inputSourceNames = DashCatalogues::inputSourceNames();
    moduleSampleSizes = VlogReader::defaultModuleSampleSizes();
    flasher = std::make_unique<Flasher>(adapters->flasher);
    // dataFolder must be set here, before the log store, log transfer, export folder and update
    // service below receive it.
    dataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Vesko/");

    // Fills the ECU lists and both PDM board descriptions that getPdmDescription picks from.
    buildCatalogues();
    logStore.setupLogDir(dataFolder);
    logTransfer.setLogFolderPath(dataFolder);
    setUpLogServices();
    setUpHandlers();
    setUpSettingsSync();
    // The store's notices (a link replaced, settings that will not be kept) are said
    // once, when the window listens.
    SettingsStore::setNoticeReceiver([this](const QString &text) {
        // Queued through the event loop, so a notice raised now is emitted after the constructor
        // returns and the window can hear it. With `this` as context, a call still queued when
        // Vesko is destroyed is dropped.
        QTimer::singleShot(0, this, [this, text] { emit showInfoMessage(text); });
    });
    // A replaced file with a known link target says so. Written says nothing. Any other result
    // says the settings will not be kept.
    if (storeClaim.result == FileWrite::Replaced && !storeClaim.linkTarget.isEmpty())
        SettingsStore::notice(SettingsStore::linkReplacedText(settingsStore.fileName(), storeClaim.linkTarget,
                                                              storeClaim.targetRead));
    else if (storeClaim.result != FileWrite::Written && storeClaim.result != FileWrite::Replaced)
        SettingsStore::notKept(storeClaim.result);

    // Parented to this, so these objects go with Vesko. circuitSensors is built from
    // currentVeskoSettings and must come after it.
    pdmRealtimeData = new PdmRealtimeData(this);
    currentPdmSettings = new PdmSettings(this);
    currentVeskoSettings = new VeskoSettings(this);
    circuitSensors = Catalogues::createLapSensors(currentVeskoSettings);

    // These callbacks capture `this`, so settingsFiles may call them only while Vesko lives.
    settingsFiles.logStartLineRecord = [this] { return lapTiming.logStartLine().toBytes(); };
    settingsFiles.compressedRefLap = [this] { return lapTiming.lastSearchCompressedRefLap(); };
    settingsFiles.openLog = [this](const QString &path) { logStore.openExternalVlog(path); };

    connect(&incomingFiles, &IncomingFileWatcher::fileOffered, this, &Vesko::incomingFileSignal);
    connect(&incomingFiles, &IncomingFileWatcher::focusWindow, this, &Vesko::incomingEvent_focusWindow_signal);
    connect(&incomingFiles, &IncomingFileWatcher::showInfoMessage, this, &Vesko::showInfoMessage);

    // With no stored value, both firmware versions read "S0.00" and the board version reads 4. A
    // stored board version above 255 keeps only its low 8 bits.
    session.dashFirmware = settingsStore.value(QStringLiteral("currFirmwareVersion"), QStringLiteral("S0.00")).toString();
    session.pdmFirmware = settingsStore.value(QStringLiteral("pdmCurrFirmwareVersion"), QStringLiteral("S0.00")).toString();
    session.veskoBoardVer = uint8_t(settingsStore.value(QStringLiteral("veskoBoardVer"), 4u).toUInt());
    // Must precede completeStartUp and every getter below that dereferences updateService.
    setUpUpdateService();

    logic = std::make_unique<Logic>(&adapters->logic, &logicImages);
    // Every load and store of a block ends in one of these.
    connect(this, &Vesko::configChangedSignal, this, &Vesko::refreshLogicImages);
    connect(this, &Vesko::newConfigDownloadedFromVesko, this, &Vesko::refreshLogicImages);
    connect(currentPdmSettings, &PdmSettings::dataChanged, this, &Vesko::refreshLogicImages);
    connect(currentVeskoSettings, &VeskoSettings::dataChanged, this, &Vesko::refreshLogicImages);
    // A password tried on the PDM is forgotten when the link goes down.
    connect(this, &Vesko::veskoStatusChangedSignal, this, [this] {
        if (session.status == VeskoEnums::veskoOffline)
            pdmStorage.dropPasswordCandidate();
    });

    // s_startAfterFirstFrame is static, so the choice made with startAfterFirstFrame holds for
    // each Vesko built after it.
    if (!s_startAfterFirstFrame)
        completeStartUp();
}

void Vesko::startAfterFirstFrame(bool later)
{
    // Takes effect only for a Vesko constructed after this call. With true, something else must
    // call completeStartUp.
    s_startAfterFirstFrame = later;
}

void Vesko::readStoreAhead()
{
    // Only when the claim wrote or replaced the file, and the store is not held in memory, is a
    // throwaway QSettings read for one key. That makes the parse happen now rather than at the
    // first real read.
    SettingsStore::claimAhead([](const SettingsStore::Claim &claim) {
        if ((claim.result == FileWrite::Written || claim.result == FileWrite::Replaced)
            && !SettingsStore::heldInMemory()) {
            // QSettings parses its file at the first read and keeps the parse for the
            // next QSettings of the same file (the kernel's and the pages' own), as long
            // as the file is unchanged.
            QSettings store;
            store.contains(QStringLiteral("currFirmwareVersion"));
        }
    });
}

SettingsStore::Claim Vesko::takeStoreClaim()
{
    return SettingsStore::takeClaim();
}

// The stored settings, the device link and the update server's probe, catalogue and
// client version check: nothing the window's first frame shows reads them (the
// models exist from the constructor on, empty until this loads them).
void Vesko::completeStartUp()
{
    // The constructor and a deferred caller may both call this; only the first call loads.
    if (startUpComplete)
        return;
    startUpComplete = true;
    pdmStorage.loadPdmBlock(false);
    dashStorage.loadDashBlock(false);

    // A second instance never sets up the device link, so its socket signals stay unconnected and
    // the link's supervisor is never started.
    if (RunGuard::global().isPrimaryInstance())
        setUpDeviceLink();

    updateService->start();
    // Runs after both loads, so the logic images hold the blocks just loaded.
    refreshLogicImages();
}

Vesko::~Vesko()
{
    // Clears the receiver, whose lambda captures `this`, so no notice raised after destruction
    // reaches it.
    SettingsStore::setNoticeReceiver(nullptr);
}

void Vesko::refreshLogicImages()
{
    // Both images go in slot 0, taken from the storages' current blocks.
    logicImages.setImage(DeviceImageStore::Dash, 0, dashStorage.block);
    logicImages.setImage(DeviceImageStore::Pdm, 0, pdmStorage.block);
}

void Vesko::buildCatalogues()
{
    // Both revisions are built up front; getPdmDescription chooses by session.pdmBoardRevision.
    Catalogues::fillEcuLists(ecuList_Vesko, ecuList_PDM);
    BoardRecords::buildPdmDescription(pdmDescriptionRev2, 2);
    BoardRecords::buildPdmDescription(pdmDescriptionRev1, 1);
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
    connect(&lapTiming, &LapTiming::showInfoMessage, this, &Vesko::showInfoMessage);
    connect(&lapTiming, &LapTiming::hideBusy, this, &Vesko::hideBusy);
    connect(&lapTiming, &LapTiming::progressMoving, this, &Vesko::progressMoving);
    connect(&lapTiming, &LapTiming::refLapDataRecieved, this, &Vesko::refLapDataRecieved);

    logExport.setMobileExportFolder(dataFolder);
    // The snapshot is made at each export's start, from the state at that moment.
    logExport.setSnapshotProvider([this] { return logExportSnapshot(); });
    // Every LD export builds its own exporter (and so its own lap timer); its notices
    // go through the dispatcher, which lives on the GUI thread.
    QPointer<LogExportDispatch> dispatch(&logExport);
    logExport.setLdConverter([dispatch](const QString &in, const QString &out, const LogExportSnapshot &snap) {
        // Local to each call, so its connections end when the lambda returns.
        LdExporter exporter;
        if (dispatch) {
            QObject::connect(&exporter, &LdExporter::hideBusy, dispatch, &LogExportDispatch::hideBusy);
            QObject::connect(&exporter, &LdExporter::progressMoving, dispatch, &LogExportDispatch::progressMoving);
            QObject::connect(&exporter, &LdExporter::showInfoMessage, dispatch, &LogExportDispatch::showInfoMessage);
            QObject::connect(&exporter, &LdExporter::exportFinished, dispatch, &LogExportDispatch::finishLogExport);
        }
        // The converter's result is the lambda's result.
        return exporter.convertVlogToLD(in, out, snap);
    });
}

void Vesko::setUpHandlers()
{
    // What the device's replies and data mean for the pages.
    const ReplyHandler *r = &replyHandler;
    connect(r, &ReplyHandler::hideBusy, this, &Vesko::hideBusy);
    connect(r, &ReplyHandler::popUpSignal, this, &Vesko::popUpSignal);
    connect(r, &ReplyHandler::showInfoMessage, this, &Vesko::showInfoMessage);
    connect(r, &ReplyHandler::showSyncDiaglog, this, &Vesko::showSyncDiaglog);
    connect(r, &ReplyHandler::syncCompletedSignal, this, &Vesko::syncCompletedSignal);
    connect(r, &ReplyHandler::configChangedSignal, this, &Vesko::configChangedSignal);
    connect(r, &ReplyHandler::showPdmSettingsPasswordDialog, this, &Vesko::showPdmSettingsPasswordDialog);
    connect(r, &ReplyHandler::newGearCalibrationValueRecieved, this, &Vesko::newGearCalibrationValueRecieved);
    connect(r, &ReplyHandler::newSpeedInputCorrectionRecieved, this, &Vesko::newSpeedInputCorrectionRecieved);
    connect(r, &ReplyHandler::tripValueRecieved, this, &Vesko::tripValueRecieved);
    connect(r, &ReplyHandler::accelerometerCalibrationDataRecieved, this, &Vesko::accelerometerCalibrationDataRecieved);
    connect(r, &ReplyHandler::skinModeChanged, this, &Vesko::skinModeChanged);
    connect(r, &ReplyHandler::deviceIdChanged, this, &Vesko::deviceIdChanged);
    connect(r, &ReplyHandler::pdmSerialNumChanged, this, &Vesko::pdmSerialNumChanged);
    const DataHandler *d = &dataHandler;
    connect(d, &DataHandler::hideBusy, this, &Vesko::hideBusy);
    connect(d, &DataHandler::showInfoMessage, this, &Vesko::showInfoMessage);
    connect(d, &DataHandler::veskoSerialNumChanged, this, &Vesko::veskoSerialNumChanged);
    connect(d, &DataHandler::newPdmBoardInfoRecieved, this, &Vesko::newPdmBoardInfoRecieved);
    connect(d, &DataHandler::newPdmAdcRawDataRecieved, this, &Vesko::newPdmAdcRawDataRecieved);
    connect(d, &DataHandler::refLapDataRecieved, this, &Vesko::refLapDataRecieved);
    connect(d, &DataHandler::newRawAdcDataRecievedFromVesko, this, &Vesko::newRawAdcDataRecievedFromVesko);
}

void Vesko::setUpSettingsSync()
{
    // Both handlers share this one sync object, which sees every message queued below.
    replyHandler.setSettingsSync(&settingsSync);
    dataHandler.setSettingsSync(&settingsSync);
    // Every queued item is reported to settingsSync; with settingsSync as context, the connection
    // ends if it is destroyed.
    connect(&sendQueue, &SendQueue::itemQueued, &settingsSync,
            [this](const SendQueueItem &item) {
        settingsSync.messageQueued(item.action, item.dataOrCommand, item.device);
    });
    connect(&settingsSync, &SettingsSync::writingChanged, this, &Vesko::settingsWritingChanged);
    connect(&writeNotice, &WriteNotice::show, this, &Vesko::showInfoMessage);
    // A Pdm kind names the Device_Ostrel device; any other kind names Device_Vesko7.
    connect(&settingsSync, &SettingsSync::notWritten, this, [this](int kind, const QString &text) {
        emit settingsNotWritten(kind == SettingsSync::Pdm ? VeskoEnums::Device_Ostrel : VeskoEnums::Device_Vesko7, text);
    });
    connect(&settingsSync, &SettingsSync::confirmed, &replyHandler, &ReplyHandler::announceSynced);
    // offerSyncPrompt's result is ignored here.
    connect(&settingsSync, &SettingsSync::differs, &replyHandler, [this] { replyHandler.offerSyncPrompt(false); });
    // Without a prompt the text is shown at once. With one, it is shown only when offerSyncPrompt
    // returns true.
    connect(&settingsSync, &SettingsSync::unchecked, &replyHandler, [this](const QString &text, bool prompt) {
        if (!prompt) {
            emit showInfoMessage(text);
            return;
        }
        if (replyHandler.offerSyncPrompt(false))
            emit showInfoMessage(text);
    });
    // A write in flight ends with the link, and with the device it was meant for.
    connect(this, &Vesko::veskoStatusChangedSignal, &settingsSync, [this] {
        if (session.status != VeskoEnums::veskoOnline)
            settingsSync.linkEnded();
    });
    // (and with the device it was meant for: setLinkedDevice)
}

void Vesko::setUpDeviceLink()
{
    link.setUp(this);
    // socket and rxTimer are read only after link.setUp(this).
    QTcpSocket *socket = link.socket;
    connect(socket, &QTcpSocket::readyRead, this, &Vesko::onWifiDataReady);
    connect(socket, &QTcpSocket::connected, this, &Vesko::onWifiConnected);
    connect(socket, &QTcpSocket::disconnected, this, &Vesko::onWifiDisconnected);
    connect(socket, &QTcpSocket::errorOccurred, this, &Vesko::onWifiError);
    connect(link.rxTimer, &QTimer::timeout, this, &Vesko::wifi_headerParseTimeout);

    // The queue asks for this state on each decision, so it always reads the current session and
    // socket.
    sendQueue.setLinkStateProvider([this] {
        return SendQueue::LinkState{uint8_t(session.status), uint8_t(session.onLink()), link.socketConnected(),
                                    logTransfer.isActive()};
    });
    // Items released by the queue go out at once, each with its own parameter.
    connect(&sendQueue, &SendQueue::sendRequested, this,
            [this](const SendQueueItem &item) { sendToVesko(item.action, item.dataOrCommand, item.parameter); });
    // A read-back of the dash's block checks the device quietly: no busy look.
    connect(&sendQueue, &SendQueue::showBusyWithTimeout, this, [this](int ms) {
        if (!settingsSync.readBackExpected())
            emit showBusyWithTimeout(ms);
    });
    // The live values start from zero with every start of the loop.
    connect(&sendQueue, &SendQueue::pdmRealtimeResetRequested, this, [this] { pdmRealtimeData->reset(); });
    connect(&sendQueue, &SendQueue::keepOnlineRestartRequested, this, [this] { link.restartKeepOnline(); });
    connect(&sendQueue, &SendQueue::checkOnlineRestartRequested, this,
            [this](int ms) { link.restartCheckOnline(ms); });

    // The device log download sends at once: the queue is held while it runs.
    auto sendNow = [this](uint command, uint parameter) { sendToVesko(VeskoEnums::CommandMessage, command, parameter); };
    connect(&logTransfer, &LogTransfer::sendNow, this, sendNow);
    connect(&logTransfer, &LogTransfer::queueCommand, this, sendNow);
    connect(&logTransfer, &LogTransfer::restartOnlineCheck, this, [this](int ms) { link.restartCheckOnline(ms); });

    // The supervisor is started before the first connect attempt.
    link.supervisor->start();
    link.connectToDevice();
}

void Vesko::setUpUpdateService()
{
    // Reads settingsStore and dataFolder, so it must come after both are ready.
    updateService = std::make_unique<UpdateService>(&adapters->update, &settingsStore, dataFolder);
    UpdateService *u = updateService.get();
    connect(u, &UpdateService::availableFirmwaresChanged, this, &Vesko::availableFirmwaresChanged);
    connect(u, &UpdateService::isServerOnline_Changed, this, &Vesko::isServerOnline_Changed);
    connect(u, &UpdateService::showInfoMessage, this, &Vesko::showInfoMessage);
    connect(u, &UpdateService::progressMoving, this, &Vesko::progressMoving);
    connect(u, &UpdateService::newClientVersionFound, this, &Vesko::newClientVersionFound);
    connect(u, &UpdateService::killAllInfoMessageDialogs, this, &Vesko::killAllInfoMessageDialogs);
}

// ---------------------------------------------------------------- properties

// The setters of the kernel's own values: store, then signal when the value changed.
// The value as given is compared, so 256 over a stored 0 still notifies.
#define VESKO_SETTER(Setter, Type, member, Stored, signal)                                                          \
    void Vesko::Setter(Type v)                                                                                      \
    {                                                                                                              \
        if (v == static_cast<Type>(member))                                                                        \
            return;                                                                                                \
        member = Stored(v);                                                                                        \
        emit signal();                                                                                             \
    }
// An empty Stored argument, as in the pointer setters, makes the store a plain assignment. The old
// object is then neither deleted nor reparented.
VESKO_SETTER(setIsPdmEeepromOk, bool, session.pdmEepromOk, bool, syncCompletedSignal)
VESKO_SETTER(setIsLogsSettingsMustBeChanged, bool, session.logsSettingsMustBeChanged, bool, configChangedSignal)
VESKO_SETTER(setCurSkinNum, int, session.curSkinNum, uint8_t, configChangedSignal)
VESKO_SETTER(setCurSkinMode, int, session.curSkinMode, uint8_t, configChangedSignal)
VESKO_SETTER(setVeskoBoardVer, uint, session.veskoBoardVer, uint8_t, veskoSerialNumChanged)
VESKO_SETTER(setCurrFirmwareVersion, const QString &, session.dashFirmware, QString, availableFirmwaresChanged)
VESKO_SETTER(setPdmCurrFirmwareVersion, const QString &, session.pdmFirmware, QString, availableFirmwaresChanged)
VESKO_SETTER(setCurrentPdmSettings, PdmSettings *, currentPdmSettings, , newConfigDownloadedFromVesko)
VESKO_SETTER(setCurrentVeskoSettings, VeskoSettings *, currentVeskoSettings, , newConfigDownloadedFromVesko)
VESKO_SETTER(setPdmRealtimeData, PdmRealtimeData *, pdmRealtimeData, , newPdmRealtimeDataRecieved)
// the Wi-Fi texts notify on the change signal of the loads and saves that set them
VESKO_SETTER(setSsidWifi, const QString &, wifi.ssid, QString, configChangedSignal)
VESKO_SETTER(setPassWifi, const QString &, wifi.pass, QString, configChangedSignal)
VESKO_SETTER(setPdmSsidWifi, const QString &, wifi.pdmSsid, QString, configChangedSignal)
VESKO_SETTER(setPdmPassWifi, const QString &, wifi.pdmPass, QString, configChangedSignal)
#undef VESKO_SETTER

void Vesko::writeVeskoStatus(int v)
{
    // The int is compared with the stored uint8_t, so 256 over 0 still counts as a change.
    if (v == session.status)
        return;
    // Taken before the status changes, because linkedDeviceIdChanged is emitted only when the
    // linked id read afterwards differs.
    const int linkedBefore = getLinkedDeviceId();
    session.status = uint8_t(v);
    // Any status other than veskoOnline drops a pending settings check.
    if (v != VeskoEnums::veskoOnline)
        verdictOwed = false; // the next connection gives its own
    emit veskoStatusChangedSignal();
    if (getLinkedDeviceId() != linkedBefore)
        emit linkedDeviceIdChanged();
}

void Vesko::setVeskoStatus(uint8_t newStatus)
{
    writeVeskoStatus(newStatus);
}

// The value as given is compared, so 256 over a stored 0 still notifies.
void Vesko::setDeviceId(uint v)
{
    // deviceId keeps only the low 8 bits of v.
    if (v == uint(session.deviceId))
        return;
    const int before = getVeskoStatus();
    session.deviceId = uint8_t(v);
    emit deviceIdChanged();
    // The linked id passed is read after the change, so this call can emit
    // veskoStatusChangedSignal but never linkedDeviceIdChanged.
    announceLink(before, getLinkedDeviceId());
    recheckIfOwed();
}

void Vesko::setLinkedDevice(int id)
{
    const int shownBefore = getVeskoStatus();
    const int linkedBefore = getLinkedDeviceId();
    // Family is compared, not the id: a new id in the same family keeps the pending check and any
    // write in flight.
    const bool otherKind = DeviceSession::family(id) != DeviceSession::family(session.linkedDevice);
    session.linkedDevice = uint8_t(id);
    // For a family change, verdictOwed and settingsSync are reset before the signals below go out.
    if (otherKind) {
        // What was under way with the device that held the link ends with it.
        verdictOwed = false;
        settingsSync.linkEnded();
    }
    // The device id follows the linked device; deviceIdChanged is emitted only when it actually
    // differs.
    if (id != session.deviceId) {
        session.deviceId = uint8_t(id);
        emit deviceIdChanged();
    }
    announceLink(shownBefore, linkedBefore);
    recheckIfOwed();
}

void Vesko::announceLink(int shownBefore, int linkedBefore)
{
    // Each signal is emitted only when its value changed from the one given.
    if (getVeskoStatus() != shownBefore)
        emit veskoStatusChangedSignal();
    if (getLinkedDeviceId() != linkedBefore)
        emit linkedDeviceIdChanged();
}

void Vesko::recheckIfOwed()
{
    // A check is sent only when one is owed, no other device is shown and the link is online.
    if (!verdictOwed || session.otherDeviceShown() || session.status != VeskoEnums::veskoOnline)
        return;
    // Cleared before sending, so a call made while sending cannot send the check twice.
    verdictOwed = false;
    // The Device_Ostrel family gets CheckPdmSettingsSync with 0; every other family gets
    // CheckSettingsSync with the current local time in seconds.
    if (DeviceSession::family(session.linkedDevice) == VeskoEnums::Device_Ostrel)
        sendToVeskoQueue(VeskoEnums::CommandMessage, VeskoEnums::CheckPdmSettingsSync, 0);
    else
        sendToVeskoQueue(VeskoEnums::CommandMessage, VeskoEnums::CheckSettingsSync, currentLocalTimeSeconds());
}

QVariantList Vesko::getLampsInfo() const
{
    return DashCatalogues::lampsInfo();
}

QStringList Vesko::getUnits() const
{
    // With no settings, or no common settings, the non-Russian units are given.
    const ThePreferenceTransport *common = currentVeskoSettings ? currentVeskoSettings->commonSettings() : nullptr;
    return DashCatalogues::units(common && common->isRu() != 0);
}

QQmlListProperty<TheSensorConfig> Vesko::getCircuitSensors()
{
    // The list property points at the member list, which lives as long as this object.
    return QQmlListProperty<TheSensorConfig>(this, &circuitSensors);
}

QVariantList Vesko::getAvailableFirmwares() const
{
    // updateService is created in the constructor, so every forwarding getter and setter here may
    // dereference it.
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
    // Revision 1 picks the rev 1 description; any other value, 0 included, picks rev 2.
    return session.pdmBoardRevision == 1 ? pdmDescriptionRev1 : pdmDescriptionRev2;
}

QVariantMap Vesko::getPdmBoardInfo() const
{
    return BoardRecords::decodePdmBoardInfo(session.pdmBoardInfo);
}

uint Vesko::veskoSerialNum()
{
    // With no stored serial, 0 is returned.
    return settingsStore.value(QStringLiteral("serialNum"), 0u).toUInt();
}

uint Vesko::pdmSerialNum()
{
    // Only the low 16 bits are given: a stored 0x12345 reads 0x2345.
    return settingsStore.value(QStringLiteral("pdmSerialNumber"), 0u).toUInt() & 0xFFFFu;
}

bool Vesko::getIsServerOnline() const
{
    return updateService->isServerOnline();
}

void Vesko::setIsServerOnline(bool v)
{
    updateService->setIsServerOnline(v);
}

QVariantMap Vesko::getDashDescription()
{
    return BoardRecords::dashDescription(session.veskoBoardVer);
}

// ---------------------------------------------------------------- kernel state

void Vesko::saveNewWifiData(QString ssid, QString pass, int parentDevice)
{
    // Device_Ostrel saves the PDM's Wi-Fi pair; any other device saves the dash's.
    // configChangedSignal is emitted either way.
    wifi.save(settingsStore, parentDevice == VeskoEnums::Device_Ostrel, ssid, pass);
    emit configChangedSignal();
}

void Vesko::ios_stop_securityScope(QString inFilePath)
{
    // Does nothing with the path.
    Q_UNUSED(inFilePath);
}

TheSensorConfig *Vesko::getSensor(uint8_t sensId)
{
    return Catalogues::sensorById(currentVeskoSettings, circuitSensors, sensId);
}

// ---------------------------------------------------------------- incoming files

void Vesko::desktop_incomingFileRoutine()
{
    incomingFiles.poll();
}

void Vesko::parseIncomingFile(QString url)
{
    incomingFiles.offer(url);
}

// ---------------------------------------------------------------- messages and the link

uint32_t Vesko::crc32usingGZIPPolynomial(const char *inputData, uint32_t len)
{
    return Tools::crc32usingGZIPPolynomial(inputData, len);
}

void Vesko::sendToVesko(uint action, uint dataOrCommand, uint i_parameter)
{
    // Goes to the link at once, bypassing the queue and its link-state checks.
    link.send(action, dataOrCommand, i_parameter);
}

void Vesko::sendToVeskoQueue(uint action, uint dataOrCommand, uint parameter)
{
    // A message whose kind names no device goes to the device whose screens asked for it.
    sendQueue.enqueue(uint8_t(action), uint8_t(dataOrCommand), parameter, DeviceSession::family(session.deviceId));
}

void Vesko::goWifiOffline()
{
    link.goOffline();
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
    // The error code is not used; the link handles every socket error the same way.
    link.onError();
}

void Vesko::wifi_keepOnlineTimeout()
{
    // A tick that comes while the link has no supervisor is skipped.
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

void Vesko::handleBootText(QByteArray line)
{
    flasher->onBootText(line);
}

bool Vesko::storeReceivedDashBlock(const QByteArray &payload)
{
    return dashStorage.storeReceivedBlock(payload);
}

bool Vesko::storeReceivedPdmBlock(const QByteArray &payload)
{
    return pdmStorage.storeReceivedBlock(payload);
}

void Vesko::receiveLogChunk(const QByteArray &chunk, uint32_t parameter)
{
    // The chunk is read according to the firmware number in the session.
    logTransfer.onLogFileData(chunk, parameter, session.firmwareNumber);
}

// ---------------------------------------------------------------- firmware (with the flasher)

bool Vesko::flashFirmware(QString fileName)
{
    return flasher->flashFirmware(dataFolder, fileName);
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
    // A null output pointer is ignored, and no packet is prepared.
    if (nextPacketWithCrc)
        *nextPacketWithCrc = flasher->preparePacket(packetNum);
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
    // The write notice follows only when the apply reports true. Its second argument is whether
    // the link is to Device_Vesko7.
    if (dashApply.applyNewVeskoSettings(isFull))
        writeNotice.afterUserApply(SettingsSync::Dash, session.linkedTo(VeskoEnums::Device_Vesko7));
}
void Vesko::applyNewVeskoSettings()
{
    // The overload without an argument applies a partial set, as isFull false.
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
    // Unlike the dash, the PDM apply returns nothing, so the notice follows every apply.
    writeNotice.afterUserApply(SettingsSync::Pdm, session.linkedTo(VeskoEnums::Device_Ostrel));
}

bool Vesko::hasUnwrittenSettings(uint deviceId) const
{
    // A device has unwritten settings while a write to it is pending or its settings object holds
    // changes. Any other id gives false.
    if (deviceId == VeskoEnums::Device_Ostrel)
        return settingsSync.pending(SettingsSync::Pdm) || (currentPdmSettings && currentPdmSettings->hasChanges());
    if (deviceId == VeskoEnums::Device_Vesko7)
        return settingsSync.pending(SettingsSync::Dash) || (currentVeskoSettings && currentVeskoSettings->hasChanges());
    return false;
}
void Vesko::loadDataFromFile(QString filePath, int deviceId_settings, int fileType)
{
    settingsFiles.loadDataFromFile(filePath, deviceId_settings, fileType);
}
void Vesko::exportFile(QString filePath, int deviceId_settings, int fileType)
{
    settingsFiles.exportFile(filePath, deviceId_settings, fileType);
}

// ---------------------------------------------------------------- logs and lap timing

LogExportSnapshot Vesko::logExportSnapshot()
{
    // getSensor is called through `this`, so the snapshot must be made while Vesko lives.
    return ExportSnapshot::make([this](uint8_t id) { return getSensor(id); }, pdmStorage.block, veskoSerialNum(),
                                moduleSampleSizes, lapTiming.storedStart());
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
bool Vesko::fileExists(QString pathOrUrl) const
{
    const QFileInfo entry(LocalPath::fromUrlOrPath(pathOrUrl));
    // QFileInfo::exists follows links and is false for a dangling one; isSymLink makes a dangling
    // link still count.
    return entry.exists() || entry.isSymLink();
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
    // Does nothing with the path or the format.
    Q_UNUSED(inputPath);
    Q_UNUSED(format);
}
QVariantMap Vesko::findLapsInLog(QString inputPath)
{
    return lapTiming.findLapsInLog(inputPath);
}
QString Vesko::bestLapLogPath()
{
    return lapTiming.lastSearchPath();
}
int Vesko::convertVlogToLD(QString inputPath, QString outputPath)
{
    return logExport.convertVlogToLD(inputPath, outputPath);
}
void Vesko::finishLogExport(QString outputPath)
{
    logExport.finishLogExport(outputPath);
}
double Vesko::getGpsDistance(double lat1, double lon1, double lat2, double lon2)
{
    // Forwards the two points to Geodesy's Vincenty distance.
    return Geodesy::vincentyDistance(lat1, lon1, lat2, lon2);
}
QVariantMap Vesko::getRefLapInfo()
{
    return lapTiming.refLapInfo();
}
void Vesko::setStartLineLogFileData(QString name, float lat, float lon, float course, bool isApply)
{
    lapTiming.setStartLineLogFileData(name, lat, lon, course, isApply);
}
void Vesko::setRefLapLogFileData()
{
    lapTiming.setRefLapLogFileData();
}
void Vesko::applyStartLineFromRefLap()
{
    lapTiming.applyStartLineFromRefLap();
}

// ---------------------------------------------------------------- update service

void Vesko::deleteLocalFile(QString fileName)
{
    // This call and the ones below are handed to updateService unchanged.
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
