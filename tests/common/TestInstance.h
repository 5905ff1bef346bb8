#pragma once

#include "RunGuard.h"

#include <QByteArray>
#include <QString>

// Makes this test process the running instance. Every test run has an instance
// key of its own (tests/run_isolated.sh), so a key that another process seems to
// hold can only be a clash of the system keys derived from it (System V keys are
// made from file inodes and can meet another run's): the run then takes a fresh
// key instead of going on without a device link.
inline bool startAsTestPrimary()
{
    const bool ownKey = qEnvironmentVariableIsSet("VESKO_INSTANCE_KEY");
    const QByteArray base = RunGuard::defaultKey().toUtf8();
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QByteArray key = attempt == 0 ? base : base + '-' + QByteArray::number(attempt);
        bool held = false;
        {
            RunGuard probe(QString::fromUtf8(key));
            held = probe.checkOtherInstance();
        }
        if (held && ownKey)
            continue;
        qputenv("VESKO_INSTANCE_KEY", key);
        return RunGuard::global().startAsPrimary();
    }
    return false;
}
