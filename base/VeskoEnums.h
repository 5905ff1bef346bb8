/*
 * Holds the numeric codes that the back end, the device link and the QML pages share, as enums of
 * one QObject class. QML_ELEMENT registers the class with QML, and each Q_ENUM registers its enum
 * with Qt's meta-object system. Pages can then write VeskoEnums.Name, and C++ can turn a value
 * into its key text through QMetaEnum. The class holds no state and calls nothing, so callers
 * compare and send the plain integers. Most enumerators have explicit numbers, so reordering those
 * lines changes no value, but in the enums numbered implicitly, inserting a name shifts every
 * later value.
 */
#pragma once

#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

// Every number shared by the back end, the device protocol and the QML pages.
// Many values are fixed by the device firmware: never renumber them.
class VeskoEnums : public QObject
{
    Q_OBJECT
    QML_ELEMENT
public:
    // Only forwards the parent: the class has no fields, and the enums are reached through the
    // type name, so an instance carries nothing of its own.
    explicit VeskoEnums(QObject *parent = nullptr) : QObject(parent) {}

    // Unknown_FileType is 0, so a zero-initialised file-type field reads as unknown rather than as
    // one of the real kinds 1 to 7.
    enum VeskoFileTypes {
        Unknown_FileType = 0, Settings_FileType = 1, Vlog_FileType = 2, StartLine_FileType = 3,
        StartLineInLog_FileType = 4, RefLap_FileType = 5, RefLapInLog_FileType = 6, UserLogoSvg_FileType = 7
    };
    Q_ENUM(VeskoFileTypes)

    enum DeviceConnectionType { Connection_Wifi = 0, Connection_Usb2Can = 1, Connection_USB = 2 };
    // The three link kinds are numbered 0 to 2 explicitly, so adding a kind means taking 3, not
    // inserting one between them.
    Q_ENUM(DeviceConnectionType)

    enum GpsModuleConfigBits {
        // The values run 0 to 5 one after another, so they can name separate flags only as bit
        // positions (GpsModule_IsAccXYSwaped becomes 1 << 5 = 32), never as masks, because 1 | 2
        // would equal 3.
        GpsModule_IsOn = 0, GpsModule_IsOneFootRollOut = 1, GpsModule_IsAccXInverted = 2,
        GpsModule_IsAccYInverted = 3, GpsModule_IsAccZInverted = 4, GpsModule_IsAccXYSwaped = 5
    };
    Q_ENUM(GpsModuleConfigBits)

    enum AnalogGroups {
        // AnalogNone is 0 and the sensor groups follow as 1 to 11 with no gaps, so 0 is the one
        // value that selects no group.
        AnalogNone = 0, Liquid_pressure_analog = 1, Map_analog = 2, Liquid_temperature_5V_analog = 3,
        Liquid_temperature_thermistor_analog = 4, Wideband_analog = 5, Egt_analog = 6,
        Air_temperature_5V_analog = 7, Air_temperature_thermistor_analog = 8, Level_5V_analog = 9,
        Level_varistor_analog = 10, HighPressureSensors_5V = 11
    };
    Q_ENUM(AnalogGroups)

    enum MainSettingsList {
        // The 25 settings pages are numbered 0 to 24 with no gap, so the count of pages is
        // Settings_Keypad + 1.
        Settings_Language = 0, Settings_Ecu = 1, Settings_Warnings = 2, Settings_AnalogInputs = 3,
        Settings_DigitalInputs = 4, Settings_Outputs = 5, Settings_UserSensors = 6, Settings_UserGauges = 7,
        Settings_Wifi = 8, Settings_Updates = 9, Settings_ModuleDigitalInputs = 10, Settings_ModuleGPS = 11,
        Settings_ModuleEGT = 12, Settings_PDM = 13, Settings_RESET = 14, Settings_ExportFile = 15,
        Settings_ImportFile = 16, Settings_SensorsInputConfig = 17, Settings_LampsConfig = 18,
        Settings_CanInput = 19, Settings_Logo = 20, Settings_CanBus = 21, Settings_CanBus_Transmit = 22,
        Settings_VeskoActions = 23, Settings_Keypad = 24
    };
    Q_ENUM(MainSettingsList)

