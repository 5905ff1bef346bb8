#include "RefLapStore.h"

#include "FileWrite.h"
#include "OutsideFile.h"
#include "RefLapRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "SettingsStore.h"
#include <QStandardPaths>

namespace {

QString besideStore(const SettingsStore &store)
{
    const QFileInfo file(store.fileName());
    const QString folder = file.isAbsolute() ? file.absolutePath()
                                             : QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return folder + u'/' + QLatin1String(RefLapStore::FileName);
}

} // namespace

RefLapStore::RefLapStore(SettingsStore &store) : RefLapStore(store, besideStore(store)) {}

RefLapStore::RefLapStore(SettingsStore &store, const QString &filePath) : m_store(store), m_path(filePath)
{
    // A lap of 3 MB whose write was cut short leaves its temporary beside the file.
    FileWrite::removeLeftovers(m_path);
    migrate();
}

void RefLapStore::migrate()
{
    const QString key = QLatin1String(OldStoreKey);
    if (!m_store.contains(key))
        return;
    const QByteArray old = m_store.value(key).toByteArray();
    // A lap already in the file came after the key's (the key stays only when a move
    // failed), and a key without a whole lap brings nothing: either way the key goes.
    if (!RefLapRecord::isValid(old) || contains()) {
        dropOldKey();
        return;
    }
    // setValue() drops the key once the file holds the lap.
    if (!setValue(old)) {
        // Left where it was, and moved at the next start; meanwhile it is the lap.
        m_bytes = old;
        m_loaded = true;
    }
}

void RefLapStore::dropOldKey()
{
    const QString key = QLatin1String(OldStoreKey);
    if (!m_store.contains(key))
        return;
    m_store.remove(key);
    m_store.sync();
}

QByteArray RefLapStore::value() const
{
    if (!m_loaded) {
        m_loaded = true;
        // Nothing longer than the largest record is ever written here.
        const OutsideFile::Read r = OutsideFile::readAll(m_path, RefLapRecord::kMaxSize);
        // Checked as a ".vrl" import checks its lap: a damaged file is no lap.
        m_bytes = r.status == OutsideFile::Status::Ok && RefLapRecord::isValid(r.data) ? r.data : QByteArray();
    }
    return m_bytes;
}

bool RefLapStore::setValue(const QByteArray &record)
{
    if (record.isEmpty())
        return remove();
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    m_lastFailure = FileWrite::writeOwn(m_path, record);
    if (m_lastFailure != FileWrite::Written)
        return false;
    m_bytes = record;
    m_loaded = true;
    dropOldKey();
    return true;
}

QString RefLapStore::failedText() const
{
    switch (m_lastFailure) {
    case FileWrite::NoRoom:
        return saveFailedText() + QStringLiteral(": ") + FileWrite::noRoomText();
    case FileWrite::NotAFile:
    case FileWrite::CannotCreate:
        return saveFailedText() + QStringLiteral(": ") + FileWrite::reasonText(m_lastFailure, m_path);
    default:
        return saveFailedText();
    }
}

bool RefLapStore::remove()
{
    m_lastFailure = FileWrite::Written;
    const QFileInfo entry(m_path);
    // A link goes itself (whatever it points to, or to nothing); a folder stays.
    if (entry.isDir() && !entry.isSymLink()) {
        m_lastFailure = FileWrite::NotAFile;
        return false;
    }
    if ((entry.exists() || entry.isSymLink()) && !QFile::remove(m_path)) {
        m_lastFailure = FileWrite::Failed;
        return false;
    }
    m_bytes.clear();
    m_loaded = true;
    dropOldKey();
    return true;
}
