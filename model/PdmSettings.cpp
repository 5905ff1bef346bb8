/*
 * Keeps an editable model of a PDM settings block, split into general settings, inputs, outputs,
 * function slots, keypads and user CAN objects, all created once and parented to this object. A
 * load fills them from the bytes and clears every change flag. It then runs the writers' rule on a
 * throwaway copy, which raises the flags of sections the next apply would alter and words a
 * notice, and then repairs the global list order. Writers put each section back into the block in
 * place. Raising a section flag raises the overall flag, and clearing the overall flag clears them
 * all.
 */
#include "PdmSettings.h"

#include "BoardRecords.h"
#include "ByteIo.h"
#include "FieldAssign.h"
#include "ShownText.h"
#include "UserOutCanMessage.h"
#include "UserOutCanMessageData.h"

#include <QStringList>

#include <algorithm>

namespace {

// Bits of a function slot's configBits that decide its kind.
constexpr uint32_t CounterBit = 1u << 1;
constexpr uint32_t GlobalBit = 1u << 6;
constexpr uint32_t InternalBit = 1u << 7;

// Output condition bit: the output runs PWM with one condition per duty level.
constexpr uint32_t OutputPwmBit = 1u << PdmOutputSettings::OutputPwmModeActive;

// Channel types under which a global function and a counter are read.
constexpr uint ChannelGlobalFunction = 7;
constexpr uint ChannelGlobalCounter = 8;

// Kinds in the order they are tested: global function, counter, condition.
bool isCounterKind(uint32_t bits) { return !(bits & GlobalBit) && (bits & CounterBit); }

// The children in use of an output or a global function. The stored count may
// exceed the 16 child slots; it is kept as stored but never read past them.
int usedChildren(const ObjectWithChildFunctions *o)
{
    // Clamps the stored count to the child slots. For example, a stored count of 20 yields 16, so
    // callers scan at most 16 entries.
    return std::min<int>(int(o->functionsCount()), ObjectWithChildFunctions::ChildSlots);
}

bool childrenContain(const ObjectWithChildFunctions *o, uint8_t s)
{
    const QList<uint8_t> order = o->functionsOrder();
    // Bounded also by the list's own size, so a functionsOrder shorter than the used count is
    // never read past its end.
    const int n = std::min<int>(usedChildren(o), int(order.size()));
    for (int c = 0; c < n; ++c) {
        if (order.at(c) == s)
            return true;
    }
    return false;
}

// Keeps every usage list free of duplicates. An output that lists the same slot twice is still
// reported once.
template <typename T>
void appendOnce(QList<T> &list, T v)
{
    if (!list.contains(v))
        list.append(v);
}

// "1–3, 5, 7": numbers from 1, runs of three or more joined.
QString numberList(const QList<int> &numbers)
{
    QStringList parts;
    // Expects ascending numbers, as callers append them in slot order. Trace for [1,2,3,5,7]: at
    // i=0, j climbs to 2 and j-i=2 gives "1–3"; then 5 and 7 stand alone. A run of two such as
    // [4,5] has j-i=1 and is written as "4, 5".
    for (int i = 0; i < numbers.size();) {
        int j = i;
        while (j + 1 < numbers.size() && numbers.at(j + 1) == numbers.at(j) + 1)
            ++j;
        if (j - i >= 2) {
            parts << QStringLiteral("%1–%2").arg(numbers.at(i)).arg(numbers.at(j));
        } else {
            for (int k = i; k <= j; ++k)
                parts << QString::number(numbers.at(k));
        }
        i = j + 1;
    }
    return parts.join(QStringLiteral(", "));
}

// One entry of the load repairs' notice: "выход 5 (без названия)".
void addRepairItem(QStringList &items, const QList<int> &numbers, const char *one, const char *many,
                   const char *whyOne, const char *whyMany)
{
    // An empty category adds no entry, so it never shows in the notice.
    if (numbers.isEmpty())
        return;
    // One number takes the singular wording and more take the plural, both for the noun and for
    // the reason in brackets.
    const bool single = numbers.size() == 1;
    items << QStringLiteral("%1 %2 (%3)")
                 .arg(QString::fromUtf8(single ? one : many), numberList(numbers),
                      QString::fromUtf8(single ? whyOne : whyMany));
}

bool lampUses(const QList<uint8_t> &lamps, uint16_t activeBits, int button, uint8_t s)
{
    // The button must lie within the colour's list and within the 16 bits of the active mask. Its
    // entry must equal s and its active bit must be set. Example: activeBits 0b0100, button 2 and
    // entry s gives true; the same entry with bit 2 clear gives false.
    return button < lamps.size() && button < 16 && lamps.at(button) == s && ((activeBits >> button) & 1u);
}

} // namespace