    enum LogsConfig {
        Log_OnOff = 0, Log_Closeloop = 1, Log_Trigger1IfMore = 2, Log_Trigger2IfMore = 3, Log_TriggerIfBoth = 4
    };
    Q_ENUM(LogsConfig)

    enum VeskoModules {
        // The module numbers start at 200, above every SensorsIndexes value (at most 168), and
        // still fit in a byte. That lets one channel byte name either a sensor or a module, as
        // bench_logs does with channels 200, 202, 203 and 204 beside sensor ids.
        Module_Time = 200, Module_InternalDigitalInputs = 201, Module_GPS = 202, Module_OSTREL = 203,
        Module_GPS_GainLoss = 204
    };
    Q_ENUM(VeskoModules)

    enum CustomAnalogSensorTypes {
        // Disabled_CustomAnalogType is 0, so a zeroed custom-sensor entry is off; the six kinds of
        // source follow as 1 to 6.
        Disabled_CustomAnalogType = 0, Linear5V_CustomAnalogType = 1, Table5V_CustomAnalogType = 2,
        TableResistance_CustomAnalogType = 3, ManualCalibration_CustomAnalogType = 4,
        CanData_CustomAnalogType = 5, RangeTable_CustomAnalogType = 6
    };
    Q_ENUM(CustomAnalogSensorTypes)

    enum InputSources {
        // InputSourceNo is 0 for no source; the other eleven sources run 1 to 11, and each is
        // fixed explicitly.
        InputSourceNo = 0, InputSourceEcu = 1, InputSourceAnalog = 2, InputSourceFrequency = 3,
        InputSourceDigital_IO = 4, InputSourceCustomAnalog = 5, InputSourceGpsModule = 6,
        InputSourceCalculated = 7, InputSourceInternal = 8, InputSourceEgtModule = 9,
        InputSourceCustomCan = 10, InputSourceDigital_IO_Expander = 11
    };
    Q_ENUM(InputSources)

    enum SensorsIndexes {
        // These names are numbered implicitly from 0, so NoSensor_index is 0, OilPressure_index is
        // 1 and GSensorZ_index works out to 25. Inserting a name here would shift every built-in
        // sensor after it.
        NoSensor_index = 0, OilPressure_index, OilTemp_index, WaterTemp_index, FuelPress_index,
        FuelTemp_index, ExhaustTemp_index, Afr_index, Afr2_index, FuelLevel_index, RearDiffOil_index,
        TransOilTemp_index, BatteryVolts_index, BoostPressure_index, BoostPressure_index2,
        IntakeAirTemp_index, EngineRpm_index, Speed_index, ThrottleLevel_index, Gear_index,
        GPS_Speed_index, AWD_Indicator_index, ExhaustTemp2_index, GSensorX_index, GSensorY_index,
        GSensorZ_index,
        // The user range restarts explicitly at 100, so custom0 to custom29 are 100 to 129
        // whatever happens to the built-in list above.
        custom0 = 100, custom1, custom2, custom3, custom4, custom5, custom6, custom7, custom8, custom9,
        custom10, custom11, custom12, custom13, custom14, custom15, custom16, custom17, custom18, custom19,
        custom20, custom21, custom22, custom23, custom24, custom25, custom26, custom27, custom28, custom29,
        // The aliases repeat the values 100 and 129, so converting either value back to a name
        // cannot tell which spelling was used.
        Custom0 = custom0, Custom29 = custom29, // capitalised ends of the user range, for the pages
        // The lap sensors are pinned at 164 to 168, which leaves 130 to 163 with no name in this
        // enum.
        LastLapSensor_index = 164, BestLapSensor_index = 165, CurrentLapSensor_index = 166,
        LapsCountSensor_index = 167, GainLossSensor_index = 168
    };
    Q_ENUM(SensorsIndexes)

