#include "SettingsSync.h"

#include "DashApply.h"
#include "DeviceBlocks.h"
#include "VeskoEnums.h"

#include <QSettings>

namespace {

using E = VeskoEnums;

const char *const PendingKeys[2] = {"dashSettingsPending", "pdmSettingsPending"};

constexpr int AllDashSections = DashApply::SkinsPosBit | DashApply::SensorsBit | DashApply::CustomSensorsBit
    | DashApply::CommonBit | DashApply::CustomAnalogBit | DashApply::ExtraBit;

} // namespace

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
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        m_readBack = false;
        if (m_inFlight)
            fail(true);
    });
}

void SettingsSync::setPending(Kind kind, bool on)
{
    if (m_pending[kind] == on)
        return;
    m_pending[kind] = on;
    QSettings &st = m_host.store();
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
    // The device's settings asked for while a read-back is on its way: the block that
    // comes is taken as a download (which settles the question too), not compared.
    if (action == E::CommandMessage && dataOrCommand == E::GetSettings && !m_queueingReadBack)
        m_readBack = false;
    if (action != E::FlashData)
        return;
    const int k = kindOf(dataOrCommand);
    if (k < 0)
        return;
    const Kind kind = Kind(k);
    setPending(kind, true);
    m_ignoreNextCheck[kind] = false; // a check answered before this write waits for it anyway
    // Dropped by the queue unsent: nothing is in flight, the mark alone remains.
    if (!m_host.linkOnline())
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
    if ((ownWrite && m_host.settingsMessageWaiting(kind)) || m_readBack) {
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
    m_readBack = true;
    m_deadline.start();
    m_queueingReadBack = true;
    m_host.queueCommand(E::GetSettings, 0);
    m_queueingReadBack = false;
}

void SettingsSync::readBackArrived(const QByteArray &payload)
{
    m_readBack = false;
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
    m_readBack = false;
    m_ignoreNextCheck[Dash] = m_ignoreNextCheck[Pdm] = false;
    if (m_inFlight)
        fail(true);
    m_deadline.stop();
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
    if (!m_readBack)
        m_deadline.stop();
    if (!m_inFlight)
        return;
    m_inFlight = false;
    m_inFlightSections = 0;
    emit writingChanged();
}
