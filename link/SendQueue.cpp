/*
 * A timer-driven queue that sends device messages one at a time. enqueue appends an item and
 * starts the timer. Each tick either counts down the wait for the reply to the last awaited
 * message, or takes the next item, drops it when the link state forbids it, and otherwise emits
 * sendRequested with the busy and watchdog restart signals. After the last queued data item, a
 * settings-sync check command is queued behind it. The timer stops once nothing is queued or
 * awaited.
 */
#include "SendQueue.h"

#include "OutgoingMessage.h"
#include "VeskoEnums.h"

#include <algorithm>

namespace {

// Inclusive at both ends: inRange(57, 49, 57) is true.
bool inRange(uint8_t v, uint8_t lo, uint8_t hi)
{
    return v >= lo && v <= hi;
}

} // namespace

SendQueue::SendQueue(QObject *parent)
    : QObject(parent)
{
    m_timer.setInterval(TickMs);
    connect(&m_timer, &QTimer::timeout, this, &SendQueue::tick);
}

bool SendQueue::isAwaited(const SendQueueItem &item)
{
    if (item.isData())
        return true; // data messages are always answered
    if (item.action != VeskoEnums::CommandMessage)
        return true;
    const uint8_t c = item.dataOrCommand;
    switch (c) {
    case VeskoEnums::KeepOnline:
    case VeskoEnums::SetLcdPwm:
    case VeskoEnums::SetLedsPwm:
    case VeskoEnums::PrepareToFlash:
    case VeskoEnums::VerifiedOk:
    case VeskoEnums::NoAction:
    case VeskoEnums::SetLightSensorSensivity:
    case VeskoEnums::LogPacketVerify:
    case VeskoEnums::LogPacketCrcBAD:
    case VeskoEnums::GetVeskoADCRawData:
    case VeskoEnums::PdmStartRealTimeDataLoop:
        return false;
    default:
        // Besides the named commands, 49..57 and 60..62 are also not awaited: 55 gives false, 58
        // gives true.
        return !inRange(c, 49, 57) && !inRange(c, 60, 62);
    }
}

bool SendQueue::showsBusy(const SendQueueItem &item)
{
    if (item.isData())
        return item.dataOrCommand == VeskoEnums::PdmCommonSettings
            || item.dataOrCommand == VeskoEnums::PdmDEFAULTCommonSettings;
    if (item.action != VeskoEnums::CommandMessage)
        return false;
    const uint8_t c = item.dataOrCommand;
    switch (c) {
    case VeskoEnums::KeepOnline:
    case VeskoEnums::SetLcdPwm:
    case VeskoEnums::SetLedsPwm:
    case VeskoEnums::VerifiedOk:
    case VeskoEnums::NoAction:
    case VeskoEnums::SetLightSensorSensivity:
    case VeskoEnums::GetLogFilesList:
    case VeskoEnums::GetLogFile:
    case VeskoEnums::LogPacketVerify:
    case VeskoEnums::LogPacketCrcBAD:
    case VeskoEnums::PdmStartRealTimeDataLoop:
    case VeskoEnums::StartLineCalibration:
    case VeskoEnums::GetVeskoADCRawData:
        return false;
    default:
        return !inRange(c, 49, 57) && !inRange(c, 60, 62);
    }
}

uint8_t SendQueue::checkAfter(const SendQueueItem &item, int deviceId)
{
    if (!item.isData())
        return 0;
    // On Device_Vesko7 every data item is followed by a check; on Device_Ostrel only its two
    // settings types are.
    if (deviceId == VeskoEnums::Device_Vesko7)
        return VeskoEnums::CheckSettingsSync;
    // The PDM's check sees its whole block: after its settings it tells whether the
    // PDM now holds them.
    if (deviceId == VeskoEnums::Device_Ostrel
        && (item.dataOrCommand == VeskoEnums::PdmCommonSettings
            || item.dataOrCommand == VeskoEnums::PdmDEFAULTCommonSettings))
        return VeskoEnums::CheckPdmSettingsSync;
    return 0;
}

bool SendQueue::dataWaiting(const std::function<bool(uint8_t)> &isType) const
{
    for (const SendQueueItem &i : m_items)
        if (i.isData() && isType(i.dataOrCommand))
            return true;
    // The item already sent counts while its reply is awaited, because tick's takeFirst has
    // removed it from m_items.
    return m_waitingReply && m_hasLastSent && m_lastSent.isData() && isType(m_lastSent.dataOrCommand);
}

