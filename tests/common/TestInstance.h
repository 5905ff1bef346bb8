#pragma once

#include "RunGuard.h"

#include <QByteArray>
#include <QString>
#include <memory>

// Every test run has an instance key of its own (tests/run_isolated.sh), yet a key
// can still meet a segment of another run: the System V keys behind it are made
// from the low bits of a key file's inode, chosen only when the segment is created,
// and a segment whose process was killed outlives its key file (the run's temporary
// folder is removed), so a later file given the same inode meets it whatever the
// key's name. A key that meets one is given up for the next of these.
inline constexpr int TestKeyTries = 8;

// The key of try `n` (0 .. TestKeyTries - 1): `base`, then "<base>-1", "<base>-2" ...
inline QString testKey(const QString &base, int n)
{
    return n == 0 ? base : base + QLatin1Char('-') + QString::number(n);
}

// A guard of this process that is the running instance under the first key of
// `base` that meets no other run's segment; null when none of them could. `taken`
// receives the key.
inline std::unique_ptr<RunGuard> takeTestPrimary(const QString &base, QString *taken = nullptr)
{
    for (int n = 0; n < TestKeyTries; ++n) {
        const QString key = testKey(base, n);
        auto guard = std::make_unique<RunGuard>(key);
        if (guard->startAsPrimary()) {
            if (taken)
                *taken = key;
            return guard;
        }
    }
    return nullptr;
}

// Makes this test process the running instance (the kernel then has its device
// link), under the key it was given or a fresh one that later guards of the run
// follow (VESKO_INSTANCE_KEY is set to it).
inline bool startAsTestPrimary()
{
    if (!qEnvironmentVariableIsSet("VESKO_INSTANCE_KEY"))
        return RunGuard::global().startAsPrimary();
    QString key;
    auto guard = takeTestPrimary(RunGuard::defaultKey(), &key);
    if (!guard)
        return false;
    qputenv("VESKO_INSTANCE_KEY", key.toUtf8());
    RunGuard::adoptGlobal(std::move(guard));
    return true;
}
