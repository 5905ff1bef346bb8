#include "LogStore.h"

#include "FileWrite.h"
#include "FirmwareVersion.h"
#include "LocalPath.h"
#include "OutsideFile.h"
#include "ShownText.h"
#include "VlogReader.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <limits>

LogStore::LogStore(QObject *parent) : QObject(parent) {}

LogStore::~LogStore()
{
    m_cancelImports->store(true);
    for (QFuture<void> &f : m_imports)
        f.waitForFinished();
}

qint64 LogStore::maxImportSize()
{
    return VlogReader::MaxContainerSize;
}

QString LogStore::defaultFolderPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Vesko/");
}

void LogStore::setupLogDir(const QString &folderPath)
{
    m_folderPath = folderPath;
    m_dir = QDir();
    m_dir.setFilter(QDir::Files | QDir::NoSymLinks | QDir::Writable | QDir::Hidden | QDir::NoDotAndDotDot);
    m_dir.setNameFilters({QStringLiteral("*.vlog")});
    m_dir.setSorting(QDir::NoSort);
    if (!m_dir.cd(folderPath)) {
        if (QDir().mkpath(folderPath))
            m_dir.cd(folderPath);
    }
    removeLeftovers(folderPath);
}

void LogStore::removeLeftovers(const QString &folderPath)
{
    // What writes of the folder's own files left when the program was stopped
    // midway: the temporaries of downloaded and imported logs and of cached firmware,
    // in the form only the program gives ("<name>.XXXXXX.vesko-tmp"). Whatever else
    // lies there is the user's, whatever it looks like.
    const auto isOwn = [](const QString &own) {
        return own.endsWith(QLatin1String(".vlog"), Qt::CaseInsensitive) || FirmwareVersion::isValidFileName(own);
    };
    FileWrite::removeEntries(folderPath, [&isOwn](const QString &name) { return FileWrite::isTemporaryOf(name, isOwn); });
}

QVariantList LogStore::localLogsFilesList() const
{
    QDir dir(m_dir);
    dir.refresh();
    dir.setSorting(QDir::Time);
    QVariantList rows;
    const QLocale c = QLocale::c();
    for (const QFileInfo &fi : dir.entryInfoList()) {
        const QDateTime born = fi.birthTime();
        rows.append(QVariantMap{
            {QStringLiteral("name"), fi.fileName()},
            {QStringLiteral("path"), fi.filePath()},
            {QStringLiteral("apath"), fi.absoluteFilePath()},
            {QStringLiteral("size"), qint64(fi.size())},
            {QStringLiteral("date"), born.isValid() ? c.toString(born.toLocalTime(), QStringLiteral("dd MMM hh:mm")) : QString()},
        });
    }
    return rows;
}

QString LogStore::importVlog(const QString &inputPath)
{
    const QString path = LocalPath::fromUrlOrPath(inputPath);
    const QString name = QFileInfo(path).fileName();
    const QString target = m_dir.absolutePath() + u'/' + name;
    // Only logs are taken: any other file would lie in the folder unlisted.
    if (name.isEmpty() || !name.endsWith(QLatin1String(".vlog"), Qt::CaseInsensitive) || QFileInfo::exists(target)
        || m_importing.contains(target))
        return name + u'\n';
    // A folder, a FIFO or a device is refused before anything is read.
    {
        QFile probe;
        const OutsideFile::Status s = OutsideFile::openRegular(probe, path);
        if (s != OutsideFile::Status::Ok) {
            emit showInfoMessage(importFailedText(path, int(s)));
            return {};
        }
    }
    // A link to nothing holds no log: the copy takes the name itself (the link goes,
    // nothing is made where it points). Anything else at the name is kept.
    if (QFileInfo(target).isSymLink())
        QFile::remove(target);
    m_importing.insert(target);
    const qint64 limit = maxImportSize();
    const std::shared_ptr<std::atomic_bool> cancel = m_cancelImports;
    // The destructor waits for every copy, and a call queued to a store that is gone
    // is dropped with it: `this` is safe here.
    LogStore *self = this;
    m_imports.append(QtConcurrent::run([self, cancel, path, target, limit] {
        const OutsideFile::Status s = OutsideFile::copy(path, target, limit, cancel.get(), OutsideFile::Into::OwnNew);
        if (cancel->load())
            return;
        QMetaObject::invokeMethod(
            self, [self, path, target, s] { self->importFinished(path, target, int(s)); }, Qt::QueuedConnection);
    }));
    return {};
}