PdmSettings::PdmSettings(QObject *parent) : QObject(parent)
{
    // Every child object is parented to this model, and the lists are filled to their fixed
    // counts. Writers and loaders index them up to those counts without further checks.
    m_other = new PdmOtherSettings(this);
    m_customCan = new PdmCustomCanSettings(this);
    // Lets edits inside the user CAN object raise this model's customCan section flag and, through
    // it, the overall flag.
    connect(m_customCan, &CustomCanSettingsBase::hasChangesUpdated, this, &PdmSettings::setCustomCanHasChanges);
    for (int k = 0; k < Inputs; ++k)
        m_inputs.append(new PdmTicInput(this));
    for (int i = 0; i < Outputs; ++i)
        m_outputs.append(new PdmOutputSettings(this));
    for (int j = 0; j < Functions; ++j)
        m_functions.append(new PdmFunctionSettings(this));
    for (int k = 0; k < Keypads; ++k)
        m_keypads.append(new PdmKeypadConfig(this));
}

// ---------------------------------------------------------------- object properties

void PdmSettings::setOther(PdmOtherSettings *v)
{
    // A null object is ignored. dataChanged fires only when the assignment reports a change.
    if (v && FieldAssign::assign(m_other, v))
        emit dataChanged();
}

void PdmSettings::setInputs(const QList<PdmTicInput *> &v)
{
    // dataChanged is emitted only when the fixed-size assignment reports that something changed.
    if (FieldAssign::assignFixedObjects(m_inputs, v))
        emit dataChanged();
}

void PdmSettings::setOutputs(const QList<PdmOutputSettings *> &v)
{
    if (FieldAssign::assignFixedObjects(m_outputs, v))
        emit dataChanged();
}

void PdmSettings::setFunctions(const QList<PdmFunctionSettings *> &v)
{
    if (FieldAssign::assignFixedObjects(m_functions, v))
        emit dataChanged();
}

void PdmSettings::setKeypads(const QList<PdmKeypadConfig *> &v)
{
    if (FieldAssign::assignFixedObjects(m_keypads, v))
        emit dataChanged();
}

void PdmSettings::setCustomCan(PdmCustomCanSettings *v)
{
    // A null object or the current one changes nothing and emits nothing.
    if (!v || v == m_customCan)
        return;
    // The old object's flag signal is detached so that it no longer drives customCanHasChanges.
    // The new object is then wired in its place.
    disconnect(m_customCan, &CustomCanSettingsBase::hasChangesUpdated, this, &PdmSettings::setCustomCanHasChanges);
    m_customCan = v;
    connect(m_customCan, &CustomCanSettingsBase::hasChangesUpdated, this, &PdmSettings::setCustomCanHasChanges);
    emit dataChanged();
}

void PdmSettings::setActivePdmFunctions(uint v)
{
    // The signal fires only when the count really changes, unlike recountActiveFunctions, which
    // always emits.
    if (FieldAssign::assign(m_activePdmFunctions, v))
        emit pdmActiveFunctionsCountUpdated();
}

// ---------------------------------------------------------------- change flags

void PdmSettings::setHasChanges(bool v)
{
    if (v == m_hasChanges)
        return;
    m_hasChanges = v;
    emit hasChangesUpdated();
    // Clearing the overall flag clears each section flag in turn. Those calls pass false, so
    // setSectionFlag never raises the overall flag back from here.
    if (!m_hasChanges) {
        setOtherHasChanges(false);
        setInputsHasChanges(false);
        setOutputsHasChanges(false);
        setFunctionsHasChanges(false);
        setKeypadsHasChanges(false);
        setCustomCanHasChanges(false);
    }
}

// Shared by all section flags. A repeated value does nothing. A change emits the section's own
// signal through the member pointer, and only a raised flag propagates to the overall flag;
// clearing one section leaves the others and the overall flag as they are.
void PdmSettings::setSectionFlag(bool &flag, bool v, void (PdmSettings::*signal)())
{
    if (v == flag)
        return;
    flag = v;
    emit(this->*signal)();
    if (flag)
        setHasChanges(true);
}

