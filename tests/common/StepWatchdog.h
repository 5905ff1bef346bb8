#pragma once

// The QML tests' helper `StepWatchdog` (`import VeskoTest 1.0`): a step of a
// test that may never return (a key press whose handler loops) runs between
// start() and finish(). A step still running when its time is up is
// interrupted where its JavaScript stands, and the run ends at once, naming
// the step: a hang fails its test file in seconds, not at the suite's limit.

#include <QObject>
#include <QString>
#include <condition_variable>
#include <mutex>
#include <thread>

class QJSEngine;

class StepWatchdog : public QObject
{
    Q_OBJECT
public:
    explicit StepWatchdog(QJSEngine *engine);
    ~StepWatchdog() override;

    // The step called `what` begins; it has `ms` milliseconds.
    Q_INVOKABLE void start(const QString &what, int ms = 5000);
    // The step has returned: true when it did so in time.
    Q_INVOKABLE bool finish();

private:
    void watch();

    QJSEngine *engine;
    std::mutex mutex;
    std::condition_variable wake;
    std::thread thread;
    bool quitting = false;
    bool armed = false;
    bool overran = false;
    QString step;
    std::chrono::steady_clock::time_point deadline;
};
