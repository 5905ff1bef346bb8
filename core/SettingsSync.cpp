#include "SettingsSync.h"

#include "DashApply.h"
#include "DeviceBlocks.h"
#include "VeskoEnums.h"

#include "SettingsStore.h"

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
    connect(&m_readBackGuard, &QTimer::timeout, this, [this] { readBackLost(); });
    // A write whose verdict is a read-back is judged by the comparison when the block
    // comes, however late: the deadline does not judge it.
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        if (m_inFlight && !m_readBackActive)
            fail(true);
    });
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

void SettingsSync::messageQueued(uint8_t action, uint8_t dataOrCommand)
{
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
}

void SettingsSync::deviceCopyTaken(Kind kind)
{
    setPending(kind, false);
    m_verified = true;
    if (m_inFlight && m_inFlightKind == kind)
        endWrite();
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
    m_host.askDashSettings();
}

void SettingsSync::readBackProgress()
{
    if (m_readBackRequests > 0)
        m_readBackGuard.start();
}

bool SettingsSync::readBackLost()
{
    if (m_readBackRequests == 0)
        return false;
    --m_readBackRequests;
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

void SettingsSync::readBackArrived(const QByteArray &payload)
{
    if (m_readBackRequests > 0)
        --m_readBackRequests;
    if (m_readBackRequests == 0)
        m_readBackGuard.stop();
    // The answer to a request already settled (a block asked for again that came after
    // all): neither compared again nor stored.
    if (!m_readBackActive)
        return;
    m_readBackActive = false;
    // A newer write waits in the queue: the block read is already out of date, and the
    // check after that write decides.
    if (m_host.settingsMessageWaiting(Dash))
        return;
    const QByteArray &local = m_host.dashBlock();
    const bool equal = (payload.size() == DashBlock::Size || payload.size() == DashBlock::OldSize)
        && local.size() >= payload.size() && payload == local.left(payload.size());
    const bool ownWrite = m_inFlight && m_inFlightKind == Dash;
    if (equal) {
        if (ownWrite)
            succeed();
        else if (!m_inFlight)
            m_deadline.stop();
        m_verified = true;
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
    m_readBackGuard.stop();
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
    if (!m_inFlight || m_inFlightKind != kind)
        return;
    m_ignoreNextCheck[kind] = true;
    fail(false); // the prompt about the password says it
}

void SettingsSync::succeed()
{
    setPending(m_inFlightKind, false);
    m_verified = true;
    endWrite();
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

void SettingsSync::endWrite()
{
    m_deadline.stop();
    if (!m_inFlight)
        return;
    m_inFlight = false;
    m_inFlightSections = 0;
    emit writingChanged();
}
