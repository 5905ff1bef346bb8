/*
 * Keeps one instance per key through a shared memory segment that only the running instance
 * creates. The constructor derives separate hashed names for the system semaphore and the segment
 * and clears a segment that no process holds. startAsPrimary then either creates and zeroes the
 * segment, or hands the path over and gives up. A later instance writes a length-prefixed text
 * into the segment, and the primary reads it and zeroes it in takeIncomingFilePath. Each
 * segment.lock() here happens with the semaphore already held.
 */
#include "RunGuard.h"

#include <QCryptographicHash>
#include <cstdint>
#include <cstring>

namespace {

// Holds the system semaphore for one scope.
class SemaphoreLock
{
public:
    // acquire() blocks while the other process holds the semaphore; the destructor releases it on
    // every way out of the scope, early returns included.
    explicit SemaphoreLock(QSystemSemaphore &s) : sem(s) { sem.acquire(); }
    ~SemaphoreLock() { sem.release(); }
    SemaphoreLock(const SemaphoreLock &) = delete;
    SemaphoreLock &operator=(const SemaphoreLock &) = delete;

private:
    QSystemSemaphore &sem;
};

// Sent in place of a path that is empty or too long for the segment.
const QLatin1String JustFocus("just_focus");

// Destroyed at exit, which detaches (and so removes) the segment.
std::unique_ptr<RunGuard> g_global;

} // namespace

QString RunGuard::defaultKey()
{
    const QString env = qEnvironmentVariable("VESKO_INSTANCE_KEY");
    return env.isEmpty() ? QStringLiteral("vesko_mem_key") : env;
}

QString RunGuard::keyHash(const QString &key, const QString &salt)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(key.toUtf8());
    hash.addData(salt.toUtf8());
    return QString::fromLatin1(hash.result().toHex());
}

RunGuard::RunGuard(const QString &key)
    : baseKey(key),
      lockKey(keyHash(baseKey, QStringLiteral("_memLockKey"))),
      segmentKey(keyHash(baseKey, QStringLiteral("_sharedmemKey"))),
      segment(segmentKey),
      segmentLock(lockKey, 1, QSystemSemaphore::Open)
{
    // A segment left behind by an instance that was killed has no process
    // attached: attaching and detaching once removes it.
    SemaphoreLock lock(segmentLock);
    QSharedMemory probe(segmentKey);
    // The attach result is not needed: the probe detaches when it leaves scope, and that alone
    // clears a segment nobody else holds.
    probe.attach();
}

RunGuard::~RunGuard()
{
    SemaphoreLock lock(segmentLock);
    if (segment.isAttached())
        segment.detach();
}

RunGuard &RunGuard::global()
{
    if (!g_global)
        g_global = std::make_unique<RunGuard>();
    return *g_global;
}

void RunGuard::adoptGlobal(std::unique_ptr<RunGuard> guard)
{
    g_global = std::move(guard);
}

void RunGuard::setIncomingFilePath(char *path)
{
    incomingFilePath = QString::fromLocal8Bit(path);
}

void RunGuard::setIncomingFilePath(const QString &path)
{
    incomingFilePath = path;
}

bool RunGuard::checkOtherInstance()
{
    // A process that holds the segment itself reports no other instance.
    if (segment.isAttached())
        return false;
    SemaphoreLock lock(segmentLock);
    const bool attached = segment.attach();
    if (attached)
        segment.detach();
    return attached;
}

bool RunGuard::startAsPrimary()
{
    if (!segment.isAttached()) {
        bool other = false;
        {
            SemaphoreLock lock(segmentLock);
            // Attaching succeeds only when another process has created the segment; this probe
            // detaches at once so that create below can be tried.
            other = segment.attach();
            if (other)
                segment.detach();
        }
        if (other) {
            sendPathToPrimary();
            return false;
        }
    }
    bool created = false;
    {
        SemaphoreLock lock(segmentLock);
        // create fails when another process created the segment between the two locked sections;
        // that process is then treated as the primary and gets the path.
        created = segment.create(SegmentSize);
        if (created) {
            segment.lock();
            std::memset(segment.data(), 0, SegmentSize);
            segment.unlock();
        }
    }
    if (created) {
        isPrimary = true;
        return true;
    }
    sendPathToPrimary();
    detachMemory();
    return false;
}

QString RunGuard::handOverText(const QString &path)
{
    // Checked in characters first; the UTF-8 check then catches paths whose multi-byte characters
    // take them past 999 bytes.
    if (path.isEmpty() || path.size() > MaxPathChars)
        return JustFocus;
    const QByteArray utf8 = path.toUtf8();
    if (utf8.size() > MaxTextBytes)
        return JustFocus; // cannot be handed over whole: at least bring the window up
    return path;
}

void RunGuard::sendPathToPrimary()
{
    SemaphoreLock lock(segmentLock);
    if (!segment.attach())
        return;
    segment.lock();
    incomingFilePath = handOverText(incomingFilePath);
    const QByteArray utf8 = incomingFilePath.toUtf8();
    auto *data = static_cast<unsigned char *>(segment.data());
    // The length goes as two little-endian bytes before the text: a 10-byte path gives 0x0A, 0x00.
    // handOverText keeps the text to at most 999 bytes, so 2 + 999 fits the 1024-byte segment.
    data[0] = uint8_t(utf8.size() & 0xFF);
    data[1] = uint8_t(utf8.size() >> 8);
    std::memcpy(data + 2, utf8.constData(), size_t(utf8.size()));
    segment.unlock();
    segment.detach();
}

QString RunGuard::takeIncomingFilePath()
{
    if (!incomingFilePath.isEmpty()) {
        QString path;
        path.swap(incomingFilePath);
        return path;
    }
    QString result;
    if (isPrimary) {
        SemaphoreLock lock(segmentLock);
        if (segment.isAttached()) {
            segment.lock();
            auto *data = static_cast<unsigned char *>(segment.data());
            // A length outside 1..999 yields nothing; the whole segment is zeroed either way, so
            // each text is read only once.
            const int n = data[0] | (data[1] << 8);
            if (n >= 1 && n <= MaxTextBytes)
                result = QString::fromUtf8(reinterpret_cast<const char *>(data + 2), n);
            std::memset(data, 0, SegmentSize);
            segment.unlock();
        }
    }
    return result;
}

void RunGuard::detachMemory()
{
    SemaphoreLock lock(segmentLock);
    if (segment.isAttached())
        segment.detach();
}
