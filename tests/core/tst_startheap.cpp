// The start's heaps: after growAhead, a large block the thread allocates next comes
// from memory asked for large pages (the kernel's "hg" flag on the mapping), on the
// window's thread and on another thread; with VESKO_START_HEAP=0 the heap is left
// as it is.
#include "StartHeap.h"

#include <QFile>
#include <QtTest>
#include <cstdlib>
#include <cstring>
#include <thread>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// The VmFlags of the mapping that holds `address`, from /proc/self/smaps; empty
// when none holds it.
QByteArray flagsOfMappingAt(const void *address)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return {};
    const auto at = reinterpret_cast<quintptr>(address);
    bool inside = false;
    const QList<QByteArray> lines = smaps.readAll().split('\n'); // a /proc file tells no size
    for (const QByteArray &line : lines) {
        // a mapping's line starts "from-to perms ..."; its fields' lines "Name: ..."
        const qsizetype dash = line.indexOf('-');
        const qsizetype space = line.indexOf(' ');
        if (dash > 0 && space > dash && line.at(space - 1) != ':') {
            bool ok1 = false, ok2 = false;
            const quintptr from = line.left(dash).toULongLong(&ok1, 16);
            const quintptr to = line.mid(dash + 1, space - dash - 1).toULongLong(&ok2, 16);
            inside = ok1 && ok2 && from <= at && at < to;
        } else if (inside && line.startsWith("VmFlags:")) {
            return line.mid(8).trimmed();
        }
    }
    return {};
}

} // namespace

class tst_StartHeap : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!StartHeap::supported())
            QSKIP("the heaps are grown ahead with glibc 2.33 or later on Linux, without a sanitizer, only");
        if (!QFile::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled")))
            QSKIP("this kernel has no transparent huge pages");
    }

    // First, before any heap is grown: switched off, the heap takes no memory ahead.
    void switchedOffLeavesTheHeap()
    {
#ifdef __GLIBC__
#if __GLIBC_PREREQ(2, 33)
        qputenv("VESKO_START_HEAP", "0");
        const size_t before = mallinfo2().arena;
        StartHeap::growAhead();
        const size_t after = mallinfo2().arena;
        qunsetenv("VESKO_START_HEAP");
        QCOMPARE(after, before);
#endif
#endif
    }

    void allocatesOnLargePagesAfterGrowingAhead_data()
    {
        QTest::addColumn<bool>("onAThread");
        QTest::newRow("window's thread") << false;
        QTest::newRow("another thread") << true;
    }

    void allocatesOnLargePagesAfterGrowingAhead()
    {
        QFETCH(bool, onAThread);
        QByteArray flags;
        bool written = false;
        const auto run = [&] {
            StartHeap::growAhead();
            // A block no freed block of the heap can serve: from the memory grown ahead,
            // where the heap would otherwise have given it a mapping of its own. (It starts
            // a header's length below the first 2 MB boundary.)
            constexpr int Size = 1 << 20;
            auto *block = static_cast<unsigned char *>(std::malloc(Size));
            if (!block)
                return;
            flags = flagsOfMappingAt(block + 64);
            std::memset(block, 0x5a, Size);
            written = block[0] == 0x5a && block[Size - 1] == 0x5a;
            std::free(block);
        };
        if (onAThread)
            std::thread(run).join();
        else
            run();
        if (flags.isEmpty())
            QSKIP("this system tells no mapping's flags");
        QVERIFY2(flags.split(' ').contains("hg"), flags.constData());
        QVERIFY(written);
    }
};

QTEST_GUILESS_MAIN(tst_StartHeap)
#include "tst_startheap.moc"
