#include "SettingsSync.h"

#include "DashApply.h"
#include "DeviceBlocks.h"
#include "VeskoEnums.h"

#include "SettingsStore.h"

#include <algorithm>

namespace {

using E = VeskoEnums;

const char *const PendingKeys[2] = {"dashSettingsPending", "pdmSettingsPending"};

constexpr int AllDashSections = DashApply::SkinsPosBit | DashApply::SensorsBit | DashApply::CustomSensorsBit
    | DashApply::CommonBit | DashApply::CustomAnalogBit | DashApply::ExtraBit;

} // namespace

QString SettingsSync::uncheckedText()
{
    return QStringLiteral("Не удалось проверить настройки в устройстве Vesko: оно не прислало их целиком.\n"
                          "Неизвестно, совпадают ли они с настройками в программе.");
}

QString SettingsSync::notWrittenText(Kind kind)
{
    // What the user can do next depends on the screen the notice shows over: the
    // window adds it.
    return QStringLiteral("Настройки НЕ записаны в %1: устройство не подтвердило запись.")
        .arg(kind == Pdm ? QStringLiteral("OSTREL") : QStringLiteral("Vesko"));
}

int SettingsSync::dashSections(uint8_t dataType)
{
    switch (dataType) {
    case E::AllData: return AllDashSections;
    case E::SkinsPosData: return DashApply::SkinsPosBit;
    case E::AllSensorData: return DashApply::SensorsBit;
    case E::AllCustomSensorData: return DashApply::CustomSensorsBit;
    case E::CommonSettingsData: return DashApply::CommonBit;
    case E::CustomAnalogSensorsData: return DashApply::CustomAnalogBit;
    case E::DashExtraSettingsData: return DashApply::ExtraBit;
    default: return 0;
    }
}

int SettingsSync::kindOf(uint8_t dataType)
{
    if (dashSections(dataType) != 0)
        return Dash;
    if (dataType == E::PdmCommonSettings || dataType == E::PdmDEFAULTCommonSettings)
        return Pdm;
    return -1;
}

SettingsSync::SettingsSync(SettingsSyncHost &host, QObject *parent) : QObject(parent), m_host(host)
{
    for (int k = 0; k < 2; ++k)
        m_pending[k] = m_host.store().value(QLatin1String(PendingKeys[k]), false).toBool();
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(AcknowledgeTimeoutMs);
    m_readBackGuard.setSingleShot(true);
    m_readBackGuard.setInterval(ReadBackGuardMs);
    connect(&m_readBackGuard, &QTimer::timeout, this, &SettingsSync::readBackTimedOut);
    m_downloadGuard.setSingleShot(true);
    m_downloadGuard.setInterval(ReadBackGuardMs);
    connect(&m_downloadGuard, &QTimer::timeout, this, &SettingsSync::downloadTimedOut);
    // A write whose verdict is a read-back is judged by the comparison when the block
    // comes, however late: the deadline does not judge it.
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        if (m_inFlight && !m_readBackActive)
            fail(true);
    });
}

void SettingsSync::setReadBackGuardMs(int ms)
{
    m_readBackGuard.setInterval(ms);
    m_downloadGuard.setInterval(ms);
}

void SettingsSync::setPending(Kind kind, bool on)
{
    if (m_pending[kind] == on)
        return;
    m_pending[kind] = on;
    SettingsStore &st = m_host.store();
    if (on)
        st.setValue(QLatin1String(PendingKeys[kind]), true);
    else
        st.remove(QLatin1String(PendingKeys[kind]));
    st.sync();
}

void SettingsSync::localCopyChanged(Kind kind)
{
    setPending(kind, true);
    m_verified = false;
}

void SettingsSync::messageQueued(uint8_t action, uint8_t dataOrCommand, uint8_t device)
{
    if (action == E::CommandMessage && dataOrCommand == E::GetSettings && !m_askingReadBack) {
        // The user's download, from the device it is meant for (the one on the link
        // when it names none); the queue drops it when that device is not on the link.
        const Kind kind = device == E::Device_Ostrel || (device == 255 && m_host.linkedTo(Pdm)) ? Pdm : Dash;
        if (m_host.linkedTo(kind)) {
            m_downloadAsked[kind] = true;
            m_downloadOvertaken[kind] = false;
            m_downloadGuard.start();
        }
        return;
    }
    if (action != E::FlashData)
        return;
    const int k = kindOf(dataOrCommand);
    if (k < 0)
        return;
    const Kind kind = Kind(k);
    setPending(kind, true);
    m_ignoreNextCheck[kind] = false; // a check answered before this write waits for it anyway
    // Dropped by the queue unsent (offline, or the other device holds the link): nothing
    // is in flight, the mark alone remains, and the prompt of that device's next
    // connection offers to write it.
    if (!m_host.linkedTo(kind))
        return;
    if (m_inFlight && m_inFlightKind != kind)
        fail(false);
    if (!m_inFlight) {
        m_inFlight = true;
        m_inFlightKind = kind;
        m_inFlightSections = 0;
        emit writingChanged();
    }
    m_inFlightSections |= dashSections(dataOrCommand);
    m_deadline.start();
    // A read-back under way is overtaken: its answer is from before this write, whose
    // own check decides.
    if (kind == Dash)
        m_readBackActive = false;
}

