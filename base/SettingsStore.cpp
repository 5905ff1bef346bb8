#include "SettingsStore.h"

#include "ShownText.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>
#include <QSet>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <atomic>
#include <future>
#include <mutex>
#include <optional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcStore, "vesko.store", QtInfoMsg)

namespace {

// The store holds settings blocks and texts of a few hundred KB; a link's target of
// more is no store of this program.
constexpr qint64 MaxStoreSize = 64 * 1024 * 1024;

struct Notices
{
    QMutex mutex;
    std::function<void(const QString &)> receiver;
    QSet<QString> given;
};

Notices &notices()
{
    static Notices n;
    return n;
}

// One claim or write of the store at a time in the program: a claim never removes
// the temporary of a write under way, nor a write finds the file half claimed.
QRecursiveMutex &storeMutex()
{
    static QRecursiveMutex m;
    return m;
}

// The claim made ahead at start (SettingsStore::claimAhead).
struct Ahead
{
    std::mutex mutex;
    std::shared_future<SettingsStore::Claim> claim; // set once the claim is made
    std::future<void> whole;                        // the claim and what follows it
};

Ahead &ahead()
{
    static Ahead a;
    return a;
}

// Writes wait for the claim made ahead: it decides where they go.
void waitForClaimAhead()
{
    std::shared_future<SettingsStore::Claim> claim;
    {
        const std::lock_guard<std::mutex> lock(ahead().mutex);
        claim = ahead().claim;
    }
    if (claim.valid())
        claim.wait();
}

// The store kept in memory while its lock cannot be cleared: this run's changes over
// what the file holds. They stay over it until a write of the store takes them.
struct Memory
{
    QMutex mutex;
    bool held = false;
    bool cleared = false;
    QHash<QString, std::optional<QVariant>> values; // nullopt: removed
};

Memory &memory()
{
    static Memory m;
    return m;
}

// Makes `change` in memory and returns true while the store is held there.
bool changedInMemory(const std::function<void(Memory &)> &change)
{
    Memory &m = memory();
    const QMutexLocker lock(&m.mutex);
    if (!m.held)
        return false;
    change(m);
    return true;
}

// True when something stands at the store's lock in a folder that cannot be written:
// QSettings would wait for that lock for good.
bool lockBlocked(const QString &lock)
{
    const QFileInfo entry(lock);
    return (entry.exists() || entry.isSymLink()) && !QFileInfo(entry.absolutePath()).isWritable();
}

} // namespace

SettingsStore::SettingsStore(QObject *parent) : QSettings(parent) {}

SettingsStore::~SettingsStore()
{
    // QSettings writes what is left when it goes: claimed here first.
    sync();
}

QString SettingsStore::filePath()
{
#ifdef Q_OS_WIN
    return {}; // the registry
#else
    const QString org = QCoreApplication::organizationName();
    const QString app = QCoreApplication::applicationName();
    if (org.isEmpty())
        return {};
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' + org + u'/'
        + (app.isEmpty() ? org : app) + QStringLiteral(".conf");
#endif
}

SettingsStore::Claim SettingsStore::claim()
{
    const QMutexLocker lock(&storeMutex());
    Claim c;
    const QString path = filePath();
    if (path.isEmpty())
        return c;
    FileWrite::removeLeftovers(path);
    c.result = FileWrite::claimOwn(path, MaxStoreSize, &c.linkTarget, &c.targetRead);
    const QString lockPath = path + QStringLiteral(".lock");
    FileWrite::Result locked = FileWrite::claimLock(lockPath);
    // A folder that holds something would keep QSettings waiting for the lock for
    // good: it is moved aside, whole.
    for (int n = 1; locked == FileWrite::NotAFile && n <= 99; ++n) {
        if (QDir().rename(lockPath, lockPath + QStringLiteral(".%1").arg(n)))
            locked = FileWrite::Written;
    }
    // A lock that stays where it is: the store's folder is the reason, not the file.
    if (locked == FileWrite::NotAFile)
        locked = FileWrite::Failed;
    const bool blocked = lockBlocked(lockPath);
    if (blocked && locked == FileWrite::Written)
        locked = FileWrite::Failed;
    {
        Memory &m = memory();
        const QMutexLocker held(&m.mutex);
        m.held = blocked;
    }
    if (locked != FileWrite::Written && (c.result == FileWrite::Written || c.result == FileWrite::Replaced))
        c.result = locked;
    return c;
}

