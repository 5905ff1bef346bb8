/*
 * Turns a logic slot, or a single channel, into text by reading packed device images from the
 * store. Each public slot builds a fresh Context. sourceDevicePrefix then picks the source
 * device's image, either the selected device's own image 0 or a linked image found by serial,
 * together with its prefix. channelText names the channel, and get_func_description adds the
 * condition phrase from the shared wording helpers. Byte reads are bounds-checked and yield 0 or
 * the missing-name text, so a short or empty image gives placeholders instead of failing. A
 * failure comes back as the returned text itself.
 */
#include "Logic.h"

#include "ByteIo.h"
#include "DeviceImageStore.h"
#include "LogicWords.h"
#include "VeskoEnums.h"

using E = VeskoEnums;
using namespace LogicWords;

namespace {

// Where the described fields lie in the two kinds of image.
namespace Pdm {
// Byte offsets of fields within a PDM image. Each ...Stride is the distance between consecutive
// entries of a table, and the counts bound the tables.
constexpr qsizetype Serial = 4, Name = 84, LinkedPdm = 116, LinkedDash = 120, Inputs = 2672, Outputs = 4096,
                    OutputStride = 92, Functions = 7040, Buttons = 24648, KeypadInputs = 25184, KeypadStride = 1456,
                    CanAnalog = 32128, CanAnalogStride = 48, CanDigital = 32896;
constexpr int InputCount = 24, OutputCount = 32, CanAnalogCount = 16;
} // namespace Pdm
namespace Dash {
// The same for a dash image; KeypadStride separates the button tables of the dash's keypads.
constexpr qsizetype UserSensors = 3960, UserSensorStride = 60, Serial = 6150, SecondDash = 6152, Name = 6600,
                    LinkedPdm = 6632, CanDigital = 18744, Functions = 21192, Buttons = 26480, KeypadStride = 576;
constexpr int UserSensorCount = 32;
} // namespace Dash
// Sizes shared by both kinds: one slot record is 88 bytes, and its name field takes the first 40
// of them.
constexpr qsizetype RecordSize = 88, NameSize = 32, SlotNameSize = 40, UserSensorNameSize = 24, CanDigitalStride = 36;
constexpr int CanDigitalCount = 32, ButtonCount = 16, KeypadInputCount = 24;

// Error text with a zero-padded three-digit number: code(5) gives #F005 in the message.
QString code(int n)
{
    return QStringLiteral("ошибка #F%1 опознования функции").arg(n, 3, 10, QLatin1Char('0'));
}
const QString UnknownChannel = QStringLiteral("Unknown error #CHN001");

// True only when the whole field lies inside the view. An empty view fails every check, so a
// missing linked image reads as zeros and placeholder names; the 8-, 16- and 32-bit readers below
// return 0 in that case.
bool fits(QByteArrayView img, qsizetype offset, qsizetype width)
{
    return offset >= 0 && offset + width <= img.size();
}
uint8_t u8(QByteArrayView img, qsizetype o)
{
    return fits(img, o, 1) ? ByteIo::get<uint8_t>(img.data(), o) : 0;
}
uint16_t u16(QByteArrayView img, qsizetype o)
{
    return fits(img, o, 2) ? ByteIo::get<uint16_t>(img.data(), o) : 0;
}
uint32_t u32(QByteArrayView img, qsizetype o)
{
    return fits(img, o, 4) ? ByteIo::get<uint32_t>(img.data(), o) : 0;
}
// A fixed-width name field; a field that does not lie inside the image yields the missing-name
// text.
QString text(QByteArrayView img, qsizetype o, qsizetype width)
{
    return fits(img, o, width) ? ByteIo::readUtf8Field(img.data() + o, width) : noName();
}
// Entry i of a table of names; "--" past the table.
QString entryName(QByteArrayView img, qsizetype base, qsizetype stride, uint i, uint count, qsizetype width = NameSize)
{
    // The index is checked against the table's count before any offset is formed. E.g. output 2 of
    // a PDM reads at 4096 + 92 × 2 = 4280.
    return i < count ? text(img, base + stride * i, width) : noName();
}

// A slot as stored, plus the byte that chooses the device its source channel lives on, which Slot
// itself does not carry.
struct Record
{
    Slot slot;
    uint8_t srcDev = 0;
};

// Decodes one 88-byte record at offset o; bytes at offsets not listed here are not read.
Record readRecord(QByteArrayView img, qsizetype o)
{
    Record r;
    Slot &s = r.slot;
    s.name = text(img, o, SlotNameSize);
    s.configBits = u32(img, o + 40);
    s.inChannelType = u8(img, o + 44);
    s.inChannel = u8(img, o + 45);
    s.trueDelay = u16(img, o + 48);
    s.falseDelay = u16(img, o + 50);
    s.constValue = u16(img, o + 52);
    s.constMax = u16(img, o + 56);
    s.constMin = u16(img, o + 58);
    s.conditionOperator = u8(img, o + 61);
    r.srcDev = u8(img, o + 85);
    return r;
}

// "PDM(1234, PDM2): "
QString devicePrefix(const char *device, uint16_t serial, const QString &name)
{
    // The device caption must carry the opening bracket; the serial is printed in decimal and the
    // name as read from the image.
    return QString::fromUtf8(device) + QString::number(serial) + QStringLiteral(", ") + name + QStringLiteral("): ");
}

// The phrase of a value operator after S; a hysteresis has the short words.
QString operatorPhrase(const Slot &s, const CompareWords &words, bool x100)
{
    // The hysteresis operator gets the short wording. Any other operator goes to comparePhrase,
    // and an empty phrase from it becomes the CND#01 error text.
    if (s.conditionOperator == E::IfHysteresis)
        return hysteresisPhrase(s, x100, false);
    const QString phrase = comparePhrase(s, words, x100);
    return phrase.isEmpty() ? QStringLiteral(" error CND#01 ") : phrase;
}

} // namespace