    enum ButtonsActionIndexes {
        // This enum is numbered implicitly from Action_No = 0. Counting through it gives
        // Lamp_User1 = 25, Lamp_Gear_Neutral = 32 and Lamp_Gear_1 to Lamp_Gear_8 = 37 to 44, so
        // gear n is at Lamp_Gear_1 + n - 1. Inserting a name shifts every lamp after it.
        Action_No = 0, Lamp_ABS, Lamp_LeftTurn, Lamp_RightTurn, Lamp_ParkingLights, Lamp_HighBeam_Lights,
        Lamp_CheckEngine, Lamp_FrontDiffOn, Lamp_MiddleDiffOn, Lamp_RearDiffOn, Lamp_4WdOn, Lamp_4WdError,
        Lamp_OdOff, Lamp_BrakesError, Lamp_OpenedDoors, Lamp_LowOilPressure, Lamp_DCCD_AutoMode,
        Lamp_DCCD_6_Lock, Lamp_DCCD_5, Lamp_DCCD_4, Lamp_DCCD_3, Lamp_DCCD_2, Lamp_DCCD_1, Lamp_Launch,
        Lamp_Nitro, Lamp_User1, Lamp_User2, Lamp_User3, Lamp_User4, Lamp_User5, Lamp_User6, Lamp_User7,
        Lamp_Gear_Neutral, Lamp_Gear_Reverse, Lamp_Gear_Parking, Lamp_Gear_Drive, Lamp_Gear_Manuall,
        Lamp_Gear_1, Lamp_Gear_2, Lamp_Gear_3, Lamp_Gear_4, Lamp_Gear_5, Lamp_Gear_6, Lamp_Gear_7,
        Lamp_Gear_8
    };
    Q_ENUM(ButtonsActionIndexes)

    enum OutputActionIndexes { Output_No = 0, Output_Fan = 1 };
    Q_ENUM(OutputActionIndexes)

    enum OutputConfigIndexes {
        // These are positions inside one output's configuration: the config word, then the source,
        // the on value, the off value or interval, and the on interval, at 0 to 4.
        Output_Config = 0, Output_SourceIndex = 1, Output_OnValue = 2, Output_OffValue_Interval = 3,
        Output_OnInterval = 4
    };
    Q_ENUM(OutputConfigIndexes)

    enum CommandsEnum {
        // Every command number is explicit. The numbers 58 and 59 are skipped (PdmEnableAllOutputs
        // is 57, PdmSetCalibrateOutput is 60), and the last is LoadDefaultSettingsFromFlash at 78.
        KeepOnline = 0, SerialHashRequest = 1, SetLcdPwm = 2, SetLedsPwm = 3, CheckSettingsSync = 4,
        GetSettings = 5, SetSettings = 6, AnalogCalibrationCommandMin = 7, AnalogCalibrationCommandMax = 8,
        StartRealTimeDataLoop = 9, StopRealTimeDataLoop = 10, ChangeScreen = 11, ChangeSkin = 12,
        PrepareToFlash = 13, CheckCrc = 14, AskResendPrevPacket = 15, GearCalibration = 16,
        AllGearsCalibration = 17, VerifiedOk = 18, A20_Command_ResetPeaks = 19,
        SpeedSensor_1_GpsCalibration = 20, SpeedSensor_2_GpsCalibration = 21,
        SpeedSensor_3_GpsCalibration = 22, SpeedSensor_4_GpsCalibration = 23, NoAction = 24,
        SetLightSensorSensivity = 25, GetLogFilesList = 26, GetLogFile = 27, ClearLogs = 28,
        LogPacketVerify = 29, LogPacketCrcBAD = 30, GetTime = 31, SetTime = 32, GetTrip = 33,
        WifiTransmitAborted = 34, AccelerometerCalibration = 35, DeviceSerialNum = 36, ReadyToFlash = 37,
        ErrorMessage = 38, FlashPacketVerify = 39, FlashPacketTimeout = 40, FlashPacketBadCrc = 41,
        FlashingAbort = 42, CheckPdmSettingsSync = 43, PdmStartRealTimeDataLoop = 44,
        SetKeypadColorAndBrightness = 45, SetKeypadLedsIndicators = 46, SendKeypadToSleep = 47,
        DiagnosticMode = 48, PdmCalibrateOutputNegative = 49, PdmCalibrateOutputPositive = 50,
        PdmCalibrateOutputReset = 51, PdmResetBoardInfo = 52, PdmSetVbatCorrectionValue = 53,
        PdmSetSerialNum = 54, PdmReadAdcRaw = 55, PdmReadBoardInfo = 56, PdmEnableAllOutputs = 57,
        PdmSetCalibrateOutput = 60, VeskoCalibrate = 61, PdmSetOutputState = 62, SettingsPasswordBad = 63,
        GetBoardInfo = 64, SetBoadInfoOptionsBits = 65, StartLineCalibration = 66, EraseRefLap = 67,
        GetRefLap = 68, RemoveUserLogo = 69, GetVeskoADCRawData = 70, Pdm20ACalibrate = 71,
        PdmAutoTestOutputs = 72, CANSendCanOpenRequest = 73, CANDebugMarker = 74, PdmTestAndCalibrate = 75,
        PdmTestEnableRelay = 76, PdmTestDisableRelay = 77, LoadDefaultSettingsFromFlash = 78
    };
    Q_ENUM(CommandsEnum)

