#include "SettingsStore.h"

#include "ShownText.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QTemporaryDir>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>
#include <QSet>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <algorithm>
#include <atomic>
#include <cmath>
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

SettingsStore::SettingsStore(QObject *parent) : QObject(parent)
{
    // QSettings' own write after a change comes as an event to it: taken here.
    m_settings.installEventFilter(this);
}

QStringList SettingsStore::allKeys() const
{
    waitForClaimAhead();
    return m_settings.allKeys();
}

QString SettingsStore::fileName() const
{
    return m_settings.fileName();
}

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

// True when the store's file is whole and holds as many keys as this store: QSettings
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

// A value as the store's file gives it back, whatever type it was set with: QSettings
// writes numbers and truth values as text, a list of one as its one element, an
// empty list as no value, and the other types in a form that keeps them.
QString storedForm(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::QString:
        return v.toString();
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
        return v.toString();
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        QStringList parts;
        for (const QVariant &e : v.toList())
            parts << storedForm(e);
        return parts.join(QChar(0x1f));
    }
    case QMetaType::QByteArray:
        return QStringLiteral("@ByteArray:") + QString::fromLatin1(v.toByteArray().toHex());
    default:
        break;
    }
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << v;
    return QStringLiteral("@Variant:") + QString::fromLatin1(bytes.toHex());
}

// True when `read` (from the file) is `meant` as QSettings writes it: the same
// stored form, or the same number (written as text, read back as text or as the
// number itself).
bool sameStored(const QVariant &meant, const QVariant &read)
{
    if (storedForm(meant) == storedForm(read))
        return true;
    static const QList<int> numbers{QMetaType::Double, QMetaType::Float,     QMetaType::Int,   QMetaType::UInt,
                                    QMetaType::LongLong, QMetaType::ULongLong, QMetaType::Short, QMetaType::UShort,
                                    QMetaType::Long,   QMetaType::ULong,     QMetaType::Char,  QMetaType::SChar,
                                    QMetaType::UChar};
    const bool number = numbers.contains(meant.typeId());
    if (!number)
        return false;
    bool ok = false;
    const double a = meant.toDouble();
    const double b = read.toDouble(&ok);
    return ok && std::abs(a - b) <= 1e-6 * std::max(1.0, std::abs(a));
}

// True when the store's file holds this store's keys with this store's values (what
// the last write was to leave there), read from the file as it is on the disk now
// (a copy, read by a settings object of its own: QSettings keeps what it wrote of a
// file in memory and would answer from there).
bool holdsThisRun(const QString &path, const QSettings &store)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return store.allKeys().isEmpty();
    const QByteArray bytes = file.readAll();
    file.close();
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        return false;
    const QTemporaryDir dir;
    const QString copyPath = dir.filePath(QStringLiteral("store.conf"));
    QFile copy(copyPath);
    if (!dir.isValid() || !copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.flush()) {
        qCWarning(lcStore) << "the store's write cannot be compared here; its keys are counted";
        return holdsAll(path, store.allKeys().size());
    }
    copy.close();
    const QSettings onDisk(copyPath, QSettings::IniFormat);
    if (onDisk.status() != QSettings::NoError)
        return false;
    QStringList expected = store.allKeys();
    QStringList found = onDisk.allKeys();
    expected.sort();
    found.sort();
    if (expected != found)
        return false;
    for (const QString &key : std::as_const(expected)) {
        if (!sameStored(store.value(key), onDisk.value(key)))
            return false;
    }
    return true;
}

// A second name of the file at `path` (Unix: a hard link, "<file>.NNNNNN.vesko-tmp",
// which the next start removes should the program stop before it does); empty where
// there can be none.
QString linkPrevious(const QString &path)
{
#ifdef Q_OS_UNIX
    for (int n = 0; n < 8; ++n) {
        const QString name = path + u'.' + QString::number(QRandomGenerator::global()->bounded(100000, 999999))
                             + FileWrite::temporarySuffix();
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
        notice(linkReplacedText(m_settings.fileName(), c.linkTarget, c.targetRead));
    if (c.result == FileWrite::NotAFile || heldInMemory()) {
        notKept(c.result); // nothing written: the changes wait
        return;
    }
    takeFromMemory();
    const QString path = filePath();
    if (path.isEmpty()) {
        m_settings.sync();
        return;
    }
    if (!changed.exchange(false)) {
        m_settings.sync(); // reads what changed on disk; nothing to write
        return;
    }
    // The file as it was, under a second name (a hard link: no room needed), to be
    // put back should the write leave less than a whole store.
    const bool existed = QFileInfo(path).isFile();
    const QString previous = existed ? linkPrevious(path) : QString();
    m_settings.sync();
    // The write is judged by what the file now holds: QSettings may leave the old
    // file as it was (a folder or a file it may not write, a lock it cannot take) or
    // put one cut short in its place (a full disk), and its status is the first
    // error it ever met, not this write's.
    if (holdsThisRun(path, m_settings)) {
        if (!previous.isEmpty())
            QFile::remove(previous);
        return;
    }
    if (m_settings.status() != QSettings::NoError && !noticeGiven(NotKeptKey))
        qCWarning(lcStore) << "the store was not written, status" << m_settings.status();
    // Not written as meant. A file cut short in place of the old one gives way to
    // the old one; one cut short that was not there before goes. A whole file that
    // QSettings did write stays (its values are still this run's in memory, and are
    // written again).
    const bool cut = !holdsAll(path, m_settings.allKeys().size());
    if (!previous.isEmpty()) {
        if (cut && !sameFile(path, previous))
            putBack(previous, path);
        QFile::remove(previous);
    } else if (cut && !existed && QFileInfo(path).isFile()) {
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
        m_settings.clear();
    for (auto it = m.values.cbegin(); it != m.values.cend(); ++it) {
        if (it.value())
            m_settings.setValue(it.key(), *it.value());
        else
            m_settings.remove(it.key());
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
    m_settings.setValue(key, value);
}

void SettingsStore::remove(const QString &key)
{
    waitForClaimAhead();
    if (changedInMemory([&](Memory &m) { m.values.insert(key, std::nullopt); }))
        return;
    changed = true;
    m_settings.remove(key);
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
    m_settings.clear();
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
    return m_settings.value(key, defaultValue);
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
    return m_settings.contains(key);
}

void SettingsStore::notKept(FileWrite::Result claimed)
{
    if (!noticeGiven(NotKeptKey))
        notice(notKeptText() + failureReason(claimed), NotKeptKey);
}

bool SettingsStore::eventFilter(QObject *watched, QEvent *event)
{
    // QSettings' own write, some time after a change.
    if (watched == &m_settings && event->type() == QEvent::UpdateRequest) {
        sync();
        return true;
    }
    return QObject::eventFilter(watched, event);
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
    const QFileInfo file(path);
    if (file.isFile() && !file.isWritable())
        return QStringLiteral("файл \"%1\" только для чтения").arg(ShownText::asWritten(path));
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
