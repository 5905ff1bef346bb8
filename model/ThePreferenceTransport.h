/*
 * Declares the QML-visible model of the dash's common-settings record. Every field is a property
 * that notifies the one dataChanged signal. Scalar setters go through assign, which emits only on
 * a real change, and list setters force the record's fixed sizes. The static constants give the
 * record size, the CRC position and the shapes of the nested tables, which are used both to size
 * the members and to compute offsets. Loading and saving work on a raw pointer to the record, and
 * the logging and GPS parts go to two child objects that get the same pointer.
 */
#pragma once

// The dash's common settings: the 980-byte record at byte 5,880 of the dash settings
// block (screens, language, ECU, brightness, trips, gears, inputs and outputs, names,
// serial numbers), with the logging and GPS parts in two child objects.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include "GpsAccelerationMeasureSettings.h"
#include "LogsSettings.h"

// All properties share one notify signal, so a QML binding on any of them re-evaluates after any
// change, including the single emission at the end of each load.
class ThePreferenceTransport : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read-only type")
    Q_PROPERTY(quint8 currSkin READ currSkin WRITE setCurrSkin NOTIFY dataChanged)
    Q_PROPERTY(int can1BaudId READ can1BaudId WRITE setCan1BaudId NOTIFY dataChanged)
    Q_PROPERTY(quint8 currEcuProtocol READ currEcuProtocol WRITE setCurrEcuProtocol NOTIFY dataChanged)
    Q_PROPERTY(quint8 isRu READ isRu WRITE setIsRu NOTIFY dataChanged)
    Q_PROPERTY(QList<QList<quint8>> skinsSettings READ skinsSettings WRITE setSkinsSettings NOTIFY dataChanged)
    Q_PROPERTY(quint8 ewp_minDuty READ ewp_minDuty WRITE setEwp_minDuty NOTIFY dataChanged)
    Q_PROPERTY(quint8 ewp_TargetTemp READ ewp_TargetTemp WRITE setEwp_TargetTemp NOTIFY dataChanged)
    Q_PROPERTY(quint16 ewp_PID_Kp READ ewp_PID_Kp WRITE setEwp_PID_Kp NOTIFY dataChanged)
    Q_PROPERTY(quint16 ewp_PID_Ki READ ewp_PID_Ki WRITE setEwp_PID_Ki NOTIFY dataChanged)
    Q_PROPERTY(quint16 ewp_PID_Kd READ ewp_PID_Kd WRITE setEwp_PID_Kd NOTIFY dataChanged)
    Q_PROPERTY(quint8 lcdPwmDuty READ lcdPwmDuty WRITE setLcdPwmDuty NOTIFY dataChanged)
    Q_PROPERTY(quint8 shiftLightPwmDuty READ shiftLightPwmDuty WRITE setShiftLightPwmDuty NOTIFY dataChanged)
    Q_PROPERTY(quint8 autoBrightness READ autoBrightness WRITE setAutoBrightness NOTIFY dataChanged)
    Q_PROPERTY(quint8 lightSensorSensivity READ lightSensorSensivity WRITE setLightSensorSensivity NOTIFY dataChanged)
    Q_PROPERTY(quint32 animationsOnOff READ animationsOnOff WRITE setAnimationsOnOff NOTIFY dataChanged)
    Q_PROPERTY(quint32 tripA READ tripA WRITE setTripA NOTIFY dataChanged)
    Q_PROPERTY(quint32 tripB READ tripB WRITE setTripB NOTIFY dataChanged)
    Q_PROPERTY(quint8 settingsVer READ settingsVer WRITE setSettingsVer NOTIFY dataChanged)
    Q_PROPERTY(quint16 veskoSerialNum READ veskoSerialNum WRITE setVeskoSerialNum NOTIFY dataChanged)
    Q_PROPERTY(quint16 secondVeskoSerialNum READ secondVeskoSerialNum WRITE setSecondVeskoSerialNum NOTIFY dataChanged)
    Q_PROPERTY(quint16 offsetFromUtc_seconds READ offsetFromUtc_seconds WRITE setOffsetFromUtc_seconds NOTIFY dataChanged)
    Q_PROPERTY(QList<quint8> inputExtraPortAssigment READ inputExtraPortAssigment WRITE setInputExtraPortAssigment NOTIFY dataChanged)
    Q_PROPERTY(QList<quint32> inputCaptureCorrection READ inputCaptureCorrection WRITE setInputCaptureCorrection NOTIFY dataChanged)
    Q_PROPERTY(quint16 gearsCount READ gearsCount WRITE setGearsCount NOTIFY dataChanged)
    Q_PROPERTY(quint16 diffRatio READ diffRatio WRITE setDiffRatio NOTIFY dataChanged)
    Q_PROPERTY(quint32 wheelCircleLenght READ wheelCircleLenght WRITE setWheelCircleLenght NOTIFY dataChanged)
    Q_PROPERTY(QList<quint16> gearRatios READ gearRatios WRITE setGearRatios NOTIFY dataChanged)
    Q_PROPERTY(QList<quint8> inputPortAssigment READ inputPortAssigment WRITE setInputPortAssigment NOTIFY dataChanged)
    Q_PROPERTY(QList<QList<quint8>> fansSettings READ fansSettings WRITE setFansSettings NOTIFY dataChanged)
    Q_PROPERTY(quint8 fuelLevelApproxTime READ fuelLevelApproxTime WRITE setFuelLevelApproxTime NOTIFY dataChanged)
    Q_PROPERTY(QString userLabel READ userLabel WRITE setUserLabel NOTIFY dataChanged)
    Q_PROPERTY(QString userLogin READ userLogin WRITE setUserLogin NOTIFY dataChanged)
    Q_PROPERTY(QByteArray userPasswordHash READ userPasswordHash WRITE setUserPasswordHash NOTIFY dataChanged)
    Q_PROPERTY(quint16 fuelPressDiffBoost READ fuelPressDiffBoost WRITE setFuelPressDiffBoost NOTIFY dataChanged)
    Q_PROPERTY(quint16 fuelType_stoichiometry READ fuelType_stoichiometry WRITE setFuelType_stoichiometry NOTIFY dataChanged)
    Q_PROPERTY(LogsSettings *logsSettings READ logsSettings WRITE setLogsSettings NOTIFY dataChanged)
    Q_PROPERTY(QList<quint8> input16ChannelModuleSettings READ input16ChannelModuleSettings WRITE setInput16ChannelModuleSettings NOTIFY dataChanged)
    Q_PROPERTY(QList<quint16> oilPressWarningLevels READ oilPressWarningLevels WRITE setOilPressWarningLevels NOTIFY dataChanged)
    Q_PROPERTY(QList<QList<quint8>> output3ChannelModuleSettings READ output3ChannelModuleSettings WRITE setOutput3ChannelModuleSettings NOTIFY dataChanged)
    Q_PROPERTY(quint8 egt2canSensorsCount READ egt2canSensorsCount WRITE setEgt2canSensorsCount NOTIFY dataChanged)
    Q_PROPERTY(GpsAccelerationMeasureSettings *gpsAccelerationMeasureSettings READ gpsAccelerationMeasureSettings
                   WRITE setGpsAccelerationMeasureSettings NOTIFY dataChanged)
    Q_PROPERTY(QString deviceName READ deviceName WRITE setDeviceName NOTIFY dataChanged)
    Q_PROPERTY(QList<quint16> pdmsSerial READ pdmsSerial WRITE setPdmsSerial NOTIFY dataChanged)

