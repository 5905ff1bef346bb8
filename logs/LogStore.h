#pragma once

// The local log folder (generic data location + "/Vesko/"): its ".vlog" list, import,
// plain export, delete, and a ".vlog" handed to the program from outside.

#include "FileWrite.h"

#include <QDir>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class LogStore : public QObject
{
    Q_OBJECT
public:
    explicit LogStore(QObject *parent = nullptr);

    // The platform's folder: generic data location + "/Vesko/".
    static QString defaultFolderPath();

    // Sets up the folder (created when missing); `folderPath` ends with "/".
    void setupLogDir(const QString &folderPath);
    QString logFolderPath() const { return m_folderPath; }

    // One map per ".vlog" file (any letter case, hidden ones too), newest first:
    // "name", "path", "apath", "size", "date" ("dd MMM hh:mm" of the birth time).
    QVariantList localLogsFilesList() const;

    // Copies a file (path or "file:" URL) into the folder under its own name. Returns
    // the name followed by "\n", copying nothing, when the folder already holds that
    // name or the name does not end in ".vlog" (any letter case).
    QString importVlog(const QString &inputPath);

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

    // Copies through a temporary file next to the target; false when anything fails,
    // and `why` (when given) says whether the copy did not fit.
    static bool copyFile(const QString &from, const QString &to, FileWrite::Result *why = nullptr);

signals:
    void localLogsFileListUpdateSignal();
    void showInfoMessage(const QString &infoMessageText);
    void incomingVlog_signal(const QString &vlog_path);

private:
    QString m_folderPath;
    QDir m_dir;
};
