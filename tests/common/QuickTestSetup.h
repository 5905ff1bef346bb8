#pragma once

// What both Qt Quick Test runners share: the program's style, identity and QML
// types, the test helper singletons (`import VeskoTest 1.0`: `LinkTest`, `LayoutCheck`, `StepWatchdog`), and a
// count of QML warnings, any of which fails the run.

#include <QObject>

class QQmlEngine;

class QuickTestSetup : public QObject
{
    Q_OBJECT
public:
    // primary: this process is the running instance, so the kernel gets its
    // device link (the emulator page tests).
    explicit QuickTestSetup(bool primary) : primary(primary) {}

    // The run's result: the failed-test count, or 1 when only QML warnings failed it.
    static int finish(int failed);

public slots:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine *engine);

private:
    bool primary;
};
