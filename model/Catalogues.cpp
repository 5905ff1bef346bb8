/*
 * Fixed tables shared by the settings model and its QML pages, each built once as a function-local
 * static: ECU protocols with their PDM support, a per-protocol default CAN baud value, and the
 * lap-timing sensor rows. Helpers turn the protocols into QVariant lists, build sensor objects
 * from the lap rows, and look a sensor up by id across the dash's sensors and the lap ones.
 */
#include "Catalogues.h"

#include "TheSensorConfig.h"
#include "VeskoSettings.h"

namespace Catalogues {

const std::array<EcuProtocolEntry, EcuProtocolCount> &ecuProtocols()
{
    // The position in this table is the protocol id that fillEcuLists publishes as "idd".
    static const std::array<EcuProtocolEntry, EcuProtocolCount> table{{
        {"Не выбрано", true},
        {"CAN OBD-II (500 kBit/s)", false},
        {"Kline to Can adapter OBD-II", false},
        {"Link G4 Can GenericDash", true},
        {"Link G4X/+ Can GenericDash", true},
        {"Haltech Can protocol V2", true},
        {"Motec M800 Can Set 3", true},
        {"Aim Rs-232", false},
        {"Autronic SM4(v1.09) Rs-232", false},
        {"AEMnet", true},
        {"Toyota Tundra 2012 (500 kBit/s)", false},
        {"Pacman", false},
        {"Абит", true},
        {"Hondata KPro4", true},
        {"Vems HDLC Rs-232", false},
        {"Motec M1", true},
        {"Subaru GRB 2008 (500 kBit/s)", false},
        {"Mitsubishi Evo X (500 kBit/s)", false},
        {"Syvecs S7i Default", true},
        {"Ecumaster CAN", true},
        {"Ecumaster Rs232", false},
        {"GEMS CAN", false},
    }};
    return table;
}

void fillEcuLists(QVariantList &all, QVariantList &pdm)
{
    // A non-empty `all` means the lists were filled already; both are then left as they are, so
    // repeated calls add no duplicates.
    if (!all.isEmpty())
        return;
    const auto &table = ecuProtocols();
    for (int i = 0; i < EcuProtocolCount; ++i) {
        QVariantMap m;
        // The same map goes into both lists, so a PDM entry keeps its full-table id. "Link G4 Can
        // GenericDash" is pdm[1] but still has idd 3.
        m.insert(QStringLiteral("idd"), i);
        m.insert(QStringLiteral("name"), table[i].name ? QString::fromUtf8(table[i].name) : QString());
        m.insert(QStringLiteral("is4PDM"), table[i].supportedByPdm);
        all.append(m);
        if (table[i].supportedByPdm)
            pdm.append(m);
    }
}

const std::array<uint8_t, DefaultCanBaudCount> &defaultCanBaudByEcu()
{
    // Indexed by ECU protocol id as the row comments show; ids 0 and 20 hold 0xFF.
    static const std::array<uint8_t, DefaultCanBaudCount> table{
        0xFF,                // 0 no ECU
        2,                   // 1
        3, 3, 3, 3, 3, 3, 3, // 2..8
        2, 2, 2,             // 9..11
        3, 3, 3, 3,          // 12..15
        2, 2,                // 16, 17
        3, 3,                // 18, 19
        0xFF,                // 20
    };
    return table;
}

const std::array<LapSensorRow, LapSensorCount> &lapSensorRows()
{
    // The rows run in id order from 164, so row i has id 164 + i, which sensorById relies on when
    // it indexes the list.
    static const std::array<LapSensorRow, LapSensorCount> rows{{
        {164, "Последний круг", "Посл. круг", "Last lap", "Last lap", true},
        {165, "Лучший круг", "Лучш. круг", "Best lap", "Best lap", true},
        {166, "Текущий круг", "Тек. круг", "Current lap", "Current lap", true},
        {167, "Номер круга", "№ Круга", "Laps count", "Lap", false},
        {168, "Дельта с лучшим кругом", "Дельта", "Gain/Loss", "Gain/Loss", true},
    }};
    return rows;
}

QList<TheSensorConfig *> createLapSensors(VeskoSettings *owner)
{
    QList<TheSensorConfig *> list;
    for (const LapSensorRow &row : lapSensorRows()) {
        // Each sensor is parented to `owner`, which deletes it; the returned list only points at
        // them.
        auto *s = new TheSensorConfig(owner);
        s->setProperty("sensorID", QVariant::fromValue<uint8_t>(row.sensorId));
        s->setNames(QString::fromUtf8(row.nameRu), QString::fromUtf8(row.shortNameRu), QString::fromUtf8(row.nameEn),
                    QString::fromUtf8(row.shortNameEn));
        // isFloat is set only for float rows; "Номер круга" keeps whatever the object starts with.
        if (row.isFloat)
            s->setProperty("isFloat", true);
        s->setIcon(QString::fromLatin1(LapSensorIcon));
        s->setProperty("isWarningPermit", false);
        list.append(s);
    }
    return list;
}

TheSensorConfig *sensorById(const VeskoSettings *dash, const QList<TheSensorConfig *> &lapSensors, uint8_t id)
{
    // Ids 164..179 index the lap list at id - 164. 166 gives "Текущий круг", while 169..179 lie
    // past the five rows and give null.
    if (id >= 164 && id <= 179) {
        const int index = id - 164;
        return index < lapSensors.size() ? lapSensors.at(index) : nullptr;
    }
    // Null without a dash, for ids 32..99 and for 180..255. Ids 0..31 and 100..163 are looked up
    // in the dash.
    if (!dash || (id > 31 && id < 100) || id > 163)
        return nullptr;
    return dash->sensorById(id);
}

} // namespace Catalogues