void PdmSettings::setOtherHasChanges(bool v) { setSectionFlag(m_otherHasChanges, v, &PdmSettings::otherUpdated); }
void PdmSettings::setInputsHasChanges(bool v) { setSectionFlag(m_inputsHasChanges, v, &PdmSettings::inputsUpdated); }
void PdmSettings::setOutputsHasChanges(bool v) { setSectionFlag(m_outputsHasChanges, v, &PdmSettings::outputsUpdated); }
void PdmSettings::setFunctionsHasChanges(bool v)
{
    setSectionFlag(m_functionsHasChanges, v, &PdmSettings::functionsUpdated);
}
void PdmSettings::setKeypadsHasChanges(bool v) { setSectionFlag(m_keypadsHasChanges, v, &PdmSettings::keypadsUpdated); }

void PdmSettings::setCustomCanHasChanges(bool v)
{
    // The user CAN object reports its own flag back through hasChangesUpdated,
    // which arrives here again; the second arrival finds the flag already set.
    m_customCan->setHasChanges(v);
    // The section flag is set after the user CAN object has been told, so the echo through
    // hasChangesUpdated meets an equal value and stops.
    setSectionFlag(m_customCanHasChanges, v, &PdmSettings::customCanUpdated);
}

// ---------------------------------------------------------------- load

bool PdmSettings::loadFromStruct(QByteArray *block)
{
    // A refused block leaves the objects, m_block and every flag untouched.
    if (!block || block->size() < BlockSize)
        return false;
    const QByteArray &b = *block;

    // Order matters here. Flags are cleared after the records are filled, and repairAtLoad must
    // come after that clear, or the flags it raises would be wiped again.
    loadRecords(b);
    m_block = block;
    emit dataChanged();
    setHasChanges(false);
    // The records stay as the PDM holds them: what the writers would change unasked
    // at the next apply only raises its section's flag and is told
    // (loadRepairsNotice), so that the user can still keep a record by naming it.
    repairAtLoad(b);
    // A list order with gaps or doubles is numbered afresh now, with its flag, so that
    // the repair reaches the device with the next apply and opening the list changes
    // nothing.
    orderGlobalList();
    // Counted after orderGlobalList; neither the repair nor the order changes configBits.
    recountActiveFunctions();
    return true;
}

void PdmSettings::loadRecords(const QByteArray &b)
{
    // Offsets come from the section map. For example, input 3 takes its config at 2048+2·3=2054
    // and its name at 2672+32·3=2768. Output i starts at 4096 plus i output records.
    m_other->loadFromStruct(b);
    for (int k = 0; k < Inputs; ++k)
        m_inputs.at(k)->load(ByteIo::u16(b, InputConfigOffset + 2 * k),
                             ByteIo::readUtf8Field(b, InputNamesOffset + InputNameSize * k, InputNameSize));
    for (int i = 0; i < Outputs; ++i)
        m_outputs.at(i)->loadFromStruct(b, OutputsOffset + PdmOutputSettings::RecordSize * i);
    for (int j = 0; j < Functions; ++j)
        m_functions.at(j)->loadFromStruct(b, FunctionsOffset + PdmFunctionSettings::RecordSize * j);
    for (int k = 0; k < Keypads; ++k)
        m_keypads.at(k)->loadFromStruct(b, KeypadsOffset + PdmKeypadConfig::RecordSize * k);
    m_customCan->loadFromStruct(b, CustomCanOffset);
}

void PdmSettings::reloadFromStruct()
{
    // With no block loaded yet, there is nothing to go back to and the flags stay as they are.
    if (!m_block)
        return;
    // Clears the flags even when loadFromStruct then refuses the block for being short.
    setHasChanges(false);
    loadFromStruct(m_block);
}

uint PdmSettings::countActiveFunctions() const
{
    // Any slot whose configBits is non-zero counts as active, whatever its kind.
    uint n = 0;
    for (const PdmFunctionSettings *f : m_functions) {
        if (f->configBits() != 0)
            ++n;
    }
    return n;
}

void PdmSettings::recountActiveFunctions()
{
    // Emits even when the count is unchanged, so bound views always refresh after a load or a
    // save.
    m_activePdmFunctions = countActiveFunctions();
    emit pdmActiveFunctionsCountUpdated();
}

// ---------------------------------------------------------------- writers

bool PdmSettings::saveOtherToStruct(QByteArray &block) const
{
    if (block.size() < BlockSize)
        return false;
    m_other->saveToStruct(block);
    return true;
}

bool PdmSettings::saveInputsToStruct(QByteArray &block) const
{
    if (block.size() < BlockSize)
        return false;
    for (int k = 0; k < Inputs; ++k) {
        const PdmTicInput *in = m_inputs.at(k);
        ByteIo::setU16(block, InputConfigOffset + 2 * k, in->config());
        ByteIo::writeUtf8Field(block, InputNamesOffset + InputNameSize * k, InputNameSize, in->inputName());
    }
    return true;
}