public:
    // Total bytes of the record; the checksum occupies its last four bytes, so CrcOffset plus 4
    // equals this.
    static constexpr int RecordSize = 980;
    static constexpr int CrcOffset = 976;
    // Skins times SkinSettingsSize is 240 bytes, the area from 4 to 243 just before the pump
    // fields at 244.
    static constexpr int Skins = 10, SkinSettingsSize = 24;
    // Fans and output module entries both use 5 bytes, three of each, 15 bytes at 356 and at 632.
    static constexpr int Fans = 3, OutputEntrySize = 5, OutputModuleEntries = 3;
    // Widths of the text fields, the hash and each of the two raw areas; PasswordHashSize also
    // fixes the length of the hash property once it is set.
    static constexpr int TextFieldSize = 32, PasswordHashSize = 32, RawSize = 12;

    // Sizes every list member to its record shape and creates both children.
    explicit ThePreferenceTransport(QObject *parent = nullptr);

    // Fills every property, the raw arrays and both children from the record.
    void loadFromStruct(const char *record);
    // Writes the record in place (gaps untouched) and returns the CRC-32 stored at 976.
    quint32 saveToStruct(char *record);

    // The fixed-width text rule of the device records (32-byte fields here).
    static void writeUtf8Field(char *field, const QString &text, int width = TextFieldSize);

    quint8 currSkin() const { return m_currSkin; }
    // Widens the stored signed byte to int for QML.
    int can1BaudId() const { return m_can1BaudId; }
    quint8 currEcuProtocol() const { return m_currEcuProtocol; }
    quint8 isRu() const { return m_isRu; }
    QList<QList<quint8>> skinsSettings() const { return m_skinsSettings; }
    quint8 ewp_minDuty() const { return m_ewp_minDuty; }
    quint8 ewp_TargetTemp() const { return m_ewp_TargetTemp; }
    quint16 ewp_PID_Kp() const { return m_ewp_PID_Kp; }
    quint16 ewp_PID_Ki() const { return m_ewp_PID_Ki; }
    quint16 ewp_PID_Kd() const { return m_ewp_PID_Kd; }
    quint8 lcdPwmDuty() const { return m_lcdPwmDuty; }
    quint8 shiftLightPwmDuty() const { return m_shiftLightPwmDuty; }
    quint8 autoBrightness() const { return m_autoBrightness; }
    quint8 lightSensorSensivity() const { return m_lightSensorSensivity; }
    quint32 animationsOnOff() const { return m_animationsOnOff; }
    quint32 tripA() const { return m_tripA; }
    quint32 tripB() const { return m_tripB; }
    quint8 settingsVer() const { return m_settingsVer; }
    quint16 veskoSerialNum() const { return m_veskoSerialNum; }
    quint16 secondVeskoSerialNum() const { return m_secondVeskoSerialNum; }
    quint16 offsetFromUtc_seconds() const { return m_offsetFromUtc_seconds; }
    QList<quint8> inputExtraPortAssigment() const { return m_inputExtraPortAssigment; }
    QList<quint32> inputCaptureCorrection() const { return m_inputCaptureCorrection; }
    // Not tied to the gear ratio list, which always has 24 entries whatever this count says.
    quint16 gearsCount() const { return m_gearsCount; }
    quint16 diffRatio() const { return m_diffRatio; }
    quint32 wheelCircleLenght() const { return m_wheelCircleLenght; }
    QList<quint16> gearRatios() const { return m_gearRatios; }
    QList<quint8> inputPortAssigment() const { return m_inputPortAssigment; }
    QList<QList<quint8>> fansSettings() const { return m_fansSettings; }
    quint8 fuelLevelApproxTime() const { return m_fuelLevelApproxTime; }
    QString userLabel() const { return m_userLabel; }
    QString userLogin() const { return m_userLogin; }
    QByteArray userPasswordHash() const { return m_userPasswordHash; }
    quint16 fuelPressDiffBoost() const { return m_fuelPressDiffBoost; }
    quint16 fuelType_stoichiometry() const { return m_fuelType_stoichiometry; }
    LogsSettings *logsSettings() const { return m_logsSettings; }
    QList<quint8> input16ChannelModuleSettings() const { return m_input16ChannelModuleSettings; }
    QList<quint16> oilPressWarningLevels() const { return m_oilPressWarningLevels; }
    QList<QList<quint8>> output3ChannelModuleSettings() const { return m_output3ChannelModuleSettings; }
    quint8 egt2canSensorsCount() const { return m_egt2canSensorsCount; }
    GpsAccelerationMeasureSettings *gpsAccelerationMeasureSettings() const { return m_gpsAccelerationMeasureSettings; }
    QString deviceName() const { return m_deviceName; }
    QList<quint16> pdmsSerial() const { return m_pdmsSerial; }

    // Each scalar setter compares and emits through assign; the argument types match the members,
    // so only can1BaudId is converted.
    void setCurrSkin(quint8 v) { assign(m_currSkin, v); }
    // Converted to qint8 before the comparison, so 200 is stored as -56, and setting 200 after -56
    // emits nothing.
    void setCan1BaudId(int v) { assign(m_can1BaudId, qint8(v)); }
    void setCurrEcuProtocol(quint8 v) { assign(m_currEcuProtocol, v); }
    void setIsRu(quint8 v) { assign(m_isRu, v); }
    // List setters shape their input to the record size before comparing; the Value slots change
    // one element instead.
    void setSkinsSettings(const QList<QList<quint8>> &v);
    void setEwp_minDuty(quint8 v) { assign(m_ewp_minDuty, v); }
    void setEwp_TargetTemp(quint8 v) { assign(m_ewp_TargetTemp, v); }
    void setEwp_PID_Kp(quint16 v) { assign(m_ewp_PID_Kp, v); }
    void setEwp_PID_Ki(quint16 v) { assign(m_ewp_PID_Ki, v); }
    void setEwp_PID_Kd(quint16 v) { assign(m_ewp_PID_Kd, v); }
    void setLcdPwmDuty(quint8 v) { assign(m_lcdPwmDuty, v); }
    void setShiftLightPwmDuty(quint8 v) { assign(m_shiftLightPwmDuty, v); }
    void setAutoBrightness(quint8 v) { assign(m_autoBrightness, v); }
    void setLightSensorSensivity(quint8 v) { assign(m_lightSensorSensivity, v); }
    void setAnimationsOnOff(quint32 v) { assign(m_animationsOnOff, v); }
    void setTripA(quint32 v) { assign(m_tripA, v); }
    void setTripB(quint32 v) { assign(m_tripB, v); }
    void setSettingsVer(quint8 v) { assign(m_settingsVer, v); }
    void setVeskoSerialNum(quint16 v) { assign(m_veskoSerialNum, v); }
    void setSecondVeskoSerialNum(quint16 v) { assign(m_secondVeskoSerialNum, v); }
    void setOffsetFromUtc_seconds(quint16 v) { assign(m_offsetFromUtc_seconds, v); }
    void setInputExtraPortAssigment(const QList<quint8> &v);
    void setInputCaptureCorrection(const QList<quint32> &v);
    void setGearsCount(quint16 v) { assign(m_gearsCount, v); }
    void setDiffRatio(quint16 v) { assign(m_diffRatio, v); }
    void setWheelCircleLenght(quint32 v) { assign(m_wheelCircleLenght, v); }
    void setGearRatios(const QList<quint16> &v);
    void setInputPortAssigment(const QList<quint8> &v);
    void setFansSettings(const QList<QList<quint8>> &v);
    void setFuelLevelApproxTime(quint8 v) { assign(m_fuelLevelApproxTime, v); }
    // Length is not checked on set; the 32-byte width applies when the record is written.
    void setUserLabel(const QString &v) { assign(m_userLabel, v); }
    void setUserLogin(const QString &v) { assign(m_userLogin, v); }
    // Stores exactly PasswordHashSize bytes whatever length is passed.
    void setUserPasswordHash(const QByteArray &v);
    void setFuelPressDiffBoost(quint16 v) { assign(m_fuelPressDiffBoost, v); }
    void setFuelType_stoichiometry(quint16 v) { assign(m_fuelType_stoichiometry, v); }
    // assign only swaps the pointer and neither deletes nor reparents either object; with null,
    // load and save skip the logging part of the record.
    void setLogsSettings(LogsSettings *v) { assign(m_logsSettings, v); }
    void setInput16ChannelModuleSettings(const QList<quint8> &v);
    void setOilPressWarningLevels(const QList<quint16> &v);
    void setOutput3ChannelModuleSettings(const QList<QList<quint8>> &v);
    void setEgt2canSensorsCount(quint8 v) { assign(m_egt2canSensorsCount, v); }
    // Same pointer-only swap as setLogsSettings; null makes load and save skip the GPS part.
    void setGpsAccelerationMeasureSettings(GpsAccelerationMeasureSettings *v)
    {
        assign(m_gpsAccelerationMeasureSettings, v);
    }
    void setDeviceName(const QString &v) { assign(m_deviceName, v); }
    void setPdmsSerial(const QList<quint16> &v);

    // Copies of the 12-byte areas at 468 and 480, empty until the first load.
    QByteArray rawBytes468() const { return m_raw468; }
    QByteArray rawBytes480() const { return m_raw480; }