QString LogStore::importFailedText(const QString &source, int status)
{
    const auto s = OutsideFile::Status(status);
    // A log stored under that name while the copy ran (a download) is kept.
    if (s == OutsideFile::Status::Taken)
        return QStringLiteral("Файлы\n") + ShownText::asWritten(QFileInfo(source).fileName())
               + QStringLiteral("\nуже присутсвуют, их импорт отменен");
    if (s == OutsideFile::Status::NoRoom)
        return QStringLiteral("Не удалось импортировать файл: ") + FileWrite::noRoomText() + u'\n' + ShownText::asWritten(source);
    QString text = QStringLiteral("Не удалось импортировать файл\n") + ShownText::asWritten(source);
    if (s != OutsideFile::Status::Missing)
        text += u'\n' + OutsideFile::message(s);
    return text;
}

void LogStore::importFinished(const QString &source, const QString &target, int status)
{
    m_importing.remove(target);
    m_imports.erase(std::remove_if(m_imports.begin(), m_imports.end(), [](const QFuture<void> &f) { return f.isFinished(); }),
                    m_imports.end());
    const auto s = OutsideFile::Status(status);
    if (s != OutsideFile::Status::Ok && s != OutsideFile::Status::Cancelled)
        emit showInfoMessage(importFailedText(source, status));
    emit localLogsFileListUpdateSignal();
    if (m_importing.isEmpty())
        emit importsDone();
}

bool LogStore::exportVlog(const QString &inputPath, const QString &outputPath)
{
    const QFileInfo in(inputPath);
    const QFileInfo out(outputPath);
    if (!in.isFile()) {
        emit showInfoMessage(QStringLiteral("Похоже файл не найден"));
        return false;
    }
    if (out.exists() && in.canonicalFilePath() == out.canonicalFilePath()) {
        emit showInfoMessage(QStringLiteral("Нельзя экспортировать лог в тот же файл\n") + ShownText::asWritten(outputPath));
        return false;
    }
    // The folder's own file: no size limit but the file's.
    const OutsideFile::Status s = OutsideFile::copy(inputPath, outputPath, std::numeric_limits<qint64>::max());
    if (s != OutsideFile::Status::Ok) {
        emit showInfoMessage(s == OutsideFile::Status::NoRoom ? OutsideFile::message(s)
                                                              : OutsideFile::message(OutsideFile::Status::WriteError));
        return false;
    }
    emit showInfoMessage(QStringLiteral("Успешно экспортирован лог\n") + ShownText::asWritten(outputPath));
    return true;
}

void LogStore::deleteFileWithAbsolutePath(const QString &filename)
{
    const QFileInfo fi(filename);
    const QString folder = QFileInfo(m_dir.absolutePath()).canonicalFilePath();
    if (fi.isFile() && !folder.isEmpty() && QFileInfo(fi.absolutePath()).canonicalFilePath() == folder)
        QFile::remove(fi.absoluteFilePath());
    emit localLogsFileListUpdateSignal();
}

QVariantMap LogStore::incomingVlogInfo(const QString &path)
{
    if (!path.endsWith(QLatin1String(".vlog")) || !QFileInfo::exists(path))
        return {};
    return QVariantMap{{QStringLiteral("deviceId"), 0},
                       {QStringLiteral("fileType"), 2},
                       {QStringLiteral("isImport"), true},
                       {QStringLiteral("url"), path},
                       {QStringLiteral("fileName"), QFileInfo(path).fileName()}};
}

void LogStore::openExternalVlog(const QString &url)
{
    const QString path = LocalPath::fromUrlOrPath(url);
    if (QFileInfo(path).isFile())
        emit incomingVlog_signal(path);
    else
        emit showInfoMessage(QStringLiteral(
            "Упс, файл не найден!\n\nПроверьте разрешения доступа или недопустимые символы в имени файла"));
}
