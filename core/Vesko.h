#pragma once

#include "Catalogues.h"
#include "DashApply.h"
#include "DashStorage.h"
#include "DataHandler.h"
#include "DeviceImageStore.h"
#include "DeviceLink.h"
#include "DeviceSession.h"
#include "Downloader.h"
#include "Flasher.h"
#include "IncomingFile.h"
#include "LapTiming.h"
#include "LogExportDispatch.h"
#include "LogLapSearch.h"
#include "LogStore.h"
#include "LogTransfer.h"
#include "Logic.h"
#include "PdmRealtimeData.h"
#include "PdmSettings.h"
#include "PdmStorage.h"
#include "RefLapStore.h"
#include "ReplyHandler.h"
#include "SendQueue.h"
#include "SettingsFiles.h"
#include "SettingsSync.h"
#include "TheSensorConfig.h"
#include "VeskoSettings.h"
#include "VlogReader.h"
#include "WifiCredentials.h"
#include "WriteNotice.h"

#include <QAbstractSocket>
#include <QDateTime>
#include <QDir>
#include <QObject>
#include <QQmlListProperty>
#include "SettingsStore.h"
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQmlIntegration/qqmlintegration.h>
#include <cstdint>
#include <memory>

class QNetworkReply;
class QTimer;
class UpdateService;

