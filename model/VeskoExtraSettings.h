#pragma once

// The extra settings section of the dash block (12,288 bytes): frequency-input
// corrections, lamp and action inputs, user CAN, 60 logic functions and 2 keypads,
// with the change flags that tell the apply to send the section again.

#include "PdmFunctionSettings.h"
#include "VeskoAction.h"
#include "VeskoCustomCanSettings.h"
#include "VeskoKeypad.h"
#include "VeskoLamp.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <cstdint>
#include <QtQmlIntegration/qqmlintegration.h>

class VeskoExtraSettings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read-only type")
    Q_PROPERTY(uint32_t initMarker READ initMarker WRITE setInitMarker NOTIFY dataChanged)
    Q_PROPERTY(QList<uint32_t> inputCaptureCorrection READ inputCaptureCorrection WRITE setInputCaptureCorrection NOTIFY dataChanged)
    Q_PROPERTY(QList<VeskoLamp *> lamps READ lamps WRITE setLamps NOTIFY dataChanged)
    Q_PROPERTY(QList<VeskoAction *> actions READ actions WRITE setActions NOTIFY dataChanged)
    Q_PROPERTY(VeskoCustomCanSettings *customCan READ customCan WRITE setCustomCan NOTIFY dataChanged)
    Q_PROPERTY(QList<PdmFunctionSettings *> functions READ functions WRITE setFunctions NOTIFY dataChanged)
    Q_PROPERTY(QList<VeskoKeypad *> keypads READ keypads WRITE setKeypads NOTIFY dataChanged)
    Q_PROPERTY(bool functionsHasChanges READ functionsHasChanges WRITE setFunctionsHasChanges NOTIFY functionsUpdated)
    Q_PROPERTY(bool keypadsHasChanges READ keypadsHasChanges WRITE setKeypadsHasChanges NOTIFY keypadsUpdated)
    Q_PROPERTY(bool customCanHasChanges READ customCanHasChanges WRITE setCustomCanHasChanges NOTIFY customCanUpdated)
    Q_PROPERTY(uint activeVeskoFunctions READ activeVeskoFunctions WRITE setActiveVeskoFunctions NOTIFY veskoActiveFunctionsCountUpdated)
public:
    // Section map, offsets from the start of the section.
    static constexpr int SectionSize = 12288;
    static constexpr uint32_t ValidInitMarker = 0x70809000;
    static constexpr int CorrectionsOffset = 4, Corrections = 10;
    static constexpr int LampsOffset = 44, Lamps = 64;
    static constexpr int ActionsOffset = 300, Actions = 32;
    static constexpr int CustomCanOffset = 428;
    static constexpr int FunctionsOffset = 4604, Functions = 60;
    static constexpr int KeypadsOffset = 9884, Keypads = 2;
    static constexpr int ReservedOffset = 11036; // to the end: never read or written

    explicit VeskoExtraSettings(QObject *parent = nullptr);

    uint32_t initMarker() const { return m_initMarker; }
    void setInitMarker(uint32_t v);
    QList<uint32_t> inputCaptureCorrection() const { return m_inputCaptureCorrection; }
    void setInputCaptureCorrection(const QList<uint32_t> &v);
    QList<VeskoLamp *> lamps() const { return m_lamps; }
    void setLamps(const QList<VeskoLamp *> &v);
    QList<VeskoAction *> actions() const { return m_actions; }
    void setActions(const QList<VeskoAction *> &v);
    VeskoCustomCanSettings *customCan() const { return m_customCan; }
    void setCustomCan(VeskoCustomCanSettings *v);
    QList<PdmFunctionSettings *> functions() const { return m_functions; }
    void setFunctions(const QList<PdmFunctionSettings *> &v);
    QList<VeskoKeypad *> keypads() const { return m_keypads; }
    void setKeypads(const QList<VeskoKeypad *> &v);

    bool hasChanges() const { return m_hasChanges; }
    void setHasChanges(bool v);
    bool functionsHasChanges() const { return m_functionsHasChanges; }
    void setFunctionsHasChanges(bool v);
    bool keypadsHasChanges() const { return m_keypadsHasChanges; }
    void setKeypadsHasChanges(bool v);
    bool customCanHasChanges() const { return m_customCanHasChanges; }
    uint activeVeskoFunctions() const { return m_activeVeskoFunctions; }
    void setActiveVeskoFunctions(uint v);

    // Fills the model from the section that starts at `offset` of `block` (the
    // dash block holds it at 16,588). Touches no change flag. Returns false and
    // changes nothing when the section does not fit in the block.
    bool loadFromStruct(const QByteArray &block, qsizetype offset);
    // Writes the model back into the section in place; unused CAN messages and
    // inputs are put into their free state first. The reserved tail, the CAN
    // section's reserved bytes and bits and the bytes after a name's NUL keep what
    // the block holds. No signal, no change flag.
    bool saveToStruct(QByteArray &block, qsizetype offset);

public slots:
    void setCustomCanHasChanges(bool newValue);

signals:
    void dataChanged();
    void hasChangesUpdated(bool newValue);
    void functionsUpdated();
    void keypadsUpdated();
    void customCanUpdated();
    void veskoActiveFunctionsCountUpdated();

private:
    void connectCustomCan(VeskoCustomCanSettings *can);
    void clearSubFlags();

    uint32_t m_initMarker = 0;
    QList<uint32_t> m_inputCaptureCorrection;
    QList<VeskoLamp *> m_lamps;
    QList<VeskoAction *> m_actions;
    VeskoCustomCanSettings *m_customCan = nullptr;
    QList<PdmFunctionSettings *> m_functions;
    QList<VeskoKeypad *> m_keypads;
    bool m_hasChanges = false;
    bool m_functionsHasChanges = false;
    bool m_keypadsHasChanges = false;
    bool m_customCanHasChanges = false;
    uint m_activeVeskoFunctions = 0;
};
