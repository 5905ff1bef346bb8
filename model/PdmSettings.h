#pragma once

// The editable image of the PDM's 40,960-byte settings block: general settings,
// 24 inputs, 32 outputs, 200 logic function slots, 4 CAN keypads and the user CAN
// set. Loads the whole block, writes it back section by section in place, keeps a
// change flag per section plus an overall one, and answers where a function slot
// is used and in which order the global functions and counters are listed.

#include "PdmCustomCanSettings.h"
#include "PdmFuncUsage.h"
#include "PdmFunctionSettings.h"
#include "PdmKeypadConfig.h"
#include "PdmOtherSettings.h"
#include "PdmOutputSettings.h"
#include "PdmTicInput.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QVariantMap>
#include <cstdint>
#include <utility>
#include <QtQmlIntegration/qqmlintegration.h>

class PdmSettings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read-only type")
    Q_PROPERTY(PdmOtherSettings *other READ other WRITE setOther NOTIFY dataChanged)
    Q_PROPERTY(QList<PdmTicInput *> inputs READ inputs WRITE setInputs NOTIFY dataChanged)
    Q_PROPERTY(QList<PdmOutputSettings *> outputs READ outputs WRITE setOutputs NOTIFY dataChanged)
    Q_PROPERTY(QList<PdmFunctionSettings *> functions READ functions WRITE setFunctions NOTIFY dataChanged)
    Q_PROPERTY(QList<PdmKeypadConfig *> keypads READ keypads WRITE setKeypads NOTIFY dataChanged)
    Q_PROPERTY(PdmCustomCanSettings *customCan READ customCan WRITE setCustomCan NOTIFY dataChanged)
    Q_PROPERTY(bool hasChanges READ hasChanges WRITE setHasChanges NOTIFY hasChangesUpdated)
    Q_PROPERTY(bool inputsHasChanges READ inputsHasChanges WRITE setInputsHasChanges NOTIFY inputsUpdated)
    Q_PROPERTY(bool otherHasChanges READ otherHasChanges WRITE setOtherHasChanges NOTIFY otherUpdated)
    Q_PROPERTY(bool outputsHasChanges READ outputsHasChanges WRITE setOutputsHasChanges NOTIFY outputsUpdated)
    Q_PROPERTY(bool functionsHasChanges READ functionsHasChanges WRITE setFunctionsHasChanges NOTIFY functionsUpdated)
    Q_PROPERTY(bool keypadsHasChanges READ keypadsHasChanges WRITE setKeypadsHasChanges NOTIFY keypadsUpdated)
    Q_PROPERTY(bool customCanHasChanges READ customCanHasChanges WRITE setCustomCanHasChanges NOTIFY customCanUpdated)
    Q_PROPERTY(uint activePdmFunctions READ activePdmFunctions WRITE setActivePdmFunctions NOTIFY pdmActiveFunctionsCountUpdated)
public:
    // Section map of the block.
    static constexpr int BlockSize = 40960;
    static constexpr int Inputs = 24, InputConfigOffset = 2048, InputNamesOffset = 2672, InputNameSize = 32;
    static constexpr int Outputs = 32, OutputsOffset = 4096;
    static constexpr int Functions = 200, FunctionsOffset = 7040;
    static constexpr int Keypads = 4, KeypadsOffset = 24640;
    static constexpr int CustomCanOffset = 30464;
    static constexpr int Counters = 32; // counter numbers the device has

    explicit PdmSettings(QObject *parent = nullptr);

    PdmOtherSettings *other() const { return m_other; }
    void setOther(PdmOtherSettings *v);
    QList<PdmTicInput *> inputs() const { return m_inputs; }
    void setInputs(const QList<PdmTicInput *> &v);
    QList<PdmOutputSettings *> outputs() const { return m_outputs; }
    void setOutputs(const QList<PdmOutputSettings *> &v);
    QList<PdmFunctionSettings *> functions() const { return m_functions; }
    void setFunctions(const QList<PdmFunctionSettings *> &v);
    QList<PdmKeypadConfig *> keypads() const { return m_keypads; }
    void setKeypads(const QList<PdmKeypadConfig *> &v);
    PdmCustomCanSettings *customCan() const { return m_customCan; }
    void setCustomCan(PdmCustomCanSettings *v);

    bool hasChanges() const { return m_hasChanges; }
    bool inputsHasChanges() const { return m_inputsHasChanges; }
    bool otherHasChanges() const { return m_otherHasChanges; }
    bool outputsHasChanges() const { return m_outputsHasChanges; }
    bool functionsHasChanges() const { return m_functionsHasChanges; }
    bool keypadsHasChanges() const { return m_keypadsHasChanges; }
    bool customCanHasChanges() const { return m_customCanHasChanges; }
    uint activePdmFunctions() const { return m_activePdmFunctions; }
    void setActivePdmFunctions(uint v);

    // Fills every object from a whole PDM block and remembers the block as the
    // source of reloadFromStruct (the block must outlive that use). A null block
    // or one shorter than 40,960 bytes is refused and nothing changes.
    // Every record stays as the block holds it. One the writers would change
    // unasked at the next apply (an output without a name, a function slot they
    // clear, counters they number) raises its section's flag and is named in
    // loadRepairsNotice; the writers change only what is then still unnamed or
    // unused, so an output named before the apply keeps its record.
    bool loadFromStruct(QByteArray *block);
    QByteArray *loadedBlock() const { return m_block; }
    // The user's words for what the next apply will change of the loaded records
    // unasked; empty when it changes nothing.
    QString loadRepairsNotice() const { return m_loadRepairs; }

    // Section writers: each writes its own bytes of `block` in place (reserved
    // bytes and gaps keep what the block holds) and refuses a short block.
    bool saveOtherToStruct(QByteArray &block) const;
    bool saveInputsToStruct(QByteArray &block) const;
    // Outputs with an empty name get their defaults first.
    bool saveOutputsToStruct(QByteArray &block);
    // Frees unused slots and conditions nothing uses, numbers the counters when
    // their numbers are not a valid set, writes the 200 records and recounts
    // activePdmFunctions.
    bool saveFunctionsToStruct(QByteArray &block);
    bool saveKeypadsToStruct(QByteArray &block) const;
    bool saveCanToStruct(QByteArray &block);
    // The whole image: general settings, inputs, outputs, functions, keypads, user CAN.
    bool saveToStruct(QByteArray &block);

    // Every place that depends on function slot `slot`; nothing for a slot of 200 or more.
    PdmFuncUsage getFuncUsage(uint slot) const;
    static bool isFuncUsed(const PdmFuncUsage &usage) { return usage.isUsed(); }

    // The (slot, list index) pairs of the last getGlobalFuncListOrder.
    const QList<std::pair<uint8_t, uint8_t>> &globalOrderCache() const { return m_globalOrder; }

