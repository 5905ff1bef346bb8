#pragma once

// The program's settings store: QSettings' file of organisation and application
// "Vesko" in the user's scope (on Unix "Vesko/Vesko.conf" in the configuration
// folder, beside its lock "Vesko.conf.lock"). QSettings follows a link at its file
// and opens whatever stands there, so every write of the program's store goes
// through here and is claimed first (FileWrite::claimOwn, claimLock): a link, FIFO,
// socket or device at the file or at its lock is replaced, never written through or
// waited on, and a temporary an interrupted write left beside the file goes. A store
// that cannot be written is said once a run, with the reason.
//
// Use this type for every handle on the store (not a bare QSettings): its sync(),
// the write QSettings makes on its own after a change and the one at destruction
// are all claimed, one claim or write at a time in the whole program (the claim made
// ahead at start included). It holds its QSettings and gives out no reference to
// it, so no call reaches the store past the claim.
//
// Every write is judged by what the file holds afterwards: this store's keys with
// this store's values. One that did not get there (a read-only file or folder, a
// full disk, a lock that cannot be taken) is said once a run, with the reason, and
// the settings stay in memory for the run, to be written by a later sync that can.
//
// Something at the lock that cannot be cleared away (the folder is read-only) would
// keep QSettings' write waiting for good: the store is then kept in memory for the
// run (read as it was on disk, with this run's changes over it), never written, and
// the user is told once.

#include "FileWrite.h"

#include <QSettings>
#include <functional>

class SettingsStore : public QObject
{
    Q_OBJECT
public:
    explicit SettingsStore(QObject *parent = nullptr);
    ~SettingsStore() override;

    // Claims the file and its lock, then writes what changed and reads what changed
    // on disk.
    void sync();
    // QSettings' own, noting that the store has something to write (the write is
    // checked then; a sync with nothing to write only reads); in memory only while
    // the store cannot be written for its lock.
    void setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);
    void clear();
    QVariant value(const QString &key, const QVariant &defaultValue = QVariant()) const;
    bool contains(const QString &key) const;
    // QSettings' own (what the file and this run's changes hold, not what is kept in
    // memory for a store that cannot be written).
    QStringList allKeys() const;
    QString fileName() const;

    // The file QSettings keeps the store in; empty where the platform keeps it
    // elsewhere (the registry) or no application identity is set yet.
    static QString filePath();

    // What the claim found and did.
    struct Claim
    {
        FileWrite::Result result = FileWrite::Written; // Replaced: something else stood there
        QString linkTarget;                            // where a replaced link pointed
        bool targetRead = false;                       // its file was copied into the store
    };
    // Makes the store's file and its lock regular files or nothing, and removes what
    // interrupted writes left beside the file.
    static Claim claim();
    // The program's start: the claim is made on a worker thread while the window
    // loads, and `then` runs there after it. Every read and write through this type
    // waits for that claim first.
    static void claimAhead(std::function<void(const Claim &)> then = {});
    // The claim made ahead, once it and its `then` are done, when one was started and
    // not yet taken; else a claim made now.
    static Claim takeClaim();
    // True while the store is kept in memory for this run (see above).
    static bool heldInMemory();

    // What the user is told when the store cannot be written.
    static QString notKeptText() { return QStringLiteral("Настройки программы не будут сохранены: "); }
    // The notice when a link stood at the store's file and was replaced by a file.
    static QString linkReplacedText(const QString &path, const QString &target, bool targetRead);
    // Where the notices of the store go (the kernel's messages); each is given once
    // a run. Without a receiver they are only logged.
    static void setNoticeReceiver(std::function<void(const QString &)> receiver);
    // Gives the store's notice `text` unless it, or one of the same `once` key, was
    // given this run.
    static void notice(const QString &text, const QString &once = {});
    static bool noticeGiven(const QString &once);
    // The reason of a failed write, for the notice (a folder at the file, a full
    // disk, no rights in its folder).
    static QString failureReason(FileWrite::Result claimed);
    // Says once a run that the store is not kept, and why (`claimed`: what its claim
    // found).
    static void notKept(FileWrite::Result claimed);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QSettings m_settings;

    // The changes kept in memory while the store could not be written, handed to
    // QSettings now that it can be.
    void takeFromMemory();
};