bool SendQueue::meantForOther(const SendQueueItem &item, int linkedDevice)
{
    return !deviceMayReceive(linkedDevice, item.device);
}

void SendQueue::enqueue(uint8_t action, uint8_t dataOrCommand, uint32_t parameter, uint8_t device)
{
    // The kind's own device wins; the caller's device is used only when the kind names AnyDevice.
    const int named = messageDevice(action, dataOrCommand);
    const SendQueueItem item{action, dataOrCommand, parameter, 0, uint8_t(named != AnyDevice ? named : device)};
    // An item equal to the head is not appended again, but it still starts the timer and emits
    // itemQueued.
    const bool sameAsFirst = !m_items.isEmpty() && m_items.first() == item;
    if (!sameAsFirst) {
        // KeepOnline is queued only into an empty queue; with anything else waiting it is dropped
        // without itemQueued.
        if (item.isCommand(VeskoEnums::KeepOnline) && !m_items.isEmpty())
            return;
        m_items.append(item);
    }
    if (!m_timer.isActive())
        m_timer.start();
    emit itemQueued(item);
}

void SendQueue::tick()
{
    const LinkState s = state();
    // Nothing is sent or counted down during a log transfer; the timer keeps firing.
    if (s.logTransferRunning)
        return;

    if (m_waitingReply) {
        // Each tick spends one of MaxWaitTicks. The wait ends when they run out or the socket is
        // disconnected, so a missing reply stalls the queue for at most about MaxWaitTicks ×
        // TickMs.
        if (s.socketConnected && m_replyWaitTicks > 0) {
            --m_replyWaitTicks;
        } else {
            m_waitingReply = false;
            m_replyWaitTicks = MaxWaitTicks;
        }
    } else if (!m_items.isEmpty()) {
        const SendQueueItem item = m_items.takeFirst();
        const bool keepOnline = item.isCommand(VeskoEnums::KeepOnline);
        // Offline items are dropped unless they are KeepOnline or the linked device is
        // Device_OstrelBoot; items meantForOther are dropped in every state.
        if ((s.veskoStatus != VeskoEnums::veskoOnline && !keepOnline
             && s.deviceId != VeskoEnums::Device_OstrelBoot)
            || meantForOther(item, s.deviceId)) {
            // Not online, or meant for the other device: the item is dropped.
            m_waitingReply = false;
            m_replyWaitTicks = MaxWaitTicks;
        } else {
            if (showsBusy(item))
                emit showBusyWithTimeout(3000);
            // This command sets no reply wait and no check-online restart; the realtime reset is
            // emitted before it is sent.
            if (item.isCommand(VeskoEnums::PdmStartRealTimeDataLoop)) {
                emit pdmRealtimeResetRequested();
                emit sendRequested(item);
                emit keepOnlineRestartRequested();
            } else {
                emit sendRequested(item);
                // The status is read again: sending never changes it, but a slot may have.
                if (state().veskoStatus != VeskoEnums::veskoOffline && isAwaited(item)) {
                    m_waitingReply = true;
                    m_replyWaitTicks = MaxWaitTicks;
                }
                emit keepOnlineRestartRequested();
                // A request to send again what did not arrive whole gives the device no
                // new time: a resend loop whose answers never arrive whole is silence.
                if (!keepOnline && !item.isCommand(VeskoEnums::AskResendPrevPacket))
                    emit checkOnlineRestartRequested(item.isCommand(VeskoEnums::GetLogFile) ? 12000 : 6000);
            }
            // m_lastSent holds only data items and KeepOnline, and dataWaiting reads it.
            if (item.isData() || keepOnline) {
                m_lastSent = item;
                m_hasLastSent = true;
            }
            // After the last of a series of settings messages, ask the device whether its
            // settings now match.
            // Commands queued behind the last one (a screen change after a settings
            // file) go first; the check follows them.
            const uint8_t check = checkAfter(item, s.deviceId);
            // Because of this test, a run of data items gets one check, after its last. The check
            // is a command, so checkAfter returns 0 for it and no further check is chained.
            const bool lastData = std::none_of(m_items.cbegin(), m_items.cend(),
                                               [](const SendQueueItem &i) { return i.isData(); });
            if (check != 0 && lastData)
                enqueue(VeskoEnums::CommandMessage, check,
                        check == VeskoEnums::CheckSettingsSync ? (m_clock ? m_clock() : currentLocalTimeSeconds()) : 0);
        }
    }

    // enqueue restarts the timer when something new arrives.
    if (m_items.isEmpty() && !m_waitingReply)
        m_timer.stop();
}