void SettingsStore::claimAhead(std::function<void(const Claim &)> then)
{
    Ahead &a = ahead();
    const std::lock_guard<std::mutex> lock(a.mutex);
    auto made = std::make_shared<std::promise<Claim>>();
    a.claim = made->get_future().share();
    a.whole = std::async(std::launch::async, [made, then = std::move(then)] {
        const Claim c = claim();
        made->set_value(c);
        if (then)
            then(c);
    });
}

SettingsStore::Claim SettingsStore::takeClaim()
{
    Ahead &a = ahead();
    std::future<void> whole;
    std::shared_future<Claim> claimed;
    {
        const std::lock_guard<std::mutex> lock(a.mutex);
        whole = std::move(a.whole);
        claimed = std::move(a.claim);
        a.claim = {};
    }
    if (!whole.valid())
        return claim();
    whole.get();
    return claimed.get();
}

bool SettingsStore::heldInMemory()
{
    Memory &m = memory();
    const QMutexLocker lock(&m.mutex);
    return m.held;
}

namespace {

const QString NotKeptKey = QStringLiteral("not kept");

// Something was changed through any handle on the store and not yet found written
// (QSettings shares the changes of one file between its handles: any of them may
// write them).
std::atomic_bool changed{false};

// True when the store's file holds every key this store holds, and whole: QSettings
// writes one line per key and ends every line, but on a full disk it may put a file
// cut short in place of the old one and report nothing.
bool holdsAll(const QString &path, qsizetype keys)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return keys == 0;
    const QByteArray bytes = file.readAll();
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        return false;
    qsizetype lines = 0;
    for (const QByteArray &line : bytes.split('\n')) {
        if (!line.startsWith('[') && line.contains('='))
            ++lines;
    }
    return lines == keys;
}

// A second name of the file at `path` (Unix: a hard link, "<file>.NNNNNN", which
// the next start removes should the program stop before it does); empty where
// there can be none.
QString linkPrevious(const QString &path)
{
#ifdef Q_OS_UNIX
    for (int n = 0; n < 8; ++n) {
        const QString name = path + u'.' + QString::number(QRandomGenerator::global()->bounded(100000, 999999));
        if (::link(QFile::encodeName(path).constData(), QFile::encodeName(name).constData()) == 0)
            return name;
    }
#else
    Q_UNUSED(path);
#endif
    return {};
}

bool sameFile(const QString &a, const QString &b)
{
#ifdef Q_OS_UNIX
    struct stat sa {}, sb {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
           && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
#else
    Q_UNUSED(a);
    Q_UNUSED(b);
    return false;
#endif
}

// Renames `previous` over `path` (only ever called with a second name made by
// linkPrevious()).
void putBack(const QString &previous, const QString &path)
{
#ifdef Q_OS_UNIX
    ::rename(QFile::encodeName(previous).constData(), QFile::encodeName(path).constData());
#else
    Q_UNUSED(previous);
    Q_UNUSED(path);
#endif
}

} // namespace

void SettingsStore::sync()
{
    waitForClaimAhead();
    const QMutexLocker lock(&storeMutex());
    const Claim c = claim();
    if (c.result == FileWrite::Replaced && !c.linkTarget.isEmpty())
        notice(linkReplacedText(fileName(), c.linkTarget, c.targetRead));
    if (c.result == FileWrite::NotAFile || heldInMemory()) {
        notKept(c.result); // nothing written: the changes wait
        return;
    }
    takeFromMemory();
    const QString path = filePath();
    if (path.isEmpty()) {
        QSettings::sync();
        return;
    }
    if (!changed.exchange(false)) {
        QSettings::sync(); // reads what changed on disk; nothing to write
        return;
    }
    // The file as it was, under a second name (a hard link: no room needed), to be
    // put back should the write leave less than a whole store.
    const bool existed = QFileInfo(path).isFile();
    const QString previous = existed ? linkPrevious(path) : QString();
    QSettings::sync();
    if (holdsAll(path, allKeys().size())) {
        if (!previous.isEmpty())
            QFile::remove(previous);
        return;
    }
    // Not written. A file cut short in place of the old one gives way to the old
    // one; one that was not there before goes.
    if (!previous.isEmpty()) {
        if (!sameFile(path, previous))
            putBack(previous, path);
        QFile::remove(previous);
    } else if (!existed && QFileInfo(path).isFile()) {
        QFile::remove(path);
    }
    changed = true; // still to be written
    notKept(c.result);
}

