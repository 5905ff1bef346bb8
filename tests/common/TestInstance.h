#pragma once

#include "RunGuard.h"

#include <QByteArray>
#include <QString>
#include <memory>

// Makes this test process the running instance. Every test run has an instance
// key of its own (tests/run_isolated.sh), so a key that seems taken can only be
// a clash of the System V keys derived from it: they are made from the low bits
// of a key file's inode, which is only chosen when the segment is created, so
// two runs can meet whatever their key names. The run then creates its segment
// under a fresh key instead of going on without a device link.
inline bool startAsTestPrimary()
{
    if (!qEnvironmentVariableIsSet("VESKO_INSTANCE_KEY"))
        return RunGuard::global().startAsPrimary();
    const QByteArray base = RunGuard::defaultKey().toUtf8();
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QByteArray key = attempt == 0 ? base : base + '-' + QByteArray::number(attempt);
        auto guard = std::make_unique<RunGuard>(QString::fromUtf8(key));
        if (guard->startAsPrimary()) {
            qputenv("VESKO_INSTANCE_KEY", key);
            RunGuard::adoptGlobal(std::move(guard));
            return true;
        }
    }
    return false;
}