// The one back-end object the pages talk to (QML type VeskoKernel, instance
// veskoKernel). It keeps the public names the pages bind to, the device session
// and the settings store, and hands the work to the services it owns: the device
// link with its receive path, the send queue, the reply and data handlers, the
// settings storage, apply and files, lap timing, the flasher, the log and update
// services. Each service reaches the kernel through a small interface of its own
// (DeviceLinkHost, ReplyHost, DataHost, LapTimingHost, FlasherPort, UpdateHost,
// LogicHost), implemented by the adapters in KernelHosts.h.
class Vesko : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(VeskoKernel)
    Q_PROPERTY(bool IsDEBUG READ isDebug CONSTANT)
    Q_PROPERTY(bool IsMobile MEMBER IsMobile)
    Q_PROPERTY(bool IsPdmEeepromOk READ isPdmEeepromOk WRITE setIsPdmEeepromOk NOTIFY syncCompletedSignal)
    Q_PROPERTY(bool IsLogsSettingsMustBeChanged READ isLogsSettingsMustBeChanged WRITE setIsLogsSettingsMustBeChanged
                   NOTIFY configChangedSignal)
    Q_PROPERTY(int curSkinNum READ getCurSkinNum WRITE setCurSkinNum NOTIFY configChangedSignal)
    Q_PROPERTY(int curSkinMode READ getCurSkinMode WRITE setCurSkinMode NOTIFY configChangedSignal)
    Q_PROPERTY(QVariantList lampsInfo READ getLampsInfo CONSTANT)
    Q_PROPERTY(QStringList units READ getUnits NOTIFY configChangedSignal)
    Q_PROPERTY(QVariantList ecuList_Vesko MEMBER ecuList_Vesko CONSTANT)
    Q_PROPERTY(QVariantList ecuList_PDM MEMBER ecuList_PDM CONSTANT)
    Q_PROPERTY(QStringList analogGroupsNames MEMBER analogGroupsNames CONSTANT)
    Q_PROPERTY(int veskoStatus READ getVeskoStatus WRITE writeVeskoStatus NOTIFY veskoStatusChangedSignal)
    Q_PROPERTY(int deviceId READ getDeviceId WRITE setDeviceId NOTIFY deviceIdChanged)
    // The device whose answers arrive on the link (a DeviceModelId), 255 while none does.
    Q_PROPERTY(int linkedDeviceId READ getLinkedDeviceId NOTIFY linkedDeviceIdChanged)
    Q_PROPERTY(QQmlListProperty<TheSensorConfig> circuit_sensors READ getCircuitSensors NOTIFY configChangedSignal)
    Q_PROPERTY(QVariantList availableFirmwares READ getAvailableFirmwares WRITE setAvailableFirmwares
                   NOTIFY availableFirmwaresChanged)
    Q_PROPERTY(QString updatesHistory READ getUpdatesHistory WRITE setUpdatesHistory NOTIFY availableFirmwaresChanged)
    Q_PROPERTY(QString pdmUpdatesHistory READ getPdmUpdatesHistory WRITE setPdmUpdatesHistory
                   NOTIFY availableFirmwaresChanged)
    Q_PROPERTY(QString currFirmwareVersion READ getCurrFirmwareVersion WRITE setCurrFirmwareVersion
                   NOTIFY availableFirmwaresChanged)
    Q_PROPERTY(QString pdmCurrFirmwareVersion READ getPdmCurrFirmwareVersion WRITE setPdmCurrFirmwareVersion
                   NOTIFY availableFirmwaresChanged)
    Q_PROPERTY(QString downloadingFileName READ getDownloadingFileName WRITE setDownloadingFileName
                   NOTIFY availableFirmwaresChanged)
    Q_PROPERTY(QString logNameToSave READ getLogNameToSave WRITE setLogNameToSave)
    Q_PROPERTY(QString ssidWifi READ getSsidWifi WRITE setSsidWifi NOTIFY configChangedSignal)
    Q_PROPERTY(QString passWifi READ getPassWifi WRITE setPassWifi NOTIFY configChangedSignal)
    Q_PROPERTY(QString pdmSsidWifi READ getPdmSsidWifi WRITE setPdmSsidWifi NOTIFY configChangedSignal)
    Q_PROPERTY(QString pdmPassWifi READ getPdmPassWifi WRITE setPdmPassWifi NOTIFY configChangedSignal)
    Q_PROPERTY(QString veskoClientVersion MEMBER veskoClientVersion CONSTANT)
    Q_PROPERTY(QVariantList logsFilesList READ getLogsFilesList NOTIFY logsFileListUpdateSignal)
    Q_PROPERTY(QVariantList localLogsFilesList READ getLocalLogsFilesList NOTIFY localLogsFileListUpdateSignal)
    Q_PROPERTY(QVariantMap pdmDescription READ getPdmDescription NOTIFY deviceIdChanged)
    Q_PROPERTY(QVariantMap pdmBoardInfo READ getPdmBoardInfo NOTIFY newPdmBoardInfoRecieved)
    Q_PROPERTY(bool isPdmRealtimeModeOn MEMBER isPdmRealtimeModeOn)
    Q_PROPERTY(uint veskoSerialNum READ veskoSerialNum NOTIFY veskoSerialNumChanged)
    Q_PROPERTY(uint pdmSerialNum READ pdmSerialNum NOTIFY pdmSerialNumChanged)
    Q_PROPERTY(QVariantMap veskoDescription READ getDashDescription NOTIFY deviceIdChanged)
    Q_PROPERTY(uint veskoBoardVer READ getVeskoBoardVer WRITE setVeskoBoardVer NOTIFY veskoSerialNumChanged)
    Q_PROPERTY(QVariantMap refLapData READ getRefLapInfo NOTIFY refLapDataRecieved)
    Q_PROPERTY(uint dev_conn_type READ getDevConnType CONSTANT)
    Q_PROPERTY(bool isServerOnline READ getIsServerOnline WRITE setIsServerOnline NOTIFY isServerOnline_Changed)
    Q_PROPERTY(Logic *logic READ getLogic CONSTANT)
    Q_PROPERTY(PdmSettings *currentPdmSettings READ getCurrentPdmSettings WRITE setCurrentPdmSettings
                   NOTIFY newConfigDownloadedFromVesko)
    Q_PROPERTY(VeskoSettings *currentVeskoSettings READ getCurrentVeskoSettings WRITE setCurrentVeskoSettings
                   NOTIFY newConfigDownloadedFromVesko)
    Q_PROPERTY(PdmRealtimeData *pdmRealtimeData READ getPdmRealtimeData WRITE setPdmRealtimeData
                   NOTIFY newPdmRealtimeDataRecieved)
    // Settings are on their way to the device and it has not yet confirmed them.
    Q_PROPERTY(bool settingsWriting READ isSettingsWriting NOTIFY settingsWritingChanged)