// State for one description. record is set only when a slot was asked for, dash and pdm view the
// images the source lives on, and x100 is the flag handed on to the phrase helpers.
struct Logic::Context
{
    std::optional<Record> record;
    QByteArrayView dash;
    QByteArrayView pdm;
    uint16_t dashSerial = 0;
    uint16_t pdmSerial = 0;
    uint8_t sourceDevice = 0xFF;
    QString prefix;
    bool x100 = false;
    bool error = false; // the last channel text was an error
};

// Keeps both pointers as given without deleting them, so they must outlive this object; the
// QObject gets no parent.
Logic::Logic(const LogicHost *host, const DeviceImageStore *store) : QObject(nullptr), host(host), store(store) {}

// The first image of `kind` whose 16-bit serial at `serialAt` is `serial`. A serial
// of 0 or 0xFFFF means "not linked" and matches nothing (an empty image has 0).
QByteArrayView Logic::linkedImage(int kind, qsizetype serialAt, uint16_t serial) const
{
    if (serial == 0 || serial == 0xFFFF)
        return {};
    const auto k = DeviceImageStore::Kind(kind);
    // Image 0 is searched too, so a serial equal to the device's own finds its own image; the
    // first match wins.
    for (int i = 0; i < DeviceImageStore::imageCount(k); ++i) {
        const QByteArrayView img = store->image(k, i);
        if (u16(img, serialAt) == serial)
            return img;
    }
    return {};
}

