// The start's heaps: after growAhead, what the thread allocates next comes from
// memory asked for large pages (the kernel's "hg" flag on the mapping), on the
// window's thread and on another thread; a program that fixed glibc's mapping
// threshold is left as it is.
#include "StartHeap.h"

#include <QFile>
#include <QtTest>
#include <cstdlib>
#include <cstring>
#include <thread>

#if defined(__GLIBC__) && defined(__linux__) && !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>
#define HEAP_ON_LARGE_PAGES 1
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

bool askedForLargePages(const void *address)
{
    return flagsOfMappingAt(address).split(' ').contains("hg");
}

} // namespace

class tst_StartHeap : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
#ifndef HEAP_ON_LARGE_PAGES
        QSKIP("the heaps are grown ahead with glibc on Linux only");
#else
        if (!QFile::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled")))
            QSKIP("this kernel has no transparent huge pages");
        int onStack = 0;
        if (flagsOfMappingAt(&onStack).isEmpty())
            QSKIP("this system tells no mapping's flags");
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
        bool advised = false;
        bool written = false;
        const auto run = [&] {
            StartHeap::growAhead();
            // a large block and a small one after it, as the start allocates them
            void *large = std::malloc(1 << 20);
            void *small = std::malloc(200);
            // (the first block starts a header's length below the first 2 MB boundary)
            advised = small && large && askedForLargePages(static_cast<char *>(large) + 64)
                && askedForLargePages(small);
            if (large) {
                std::memset(large, 0x5a, 1 << 20);
                written = static_cast<unsigned char *>(large)[(1 << 20) - 1] == 0x5a;
            }
            std::free(small);
            std::free(large);
        };
        if (onAThread)
            std::thread(run).join();
        else
            run();
        QVERIFY(advised);
        QVERIFY(written);
    }

    // Runs last: the threshold stays fixed for the rest of the process.
    void leavesAFixedThresholdAlone()
    {
#ifdef HEAP_ON_LARGE_PAGES
        bool advised = true;
        std::thread([&] {
            mallopt(M_MMAP_THRESHOLD, 128 * 1024);
            StartHeap::growAhead();
            void *block = std::malloc(200);
            advised = askedForLargePages(block);
            std::free(block);
        }).join();
        QVERIFY(!advised);
#endif
    }
};

QTEST_GUILESS_MAIN(tst_StartHeap)
#include "tst_startheap.moc"