public:
    explicit Vesko(QObject *parent = nullptr);
    ~Vesko() override;

    // Set by the program before its window is loaded: the kernel then leaves its stored
    // settings, device link and update check to completeStartUp, which the window calls
    // once its first frame is drawn. Unset (tests, tools), a kernel is whole when made.
    static void startAfterFirstFrame(bool later);
    // Called by the program once the application's names are set: the store's file is
    // claimed and read on a worker thread while the window loads, and the kernel made
    // next takes the claim from it instead of making its own.
    static void readStoreAhead();
    // Loads the stored settings into the models, starts the device link and the
    // update check; once, whatever the number of calls.
    Q_INVOKABLE void completeStartUp();

    // ---- property access ----
    bool isDebug() const { return IsDEBUG; }
    bool isPdmEeepromOk() const { return session.pdmEepromOk; }
    void setIsPdmEeepromOk(bool v);
    bool isLogsSettingsMustBeChanged() const { return session.logsSettingsMustBeChanged; }
    void setIsLogsSettingsMustBeChanged(bool v);
    int getCurSkinNum() const { return session.curSkinNum; }
    void setCurSkinNum(int v);
    int getCurSkinMode() const { return session.curSkinMode; }
    void setCurSkinMode(int v);
    QVariantList getLampsInfo() const;
    QStringList getUnits() const;
    // The link state as the screens shown see it: a device whose screens show while the
    // other device holds the link is offline to its pages, title and home screen.
    int getVeskoStatus() const { return session.otherDeviceShown() ? 0 : session.status; }
    void writeVeskoStatus(int v);
    int getDeviceId() const { return session.deviceId; }
    int getLinkedDeviceId() const { return session.status == 0 ? 255 : session.linkedDevice; }
    QQmlListProperty<TheSensorConfig> getCircuitSensors();
    QVariantList getAvailableFirmwares() const;
    void setAvailableFirmwares(const QVariantList &v);
    QString getUpdatesHistory() const;
    void setUpdatesHistory(const QString &v);
    QString getPdmUpdatesHistory() const;
    void setPdmUpdatesHistory(const QString &v);
    QString getCurrFirmwareVersion() const { return session.dashFirmware; }
    void setCurrFirmwareVersion(const QString &v);
    QString getPdmCurrFirmwareVersion() const { return session.pdmFirmware; }
    void setPdmCurrFirmwareVersion(const QString &v);
    QString getDownloadingFileName() const;
    void setDownloadingFileName(const QString &v);
    QString getLogNameToSave() const;
    void setLogNameToSave(const QString &v);
    QVariantList getLogsFilesList() const;
    QVariantList getLocalLogsFilesList() const;
    QVariantMap getPdmDescription() const;
    QVariantMap getPdmBoardInfo() const;
    uint veskoSerialNum();
    uint pdmSerialNum();
    uint getVeskoBoardVer() const { return session.veskoBoardVer; }
    void setVeskoBoardVer(uint v);
    uint getDevConnType() const { return dev_conn_type; }
    bool getIsServerOnline() const;
    void setIsServerOnline(bool v);
    Logic *getLogic() const { return logic.get(); }
    PdmSettings *getCurrentPdmSettings() const { return currentPdmSettings; }
    void setCurrentPdmSettings(PdmSettings *v);
    VeskoSettings *getCurrentVeskoSettings() const { return currentVeskoSettings; }
    void setCurrentVeskoSettings(VeskoSettings *v);
    PdmRealtimeData *getPdmRealtimeData() const { return pdmRealtimeData; }
    QString getSsidWifi() const { return wifi.ssid; }
    QString getPassWifi() const { return wifi.pass; }
    QString getPdmSsidWifi() const { return wifi.pdmSsid; }
    QString getPdmPassWifi() const { return wifi.pdmPass; }
    // in memory only: saveNewWifiData stores a pair
    void setSsidWifi(const QString &v);
    void setPassWifi(const QString &v);
    void setPdmSsidWifi(const QString &v);
    void setPdmPassWifi(const QString &v);
    void setPdmRealtimeData(PdmRealtimeData *v);
    bool isSettingsWriting() const { return settingsSync.writing(); }

    // ---- catalogues ----
    const QStringList &getInputSourceNames() const { return inputSourceNames; }
    const ModuleSampleSizes &getModuleSampleSizes() const { return moduleSampleSizes; }
    const std::array<uint8_t, Catalogues::DefaultCanBaudCount> &getDefaultCanBaudByEcu() const
    {
        return Catalogues::defaultCanBaudByEcu();
    }

    // ---- services, for the code that fills them in ----
    SettingsStore &store() { return settingsStore; }
    RefLapStore &refLapStoreRef() { return refLapStore; }
    DeviceLink &deviceLink() { return link; }
    SendQueue &sendQueueRef() { return sendQueue; }
    ReplyHandler &replyHandlerRef() { return replyHandler; }
    DataHandler &dataHandlerRef() { return dataHandler; }
    QByteArray &dashBlock() { return dashStorage.block; }
    QByteArray &pdmBlock() { return pdmStorage.block; }
    DashStorage &dashStorageRef() { return dashStorage; }
    SettingsSync &settingsSyncRef() { return settingsSync; }
    PdmStorage &pdmStorageRef() { return pdmStorage; }
    QString getDataFolder() const { return dataFolder; }
    Flasher &flasherRef() { return *flasher; }
    LogTransfer &logTransferRef() { return logTransfer; }

    // ---- what the device sends, as the receive path passes it on ----
    // One line of text outside any frame (the dash boot loader's dialogue).
    void handleBootText(QByteArray line);
    // A settings block read from the dash or the PDM (see DashStorage and PdmStorage).
    bool storeReceivedDashBlock(const QByteArray &payload);
    bool storeReceivedPdmBlock(const QByteArray &payload);
    // One chunk of a device log, for the download.
    void receiveLogChunk(const QByteArray &chunk, uint32_t parameter);

    // ---- logs ----
    // What a log export reads of the settings, copied now (GUI thread).
    LogExportSnapshot logExportSnapshot();
    // The start line of the analysed log, as setStartLineLogFileData left it.
    const StartLineRecord &getLogStartLineRecord() const { return lapTiming.logStartLine(); }