// Resolves the device the channel lives on. `slot`: the described slot, if any;
// `sourceIndex`: the source index, or nothing to take it from the slot. An empty
// answer is success.
QString Logic::sourceDevicePrefix(std::optional<uint> slot, std::optional<uint> sourceIndex, Context &ctx) const
{
    // Without host or store, or when the selected device is neither dash nor PDM, the answer is
    // error 1.
    if (!host || !store)
        return code(1);
    const int dev = host->deviceId();
    const bool onPdm = dev == E::Device_Ostrel;
    if (dev != E::Device_Vesko7 && !onPdm)
        return code(1);
    const QByteArrayView own = store->image(onPdm ? DeviceImageStore::Pdm : DeviceImageStore::Dash, 0);
    const uint slotCount = onPdm ? PdmSlots : DashSlots;
    // A slot past the device's slot count is treated as absent. With no source index either, the
    // answer is error 1; otherwise the source index alone is used. So ctx.record is read below
    // only when it was filled.
    if (slot && *slot < slotCount)
        ctx.record = readRecord(own, (onPdm ? Pdm::Functions : Dash::Functions) + RecordSize * *slot);
    else if (!sourceIndex)
        return code(1);

    // Only the low byte of the source index counts: 0 is the device itself, 1-3 a linked PDM and
    // 4-5 a linked dash. Anything above matches no branch and ends in error 5. E.g. on a dash,
    // source 2 reads the serial at 6632 + 2 = 6634.
    const uint s = sourceIndex ? (*sourceIndex & 0xFF) : ctx.record->srcDev;
    if (s == 0) {
        // The own image becomes the source view and no prefix is set, so the device's own channels
        // are printed bare.
        ctx.sourceDevice = uint8_t(dev);
        (onPdm ? ctx.pdm : ctx.dash) = own;
    } else if (s <= 3) {
        ctx.sourceDevice = E::Device_Ostrel;
        // A PDM stores only two linked PDM serials, so source 3 is refused there with error 2.
        if (onPdm && s == 3)
            return code(2);
        const uint16_t serial = u16(own, (onPdm ? Pdm::LinkedPdm : Dash::LinkedPdm) + 2 * (s - 1));
        ctx.pdmSerial = serial;
        ctx.pdm = linkedImage(DeviceImageStore::Pdm, Pdm::Serial, serial); // the low half of the PDM's serial
        // A serial with no matching image, or one that means not linked, gives an empty view and
        // the settings hint instead of a prefix.
        if (ctx.pdm.isEmpty())
            return onPdm ? QStringLiteral("Ошибка, проверьте верно ли указан серийный номер OSTREL в настройках PDM, "
                                          "раздел 'Связь с другими OSTREL'")
                         : QStringLiteral("Ошибка, проверьте верно ли указан серийный номер OSTREL в настройках Vesko, "
                                          "раздел 'Связь с OSTREL'");
        ctx.prefix = devicePrefix("PDM(", serial, text(ctx.pdm, Pdm::Name, NameSize));
    } else if (s <= 5) {
        ctx.sourceDevice = E::Device_Vesko7;
        // A dash stores one second-dash serial, so source 5 is refused there with error 3. A PDM
        // reads sources 4 and 5 from consecutive words at LinkedDash.
        if (!onPdm && s == 5)
            return code(3);
        const uint16_t serial = onPdm ? u16(own, Pdm::LinkedDash + 2 * (s - 4)) : u16(own, Dash::SecondDash);
        ctx.dashSerial = serial;
        ctx.dash = linkedImage(DeviceImageStore::Dash, Dash::Serial, serial);
        if (ctx.dash.isEmpty())
            return onPdm ? QStringLiteral("Ошибка, проверьте верно ли указан серийный номер Vesko в настройках PDM, "
                                          "раздел 'Связь с Vesko'")
                         : QStringLiteral("Ошибка, проверьте верно ли указан серийный номер второй панели Vesko в "
                                          "настройках, раздел 'Связь с другими Vesko'");
        ctx.prefix = devicePrefix("Vesko(", serial, text(ctx.dash, Dash::Name, NameSize));
    }
    // Both views are empty here only for a source above 5.
    if (ctx.dash.isEmpty() && ctx.pdm.isEmpty())
        return code(5);
    // Empty text means success; ctx.prefix stays empty for the device's own channels.
    return {};
}