bool PdmSettings::saveOutputsToStruct(QByteArray &block)
{
    if (block.size() < BlockSize)
        return false;
    // Output defaults come from the revision-2 board whatever board is connected.
    const BoardRecords::PdmBoardRecord &board = BoardRecords::pdmBoardRev2();
    for (int i = 0; i < Outputs; ++i) {
        PdmOutputSettings *o = m_outputs.at(i);
        // The model object itself is reset, not only the written bytes. After a save, the view
        // shows the defaults for that output's position.
        if (o->outputName().isEmpty())
            o->reset(board.recommendedCurrent[size_t(i)]);
        o->saveToStruct(block, OutputsOffset + PdmOutputSettings::RecordSize * i);
    }
    return true;
}

bool PdmSettings::saveFunctionsToStruct(QByteArray &block)
{
    if (block.size() < BlockSize)
        return false;
    // Steps run in a fixed order: free the slots the rule clears, renumber counters only when
    // their set is invalid, write all records, then recount. The reset slots no longer count as
    // active.
    for (int j = 0; j < Functions; ++j) {
        if (clearedByWriter(j))
            m_functions.at(j)->reset();
    }
    if (!countersWellNumbered())
        numberCounters();
    for (int j = 0; j < Functions; ++j)
        m_functions.at(j)->saveToStruct(block, FunctionsOffset + PdmFunctionSettings::RecordSize * j);
    recountActiveFunctions();
    return true;
}

bool PdmSettings::clearedByWriter(int j) const
{
    const PdmFunctionSettings *f = m_functions.at(j);
    const uint32_t bits = f->configBits();
    if (bits & (GlobalBit | CounterBit))
        return false;
    if (bits & InternalBit)
        return f->inChannelType() == 0 || !isFuncUsed(getFuncUsage(uint(j)));
    return true;
}

bool PdmSettings::countersWellNumbered() const
{
    // A set is valid when there are at most 32 counters and each holds a distinct number below 32;
    // gaps are allowed. Counter numbers 0 and 2 pass, while 0 and 0, or 33 counters, fail.
    QList<bool> taken(Counters, false);
    int counters = 0;
    for (const PdmFunctionSettings *f : m_functions) {
        if (!isCounterKind(f->configBits()))
            continue;
        const uint number = f->additionalConstValueToCompareWith();
        if (++counters > Counters || number >= uint(Counters) || taken.at(int(number)))
            return false;
        taken[int(number)] = true;
    }
    return true;
}

QList<std::pair<int, uint>> PdmSettings::numberCounters()
{
    QList<std::pair<int, uint>> changed;
    uint count = 0;
    // Scans in slot order and stops after 32 counters. Only a counter whose number differs from
    // its position is changed and reported. Example: counters in slots 4 and 9, both numbered 1,
    // give slot 4 the number 0 (reported with old 1), and slot 9 keeps 1.
    for (int j = 0; j < m_functions.size() && count < Counters; ++j) {
        PdmFunctionSettings *f = m_functions.at(j);
        if (!isCounterKind(f->configBits()))
            continue;
        const uint old = f->additionalConstValueToCompareWith();
        if (old != count) {
            f->setAdditionalConstValueDirect(count);
            changed.append({j, old});
        }
        ++count;
    }
    return changed;
}

void PdmSettings::repairAtLoad(const QByteArray &block)
{
    // The writers' rule runs on a copy of the records; this model keeps the PDM's.
    PdmSettings copy;
    copy.loadRecords(block);
    const SaveRuleChanges changes = copy.applySaveRule(block);
    if (changes.outputs)
        setOutputsHasChanges(true);
    if (changes.functions)
        setFunctionsHasChanges(true);
    // Replaced on every load, so a block that needs no repair leaves the notice empty.
    m_loadRepairs = changes.notice;
}

