#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantMap>

// A file handed to the program (its command line, or a second start of it), as the
// main window's prompt reads it: device, file type, import flag, path and name by
// the file's suffix; a ".vlog" is described by the log store.
namespace IncomingFile {

QVariantMap describe(const QString &path);

} // namespace IncomingFile

// Looks once a second for a path a later start of the program handed over, and
// offers the file it names (or only brings the window forward).
class IncomingFileWatcher : public QObject
{
    Q_OBJECT
public:
    explicit IncomingFileWatcher(QObject *parent = nullptr);

    // One look: a handed-over path is offered, then the window is asked for.
    void poll();
    // Offers the file at `path`, or tells the user it is gone.
    void offer(const QString &path);

signals:
    void fileOffered(QVariantMap fileInfo);
    void focusWindow();
    void showInfoMessage(QString text);

private:
    QTimer m_timer;
};