public slots:
    // One map {funcId, listIndex} per global function and counter, by list index.
    // A numbering with gaps or doubles is repaired when a block is loaded (and
    // functionsHasChanges raised there); an edit that breaks it is repaired here.
    QList<QVariantMap> getGlobalFuncListOrder();
    // Russian text naming every place that uses the slot; empty when none does.
    QString getFuncUsageInfo(uint func_id);
    // Throws away unapplied edits: reloads the block of the last load.
    void reloadFromStruct();
    // Resets a global function or counter and closes the gap in the list order.
    void deleteGlobFunction(uint8_t func_id);
    // Numbers the first 32 counters 0..31 in slot order; returns how many were numbered.
    uint8_t reindexCounters();

    void setHasChanges(bool v);
    void setInputsHasChanges(bool v);
    void setOtherHasChanges(bool v);
    void setOutputsHasChanges(bool v);
    void setFunctionsHasChanges(bool v);
    void setKeypadsHasChanges(bool v);
    void setCustomCanHasChanges(bool v);

signals:
    void dataChanged();
    void hasChangesUpdated();
    void otherUpdated();
    void inputsUpdated();
    void outputsUpdated();
    void functionsUpdated();
    void keypadsUpdated();
    void customCanUpdated();
    void pdmActiveFunctionsCountUpdated();

private:
    void setSectionFlag(bool &flag, bool v, void (PdmSettings::*signal)());
    void childSearch(uint8_t s, PdmFuncUsage &usage) const;
    void channelSearch(uint8_t s, PdmFuncUsage &usage) const;
    uint countActiveFunctions() const;
    void recountActiveFunctions();
    // Fills m_globalOrder by list index and renumbers a list with gaps or doubles
    // 0, 1, ... (raising functionsHasChanges); true when it did.
    bool orderGlobalList();
    // The functions writer's rule for slot j: it is cleared (free, no kind, or a
    // condition without an input or a use). Global functions and counters stay.
    bool clearedByWriter(int j) const;
    // Every counter has its own number below 32: the device keeps the counters'
    // states (and the live data shows them) under these numbers, so a valid set
    // is never renumbered.
    bool countersWellNumbered() const;
    // The first 32 counters in slot order get 0, 1, ...; later ones keep theirs.
    // The counters whose number changed, with the old number.
    QList<std::pair<int, uint>> numberCounters();
    // Fills every object from the block; nothing else.
    void loadRecords(const QByteArray &block);
    // Raises the flags of the sections the writers would change at the next apply
    // and words the notice (see loadFromStruct); the records stay as loaded.
    void repairAtLoad(const QByteArray &block);
    struct SaveRuleChanges {
        bool outputs = false;
        bool functions = false;
        QString notice;
    };
    // Makes on this model what the writers make of the loaded `block` at an apply
    // (unnamed outputs to their defaults, then the slots they clear, then counter
    // numbers) and says what that changed.
    SaveRuleChanges applySaveRule(const QByteArray &block);

    PdmOtherSettings *m_other = nullptr;
    QList<PdmTicInput *> m_inputs;
    QList<PdmOutputSettings *> m_outputs;
    QList<PdmFunctionSettings *> m_functions;
    QList<PdmKeypadConfig *> m_keypads;
    PdmCustomCanSettings *m_customCan = nullptr;

    QByteArray *m_block = nullptr;

    bool m_hasChanges = false;
    bool m_otherHasChanges = false;
    bool m_inputsHasChanges = false;
    bool m_outputsHasChanges = false;
    bool m_functionsHasChanges = false;
    bool m_keypadsHasChanges = false;
    bool m_customCanHasChanges = false;
    uint m_activePdmFunctions = 0;

    QList<std::pair<uint8_t, uint8_t>> m_globalOrder;
    QString m_loadRepairs;
};