    enum MessageDataTypes {
        // The message kinds run 0 to 34 with no gap, and AllData is 0.
        AllData = 0, CommonSettingsData = 1, AllSensorData = 2, AllCustomSensorData = 3, SkinsPosData = 4,
        CustomAnalogSensorsData = 5, LogsFileListData = 6, LogFileData = 7, VeskoSerialNumData = 8,
        GPS_RMC_Data = 9, GPS_GGA_Data = 10, GPS_VTG_Data = 11, Acc_Gyr_Mag_Data = 12,
        PdmCommonSettings = 13, PdmRealtimeData_MessageType = 14, VeskoRealtimeData_MessageType = 15,
        BoardInfoData_MessageType = 16, PdmAdcRawData_MessageType = 17,
        VeskoDiagnosticData_MessageType = 18, CustomCanMessage_MessageType = 19,
        PdmDEFAULTCommonSettings = 20, DashExtraSettingsData = 21, RefLapData = 22, UserLogoData = 23,
        GPS_MyStruct_Data = 24, VeskoAdcRawData_MessageType = 25, PdmOutputsTestsResult = 26,
        CanRawFrame = 27, PdmTestAndCalibrateResults = 28, FlashDataPacket = 29, DfuInfo = 30,
        DataCan = 31, MpxPacketData = 32, DebugData = 33, ForwardData = 34
    };
    Q_ENUM(MessageDataTypes)

    enum ActionTypes { FlashData = 0, CommandMessage = 1 };
    Q_ENUM(ActionTypes)

    enum SkinSettingsIndexes {
        // The per-mode fields come in runs of ten, with Mode_n_CellsCount = 3 + n and
        // Mode_n_Config = 13 + n for n from 0 to 9. For example, Mode_4_Config is 17, and Reserved
        // closes the list at 23.
        ModesCount = 0, ModesEnabled = 1, DefaultMode = 2, Mode_0_CellsCount = 3, Mode_1_CellsCount = 4,
        Mode_2_CellsCount = 5, Mode_3_CellsCount = 6, Mode_4_CellsCount = 7, Mode_5_CellsCount = 8,
        Mode_6_CellsCount = 9, Mode_7_CellsCount = 10, Mode_8_CellsCount = 11, Mode_9_CellsCount = 12,
        Mode_0_Config = 13, Mode_1_Config = 14, Mode_2_Config = 15, Mode_3_Config = 16, Mode_4_Config = 17,
        Mode_5_Config = 18, Mode_6_Config = 19, Mode_7_Config = 20, Mode_8_Config = 21, Mode_9_Config = 22,
        Reserved = 23
    };
    Q_ENUM(SkinSettingsIndexes)