void SettingsStore::takeFromMemory()
{
    Memory &m = memory();
    const QMutexLocker lock(&m.mutex);
    if (!m.cleared && m.values.isEmpty())
        return;
    changed = true;
    if (m.cleared)
        QSettings::clear();
    for (auto it = m.values.cbegin(); it != m.values.cend(); ++it) {
        if (it.value())
            QSettings::setValue(it.key(), *it.value());
        else
            QSettings::remove(it.key());
    }
    m.cleared = false;
    m.values.clear();
}

void SettingsStore::setValue(const QString &key, const QVariant &value)
{
    waitForClaimAhead();
    if (changedInMemory([&](Memory &m) { m.values.insert(key, value); }))
        return;
    changed = true;
    QSettings::setValue(key, value);
}

void SettingsStore::remove(const QString &key)
{
    waitForClaimAhead();
    if (changedInMemory([&](Memory &m) { m.values.insert(key, std::nullopt); }))
        return;
    changed = true;
    QSettings::remove(key);
}

void SettingsStore::clear()
{
    waitForClaimAhead();
    if (changedInMemory([](Memory &m) {
            m.cleared = true;
            m.values.clear();
        }))
        return;
    changed = true;
    QSettings::clear();
}

QVariant SettingsStore::value(const QString &key, const QVariant &defaultValue) const
{
    // QSettings opens the file at the first read: never before it is claimed (a FIFO
    // there would be read for good).
    waitForClaimAhead();
    {
        Memory &m = memory();
        const QMutexLocker lock(&m.mutex);
        const auto it = m.values.constFind(key);
        if (it != m.values.cend())
            return it.value() ? *it.value() : defaultValue;
        if (m.cleared)
            return defaultValue;
    }
    return QSettings::value(key, defaultValue);
}

bool SettingsStore::contains(const QString &key) const
{
    waitForClaimAhead();
    {
        Memory &m = memory();
        const QMutexLocker lock(&m.mutex);
        const auto it = m.values.constFind(key);
        if (it != m.values.cend())
            return bool(it.value());
        if (m.cleared)
            return false;
    }
    return QSettings::contains(key);
}

void SettingsStore::notKept(FileWrite::Result claimed)
{
    if (!noticeGiven(NotKeptKey))
        notice(notKeptText() + failureReason(claimed), NotKeptKey);
}

bool SettingsStore::event(QEvent *event)
{
    // QSettings' own write, some time after a change.
    if (event->type() == QEvent::UpdateRequest) {
        sync();
        return true;
    }
    return QSettings::event(event);
}

QString SettingsStore::failureReason(FileWrite::Result claimed)
{
    const QString path = filePath();
    if (claimed == FileWrite::NotAFile || claimed == FileWrite::NoRoom)
        return FileWrite::reasonText(claimed, path);
    const QString folder = QFileInfo(path).absolutePath();
    const FileWrite::Result probed = FileWrite::probeFolder(folder);
    if (probed != FileWrite::Written)
        return FileWrite::reasonText(probed, path);
    return ShownText::asWritten(path);
}

QString SettingsStore::linkReplacedText(const QString &path, const QString &target, bool targetRead)
{
    return QStringLiteral("Файл настроек \"%1\" был ссылкой на \"%2\". Ссылка заменена %3: "
                          "настройки программы теперь хранятся в \"%1\"")
        .arg(ShownText::asWritten(path), ShownText::asWritten(target),
             targetRead ? QStringLiteral("копией этого файла") : QStringLiteral("новым файлом (прочитать его не удалось)"));
}

void SettingsStore::setNoticeReceiver(std::function<void(const QString &)> receiver)
{
    Notices &n = notices();
    const QMutexLocker lock(&n.mutex);
    n.receiver = std::move(receiver);
    n.given.clear();
}

bool SettingsStore::noticeGiven(const QString &once)
{
    Notices &n = notices();
    const QMutexLocker lock(&n.mutex);
    return n.given.contains(once);
}

void SettingsStore::notice(const QString &text, const QString &once)
{
    Notices &n = notices();
    std::function<void(const QString &)> receiver;
    {
        const QMutexLocker lock(&n.mutex);
        const QString key = once.isEmpty() ? text : once;
        if (n.given.contains(key))
            return;
        n.given.insert(key);
        receiver = n.receiver;
    }
    qCWarning(lcStore).noquote() << ShownText::plain(text);
    if (receiver)
        receiver(text);
}
