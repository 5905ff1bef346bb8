#include "RefLapStore.h"

#include "FileWrite.h"
#include "OutsideFile.h"
#include "RefLapRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    const FileWrite::Result written = FileWrite::writeWhole(m_path, record);
    m_lastFailureNoRoom = written == FileWrite::NoRoom;
    if (written != FileWrite::Written)
        return false;
    m_bytes = record;
    m_loaded = true;
    return true;
}

QString RefLapStore::failedText() const
{
    return m_lastFailureNoRoom ? saveFailedText() + QStringLiteral(": ") + FileWrite::noRoomText() : saveFailedText();
}

bool RefLapStore::remove()
{
    m_lastFailureNoRoom = false;
    if (QFileInfo::exists(m_path) && !QFile::remove(m_path))
        return false;
    m_bytes.clear();
    m_loaded = true;
    return true;
}