// Ids 0-31 are the host's built-in sensors and 100-131 the user sensors in the source dash image.
// A built-in id with no sensor gives the missing name without setting the error. Its callers reach
// it only after sourceDevicePrefix succeeded, so host is set.
QString Logic::sensorName(uint id, Context &ctx) const
{
    if (id < 32) {
        const std::optional<LogicHost::Sensor> sensor = host->builtInSensor(int(id));
        ctx.x100 = sensor && sensor->isFloat;
        return sensor ? sensor->shortName : noName();
    }
    // User sensors need a dash view, which is set only when the source device is a dash.
    if (id >= 100 && !ctx.dash.isEmpty()) {
        const uint i = id - 100;
        if (i >= Dash::UserSensorCount) {
            ctx.error = true;
            return code(8);
        }
        // E.g. id 105: the entry is at 3960 + 60 × 5 = 4260, the flag is bit 2 of the word at
        // 4262, and the 24-byte name is at 4264.
        const qsizetype at = Dash::UserSensors + Dash::UserSensorStride * i;
        ctx.x100 = (u16(ctx.dash, at + 2) >> 2) & 1u;
        return text(ctx.dash, at + 4, UserSensorNameSize);
    }
    // Ids 32-99, or user ids with no dash view, give error 9; user ids from 132 up give error 8.
    ctx.error = true;
    return code(9);
}