signals:
    void syncCompletedSignal();
    void newConfigDownloadedFromVesko();
    void configChangedSignal();
    void availableFirmwaresChanged();
    void progressMoving(uint progress);
    void showInfoMessage(QString infoMessageText);
    void showBusy();
    void showBusyWithTimeout(int timeoutValue);
    void hideBusy();
    void popUpSignal(QString popUpText);
    void showSyncDiaglog(bool extra);
    void skinModeChanged(int modeIndex);
    void newGearCalibrationValueRecieved(int num, int value, bool isGear);
    void newSpeedInputCorrectionRecieved(int num, int value);
    void logsFileListUpdateSignal();
    void localLogsFileListUpdateSignal();
    void veskoStatusChangedSignal();
    void tripValueRecieved(uint trip);
    void accelerometerCalibrationDataRecieved();
    void deviceIdChanged();
    void linkedDeviceIdChanged();
    void veskoSerialNumChanged();
    void pdmSerialNumChanged();
    void newRawAdcDataRecievedFromVesko(QVariantList rawAdcData);
    void newPdmRealtimeDataRecieved();
    void newPdmAdcRawDataRecieved();
    void newPdmBoardInfoRecieved();
    void showPdmSettingsPasswordDialog(bool isSetPassword);
    void newPdmSettingsPasswordSignal();
    void newClientVersionFound(QString verNum);
    void incomingFileSignal(QVariantMap fileInfo);
    void logExportDone(QUrl csvFileUrl);
    void ldExportDone(QUrl ldFileUrl);
    void refLapDataRecieved();
    void incomingEvent_focusWindow_signal();
    void incomingVlog_signal(QString vlog_path);
    void isServerOnline_Changed(bool);
    void killAllInfoMessageDialogs();
    void settingsWritingChanged();
    // A write to this device (Device_Vesko7 or Device_Ostrel) was not acknowledged;
    // the text names it, the window adds what the user can do on the screen it shows.
    void settingsNotWritten(int deviceId, QString text);

