#pragma once

#include "DeviceBlocks.h"

#include <QByteArray>
#include <cstdint>

class SettingsHost;
class VeskoSettings;

// The dash settings block (28,876 bytes) and its copy in the settings store under
// "allSettingsData": loading with the repairs made to every loaded block, the
// factory defaults, the upgrade of the older 16,588-byte layout and the reset.
// Every load ends by reloading the dash model from the block; defaults are written
// into the block first and then loaded.
class DashStorage
{
public:
    static constexpr const char *StoreKey = "allSettingsData";
    static constexpr uint32_t ExtraInitMarker = 0x70809000;

    explicit DashStorage(SettingsHost *host = nullptr) : host(host) {}

    QByteArray block = QByteArray(DashBlock::Size, '\0');

    // keepCurrentBlock false: fill the block from the store (or the defaults) and
    // derive the kernel's skin, mode, logging flag and Wi-Fi credentials. True: the
    // caller has put a new block in memory and in the store; it is only repaired
    // (and, when a repair changed it, stored again and queued back as AllData).
    void loadDashBlock(bool keepCurrentBlock);


    void loadDefaultAllSettings();
    void loadDefaultSkinsSettings();
    void loadDefaultExtraSettings();
    bool transferOldExtraSettings();
    void resetVeskoSettings();

    // A settings block read from the dash (16,588 or 28,876 bytes): copied into the
    // block, upgraded when it lacks the extra section (and sent back when that moved
    // assignments), stored, loaded into the model, announced. A block of another size
    // changes nothing and is reported to the user; false then.
    bool storeReceivedBlock(const QByteArray &payload);

    // Stores the whole block under "allSettingsData" (and syncs when asked).
    void saveToStore(bool sync);

    // The block rules without the kernel, for the operations above and the tests.
    static void writeDefaultSkins(QByteArray &block);
    static void writeDefaultExtra(QByteArray &block);
    static void writeDefaultCommonAndAnalog(QByteArray &block, uint16_t utcOffset);
    static bool transferOldAssignments(QByteArray &block);
    // The whole default block. Its sensor records are built by `model` against the
    // default common section (the model's common settings are loaded from it first),
    // so the block is the same whatever the model held before.
    static QByteArray defaultBlock(VeskoSettings &model, uint16_t utcOffset);
    // The CRC-32 of the common section's first 976 bytes, stored at its byte 976.
    static void updateCommonCrc(QByteArray &block);
    // The current local offset from UTC, low 16 bits, as the dash keeps it.
    static uint16_t localUtcOffset16();

private:
    SettingsHost *host;
};