// The channel as the source device names it; ctx.error marks a text that is an error.
QString Logic::channelText(uint type, uint i, Context &ctx) const
{
    // Reset on each call so the flag reports only this channel's text.
    ctx.error = false;
    const bool onPdm = ctx.sourceDevice == E::Device_Ostrel;
    const QByteArrayView &img = onPdm ? ctx.pdm : ctx.dash;
    const QString n = QString::number(i + 1);
    // Caption, then the channel number counted from 1, then the name in brackets: channel 0 reads
    // as #1.
    auto named = [&](const char *caption, const QString &name) { return QString::fromUtf8(caption) + n + inBrackets(name); };
    auto fail = [&](int number) {
        ctx.error = true;
        return code(number);
    };
    auto outputName = [&] { return entryName(ctx.pdm, Pdm::Outputs, Pdm::OutputStride, i, Pdm::OutputCount); };
    auto slotName = [&] {
        return onPdm ? entryName(ctx.pdm, Pdm::Functions, RecordSize, i, PdmSlots, SlotNameSize)
                     : entryName(ctx.dash, Dash::Functions, RecordSize, i, DashSlots, SlotNameSize);
    };

    switch (type) {
    // Channels that exist only on a PDM give error 6 when the source is a dash; CAN data below
    // gives error 18.
    case E::ChannelType_Tic124LogicInput:
    case E::ChannelType_Tic124AnalogInput:
        return onPdm ? named("Вход PDM #", entryName(ctx.pdm, Pdm::Inputs, NameSize, i, Pdm::InputCount)) : fail(6);
    case E::ChannelType_PdmOutputState:
        return onPdm ? named("Выход PDM #", outputName()) : fail(6);
    case E::ChannelType_OutputCurrent:
        return onPdm ? named("Ток вых. PDM #", outputName()) : fail(6);
    case E::ChannelType_OutputOvercurrentFlag:
        return onPdm ? named("Флаг перегрузки вых. PDM #", outputName()) : fail(6);
    case E::ChannelType_OutputFaultFlag:
        return onPdm ? named("Флаг ошибки вых. PDM #", outputName()) : fail(6);
    case E::ChannelType_Constant: {
        // Without a record (a bare channel name) only whether the index is zero is worded. With a
        // record, a copy of the slot whose channel becomes i is handed to constantTitle.
        if (!ctx.record)
            return i != 0 ? QStringLiteral("КОНСТАНТА ВСЕГДА") : QStringLiteral("КОНСТАНТА НИКОГДА");
        Slot s = ctx.record->slot;
        s.inChannel = uint8_t(i);
        return constantTitle(s, false);
    }
    case E::ChannelType_GlobalFunction:
        return (onPdm ? QStringLiteral("Результат функции PDM ") : QStringLiteral("Результат функции Vesko "))
            + slotName();
    case E::ChannelType_GlobalCounter:
        return (onPdm ? QStringLiteral("значение счетчика PDM (") : QStringLiteral("значение счетчика Vesko ("))
            + slotName() + QLatin1Char(')');
    case E::ChannelType_CanbusInData:
        return onPdm ? named("Данные PDM CAN #",
                             entryName(ctx.pdm, Pdm::CanAnalog, Pdm::CanAnalogStride, i, Pdm::CanAnalogCount))
                     : fail(18);
    case E::ChannelType_VeskoCanSensorsData:
    case E::ChannelType_ECU_CanData: {
        // An error from sensorName passes through without the source caption.
        const QString name = sensorName(i, ctx);
        if (ctx.error)
            return name;
        return (type == E::ChannelType_VeskoCanSensorsData ? QStringLiteral("Vesko, ") : QStringLiteral("ECU, "))
            + name + QLatin1Char(',');
    }
    case E::ChannelType_VeskoInputsState:
        return QStringLiteral("Vesko: цифровой вход #") + n;
    case E::ChannelType_VeskoOutputsState:
        return QStringLiteral("Vesko: состояние выхода #") + n;
    case E::ChannelType_PdmData:
        return QStringLiteral("PDM: ") + pdmDataName(i);
    // Digital CAN inputs exist on both kinds, each read from its own kind's table with the same
    // stride and count.
    case E::ChannelType_CanbusDigitalInput:
        return onPdm ? named("Вход PDM CAN #", entryName(ctx.pdm, Pdm::CanDigital, CanDigitalStride, i, CanDigitalCount))
                     : named("Вход Vesko CAN #",
                             entryName(ctx.dash, Dash::CanDigital, CanDigitalStride, i, CanDigitalCount));
    case E::ChannelType_VeskoCanbusDigitalInput:
        return QStringLiteral("Vesko цифровой вход # ") + n;
    default:
        break;
    }

    // Keypad buttons: a PDM has a button-name table for each of four keypads, a dash for only the
    // first two, and the others are error 10. E.g. PDM keypad 2, button 3: 24648 + 1456 + 32 × 2 =
    // 26168.
    if (type >= E::ChannelType_Keypad1 && type <= E::ChannelType_Keypad4) {
        const uint k = type - E::ChannelType_Keypad1; // 0-based
        const QString caption = QString::number(k + 1) + QStringLiteral(" кейпад, кнопка #");
        if (onPdm)
            return caption + n
                + inBrackets(entryName(img, Pdm::Buttons + Pdm::KeypadStride * k, NameSize, i, ButtonCount));
        if (k >= 2)
            return fail(10);
        return caption + n
            + inBrackets(entryName(img, Dash::Buttons + Dash::KeypadStride * k, NameSize, i, ButtonCount));
    }
    // Extra digital and analog keypad inputs are named from a PDM's table. A dash stores no names
    // for them and shows (--), and it refuses keypads 3-4 with error 12 or 14.
    const bool digitalExtra = type >= E::ChannelType_Keypad1_AddInputs && type <= E::ChannelType_Keypad4_AddInputs;
    const bool analogExtra = type >= E::ChannelType_Keypad1_AddADCInputs && type <= E::ChannelType_Keypad4_AddADCInputs;
    if (digitalExtra || analogExtra) {
        const uint k = type - (digitalExtra ? E::ChannelType_Keypad1_AddInputs : E::ChannelType_Keypad1_AddADCInputs);
        const QString caption = QString::number(k + 1)
            + (digitalExtra ? QStringLiteral(" кейпад, цифровой вход #") : QStringLiteral(" кейпад, аналоговый вход #"));
        if (onPdm)
            return caption + n
                + inBrackets(entryName(img, Pdm::KeypadInputs + Pdm::KeypadStride * k, NameSize, i, KeypadInputCount));
        if (k >= 2)
            return fail(digitalExtra ? 12 : 14);
        return caption + n + QStringLiteral("(--)");
    }
    // Any type not matched above is the unknown-channel error, flagged so that callers return it
    // without a prefix.
    ctx.error = true;
    return UnknownChannel;
}

// Names one channel without a slot: the source index picks the device, and only the channel's low
// byte counts.
QString Logic::get_channel_name(uint inChannelType, uint inChannel_int, uint function_src_dev)
{
    Context ctx;
    // a source index with the top bit set asks for a slot's own, and there is none
    const std::optional<uint> source =
        function_src_dev >= 0x80000000u ? std::nullopt : std::optional<uint>(function_src_dev);
    // With the top bit set there is neither slot nor source index, so this returns error 1.
    const QString failure = sourceDevicePrefix(std::nullopt, source, ctx);
    if (!failure.isEmpty())
        return failure;
    const QString name = channelText(inChannelType, inChannel_int & 0xFF, ctx);
    // Error texts go out bare; a good name gets the linked device's prefix, which is empty for the
    // device's own channels.
    return ctx.error ? name : ctx.prefix + name;
}