PdmSettings::SaveRuleChanges PdmSettings::applySaveRule(const QByteArray &block)
{
    // Outputs without a name: the outputs writer gives them their defaults.
    QList<int> outputs;
    const BoardRecords::PdmBoardRecord &board = BoardRecords::pdmBoardRev2();
    // For each unnamed output, builds the record the writer would produce in a zeroed buffer and
    // compares it with the block's bytes. An identical record is skipped, since the apply would
    // leave it as it is.
    for (int i = 0; i < Outputs; ++i) {
        PdmOutputSettings *o = m_outputs.at(i);
        if (!o->outputName().isEmpty())
            continue;
        const uint8_t rated = board.recommendedCurrent[size_t(i)];
        PdmOutputSettings fresh;
        fresh.reset(rated);
        QByteArray record(PdmOutputSettings::RecordSize, '\0');
        fresh.saveToStruct(record, 0);
        const qsizetype at = OutputsOffset + PdmOutputSettings::RecordSize * i;
        if (block.mid(at, PdmOutputSettings::RecordSize) == record)
            continue;
        // Reset here so that the function checks below judge usage against outputs as the writer
        // leaves them. Numbers are stored from 1 for the notice.
        o->reset(rated);
        outputs.append(i + 1);
    }

    // Slots the functions writer clears (after the outputs above let go of theirs).
    QList<int> noKind, unused, noInput, leftovers, cleared;
    for (int j = 0; j < Functions; ++j) {
        if (!clearedByWriter(j))
            continue;
        const PdmFunctionSettings *f = m_functions.at(j);
        const uint32_t bits = f->configBits();
        // A free slot whose bytes are already all zero is neither reported nor reset. A free slot
        // holding other bytes is reported as leftover data.
        if (bits == 0) {
            const qsizetype at = FunctionsOffset + PdmFunctionSettings::RecordSize * j;
            const QByteArray record = block.mid(at, PdmFunctionSettings::RecordSize);
            if (record.count('\0') == record.size())
                continue;
            leftovers.append(j + 1);
        } else if (bits & InternalBit) {
            (f->inChannelType() == 0 ? noInput : unused).append(j + 1);
        } else {
            noKind.append(j + 1);
        }
        cleared.append(j);
    }
    // Resets run only after every slot has been judged, so each verdict is taken on the records as
    // loaded.
    for (int j : std::as_const(cleared))
        m_functions.at(j)->reset();

    // Uses the same test as saveFunctionsToStruct, so counters are renumbered here exactly when
    // the writer would renumber them.
    const QList<std::pair<int, uint>> renumbered = countersWellNumbered() ? QList<std::pair<int, uint>>{} : numberCounters();

    QStringList items;
    // Entries appear in a fixed order: outputs, kindless slots, unused conditions, conditions
    // without input, leftover data.
    addRepairItem(items, outputs, "выход", "выходы", "без названия", "без названия");
    addRepairItem(items, noKind, "ячейка функции", "ячейки функций", "без типа", "без типа");
    addRepairItem(items, unused, "условие в ячейке", "условия в ячейках", "нигде не используется",
                  "нигде не используются");
    addRepairItem(items, noInput, "условие в ячейке", "условия в ячейках", "без входа", "без входа");
    addRepairItem(items, leftovers, "пустая ячейка функции", "пустые ячейки функций", "остатки данных",
                  "остатки данных");
    QStringList lines;
    if (!items.isEmpty())
        lines << QStringLiteral("При применении будут сброшены: %1.").arg(items.join(QStringLiteral("; ")));
    // Until then the outputs keep what the PDM holds: one named before the apply keeps it.
    if (!outputs.isEmpty())
        lines << QStringLiteral("Чтобы сохранить настройки выхода, дайте ему название до применения.");
    // Each renumbered counter is shown by name with its old and new number, for example "'name' 3
    // → 0".
    if (!renumbered.isEmpty()) {
        QStringList counters;
        for (const auto &[slot, old] : renumbered) {
            const PdmFunctionSettings *f = m_functions.at(slot);
            counters << QStringLiteral("'%1' %2 → %3")
                            .arg(ShownText::asWritten(f->functionName()))
                            .arg(old)
                            .arg(f->additionalConstValueToCompareWith());
        }
        lines << QStringLiteral("При применении счетчики получат номера по порядку: %1.")
                     .arg(counters.join(QStringLiteral(", ")));
    }
    SaveRuleChanges changes;
    changes.outputs = !outputs.isEmpty();
    // A skipped all-zero slot is not in cleared. A block whose free slots are blank and whose
    // counters are valid raises no functions flag.
    changes.functions = !cleared.isEmpty() || !renumbered.isEmpty();
    changes.notice = lines.join(QLatin1Char('\n'));
    return changes;
}

bool PdmSettings::saveKeypadsToStruct(QByteArray &block) const
{
    if (block.size() < BlockSize)
        return false;
    for (int k = 0; k < Keypads; ++k)
        m_keypads.at(k)->saveToStruct(block, KeypadsOffset + PdmKeypadConfig::RecordSize * k);
    return true;
}

