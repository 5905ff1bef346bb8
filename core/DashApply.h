#pragma once

#include <QElapsedTimer>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class QTimer;
class DashStorage;
class SettingsHost;

// Writing the edited dash model back into the kernel's block, storing it and
// queueing what changed (one section alone, else the whole block), and the small
// edits of the current skin and the brightness made from the pages.
class DashApply
{
public:
    // Bits of the changed-sections mask.
    enum Section : int {
        SkinsPosBit = 1, SensorsBit = 2, CustomSensorsBit = 4, CommonBit = 8, CustomAnalogBit = 16, ExtraBit = 32
    };
    static constexpr int PwmMinIntervalMs = 100;

    DashApply(SettingsHost *host, DashStorage &storage);
    ~DashApply();

    // False when there was nothing to apply (no change, and not the whole block).
    bool applyNewVeskoSettings(bool isFull);
    void saveNewSkinSettings(int settingsIndex, int settingsValue);
    void saveNewSkinPos(int s_index, int p_index);
    void changeSkinMode();
    void setPwmDuty(int duty, int lcdOrLeds, int needSend);

    // The data type and parameter queued for a mask of changed sections.
    struct Choice { uint8_t type; uint32_t parameter; };
    static Choice choiceForMask(int mask, uint8_t currSkin);

private:
    void sendPendingPwm();

    SettingsHost *host;
    DashStorage &dashStorage;
    QElapsedTimer lastPwmCommandTime; // invalid until the first brightness command
    // A brightness value held back by the rate limit, per kind (lcd, leds, light
    // sensor): sent when the interval has passed, so the last choice always arrives.
    std::array<int, 3> pendingPwm{-1, -1, -1};
    std::unique_ptr<QTimer> pwmTimer;
};