// Describes slot func_id of the selected device. The record read from its own image gives both the
// source device and the condition.
QString Logic::get_func_description(uint func_id)
{
    Context ctx;
    const QString failure = sourceDevicePrefix(func_id, std::nullopt, ctx);
    if (!failure.isEmpty())
        return failure;
    const Slot &s = ctx.record->slot;
    // Counters are only named, not worded as conditions.
    if (s.bit(E::FunctionIsCounter))
        return QStringLiteral("Счетчик: ") + s.name;

    const uint type = s.inChannelType;
    // Output current is worded with x100 set, since channelText leaves the flag alone for this
    // type. Sensor types set it themselves in sensorName.
    if (type == E::ChannelType_OutputCurrent)
        ctx.x100 = true;
    const QString S = channelText(type, s.inChannel, ctx);
    QString title;
    // Digital sources get digitalTitle with the matching kind; value sources get S followed by an
    // operator phrase.
    switch (type) {
    case E::ChannelType_Tic124LogicInput:
    case E::ChannelType_CanbusDigitalInput:
    case E::ChannelType_VeskoCanbusDigitalInput:
        title = digitalTitle(s, S, Digital::Input);
        break;
    case E::ChannelType_PdmOutputState:
        title = digitalTitle(s, S, Digital::OutputState);
        break;
    case E::ChannelType_OutputOvercurrentFlag:
    case E::ChannelType_OutputFaultFlag:
        title = digitalTitle(s, S, Digital::Flag);
        break;
    case E::ChannelType_GlobalFunction:
        title = globalFunctionTitle(s, S);
        break;
    case E::ChannelType_Constant:
        title = S;
        break;
    case E::ChannelType_Tic124AnalogInput:
    case E::ChannelType_CanbusInData:
        // Analog inputs and CAN data use the value wording without x100.
        title = S + operatorPhrase(s, ValuePhrases, false);
        break;
    case E::ChannelType_OutputCurrent:
    case E::ChannelType_GlobalCounter:
    case E::ChannelType_VeskoCanSensorsData:
    case E::ChannelType_ECU_CanData:
        // Current, counter and sensor values use the neuter wording with ctx.x100, which stays
        // false for a counter.
        title = S + operatorPhrase(s, NeuterPhrases, ctx.x100);
        break;
    case E::ChannelType_PdmData:
        // PDM data: the true and false operators read as active and inactive, and the other
        // operators pass x100 only for battery voltage.
        if (s.conditionOperator == E::IfTrue)
            title = S + QStringLiteral(", если активен");
        else if (s.conditionOperator == E::IfFalse)
            title = S + QStringLiteral(", если не активен");
        else if (s.conditionOperator == E::IfHysteresis)
            title = S + hysteresisPhrase(s, s.inChannel == E::PdmData_BattVoltage, false);
        else
            title = S + comparePhrase(s, ValuePhrases, s.inChannel == E::PdmData_BattVoltage);
        break;
    default:
        // Keypad types arrive here as ranges. Buttons get digitalTitle with its last argument set,
        // digital extras are worded as inputs, and analog extras get the long hysteresis wording.
        if (type >= E::ChannelType_Keypad1 && type <= E::ChannelType_Keypad4)
            title = digitalTitle(s, S, Digital::Button, true);
        else if (type >= E::ChannelType_Keypad1_AddInputs && type <= E::ChannelType_Keypad4_AddInputs)
            title = digitalTitle(s, S, Digital::Input);
        else if (type >= E::ChannelType_Keypad1_AddADCInputs && type <= E::ChannelType_Keypad4_AddADCInputs)
            title = S
                + (s.conditionOperator == E::IfHysteresis ? hysteresisPhrase(s, false, true)
                                                          : comparePhrase(s, ValuePhrases, false));
        break;
    }
    // Types matched nowhere leave title empty, so the result is the prefix and the tail marks
    // alone.
    return ctx.prefix + title + tailMarks(s);
}