public slots:
    // kernel state
    void saveNewWifiData(QString ssid, QString pass, int parentDevice);
    void setVeskoStatus(uint8_t newStatus);
    void setDeviceId(uint newDeviceId);
    // The device whose answers arrive on the link (and whose screens then show).
    void setLinkedDevice(int id);
    void ios_stop_securityScope(QString inFilePath);
    TheSensorConfig *getSensor(uint8_t sensId);
    // incoming files
    void parseIncomingFile(QString url);
    void desktop_incomingFileRoutine();
    // messages and the link
    uint32_t crc32usingGZIPPolynomial(const char *inputData, uint32_t len);
    void sendToVesko(uint action, uint dataOrCommand, uint i_parameter);
    void sendToVeskoQueue(uint action, uint dataOrCommand, uint parameter);
    void goWifiOffline();
    void onWifiConnected();
    void onWifiDisconnected();
    void onWifiError(QAbstractSocket::SocketError socketError);
    void wifi_keepOnlineTimeout();
    void wifi_checkOnlineTimeout();
    void wifi_sendToVeskoTimeout();
    void onWifiDataReady();
    void wifi_gotHeaderTimeout();
    void wifi_headerParseTimeout();
    // firmware
    bool flashFirmware(QString fileName);
    void wifi_flashingTimeout();
    void wifi_kostilStariyBootTimeout();
    void wifi_preparePacketToSend(uint32_t packetNum, QByteArray *nextPacketWithCrc);
    // dash settings
    void loadDefaultExtraSettings();
    bool transferOldExtraSettings();
    void loadDefaultSkinsSettings();
    void loadDefaultAllSettings();
    void resetVeskoSettings();
    void saveNewSkinPos(int s_index, int p_index);
    void saveNewSkinSettings(int settingsIndex, int settingsValue);
    void setPwmDuty(int duty, int lcdOrLeds, int needSend);
    void changeSkinMode();
    // The user's Apply; when the device is not on the link the user is told so.
    void applyNewVeskoSettings(bool isFull);
    void applyNewVeskoSettings();
    // PDM settings
    void setPdmPasswordSettings(QString password, bool upload);
    void loadDefaultPdmSettings(bool isForceReset);
    // The user's Apply; when the PDM is not on the link the user is told so.
    void applyNewPdmSettings();
    // The program holds changes of this device's settings (Device_Vesko7 or
    // Device_Ostrel) that the device has not confirmed: made offline, not
    // acknowledged, or edited and not applied yet.
    bool hasUnwrittenSettings(uint deviceId) const;
    // settings files and boards
    void loadDataFromFile(QString filePath, int deviceId_settings, int fileType);
    void exportFile(QString filePath, int deviceId_settings, int fileType);
    QVariantMap getDashDescription();
    // logs and lap timing
    void deleteFileWithAbsolutePath(QString filename);
    void logDataTimeout();
    QString importVlog(QString inputPath);
    void exportVlog(QString inputPath, QString outputPath);
    // Whether something stands at a path or "file:" URL (a page asks before an export
    // replaces a file that its save dialog did not ask about).
    bool fileExists(QString pathOrUrl) const;
    int convertVlogToCSV(QString inputPath, QString outputPath, bool isNeedToCompress);
    void exportLog_x64(QString inputPath, QString outputPath, int format);
    void exportLog_mobile(QString inputPath, int format);
    void exportLog_iCloud(QString inputPath, int format);
    QVariantMap findLapsInLog(QString inputPath);
    // The log (as given to findLapsInLog) whose best lap the kernel keeps.
    QString bestLapLogPath();
    int convertVlogToLD(QString inputPath, QString outputPath);
    void finishLogExport(QString outputPath);
    double getGpsDistance(double lat1, double lon1, double lat2, double lon2);
    QVariantMap getRefLapInfo();
    void setStartLineLogFileData(QString name, float lat, float lon, float course, bool isApply);
    void setRefLapLogFileData();
    void applyStartLineFromRefLap();
    // update service
    void deleteLocalFile(QString fileName);
    void webServerFileListRequest();
    void webServerReply(QNetworkReply *reply);
    void webServerDownloadFile(QString fileName, QString firmwareType);
    void webServerUpdateDownloadProgress(qlonglong bytesReceived, qlonglong bytesTotal);
    void getLocalFirmwaresList();
    void downloadTimeout();
    void downloadClientUpdate(QString url);
    void checkFirmwareVersion();
    void ping_remote_timeout();
    void update_client_downloaded();
    void downloading_failed(Downloader::DL_Errors error);