    enum SkinModeConfigBits { ModeConfig_IsTripOn = 0 };
    Q_ENUM(SkinModeConfigBits)

    // QML reads only enumerators that start with a capital letter, so the link
    // states have capitalised twins for the pages.
    enum SocketStatus {
        veskoOffline = 0, veskoOnline = 1, veskoBootOnline = 2, veskoRealTimeLoop = 3, veskoReflash = 4,
        veskoLogTransfer = 5,
        // Each capitalised name equals its lowercase twin, so a state numbered 6 would need both
        // spellings to reach C++ and QML alike.
        VeskoOffline = veskoOffline, VeskoOnline = veskoOnline, VeskoBootOnline = veskoBootOnline,
        VeskoRealTimeLoop = veskoRealTimeLoop, VeskoReflash = veskoReflash, VeskoLogTransfer = veskoLogTransfer
    };
    Q_ENUM(SocketStatus)

    enum DeviceModelId {
        // The model numbers are not contiguous: 13 to 19, 22 and 25 have no name, and
        // Device_All_Broadcast at 7 sits among the real devices.
        Device_Vesko7 = 0, Device_Vesko7Boot = 1, Device_VeskoA20 = 2, Device_VeskoA20Boot = 3,
        Device_Ostrel = 4, Device_OstrelBoot = 5, Device_VeskoClient = 6, Device_All_Broadcast = 7,
        Device_Keypad7 = 8, Device_Keypad8 = 9, Device_EcumasterKeypad12 = 10,
        Device_EcumasterKeypadUpTo8 = 11, Device_GrayHill_CanOpen_Keypad = 12, Device_LinkKeypad = 20,
        Device_BMW_IDrive_Joystic = 21, Device_GrayHill_J1939_Keypad = 23, Device_Tarn_I_Keypad = 24,
        Device_EcumasterKeypad10 = 26, Device_Tarn_RGB_Keypad = 27
    };
    Q_ENUM(DeviceModelId)

    enum ErrorCodes {
        // The error codes start at 0 with Error_BadFirmware, so a zero code is itself an error,
        // not "no error".
        Error_BadFirmware = 0, Error_WrongSerialNumber = 1, Error_BadCrc = 2, Error_Timeout = 3,
        Error_SettingsSize = 4, Error_CanSend = 5, Error_BGA_Timeout = 6
    };
    Q_ENUM(ErrorCodes)

    enum AnimationsList { AnimateTacho = 0, AnimateSpeed = 1 };
    Q_ENUM(AnimationsList)

    enum EcuProtocols {
        // EcuNone is 0, and the 21 protocols follow as 1 to 21 with no gaps.
        EcuNone = 0, CanOBD = 1, KlineOBD = 2, CanLinkG4 = 3, CanLinkG4Plus = 4, CanHaltechV2 = 5,
        CanMotecM800Set3 = 6, CanRs232Aim = 7, CanAutronicRs232 = 8, CanAemNetInfity = 9,
        CanToyotaTundra2012 = 10, CanPacman = 11, CanAbit = 12, CanHondataKPro4 = 13, CanVemsHDLC = 14,
        CanMotecM1 = 15, CanSubaruGrb2008 = 16, CanEvoX = 17, CanSyvecsS7i = 18, CanEcumaster = 19,
        CanEcumasterRs232 = 20, CanGems = 21
    };
    Q_ENUM(EcuProtocols)

    enum BoardOptions { BoardOption_WifiRTS_wire = 0, BoardOption_LCD_PWM_INVERSE = 1 };
    Q_ENUM(BoardOptions)

    enum PdmConditionsOperators {
        // The seventeen operators run 0 to 16. IfTrue and IfFalse are 0 and 1, and the comparisons
        // sit together at 2 to 7.
        IfTrue = 0, IfFalse = 1, IfEqual = 2, IfNotEqual = 3, IfLessThan = 4, IfLessThanOrEqual = 5,
        IfGreaterThan = 6, IfGreaterThanOrEqual = 7, IfAnd = 8, IfOr = 9, IfBitAnd = 10, IfFlash = 11,
        IfHysteresis = 12, IfPulse = 13, IfSetReset = 14, IfToggle = 15, IfXor = 16
    };
    Q_ENUM(PdmConditionsOperators)

