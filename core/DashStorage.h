#pragma once

#include "DeviceBlocks.h"

#include <QByteArray>

class QSettings;

// The dash settings block (28,876 bytes) and its copy in the settings store
// under "allSettingsData".
class DashStorage
{
public:
    static constexpr const char *StoreKey = "allSettingsData";

    QByteArray block = QByteArray(DashBlock::Size, '\0');

    // Zeroes the block and copies a stored full-size block into it. False when
    // the store holds no full-size block (the block stays zeroed).
    bool loadStoredBlock(QSettings &store);
};
