#include "DashStorage.h"

#include <QSettings>

bool DashStorage::loadStoredBlock(QSettings &store)
{
    block.fill('\0', DashBlock::Size);
    store.sync();
    const QByteArray stored = store.value(QLatin1String(StoreKey)).toByteArray();
    if (stored.size() != DashBlock::Size)
        return false;
    block = stored;
    return true;
}