bool PdmSettings::saveCanToStruct(QByteArray &block)
{
    if (block.size() < BlockSize)
        return false;
    // Passes through the user CAN writer's result. Every other section returns true once the size
    // check passes.
    return m_customCan->saveToStruct(block, CustomCanOffset);
}

bool PdmSettings::saveToStruct(QByteArray &block)
{
    if (block.size() < BlockSize)
        return false;
    // Outputs go before functions, the same order applySaveRule follows, so the usage that decides
    // which conditions are cleared is judged on outputs already given their defaults. The result
    // is true whatever the sections return.
    saveOtherToStruct(block);
    saveInputsToStruct(block);
    saveOutputsToStruct(block);
    saveFunctionsToStruct(block);
    saveKeypadsToStruct(block);
    saveCanToStruct(block);
    return true;
}

// ---------------------------------------------------------------- counters and deletion

uint8_t PdmSettings::reindexCounters()
{
    // Unlike the functions writer, this renumbers even a valid set. The flag is raised only when
    // some number changed.
    if (!numberCounters().isEmpty())
        setFunctionsHasChanges(true);
    const auto counters = std::count_if(m_functions.cbegin(), m_functions.cend(),
                                        [](const PdmFunctionSettings *f) { return isCounterKind(f->configBits()); });
    // Returns the number of counters capped at 32. For example, 35 counters return 32.
    return uint8_t(std::min<qsizetype>(counters, Counters));
}

void PdmSettings::deleteGlobFunction(uint8_t func_id)
{
    // A slot of 200 or more is ignored.
    if (func_id >= Functions)
        return;
    PdmFunctionSettings *deleted = m_functions.at(func_id);
    // The kind is read before the reset, so a deleted counter still triggers renumbering.
    const uint32_t bits = deleted->configBits();
    deleted->reset();

    // Close the gap the deleted entry leaves in the list order. A slot the last
    // order did not list leaves the others as they are.
    const auto it = std::find_if(m_globalOrder.cbegin(), m_globalOrder.cend(),
                                 [func_id](const auto &entry) { return entry.first == func_id; });
    // Walks m_globalOrder, sorted by list index at its last build, from the deleted slot onward
    // and lowers each non-zero index by one. Example: A 0, B 1, C 2 with B deleted leaves C at 1.
    // A slot missing from the order makes the walk empty.
    for (auto e = it; e != m_globalOrder.cend(); ++e) {
        if (e->first >= Functions)
            continue;
        PdmFunctionSettings *f = m_functions.at(e->first);
        if (f->listIndex() != 0)
            f->setListIndexDirect(f->listIndex() - 1);
    }
    // Remaining counters move up to close the number freed by the deleted one.
    if (bits & CounterBit)
        reindexCounters();
    setFunctionsHasChanges(true);
}

// ---------------------------------------------------------------- usage search

void PdmSettings::childSearch(uint8_t s, PdmFuncUsage &usage) const
{
    // Finds direct users of slot s. These are output child lists, active PWM levels, child lists
    // of global functions, keypad lamp colours, and the master shutdown, retry and sleep settings.
    for (int i = 0; i < m_outputs.size(); ++i) {
        const PdmOutputSettings *o = m_outputs.at(i);
        if (childrenContain(o, s))
            appendOnce(usage.usedByOutputs, uint(i));
        // PWM levels are read only in PWM mode, and only levels whose active bit is set. One
        // matching level is enough to list the output.
        if (o->configBits() & OutputPwmBit) {
            const QList<uint8_t> levels = o->pwmFunctionsOrder();
            const uint16_t active = o->pwmFunctionsActiveBits();
            for (int d = 0; d < levels.size() && d < PdmOutputSettings::PwmLevels; ++d) {
                if (((active >> d) & 1u) && levels.at(d) == s) {
                    appendOnce(usage.usedByPwmOutputs, uint(i));
                    break;
                }
            }
        }
    }
    for (int g = 0; g < m_functions.size(); ++g) {
        const PdmFunctionSettings *f = m_functions.at(g);
        // Only global functions with a non-zero child count are searched.
        if ((f->configBits() & GlobalBit) && f->functionsCount() > 0 && childrenContain(f, s))
            appendOnce(usage.usedByFunctions, uint(g));
    }
    for (int k = 0; k < m_keypads.size() && k < PdmFuncUsage::Keypads; ++k) {
        const PdmKeypadConfig *kp = m_keypads.at(k);
        const QList<uint8_t> red = kp->ledRedFunction();
        const QList<uint8_t> green = kp->ledGreenFunction();
        const QList<uint8_t> blue = kp->ledBlueFunction();
        // Buttons are counted by the red list's size. lampUses bounds each colour's list and the
        // 16-bit mask, and any colour naming s lists the button.
        for (int j = 0; j < red.size(); ++j) {
            if (lampUses(red, kp->redFunctionsActiveBits(), j, s) || lampUses(green, kp->greenFunctionsActiveBits(), j, s)
                || lampUses(blue, kp->blueFunctionsActiveBits(), j, s))
                appendOnce(usage.usedByKeypadButtons[size_t(k)], uint(j));
        }
    }
    // Each master setting counts only when its enable bit is set and its function id equals s.
    const uint8_t masterBits = m_other->pdmOtherSettingConfigBits();
    if ((masterBits & (1u << PdmOtherSettings::MasterShutdownEnabled)) && m_other->masterShutdownFunctionId() == s)
        usage.usedByMasterShutdown = true;
    if ((masterBits & (1u << PdmOtherSettings::MasterRetryEnabled)) && m_other->masterRetryFunctionId() == s)
        usage.usedByMasterRetry = true;
    if ((masterBits & (1u << PdmOtherSettings::SleepEnabled)) && m_other->pdmSleepFunctionId() == s)
        usage.usedBySleep = true;
}

