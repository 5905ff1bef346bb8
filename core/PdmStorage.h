#pragma once

#include "DeviceBlocks.h"

#include <QByteArray>

class QSettings;

// The PDM settings block (40,960 bytes) and its copy in the settings store.
class PdmStorage
{
public:
    QByteArray block = QByteArray(PdmBlock::Size, '\0');
};