private:
    class LinkAdapter;
    class ReplyAdapter;
    class DataAdapter;
    class LapAdapter;
    class FlasherAdapter;
    class UpdateAdapter;
    class LogicAdapter;
    class SettingsAdapter;
    class SyncAdapter;
    struct Adapters;

    void buildCatalogues();
    void setUpLogServices();
    void setUpDeviceLink();
    void setUpHandlers();
    void setUpUpdateService();
    void setUpSettingsSync();
    // Image 0 of each kind in the description store follows the current blocks.
    void refreshLogicImages();
    // After a change of the link state, the screens shown or the device on the link:
    // announces the link state the pages see, and the device on the link, when they
    // changed.
    void announceLink(int shownBefore, int linkedBefore);
    // The linked device's screens show again after a verdict was held back: its
    // settings are checked anew, so that the verdict is given where it can be seen.
    void recheckIfOwed();

    static inline bool s_startAfterFirstFrame = false;
    bool startUpComplete = false;

    // identity and flags
    const QString veskoClientVersion = QStringLiteral("1.86");
    const bool IsDEBUG = false;
    bool IsMobile = true;
    const uint8_t dev_conn_type = 0; // Connection_Wifi
    WifiCredentials wifi;
    bool isPdmRealtimeModeOn = false;
    DeviceSession session;
    // A settings verdict (synchronised, the sync prompt) came while the other device's
    // screens showed, and was not shown.
    bool verdictOwed = false;

    // catalogues
    QVariantMap pdmDescriptionRev2, pdmDescriptionRev1;
    QVariantList ecuList_Vesko, ecuList_PDM;
    QStringList analogGroupsNames;
    QStringList inputSourceNames;
    ModuleSampleSizes moduleSampleSizes{}; // bytes per sample of the log modules 200..215
    QList<TheSensorConfig *> circuitSensors;

    // models, blocks and store
    // The store's file is made a regular file before QSettings opens it (QSettings
    // would read a FIFO forever and write through a link).
    // The read-ahead's claim when one was started (waiting for it), else one made now.
    static SettingsStore::Claim takeStoreClaim();
public:
    // What the user is told at start when the store's file cannot be written.
    static QString storeNotKeptText() { return SettingsStore::notKeptText(); }
private:
    const SettingsStore::Claim storeClaim = takeStoreClaim();
    SettingsStore settingsStore;
    RefLapStore refLapStore{settingsStore};
    QString dataFolder;
    PdmSettings *currentPdmSettings = nullptr;
    VeskoSettings *currentVeskoSettings = nullptr;
    PdmRealtimeData *pdmRealtimeData = nullptr;
    DeviceImageStore logicImages;

    // services; the adapters come first, the services hold references to them
    std::unique_ptr<Adapters> adapters;
    DashStorage dashStorage;
    PdmStorage pdmStorage;
    SettingsSync settingsSync;
    WriteNotice writeNotice{settingsSync};
    SendQueue sendQueue;
    DeviceLink link;
    ReplyHandler replyHandler;
    DataHandler dataHandler;
    LapTiming lapTiming;
    DashApply dashApply;
    SettingsFiles settingsFiles;
    std::unique_ptr<Flasher> flasher;
    std::unique_ptr<UpdateService> updateService;
    std::unique_ptr<Logic> logic;
    LogStore logStore;
    LogTransfer logTransfer;
    LogExportDispatch logExport{&logStore};
    IncomingFileWatcher incomingFiles;
};