    enum PdmFunctionsInChannelTypes {
        // The four keypads sit in blocks of four consecutive numbers: ChannelType_Keypad1 to 4 are
        // 15 to 18, the _AddInputs ones are 20 to 23 and the _AddADCInputs ones are 24 to 27.
        // Keypad k is therefore at its block's first value + k - 1.
        ChannelType_DisabledFunction = 0, ChannelType_Tic124LogicInput = 1,
        ChannelType_Tic124AnalogInput = 2, ChannelType_PdmOutputState = 3, ChannelType_OutputCurrent = 4,
        ChannelType_OutputOvercurrentFlag = 5, ChannelType_Constant = 6, ChannelType_GlobalFunction = 7,
        ChannelType_GlobalCounter = 8, ChannelType_CanbusInData = 9, ChannelType_OutputFaultFlag = 10,
        ChannelType_VeskoCanSensorsData = 11, ChannelType_VeskoInputsState = 12,
        ChannelType_VeskoOutputsState = 13, ChannelType_ECU_CanData = 14, ChannelType_Keypad1 = 15,
        ChannelType_Keypad2 = 16, ChannelType_Keypad3 = 17, ChannelType_Keypad4 = 18,
        ChannelType_PdmData = 19, ChannelType_Keypad1_AddInputs = 20, ChannelType_Keypad2_AddInputs = 21,
        ChannelType_Keypad3_AddInputs = 22, ChannelType_Keypad4_AddInputs = 23,
        ChannelType_Keypad1_AddADCInputs = 24, ChannelType_Keypad2_AddADCInputs = 25,
        ChannelType_Keypad3_AddADCInputs = 26, ChannelType_Keypad4_AddADCInputs = 27,
        ChannelType_CanbusDigitalInput = 28, ChannelType_VeskoCanbusDigitalInput = 29,
        ChannelType_CAN_IO16_Expander = 30, ChannelType_Internal_DI = 31, ChannelType_Flag_State = 32
    };
    Q_ENUM(PdmFunctionsInChannelTypes)

    enum PdmOutputConfigBitsEnum {
        OutputShutdownWithMasterShutdown = 0, OutputStayAliveDuringStandby = 1, OutputPwmModeActive = 2,
        OutputPwmModeInverseOrder = 3, OutputWipersMode = 4
    };
    Q_ENUM(PdmOutputConfigBitsEnum)

    enum PdmFunctionConfigBitsEnum {
        // The fourteen flags are positions 0 to 13, so every one fits in a 16-bit word (1 << 13 =
        // 8192).
        FunctionIsInvert = 0, FunctionIsCounter = 1, FunctionIsInChannelRisingEdge = 2,
        FunctionIsAdditionalChannelRisingEdge = 3, FunctionIsWrapAroundIncrementCounter = 4,
        FunctionIsWrapAroundDecrementCounter = 5, FunctionIsGlobal = 6, FunctionIsInternal = 7,
        FunctionIsInternalInGlobal = 8, FunctionIsToggleAndIsActiveOnStart = 9,
        FunctionIsResetCounterOnMax = 10, FunctionIsResetCounterOnMin = 11, FunctionIsTimeMinutes = 12,
        FunctionIsStoreInEeprom = 13
    };
    Q_ENUM(PdmFunctionConfigBitsEnum)

    enum KeypadWakeUpIntsBits { KeypadWakeFromButtons = 0, KeypadWakeFromCan = 1, KeypadWakeFromTic = 2 };
    Q_ENUM(KeypadWakeUpIntsBits)

