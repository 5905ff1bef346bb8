#include "RefLapStore.h"

#include "OutsideFile.h"
#include "RefLapRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

namespace {

QString besideStore(const QSettings &store)
{
    const QFileInfo file(store.fileName());
    const QString folder = file.isAbsolute() ? file.absolutePath()
                                             : QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return folder + u'/' + QLatin1String(RefLapStore::FileName);
}

} // namespace

RefLapStore::RefLapStore(QSettings &store) : RefLapStore(store, besideStore(store)) {}

RefLapStore::RefLapStore(QSettings &store, const QString &filePath) : m_path(filePath)
{
    migrate(store);
}

void RefLapStore::migrate(QSettings &store)
{
    const QString key = QLatin1String(OldStoreKey);
    if (!store.contains(key))
        return;
    const QByteArray old = store.value(key).toByteArray();
    const bool moved = old.isEmpty() ? remove() : setValue(old);
    if (!moved) {
        // Left where it was, and moved at the next start; meanwhile it is the lap.
        m_bytes = old;
        m_loaded = true;
        return;
    }
    store.remove(key);
    store.sync();
}

QByteArray RefLapStore::value() const
{
    if (!m_loaded) {
        m_loaded = true;
        // Nothing longer than the largest record is ever written here.
        const OutsideFile::Read r = OutsideFile::readAll(m_path, RefLapRecord::kMaxSize);
        m_bytes = r.status == OutsideFile::Status::Ok ? r.data : QByteArray();
    }
    return m_bytes;
}

bool RefLapStore::setValue(const QByteArray &record)
{
    if (record.isEmpty())
        return remove();
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly) || f.write(record) != record.size() || !f.flush()) {
        f.cancelWriting();
        return false;
    }
    if (!f.commit())
        return false;
    m_bytes = record;
    m_loaded = true;
    return true;
}

bool RefLapStore::remove()
{
    if (QFileInfo::exists(m_path) && !QFile::remove(m_path))
        return false;
    m_bytes.clear();
    m_loaded = true;
    return true;
}