void PdmSettings::channelSearch(uint8_t s, PdmFuncUsage &usage) const
{
    // Slot s is read by others as a channel: type 8 for a counter, 7 for a global function. Only
    // for a global function are counters that read it through their main, additional or override
    // channels listed.
    const bool sIsCounter = isCounterKind(m_functions.at(s)->configBits());
    const uint t = sIsCounter ? ChannelGlobalCounter : ChannelGlobalFunction;
    for (int i = 0; i < m_functions.size(); ++i) {
        if (i == s)
            continue;
        const PdmFunctionSettings *f = m_functions.at(i);
        const uint32_t bits = f->configBits();
        if (!sIsCounter && isCounterKind(bits)) {
            bool counts = (f->inChannelType() == ChannelGlobalFunction && f->inChannel() == s)
                          || (f->additionalInChannelType() == ChannelGlobalFunction && f->additionalInChannel() == s);
            const QList<uint8_t> types = f->currentStateOveride_InChannelType();
            const QList<uint8_t> channels = f->functionsOrder();
            for (int j = 0; j < PdmFunctionSettings::OverrideSlots && !counts; ++j)
                counts = types.value(j) == ChannelGlobalFunction && channels.value(j) == s;
            if (counts)
                appendOnce(usage.usedByCounters, uint(i));
        }
        // A condition that reads s passes its own users on. Outputs or keypads using that
        // condition are listed as users of s as well.
        if ((bits & InternalBit) && f->inChannelType() == t && f->inChannel() == s)
            childSearch(uint8_t(i), usage);
    }
    for (const UserOutCanMessage *m : m_customCan->canOutMessages()) {
        // Disabled messages are skipped. One matching data entry lists the message's CAN id once.
        if (!m->isMessageEnabled())
            continue;
        for (const UserOutCanMessageData *d : m->userData()) {
            if (d && d->inChannelType() == t && d->inChannel() == s) {
                appendOnce(usage.usedByCanIds, m->canId());
                break;
            }
        }
    }
}

PdmFuncUsage PdmSettings::getFuncUsage(uint slot) const
{
    PdmFuncUsage usage;
    // A slot out of range gives an empty usage, which counts as unused.
    if (slot >= uint(Functions) || slot >= uint(m_functions.size()))
        return usage;
    const uint32_t bits = m_functions.at(int(slot))->configBits();
    // kindText joins the label of each kind bit that is set, so a slot with two bits gets both
    // labels run together.
    if (bits & GlobalBit)
        usage.kindText += QStringLiteral("Глобальная функция");
    if (bits & CounterBit)
        usage.kindText += QStringLiteral("Счетчик");
    if (bits & InternalBit)
        usage.kindText += QStringLiteral("Встроенная функция");

    // Conditions and kindless slots are searched as children. Only global functions and counters
    // without the internal bit are searched as channels. Example: GlobalBit alone goes to
    // channelSearch, while GlobalBit with InternalBit goes to childSearch.
    if ((bits & InternalBit) || !(bits & (CounterBit | GlobalBit | InternalBit)))
        childSearch(uint8_t(slot), usage);
    else
        channelSearch(uint8_t(slot), usage);
    return usage;
}