public slots:
    // One element of a nested list property; QML cannot write into an inner list in
    // place. Out-of-range indexes are ignored; the value is cut to 8 bits.
    void setSkinsSettingsValue(int skin, int index, int value);
    void setFansSettingsValue(int fan, int index, int value);
    void setOutput3ChannelModuleSettingsValue(int entry, int index, int value);

signals:
    // Emitted by each setter on a real change and once at the end of each load, never by
    // saveToStruct.
    void dataChanged();

private:
    // Writes made directly to members bypass assign, so they emit dataChanged only if the writer
    // emits it itself.
    friend class VeskoSettings; // direct writes of its loader and language/ECU slots
    // The equality test comes first, so writing the same value again stays silent; pointer members
    // compare by address.
    template <typename T> void assign(T &member, const T &value)
    {
        if (member == value)
            return;
        member = value;
        emit dataChanged();
    }
    // size is the fixed element count of the record field; the value is resized to it before the
    // comparison.
    template <typename L> void assignList(L &member, const L &value, int size);
    // outer and inner give the table shape, for example 10 by 24 for skins.
    void assignNested(QList<QList<quint8>> &member, const QList<QList<quint8>> &value, int outer, int inner);
    // outer picks the inner list and inner the element; value is cut to 8 bits before it is
    // stored.
    void setNestedValue(QList<QList<quint8>> &member, int outer, int inner, int value);

    quint8 m_currSkin = 0;
    // Signed, unlike the other single-byte fields; it is read and written as qint8 at byte 1.
    qint8 m_can1BaudId = 0;
    quint8 m_currEcuProtocol = 0;
    quint8 m_isRu = 0;
    // Ten lists of 24 bytes from construction on; the setters keep that shape.
    QList<QList<quint8>> m_skinsSettings;
    quint8 m_ewp_minDuty = 0;
    quint8 m_ewp_TargetTemp = 0;
    quint16 m_ewp_PID_Kp = 0;
    quint16 m_ewp_PID_Ki = 0;
    quint16 m_ewp_PID_Kd = 0;
    quint8 m_lcdPwmDuty = 0;
    quint8 m_shiftLightPwmDuty = 0;
    quint8 m_autoBrightness = 0;
    quint8 m_lightSensorSensivity = 0;
    quint32 m_animationsOnOff = 0;
    quint32 m_tripA = 0;
    quint32 m_tripB = 0;
    quint8 m_settingsVer = 0;
    quint16 m_veskoSerialNum = 0;
    quint16 m_secondVeskoSerialNum = 0;
    quint16 m_offsetFromUtc_seconds = 0;
    // The flat lists keep their record counts: 2 here, then 4 capture corrections, 24 gear ratios
    // and 4 input ports.
    QList<quint8> m_inputExtraPortAssigment;
    QList<quint32> m_inputCaptureCorrection;
    quint16 m_gearsCount = 0;
    quint16 m_diffRatio = 0;
    quint32 m_wheelCircleLenght = 0;
    QList<quint16> m_gearRatios;
    QList<quint8> m_inputPortAssigment;
    QList<QList<quint8>> m_fansSettings;
    quint8 m_fuelLevelApproxTime = 0;
    QString m_userLabel;
    QString m_userLogin;
    // Empty until set or loaded, 32 bytes from then on.
    QByteArray m_userPasswordHash;
    quint16 m_fuelPressDiffBoost = 0;
    quint16 m_fuelType_stoichiometry = 0;
    // Starts as the constructor's child; load and save test it for null before use.
    LogsSettings *m_logsSettings = nullptr;
    // 16 module channels, 20 oil pressure levels and 3 output entries of 5 bytes, with 3 PDM
    // serials below.
    QList<quint8> m_input16ChannelModuleSettings;
    QList<quint16> m_oilPressWarningLevels;
    QList<QList<quint8>> m_output3ChannelModuleSettings;
    quint8 m_egt2canSensorsCount = 0;
    GpsAccelerationMeasureSettings *m_gpsAccelerationMeasureSettings = nullptr;
    QString m_deviceName;
    QList<quint16> m_pdmsSerial;
    // These stay empty until a load fills them, which is how saveToStruct decides whether to write
    // them back.
    QByteArray m_raw468;
    QByteArray m_raw480;
};
