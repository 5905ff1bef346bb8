#pragma once

#include <QObject>
#include <QSharedMemory>
#include <QString>
#include <QSystemSemaphore>
#include <memory>

// Keeps the program to one running instance. A later start hands its file path
// (or "just_focus") to the running one through a 1024-byte shared segment:
//   0: uint16 length N (0 = nothing handed over), 2: N bytes of UTF-8 text.
// Every touch of the segment happens under a system semaphore shared by both
// processes. The keys derive from "vesko_mem_key", or from VESKO_INSTANCE_KEY
// when that is set (tests give every run its own key).
class RunGuard : public QObject
{
    Q_OBJECT
public:
    static constexpr int SegmentSize = 1024;
    static constexpr int MaxTextBytes = 999;
    static constexpr int MaxPathChars = 1000;

    explicit RunGuard(const QString &key = defaultKey());
    ~RunGuard() override;

    // The process-wide guard, built on first use (main uses it before anything else).
    static RunGuard &global();
    // Makes guard the process-wide one; for a process that picks its key itself
    // and has not used global() yet.
    static void adoptGlobal(std::unique_ptr<RunGuard> guard);
    static QString defaultKey();
    // SHA-1 of key followed by salt, as 40 lower-case hexadecimal characters.
    static QString keyHash(const QString &key, const QString &salt);

    // True when this process became the running instance; otherwise the path (or
    // "just_focus") has been handed to the running one.
    bool startAsPrimary();
    // True when another process holds the segment.
    bool checkOtherInstance();
    // Hands incomingFilePath (or "just_focus") to the running instance.
    void sendPathToPrimary();
    // The next path to open: this process's own command-line path first, then a
    // handed-over text. Empty when there is nothing.
    QString takeIncomingFilePath();
    void detachMemory();
    bool isPrimaryInstance() const { return isPrimary; }

    // The text written to the segment for a path: "just_focus" for an empty path
    // and for one that does not fit the segment.
    static QString handOverText(const QString &path);

public slots:
    void setIncomingFilePath(char *path);
    void setIncomingFilePath(const QString &path);

private:
    const QString baseKey;
    const QString lockKey;
    const QString segmentKey;
    QString incomingFilePath;
    bool isPrimary = false;
    QSharedMemory segment;
    QSystemSemaphore segmentLock;
};
