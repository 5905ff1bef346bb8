#pragma once

// What the settings sync tests against the device emulator share: a kernel that holds
// the device's block, linked and told that they agree, and the user's usual steps.

#include "Endpoints.h"
#include "LinkEmulator.h"
#include "PdmOutputSettings.h"
#include "PdmSettings.h"
#include "ThePreferenceTransport.h"
#include "Vesko.h"
#include "VeskoSettings.h"

#include <QFile>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

namespace SyncFixture {

using namespace LinkTest;

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Points a running kernel at another emulator; its next reconnect goes there.
inline void pointAt(const Emulator &emu)
{
    qputenv("VESKO_DEVICE_PORT", QByteArray::number(emu.port));
    Endpoints::reload();
}

// The PC's copy is the emulator's block: the model is loaded from it.
inline void holdSame(Vesko &k, const QByteArray &block, bool pdm)
{
    if (pdm) {
        k.pdmBlock() = block;
        k.getCurrentPdmSettings()->loadFromStruct(&k.pdmBlock());
    } else {
        k.dashBlock() = block;
        k.getCurrentVeskoSettings()->loadFromStruct(&k.dashBlock());
        k.getCurrentVeskoSettings()->setHasChanges(false);
    }
}

// The dash's language, as the basic settings page changes it.
inline void changeLanguage(Vesko &k)
{
    VeskoSettings *m = k.getCurrentVeskoSettings();
    m->commonSettings()->setIsRu(m->commonSettings()->isRu() ? 0 : 1);
    m->setCommonSettingsHasChanges(true);
    k.applyNewVeskoSettings();
}

// A change on a page of the PDM: an output's current limit, applied.
inline void changePdmOutput(Vesko &k)
{
    PdmSettings *pdm = k.getCurrentPdmSettings();
    PdmOutputSettings *out = pdm->outputs().at(2);
    out->setOutputName(QStringLiteral("Насос")); // an unnamed output is written as free
    out->setMaxCurrent(quint8(out->maxCurrent() == 12 ? 11 : 12));
    pdm->setOutputsHasChanges(true);
    k.applyNewPdmSettings();
}

inline int synced(const QSignalSpy &popUps)
{
    return int(texts(popUps).count(Synced));
}

// Waits until the emulator has sent `count` frames held back by its late fault, and the
// program has read them: the answer to a trip request sent after them has come back.
inline bool lateFramesTaken(Emulator &emu, Vesko &k, int count)
{
    if (!QTest::qWaitFor([&] { return emu.notes("late frame sent") >= count; }, 90000))
        return false;
    QSignalSpy trips(&k, &Vesko::tripValueRecieved);
    emu.control("send cmd 33 4242");
    return QTest::qWaitFor([&] { return trips.count() > 0; }, 10000);
}

// A device holding `block` (what it stores is written to `saved`) and a kernel that
// holds the same, linked and told that they agree.
struct Linked
{
    Emulator emu;
    QString saved;
    std::unique_ptr<Vesko> k;
    std::unique_ptr<QSignalSpy> popUps;

    bool start(const QByteArray &block, bool pdm)
    {
        saved = emu.dir.filePath(QStringLiteral("saved.bin"));
        if (!emu.start({"--mode", pdm ? "pdm" : "dash", "--block", emu.writeBlock(block), "--save-block", saved}))
            return false;
        k = kernelFor(emu);
        holdSame(*k, block, pdm);
        popUps = std::make_unique<QSignalSpy>(k.get(), &Vesko::popUpSignal);
        return QTest::qWaitFor([this] { return synced(*popUps) == 1; }, 8000);
    }
};

} // namespace SyncFixture