void SettingsSync::deviceCopyTaken(Kind kind)
{
    setPending(kind, false);
    m_verified = true;
    if (kind == Dash)
        m_readBackActive = false;
    markOlderAnswers(kind);
    // A write under way is moot: the PC's copy is now the device's (not a confirmation).
    if (m_inFlight && m_inFlightKind == kind)
        endWrite();
}

void SettingsSync::markOlderAnswers(Kind kind)
{
    if (kind == Dash)
        m_olderAnswers = m_readBackRequests;
    m_olderGivenUp[kind] = m_givenUp[kind];
}

bool SettingsSync::blockArrived(Kind kind, const QByteArray &payload)
{
    if (m_givenUp[kind] > 0) {
        // Maybe the late answer to a request given up. Taken as such when nothing else is
        // waited for, and when it is one asked before the device was last found to hold
        // the PC's copy and the block is not that copy (an answer waited for, which the
        // device sends after the late one, may still confirm it).
        const bool waited = (kind == Dash && m_readBackRequests > 0) || m_downloadAsked[kind];
        const bool older = m_olderGivenUp[kind] > 0;
        if (!waited || (older && !equalsLocal(kind, payload))) {
            --m_givenUp[kind];
            if (older) {
                // Older than the device's confirmation of the PC's copy: it says nothing.
                --m_olderGivenUp[kind];
                return false;
            }
            compareUnasked(kind, payload, true);
            return false;
        }
    }
    bool readBackAnswer = false;
    bool older = false;
    if (kind == Dash && m_readBackRequests > 0) {
        readBackAnswer = true;
        if (--m_readBackRequests == 0)
            m_readBackGuard.stop();
        if (m_olderAnswers > 0) {
            --m_olderAnswers;
            older = true;
        }
    }
    // Asked for before the device was found to hold the PC's copy: it says nothing
    // newer, equal or not, and is not the download's answer either.
    if (older)
        return false;
    if (m_downloadAsked[kind]) {
        m_downloadAsked[kind] = false;
        if (!m_downloadAsked[Dash] && !m_downloadAsked[Pdm])
            m_downloadGuard.stop();
        // A write the device confirmed after the download was asked is newer than this
        // answer: the PC's copy stays.
        if (m_downloadOvertaken[kind]) {
            m_downloadOvertaken[kind] = false;
            return false;
        }
        return true;
    }
    if (readBackAnswer && m_readBackActive)
        readBackAnswered(payload);
    else
        compareUnasked(kind, payload, readBackAnswer);
    return false;
}

bool SettingsSync::equalsLocal(Kind kind, const QByteArray &payload) const
{
    if (kind == Pdm)
        return payload == m_host.pdmBlock();
    const QByteArray &local = m_host.dashBlock();
    return (payload.size() == DashBlock::Size || payload.size() == DashBlock::OldSize)
        && local.size() >= payload.size() && payload == local.left(payload.size());
}

void SettingsSync::compareUnasked(Kind kind, const QByteArray &payload, bool asked)
{
    const bool writingKind = (m_inFlight && m_inFlightKind == kind) || m_host.settingsMessageWaiting(kind);
    if (!equalsLocal(kind, payload)) {
        // An answer from before a write still under way: that write's own check decides.
        if (asked && writingKind)
            return;
        if (kind == Dash)
            m_verified = false;
        emit differs();
        return;
    }
    // Equal: news only for a dash not yet known to hold the PC's copy, with nothing
    // pending for it (the PDM's own check sees its whole block).
    if (kind == Pdm || writingKind || m_pending[kind] || m_verified || m_readBackActive)
        return;
    m_verified = true;
    markOlderAnswers(kind);
    emit confirmed();
}

SyncVerdict SettingsSync::checkAnswered(Kind kind, bool agrees)
{
    if (m_ignoreNextCheck[kind]) {
        m_ignoreNextCheck[kind] = false;
        return SyncVerdict::Wait;
    }
    const bool ownWrite = m_inFlight && m_inFlightKind == kind;
    // A check answered while settings still wait in the queue says nothing: the
    // check that follows them decides. The same while a read-back is on its way.
    if ((ownWrite && m_host.settingsMessageWaiting(kind)) || (kind == Dash && m_readBackActive)) {
        if (ownWrite)
            m_deadline.start();
        return SyncVerdict::Wait;
    }
    if (!agrees) {
        m_verified = false;
        // The device took the write but holds other settings besides: the sync
        // prompt that follows asks which copy is to win, the change stays pending.
        if (ownWrite)
            endWrite();
        return SyncVerdict::Differs;
    }
    if (ownWrite) {
        if (kind == Dash && (!m_verified || (m_inFlightSections & DashApply::CommonBit))) {
            startReadBack();
            return SyncVerdict::Wait;
        }
        succeed();
        return SyncVerdict::Synced;
    }
    // The check of a new connection (or one after data that are not settings).
    if (m_pending[kind])
        return SyncVerdict::Differs;
    if (kind == Dash && !m_verified) {
        startReadBack();
        return SyncVerdict::Wait;
    }
    m_verified = true;
    markOlderAnswers(kind);
    return SyncVerdict::Synced;
}