QString PdmSettings::getFuncUsageInfo(uint func_id)
{
    const PdmFuncUsage u = getFuncUsage(func_id);
    // An unused slot gives an empty string; otherwise a header line is followed by one line per
    // user.
    if (!isFuncUsed(u))
        return {};
    QString text = QStringLiteral("%1 используется в настройках:\n").arg(u.kindText);
    for (uint i : u.usedByOutputs)
        text += QStringLiteral("ВЫХОД - '%1', \n").arg(ShownText::asWritten(m_outputs.at(int(i))->outputName()));
    for (uint i : u.usedByPwmOutputs)
        text += QStringLiteral("ВЫХОД - '%1 (PWM)', \n").arg(ShownText::asWritten(m_outputs.at(int(i))->outputName()));
    for (uint g : u.usedByFunctions)
        text += QStringLiteral("Функция - '%1', \n").arg(ShownText::asWritten(m_functions.at(int(g))->functionName()));
    for (uint c : u.usedByCounters)
        text += QStringLiteral("Счетчик - '%1', \n").arg(ShownText::asWritten(m_functions.at(int(c))->functionName()));
    for (int k = 0; k < PdmFuncUsage::Keypads; ++k) {
        for (uint j : u.usedByKeypadButtons[size_t(k)]) {
            text += QStringLiteral("Индикация, Кейпад #%1 - Кнопка #%2 '%3', \n")
                        .arg(k + 1)
                        .arg(j + 1)
                        .arg(ShownText::asWritten(m_keypads.at(k)->buttonsNames().value(int(j))));
        }
    }
    if (u.usedByMasterShutdown)
        text += QStringLiteral("Функция - 'Размыкатель', \n");
    if (u.usedByMasterRetry)
        text += QStringLiteral("Функция - 'Сброс ошибок', \n");
    if (u.usedBySleep)
        text += QStringLiteral("Функция - 'Переход в сон', \n");
    // The CAN id is shown in decimal with its hexadecimal form in brackets.
    for (uint32_t id : u.usedByCanIds)
        text += QStringLiteral("CAN передача, id пакета - '%1(0x%2)', \n").arg(id).arg(id, 0, 16);
    // Every line ends with ", \n", and only the last one's three characters are cut.
    if (text.endsWith(QStringLiteral(", \n")))
        text.chop(3);
    return text;
}

// ---------------------------------------------------------------- global order

bool PdmSettings::orderGlobalList()
{
    // Collects every global function and counter with its stored list index, then sorts by index.
    m_globalOrder.clear();
    for (int j = 0; j < m_functions.size(); ++j) {
        const PdmFunctionSettings *f = m_functions.at(j);
        if (f->configBits() & (GlobalBit | CounterBit))
            m_globalOrder.append({uint8_t(j), uint8_t(f->listIndex())});
    }
    // Equal indexes keep slot order and are then numbered in that order.
    std::stable_sort(m_globalOrder.begin(), m_globalOrder.end(),
                     [](const auto &a, const auto &b) { return a.second < b.second; });

    // After sorting, a list is valid only when it starts at 0, has no repeated index and every
    // index is below the entry count, so it reads exactly 0..n-1. Examples for three entries:
    // 0,2,2 fails on the repeat, and 0,1,3 fails because 3 is not below 3.
    bool valid = m_globalOrder.isEmpty() || m_globalOrder.first().second == 0;
    for (int e = 1; valid && e < m_globalOrder.size(); ++e) {
        const uint8_t index = m_globalOrder.at(e).second;
        valid = index != m_globalOrder.at(e - 1).second && index < m_globalOrder.size();
    }
    if (valid)
        return false;
    // Renumbering follows the sorted order, so among equal indexes the lower slot comes first. The
    // cache and the function objects are updated together.
    for (int e = 0; e < m_globalOrder.size(); ++e) {
        m_globalOrder[e].second = uint8_t(e);
        m_functions.at(m_globalOrder.at(e).first)->setListIndexDirect(uint(e));
    }
    setFunctionsHasChanges(true);
    return true;
}

QList<QVariantMap> PdmSettings::getGlobalFuncListOrder()
{
    // Rebuilt on every call so that globalOrderCache and deleteGlobFunction see the current order.
    // It may raise functionsHasChanges when an edit broke the numbering.
    orderGlobalList();

    QList<QVariantMap> out;
    out.reserve(m_globalOrder.size());
    for (const auto &[slot, index] : std::as_const(m_globalOrder)) {
        QVariantMap m;
        m.insert(QStringLiteral("funcId"), int(slot));
        m.insert(QStringLiteral("listIndex"), int(index));
        out.append(m);
    }
    return out;
}
