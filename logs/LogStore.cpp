#include "LogStore.h"

#include "LocalPath.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStandardPaths>

LogStore::LogStore(QObject *parent) : QObject(parent) {}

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

bool LogStore::copyFile(const QString &from, const QString &to, FileWrite::Result *why)
{
    FileWrite::Result dummy;
    FileWrite::Result &result = why ? *why : dummy;
    result = FileWrite::Failed;
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly)) {
        result = FileWrite::openFailure(out);
        return false;
    }
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        if (!FileWrite::writeAll(out, chunk.constData(), chunk.size(), &result)) {
            out.cancelWriting();
            return false;
        }
    }
    if (in.error() != QFileDevice::NoError) {
        out.cancelWriting();
        return false;
    }
    result = FileWrite::commit(out);
    return result == FileWrite::Written;
}

QString LogStore::importVlog(const QString &inputPath)
{
    const QString path = LocalPath::fromUrlOrPath(inputPath);
    const QString name = QFileInfo(path).fileName();
    const QString target = m_dir.absolutePath() + u'/' + name;
    // Only logs are taken: any other file would lie in the folder unlisted.
    if (name.isEmpty() || !name.endsWith(QLatin1String(".vlog"), Qt::CaseInsensitive) || QFileInfo::exists(target))
        return name + u'\n';
    FileWrite::Result why;
    if (!copyFile(path, target, &why))
        emit showInfoMessage(why == FileWrite::NoRoom
                                 ? QStringLiteral("Не удалось импортировать файл: ") + FileWrite::noRoomText() + u'\n' + path
                                 : QStringLiteral("Не удалось импортировать файл\n") + path);
    emit localLogsFileListUpdateSignal();
    return {};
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
        emit showInfoMessage(QStringLiteral("Нельзя экспортировать лог в тот же файл\n") + outputPath);
        return false;
    }
    FileWrite::Result why;
    if (!copyFile(inputPath, outputPath, &why)) {
        emit showInfoMessage(why == FileWrite::NoRoom
                                 ? QStringLiteral("Ошибка сохранения файла: ") + FileWrite::noRoomText()
                                 : QStringLiteral("Ошибка сохранения файла, пожалуйста проверьте привелегии приложения"));
        return false;
    }
    emit showInfoMessage(QStringLiteral("Успешно экспортирован лог\n") + outputPath);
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
