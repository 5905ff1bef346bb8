#pragma once

// Where one PDM function slot is used: the answer of PdmSettings::getFuncUsage,
// built afresh for every search.

#include <QList>
#include <QString>
#include <array>
#include <cstdint>

struct PdmFuncUsage
{
    static constexpr int Keypads = 4;

    QList<uint> usedByCounters;       // counter slots that count it or override with it
    QList<uint> usedByFunctions;      // global function slots that contain it
    QList<uint> usedByOutputs;        // outputs whose condition list contains it
    QList<uint> usedByPwmOutputs;     // outputs whose PWM levels use it
    QList<uint32_t> usedByCanIds;     // enabled user CAN transmit messages that send it
    std::array<QList<uint>, Keypads> usedByKeypadButtons; // per keypad: buttons whose lamp uses it
    bool usedByMasterShutdown = false;
    bool usedByMasterRetry = false;
    bool usedBySleep = false;
    QString kindText; // "Глобальная функция", "Счетчик", "Встроенная функция", joined

    bool isUsed() const
    {
        if (usedByCounters.size() || usedByFunctions.size() || usedByOutputs.size() || usedByPwmOutputs.size()
            || usedByCanIds.size() || usedByMasterShutdown || usedByMasterRetry || usedBySleep)
            return true;
        for (const auto &buttons : usedByKeypadButtons) {
            if (!buttons.isEmpty())
                return true;
        }
        return false;
    }
};
