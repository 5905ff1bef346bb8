/*
 * Builds the dash's constant lookup tables on first call and returns them by reference. The tables
 * are unit suffixes, lamp descriptions, preset names per analog group, captions for input sources
 * and analog groups, and the factory rows of the built-in sensors. Each table lives in a
 * function-local static, so C++ initializes it once, even under concurrent first calls, and later
 * calls return the same object. The tables are linked by position. A built-in sensor's unitSlot
 * picks a suffix, its analogGroup indexes both the preset lists and the group captions, and its
 * source indexes the input source captions.
 */
#include "DashCatalogues.h"

#include <QVariantMap>

namespace DashCatalogues {

const QStringList &unitsEn()
{
    // Slots 0 and 6 hold empty strings and add no suffix. Slots 2 and 3 carry their own leading
    // space.
    static const QStringList list{QString(), QStringLiteral("C"), QStringLiteral(" kPa"), QStringLiteral(" Bar"),
                                  QStringLiteral("%"), QStringLiteral("V"), QString(), QStringLiteral("km.h"),
                                  QStringLiteral("G")};
    return list;
}

const QStringList &unitsRu()
{
    // Same slot order as unitsEn; for example, slot 3 is " Bar" there and " Бар" here. units(bool)
    // picks one list by language, so a new slot must go into both at the same position.
    static const QStringList list{QString(), QStringLiteral("C"), QStringLiteral(" кПа"), QStringLiteral(" Бар"),
                                  QStringLiteral("%"), QStringLiteral("В"), QString(), QStringLiteral("км/ч"),
                                  QStringLiteral("G")};
    return list;
}

const QVariantList &lampsInfo()
{
    // An immediately called lambda builds the maps once, when the static is first initialized.
    static const QVariantList list = [] {
        struct Row { int index; const char *name; const char *icon; };
        // Rows keep display order, not index order: 10 comes before 9, and there is no index 24. A
        // lamp must therefore be found by lampIndex, not by its position. The 43 rows cover 1..23,
        // 25..31 and 32..44.
        static const Row rows[] = {
            {1, "Неисправность ABS", "icons/abs.svg"},
            {2, "Левый поворотник", "skins/dash_vesko/main/povorotnik_l.svg"},
            {3, "Правый поворотник", "skins/dash_vesko/main/povorotnik_p.svg"},
            {4, "Габаритные огни/Ближний свет", "skins/dash_vesko/main/fari_b.svg"},
            {5, "Дальний свет", "skins/dash_vesko/main/fari_d.svg"},
            {6, "Неисправность двигателя", "skins/dash_vesko/main/check_engine.svg"},
            {7, "Индикатор передней блокировки дифф.", "icons/awd_front_lock.svg"},
            {8, "Индикатор меж-осевой блокировки дифф.", "icons/awd_central_lock.svg"},
            {10, "Индикатор полного привода", "icons/awd_4wdOn.svg"},
            {9, "Индикатор задней блокировки дифф.", "icons/awd_rear_lock.svg"},
            {11, "Неисправность полного привода", "icons/4WD_error.svg"},
            {12, "OverDrive OFF", "icons/OD_off.svg"},
            {13, "Неисправность тормозной системы", "icons/brakes.svg"},
            {14, "Открыта дверь", "icons/doors.svg"},
            {15, "Низкое давление масла", "icons/oilPressure_red.svg"},
            {16, "DCCD Auto", "skins/dash_vesko/DCCD/DCCD_V0_AUTO.svg"},
            {17, "DCCD Lock", "skins/dash_vesko/DCCD/DCCD_V0_MODE0_6.svg"},
            {18, "DCCD 85%", "skins/dash_vesko/DCCD/DCCD_V0_MODE0_5.svg"},
            {19, "DCCD 65%", "skins/dash_vesko/DCCD/DCCD_V0_MODE0_4.svg"},
            {20, "DCCD 35%", "skins/dash_vesko/DCCD/DCCD_V0_MODE0_3.svg"},
            {21, "DCCD 15%", "skins/dash_vesko/DCCD/DCCD_V0_MODE0_2.svg"},
            {22, "DCCD 0%", "skins/dash_vesko/DCCD/DCCD_V0_MODE0_1.svg"},
            {23, "Launch control", "icons/rocket.svg"},
            {25, "User 1 (без иконки)", ""},
            {26, "User 2 (без иконки)", ""},
            {27, "User 3 (без иконки)", ""},
            {28, "User 4 (без иконки)", ""},
            {29, "User 5 (без иконки)", ""},
            {30, "User 6 (без иконки)", ""},
            {31, "User 7 (без иконки)", ""},
            {32, "Передача: Нейтраль", ""},
            {33, "Передача: Задний ход", ""},
            {34, "Передача: Парковка", ""},
            {35, "Передача: Drive", ""},
            {36, "Передача: Ручной режим", ""},
            {37, "Передача: 1", ""},
            {38, "Передача: 2", ""},
            {39, "Передача: 3", ""},
            {40, "Передача: 4", ""},
            {41, "Передача: 5", ""},
            {42, "Передача: 6", ""},
            {43, "Передача: 7", ""},
            {44, "Передача: 8", ""},
        };
        QVariantList out;
        for (const Row &r : rows) {
            QVariantMap m;
            // An empty path gives an empty QString instead of a bare prefix. Otherwise the path
            // goes under the resource root, so "icons/abs.svg" becomes
            // "qrc:/VESKO/images/icons/abs.svg".
            m.insert(QStringLiteral("icon"), *r.icon ? QStringLiteral("qrc:/VESKO/images/") + QString::fromUtf8(r.icon)
                                                     : QString());
            m.insert(QStringLiteral("lampIndex"), r.index);
            m.insert(QStringLiteral("lampName"), QString::fromUtf8(r.name));
            out.append(m);
        }
        return out;
    }();
    return list;
}

const QList<QStringList> &analogSensorPresets()
{
    // Position is the analog group: entry i holds the presets for group i, matching
    // analogGroupsNames. Both lists must stay at twelve entries in the same order.
    static const QList<QStringList> presets = [] {
        // These three names appear in group 1's list and again as all of group 11's list, so they
        // are built once and shared.
        const QString aem500 = QStringLiteral("AEM 30-2130-500 - 500 PSIg Stainless Sensor 0-5 вольт");
        const QString aem1000 = QStringLiteral("AEM 30-2130-1000 - 1000 PSIg Stainless Sensor 0-5 вольт");
        const QString aem2000 = QStringLiteral("AEM 30-2130-2000 - 2000 PSIg Stainless Sensor 0-5 вольт");
        const QStringList listA{
            QStringLiteral("AEM 30-2131-15G - 15  PSIg Brass Sensor 0-5 вольт"),
            QStringLiteral("AEM 30-2131-100 - 100 PSIg Brass Sensor 0-5 вольт"),
            QStringLiteral("AEM 30-2131-150 - 150 PSIg Brass Sensor 0-5 вольт"),
            QStringLiteral("AEM 30-2130-100 - 100 PSIg Stainless Sensor 0-5 вольт"),
            QStringLiteral("AEM 30-2130-150 - 150 PSIg Stainless Sensor 0-5 вольт"),
            aem500, aem1000, aem2000,
            QStringLiteral("30 psi 0.5в - 4.5в"),
            QStringLiteral("60 psi 0.5в - 4.5в"),
            QStringLiteral("100 psi 0.5в - 4.5в"),
            QStringLiteral("150 psi 0.5в - 4.5в"),
            QStringLiteral("0-2 Бар 0.5в - 4.5в"),
            QStringLiteral("0-6 Бар 0.5в - 4.5в"),
            QStringLiteral("0-10 Бар 0.5в - 4.5в"),
            QStringLiteral("0-10 Бар 4.5в - 0.5в Defi")};
        // listA through listE are placed at groups 1, 2, 4, 5 and 6 in the returned list.
        const QStringList listB{
            QStringLiteral("AEM 30-2131-30 - 30 PSIa or 2 Bar Brass Sensor 0-5 вольт"),
            QStringLiteral("AEM 30-2131-50 - 50 PSIa or 3.5 Bar Brass Senso 0-5 вольт"),
            QStringLiteral("AEM 30-2131-75 - 75 PSIa or 5 Bar Brass Sensor 0-5 вольт"),
            QStringLiteral("AEM 30-2130-15 - 15 PSIa or 1 Bar Stainless Sensor 0-5 вольт"),
            QStringLiteral("AEM 30-2130-30 - 30 PSIa or 2 Bar Stainless Sensor 0-5 вольт"),
            QStringLiteral("AEM 30-2130-50 - 50 PSIa or 3.5 Bar Stainless Sensor 0-5 вольт"),
            QStringLiteral("AEM 30-2130-75 - 75 PSIa or 5 Bar Stainless Sensor Sensor 0-5 вольт"),
            QStringLiteral("-1 до 2 бар 0.05-5 вольт"),
            QStringLiteral("-14.5 до 30 PSI 0.5-4.5 вольт"),
            QStringLiteral("-1 до 2 бар 0.5-4.5 вольт"),
            QStringLiteral("-1 до 3 бар 0.5-4.5 вольт"),
            QStringLiteral("-1 до 4 бар 0.5-4.5 вольт"),
            QStringLiteral("-1 до 5 бар 0.5-4.5 вольт"),
            QStringLiteral("Defi PDF00603S")};
        const QStringList listC{
            QStringLiteral("AEM 30-2012 - 1/8 Temperature Sensor"),
            QStringLiteral("TK_CGQ06 (Made in China) +/- 10 ºC"),
            QStringLiteral("GM 12146312"),
            QStringLiteral("BOSCH NTC 280130026"),
            QStringLiteral("Defi PDF00903S"),
            QStringLiteral("PT100"),
            QStringLiteral("PT1000")};
        const QStringList listD{
            QStringLiteral("Innovate Lm-1 - Digital Wideband 5 вольт (Gasoline)"),
            QStringLiteral("AEM 30-41x0 - Digital Wideband 5 вольт (Gasoline)"),
            QStringLiteral("AEM 30-0300 - X-SERIES UEGO GAUGE 5 вольт (Gasoline)"),
            QStringLiteral("Innovate LC-1 Wideband (Gasoline) 0V - 7.35, 5V - 22.35")};
        const QStringList listE{
            QStringLiteral("AEM 30-0305, 30-5131 - EGT 5 вольт"),
            QStringLiteral("PLX iMFD Sensor Module SM-EGT 5V output"),
            QStringLiteral("AD597 with divider 4K7/3K +/- 10C")};
        // Groups 0, 3 and 7 get an empty list and offer no preset. Groups 8, 9 and 10 each get a
        // single name.
        return QList<QStringList>{
            QStringList(), listA, listB, QStringList(), listC, listD, listE, QStringList(),
            QStringList{QStringLiteral("AEM 30-2010 - Air Temp Sensor термистор")},
            QStringList{QStringLiteral("SAMSONAS секвентальная кпп, 5 передач(5В подключение)")},
            QStringList{QStringLiteral("SAMSONAS секвентальная кпп, 5 передач(белый и черный провода)")},
            QStringList{aem500, aem1000, aem2000}};
    }();
    return presets;
}

const QStringList &inputSourceNames()
{
    // The index is the source value 0..10. Positions 2 and 5 have the same caption, so a caption
    // cannot be mapped back to one value.
    static const QStringList list{
        QStringLiteral("нет(или другое)"), QStringLiteral("ECU"), QStringLiteral("Аналоговый вход"),
        QStringLiteral("Вход для импульсных датчиков"), QStringLiteral("Вход/Выход общего назначения"),
        QStringLiteral("Аналоговый вход"), QStringLiteral("GPS модуль"),
        QStringLiteral("(расчет из скорости и оборотов)"), QStringLiteral("Встроенный"),
        QStringLiteral("EGT -> CAN модуль"), QStringLiteral("CAN")};
    return list;
}

const QStringList &analogGroupsNames()
{
    // Twelve captions for groups 0..11, at the same positions as the preset lists.
    static const QStringList list{
        QStringLiteral("нет(или другое..)"), QStringLiteral("Давление(Относительное)"),
        QStringLiteral("Давление(Абсолютное)"), QStringLiteral("Температура жидкости с подтяжкой к 5В"),
        QStringLiteral("Температура жидкости"), QStringLiteral("Топливо воздушная смесь 0-5В"),
        QStringLiteral("Температура выхлопа 0-5В"), QStringLiteral("Температура воздуха с подтяжкой к 5В"),
        QStringLiteral("Температура воздуха"), QStringLiteral("Датчик положения 5В"),
        QStringLiteral("Датчик положения с подтяжкой"), QStringLiteral("Высокое давление 5В")};
    return list;
}

const QList<BuiltinSensor> &builtinSensors()
{
    // The index in this list is the sensor id 0..25, and the row count must stay equal to
    // BuiltinSensorCount. Row 0 is a placeholder with "-----" names, no icon, empty export fields
    // and channel 0.
    static const QList<BuiltinSensor> list = [] {
        // Protocol lists shared by several rows. none is empty, all20 holds protocols 1..20, and
        // no10 is the same list without 10.
        const QList<int> none;
        const QList<int> all20{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
        const QList<int> no10{1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
        // Each row follows the field order of BuiltinSensor. In the oil pressure row, analogGroup
        // is 1, config 0x000C and unitSlot 3 (" Bar" or " Бар"). Its range is 0..1200, with
        // pre-warning 0, warning max 0 and warning min 120. It uses source 1 (captioned "ECU")
        // with source index 0, no frequency capture and warnings permitted. The export unit is a
        // separate string, "kPa" here, on channel 14.
        return QList<BuiltinSensor>{
            {"-----", "-----", "-----", "-----", "", 1, 0x0000, -1, 0, 250, 0, 0, 0, 0, 0, false, false,
             none, "", "", "", 0},
            {"Давление масла", "Давл. масла", "Oil pressure", "Oil press", "oilPressure.svg", 1, 0x000C, 3, 0, 1200,
             0, 0, 120, 1, 0, false, true, {3, 4, 5, 6, 7, 9, 12, 14, 15, 18, 19, 20},
             "Eng Oil Pres", "OP", "kPa", 14},
            {"Температура масла", "Темп. масла", "Oil temperature", "Oil temp", "oilTemp.svg", 4, 0x0018, 1, -40,
             250, 0, 120, 0, 1, 0, false, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 14, 15, 18, 19, 20},
             "Eng Oil Temp", "OT", "C", 20101},
            {"Температура ОЖ", "Темп. ОЖ", "Water Temp", "Water", "waterTemp.svg", 4, 0x0018, 1, -40, 250, 0, 100,
             0, 1, 0, false, true, all20, "Engine Temp", "ET", "C", 5},
            {"Давление топлива", "Давл. топл.", "Fuel pressure", "Fuel press", "fuelPressure.svg", 1, 0x000C, 3, 0,
             1200, 0, 285, 220, 1, 0, false, true, {1, 3, 4, 5, 6, 7, 8, 9, 12, 14, 15, 18, 19, 20},
             "Fuel Pres", "Fuel Pr", "kPa", 12},
            {"Температура топлива", "Темп. топл.", "Fuel temperature", "Fuel temp", "fuelTemp.svg", 4, 0x0018, 1,
             -40, 250, 0, 50, 0, 0, 0, false, true, {5, 6, 7, 11, 12, 13, 14, 15, 18, 19, 20},
             "Fuel Temp", "Fuel Te", "C", 5},
            {"Температура выхлопных газов", "Т. выхлоп", "EGT", "EGT", "EGT.svg", 6, 0x0018, 1, 0, 1250, 0, 950, 0,
             1, 0, false, true, {5, 6, 7, 11, 12, 14, 15, 18, 19, 20}, "EGT", "EGT", "C", 5},
            {"Топл.воздушная смесь", "Т/В смесь", "AFR", "AFR", "afRatio.svg", 5, 0x0014, -1, 0, 2400, 0, 1370, 0,
             1, 0, false, false, {3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 18, 19, 20},
             "Lambda 1", "Lambda", "LA", 6},
            {"Топл.воздушная смесь 2", "Т/В смесь 2", "AFR 2", "AFR 2", "afRatio.svg", 5, 0x0014, -1, 0, 2400, 0,
             1370, 0, 0, 0, false, false, {3, 4, 5, 6, 9, 15, 18}, "Lambda 2", "Lambda", "LA", 7},
            {"Уровень топлива", "Ур. топл.", "Fuel Level", "Fuel lvl", "fuelLevel.svg", 10, 0x0008, 4, 0, 100, 0, 0,
             30, 5, 6, false, true, {1, 2, 15, 18}, "Fuel Level", "Fuel Le", "%", 6063},
            {"Температура масла редуктора", "Темп. дифф", "Diff oil temp", "Diff oil", "rearDiffOilTemp.svg", 4,
             0x0018, 1, -40, 250, 0, 100, 0, 0, 0, false, true, {5, 15}, "Diff Oil Temp", "Diff Oi", "C", 3080},
            {"Температура масла трансмиссии", "Темп. транс.", "Transmission oil temperature", "Тrans oil",
             "transmissionOilTemp.svg", 4, 0x0018, 1, -40, 250, 0, 100, 0, 0, 0, false, true,
             {1, 5, 9, 10, 14, 15}, "Gbox Oil Temp", "Gbox Oi", "C", 3100},
            {"Напряжение борт сети", "Напр. сети", "Battery voltage", "Battery", "batteryVoltage.svg", 0, 0x000C, 5,
             0, 1800, 0, 0, 1100, 0, 0, false, true, none, "Bat Volts ADL", "ADL BV", "V", 7012},
            {"Давление во впускном коллекторе", "Давл. впуск", "Intake manifold air pressure", "Boost", "boost.svg",
             2, 0x001C, 3, -100, 500, 0, 110, 0, 1, 0, false, true, no10, "Manifold Pres", "Manifol", "kPa", 3},
            {"Давление во впускном коллекторе 2", "Давл. впуск 2", "Intake manifold air pressure 2", "Boost 2",
             "boost.svg", 2, 0x001C, 3, -100, 500, 0, 110, 0, 0, 0, false, true, {5}, "Manifold Pres 2", "Manifol",
             "kPa", 3},
            {"Температура воздуха на впуске", "Темп. впуск", "Intake air temperature", "Intake air",
             "intakeAirTemp.svg", 8, 0x0010, 1, -40, 150, 0, 50, 0, 1, 0, false, true, no10, "Air Temp Inlet",
             "Air Tem", "C", 4},
            {"Обороты двигателя", "Обороты", "Engine RPM", "RPM", "speed_rpm.svg", 0, 0x0018, 6, 0, 7000, 6000, 6800,
             6500, 1, 0, true, true, {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
             "Engine RPM", "Engine", "rpm", 1},
            {"Скорость", "Скорость", "Speed", "Speed", "speed_rpm.svg", 0, 0x0010, 7, 0, 500, 0, 200, 0, 1, 1, true,
             true, all20, "Ground Speed", "Ground", "km/h", 121},
            {"Дроссель", "Дроссель", "Throttle", "Throttle", "throttlePedal.svg", 10, 0x0000, 4, 0, 100, 0, 0, 0, 1,
             0, false, true, all20, "Throttle Pos", "TP", "%", 2},
            {"Передача", "Передача", "Gear", "Gear", "gearbox.svg", 10, 0x0000, 0, -1, 24, 0, 0, 0, 7, 17, false,
             false, {1, 3, 4, 5, 6, 7, 9, 10, 12, 13, 14, 15, 17, 18, 19, 20}, "Gear", "Gear", "", 124},
            {"Скорость GPS", "Скорость GPS", "Speed GPS", "Speed GPS", "settings/gps.svg", 0, 0x0010, 0, 0, 500, 0,
             200, 0, 0, 0, false, true, none, "Speed GPS", "Speed GPS", "km/h", 121},
            {"4WD индикатор", "4WD", "4WD indication", "4WD", "awd_black.svg", 0, 0x0010, 0, 0, 65535, 0, 0, 0, 0, 0,
             false, false, none, "", "", "", 0},
            {"Температура выхлопных газов 2", "Т. выхлоп 2", "EGT 2", "EGT 2", "EGT.svg", 6, 0x0018, 1, 0, 1250, 0,
             950, 0, 1, 0, false, true, {5, 6, 18}, "EGT2", "EGT2", "C", 5},
            {"Акселерометр ускорение", "Ускорение", "G Sensor X", "G Sensor X", "axis.svg", 0, 0x0014, 8, -800, 800,
             0, 0, 0, 0, 0, false, false, none, "G Force Lat", "G Lat", "G", 15},
            {"Акселерометр боковая перегрузка", "Б. перегрузка", "G Sensor Y", "G Sensor Y", "axis.svg", 0, 0x0014,
             8, -800, 800, 0, 0, 0, 0, 0, false, false, none, "G Force Lon", "G Lon", "G", 16},
            {"G Sensor Z", "G Sensor Z", "G Sensor Z", "G Sensor Z", "axis.svg", 0, 0x0014, 8, -800, 800, 0, 0, 0, 0,
             0, false, false, none, "G Force Vert", "G Vert", "G", 28},
        };
    }();
    // Only the RPM and Speed rows set frequencyCapture. Rows 0, 7 and 8 have unitSlot -1, while
    // Gear, Speed GPS and 4WD use slot 0, which is an empty suffix.
    return list;
}

} // namespace DashCatalogues
