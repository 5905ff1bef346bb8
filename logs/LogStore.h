#pragma once

// The local log folder (generic data location + "/Vesko/"): its ".vlog" list, import,
// plain export, delete, and a ".vlog" handed to the program from outside.

#include <QDir>
#include <QFuture>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <atomic>
#include <memory>

class LogStore : public QObject
{
    Q_OBJECT
public:
    explicit LogStore(QObject *parent = nullptr);
    // Calls off the imports still running and waits for them (their partial copies
    // are removed).
    ~LogStore() override;

    // The largest file taken as a log: a log's container is never much longer than
    // the content the reader accepts (stored zlib blocks add 5 bytes in 64 KB).
    static qint64 maxImportSize();

    // The platform's folder: generic data location + "/Vesko/".
    static QString defaultFolderPath();

    // Sets up the folder (created when missing) and removes what interrupted writes
    // of its files left there; `folderPath` ends with "/".
    void setupLogDir(const QString &folderPath);
    static void removeLeftovers(const QString &folderPath);
    QString logFolderPath() const { return m_folderPath; }

    // One map per ".vlog" file (any letter case, hidden ones too), newest first:
    // "name", "path", "apath", "size", "date" ("dd MMM hh:mm" of the birth time).
    QVariantList localLogsFilesList() const;

    // Copies a file (path or "file:" URL) into the folder under its own name. Returns
    // the name followed by "\n", copying nothing, when the folder already holds that
    // name (or an import of it runs) or the name does not end in ".vlog" (any letter
    // case). Only a regular file is taken: anything else is refused at once with a
    // notice. The copy runs off the GUI thread, at most maxImportSize() bytes, and
    // ends with localLogsFileListUpdateSignal (and a notice when it failed);
    // importsDone() follows when no import runs any more.
    QString importVlog(const QString &inputPath);
    bool importing() const { return !m_importing.isEmpty(); }

    // Replaces `outputPath` by a copy of `inputPath`, through a temporary file.
    // Returns true on success.
    bool exportVlog(const QString &inputPath, const QString &outputPath);

    // Removes a file of the log folder (nothing outside it); always signals the list.
    void deleteFileWithAbsolutePath(const QString &filename);

    // A path handed over on the command line or by a second instance: the notice map
    // for a ".vlog" that exists, an empty map otherwise.
    static QVariantMap incomingVlogInfo(const QString &path);

    // The ".vlog" branch of loading a file from outside: turns the URL text into a
    // path and asks for the lap analysis of it, or says the file is not there.
    void openExternalVlog(const QString &url);

signals:
    void localLogsFileListUpdateSignal();
    void showInfoMessage(const QString &infoMessageText);
    void incomingVlog_signal(const QString &vlog_path);
    void importsDone();

private:
    void importFinished(const QString &source, const QString &target, int status);
    static QString importFailedText(const QString &source, int status);

    QString m_folderPath;
    QDir m_dir;
    QSet<QString> m_importing; // targets of the imports that run
    QList<QFuture<void>> m_imports;
    std::shared_ptr<std::atomic_bool> m_cancelImports = std::make_shared<std::atomic_bool>(false);
};