    enum PdmDataIndexes {
        // The two online flags here are 3 and 4, while the same flags in PdmFlagsEnum are 0 and 1,
        // so a value from one enum cannot stand for the other.
        PdmData_InternalTemp = 0, PdmData_TotalCurrent = 1, PdmData_BattVoltage = 2,
        PdmData_IsVeskoOnline_PdmFlag = 3, PdmData_IsEcuOnline_PdmFlag = 4
    };
    Q_ENUM(PdmDataIndexes)

    enum Tic124ModesBits { Tic124PullDownModeBit = 0, Tic124AnalogModeBit = 1, Tic124PullUpModeBit = 2 };
    Q_ENUM(Tic124ModesBits)

    enum CanbusBauds {
        // CanbusBaud_Disable is -1, the only negative value among these enums, and the four speeds
        // are 0 to 3. A table indexed by this value therefore has entries only for 0 to 3, and -1
        // has to be checked before indexing.
        CanbusBaud_Disable = -1, CanbusBaud_125kbps = 0, CanbusBaud_250kbps = 1, CanbusBaud_500kbps = 2,
        CanbusBaud_1000kbps = 3
    };
    Q_ENUM(CanbusBauds)

    enum PdmOtherSettingsConfigBits {
        PdmOtherSettingsConfigBits_isMasterShutdownFunctionEnabled = 0,
        PdmOtherSettingsConfigBits_isMasterRetryFunctionIdEnabled = 1,
        PdmOtherSettingsConfigBits_isPdmSleepFunctionIdEnabled = 2
    };
    Q_ENUM(PdmOtherSettingsConfigBits)

    enum PdmFunctionParentTypes {
        // The five kinds of owner of a PDM function are numbered 0 to 4, each fixed explicitly.
        FunctionParent_PdmOutput = 0, FunctionParent_PdmKeypad = 1, FunctionParent_PdmMasterShutdown = 2,
        FunctionParent_PdmGlobalFunction = 3, FunctionParent_VeskoKeypad = 4
    };
    Q_ENUM(PdmFunctionParentTypes)

    enum PdmSettingsMenuItems {
        // The nineteen PDM menu entries run 0 to 18, starting with the current-state page at 0.
        PdmSettings_CurrentState = 0, PdmSettings_Inputs = 1, PdmSettings_Outputs = 2,
        PdmSettings_Keypad = 3, PdmSettings_GlobalFunctions = 4, PdmSettings_CanInput = 5,
        PdmSettings_CanOutput = 6, PdmSettings_VeskoWarnings = 7, PdmSettings_ResetSettings = 8,
        PdmSettings_SaveSettingToFile = 9, PdmSettings_LoadSettingsFromFile = 10, PdmSettings_Update = 11,
        PdmSettings_Calibration = 12, PdmSettings_Wifi = 13, PdmSettings_Pwm = 14, PdmSettings_Ecu = 15,
        PdmSettings_MasterSwitch = 16, PdmSettings_MasterRetry = 17, PdmSettings_Password = 18
    };
    Q_ENUM(PdmSettingsMenuItems)

    enum PdmFlagsEnum { IsVeskoOnline_PdmFlag = 0, IsEcuOnline_PdmFlag = 1 };
    Q_ENUM(PdmFlagsEnum)

    enum PacketParseStatus {
        // PacketRx_InProgress is 0, the two successes are 1 and 2, and every failure is above
        // PacketRx_Success (3 to 6). A value greater than 2 therefore means the packet was
        // rejected.
        PacketRx_InProgress = 0, PacketRx_SuccessDataHeader = 1, PacketRx_Success = 2, PacketRx_BadSize = 3,
        PacketRx_BadHeaderCrc = 4, PacketRx_BadDataCrc = 5, PacketRx_UnknownCanId = 6
    };
    Q_ENUM(PacketParseStatus)

    enum VeskoActions {
        // MAXID_Action is 5, one past the last action at 4, so it equals the number of actions and
        // can size a table of them.
        DefBtn_Action = 0, ResetWarnings_Action = 1, ResetPeaks_Action = 2, ChangeScreenF_Action = 3,
        ChangeScreenB_Action = 4, MAXID_Action = 5
    };
    Q_ENUM(VeskoActions)
};
