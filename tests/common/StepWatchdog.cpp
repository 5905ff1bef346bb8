#include "StepWatchdog.h"

#include <QJSEngine>
#include <cstdio>
#include <cstdlib>

namespace {
// after the interruption, the time the test runner has to report the failure
constexpr auto kGrace = std::chrono::seconds(5);
} // namespace

StepWatchdog::StepWatchdog(QJSEngine *engine) : engine(engine), thread([this] { watch(); }) {}

StepWatchdog::~StepWatchdog()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        quitting = true;
    }
    wake.notify_all();
    thread.join();
}

void StepWatchdog::start(const QString &what, int ms)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        step = what;
        armed = true;
        overran = false;
        deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms > 0 ? ms : 1);
    }
    wake.notify_all();
}

bool StepWatchdog::finish()
{
    bool late = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        armed = false;
        late = overran;
        overran = false;
    }
    wake.notify_all();
    if (late)
        engine->setInterrupted(false);
    return !late;
}

void StepWatchdog::watch()
{
    std::unique_lock<std::mutex> lock(mutex);
    while (!quitting) {
        if (!armed) {
            wake.wait(lock);
            continue;
        }
        if (wake.wait_until(lock, deadline, [this] { return quitting || !armed; }))
            continue;
        // the step did not return: stop its JavaScript where it stands
        overran = true;
        const QByteArray name = step.toUtf8();
        std::fprintf(stderr, "HANG: the step \"%s\" did not return in time; its JavaScript is interrupted\n",
                     name.constData());
        std::fflush(stderr);
        engine->setInterrupted(true);
        // the runner cannot go on once a test's JavaScript is interrupted: end the run
        if (!wake.wait_for(lock, kGrace, [this] { return quitting || !armed; })) {
            std::fprintf(stderr, "FAIL: the step \"%s\" hung; the run ends here\n", name.constData());
            std::fflush(stderr);
            std::_Exit(3);
        }
    }
}
