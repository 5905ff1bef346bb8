#pragma once

#include <QByteArray>
#include <QString>

namespace TestSupport {

// Folder of the test sources (fixtures, emulator, scripts).
QString testsDir();
// A deterministic pseudo-random block for load/store round trips.
QByteArray randomBlock(int size, quint32 seed);
// The memory this process holds now (resident set), in bytes; 0 where unknown.
qint64 residentBytes();
// Runs a program to completion; returns its exit code, -1 when it could not start.
int runProcess(const QString &program, const QStringList &args, const QByteArray &input = {},
               QByteArray *output = nullptr, int timeoutMs = 30000);

} // namespace TestSupport
