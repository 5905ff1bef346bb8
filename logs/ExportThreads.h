#pragma once

#include <QThread>
#include <QtGlobal>

// Threads one log export or lap search spreads its work over: a few, leaving cores
// for the rest of the program and the machine.
inline int exportThreads()
{
    return qBound(1, QThread::idealThreadCount() / 2, 4);
}