void SettingsSync::startReadBack()
{
    m_readBackActive = true;
    m_readBackAttempts = 0;
    askReadBack();
}

void SettingsSync::askReadBack()
{
    ++m_readBackAttempts;
    ++m_readBackRequests;
    m_readBackGuard.start();
    m_askingReadBack = true;
    m_host.askDashSettings();
    m_askingReadBack = false;
}

void SettingsSync::answerProgress()
{
    if (m_readBackRequests > 0)
        m_readBackGuard.start();
    if (m_downloadGuard.isActive())
        m_downloadGuard.start();
}

void SettingsSync::readBackTimedOut()
{
    if (m_readBackRequests == 0)
        return;
    // The device may still answer it on this connection, however late.
    ++m_givenUp[Dash];
    if (m_olderAnswers > 0) {
        --m_olderAnswers;
        ++m_olderGivenUp[Dash];
    }
    readBackLost();
}

void SettingsSync::downloadTimedOut()
{
    for (int k = 0; k < 2; ++k) {
        if (!m_downloadAsked[k])
            continue;
        m_downloadAsked[k] = false;
        ++m_givenUp[k];
        if (m_downloadOvertaken[k])
            ++m_olderGivenUp[k];
        m_downloadOvertaken[k] = false;
    }
}

bool SettingsSync::readBackLost()
{
    if (m_readBackRequests == 0)
        return false;
    --m_readBackRequests;
    m_olderAnswers = std::min(m_olderAnswers, m_readBackRequests);
    if (m_readBackRequests == 0)
        m_readBackGuard.stop();
    if (!m_readBackActive)
        return true; // the answer to a request already settled
    if (m_readBackAttempts < ReadBackAttempts) {
        askReadBack();
        return true;
    }
    m_readBackActive = false;
    m_verified = false;
    if (m_inFlight && m_inFlightKind == Dash)
        fail(false); // not confirmed: the change stays pending, "Применить" shows again
    emit unchecked(uncheckedText(), true);
    return true;
}

void SettingsSync::readBackAnswered(const QByteArray &payload)
{
    m_readBackActive = false;
    // A newer write waits in the queue: the block read is already out of date, and the
    // check after that write decides.
    if (m_host.settingsMessageWaiting(Dash))
        return;
    const bool ownWrite = m_inFlight && m_inFlightKind == Dash;
    if (equalsLocal(Dash, payload)) {
        if (ownWrite)
            succeed();
        else if (!m_inFlight)
            m_deadline.stop();
        m_verified = true;
        markOlderAnswers(Dash);
        emit confirmed();
    } else {
        m_verified = false;
        if (ownWrite)
            endWrite();
        emit differs();
    }
}

void SettingsSync::linkEnded()
{
    m_verified = false;
    const bool checking = m_readBackActive && !m_inFlight;
    m_readBackActive = false;
    m_readBackRequests = 0;
    m_olderAnswers = 0;
    m_readBackGuard.stop();
    m_downloadAsked[Dash] = m_downloadAsked[Pdm] = false;
    m_downloadGuard.stop();
    for (int k = 0; k < 2; ++k) {
        m_downloadOvertaken[k] = false;
        m_givenUp[k] = m_olderGivenUp[k] = 0;
    }
    m_ignoreNextCheck[Dash] = m_ignoreNextCheck[Pdm] = false;
    if (m_inFlight)
        fail(true);
    m_deadline.stop();
    // The connection's check was waiting for the dash's block: the user hears that it
    // could not be made (the next connection checks again).
    if (checking)
        emit unchecked(uncheckedText(), false);
}

void SettingsSync::resendsUsedUp()
{
    if (m_inFlight)
        fail(true);
}

void SettingsSync::writeRefused(Kind kind)
{
    m_downloadAsked[kind] = false; // a download refused the same way
    if (!m_inFlight || m_inFlightKind != kind)
        return;
    m_ignoreNextCheck[kind] = true;
    fail(false); // the prompt about the password says it
}

void SettingsSync::succeed()
{
    setPending(m_inFlightKind, false);
    m_verified = true;
    markOlderAnswers(m_inFlightKind);
    // The user's download still under way asked for what the device held before.
    if (m_downloadAsked[m_inFlightKind])
        m_downloadOvertaken[m_inFlightKind] = true;
    endWrite(true);
}

void SettingsSync::fail(bool tell)
{
    const Kind kind = m_inFlightKind;
    const int sections = m_inFlightSections;
    endWrite();
    m_verified = false;
    m_host.raiseChangeFlags(kind, sections);
    if (tell)
        emit notWritten(int(kind), notWrittenText(kind));
}

void SettingsSync::endWrite(bool confirmed)
{
    m_deadline.stop();
    if (!m_inFlight)
        return;
    m_lastWriteConfirmed = confirmed;
    m_inFlight = false;
    m_inFlightSections = 0;
    emit writingChanged();
}
