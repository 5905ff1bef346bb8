#include "LinkSupervisor.h"

#include "VeskoEnums.h"

#include <QElapsedTimer>
#include <memory>

const QString LinkSupervisor::SearchingText = QStringLiteral("поиск устройства");
const QString LinkSupervisor::NoLinkText = QStringLiteral("нет связи c\nустройством");
const QString LinkSupervisor::NotConnectedInfo = QStringLiteral(
    "соединение с устройством не установлено. Изменения, сделанные без связи, сохранятся в программе: при "
    "следующем подключении откроется окно синхронизации настроек, и вы выберете, записать их в устройство или "
    "скачать настройки с устройства");
const QString LinkSupervisor::TooSlowText = QStringLiteral(
    "Связь с устройством слишком медленная: его настройки не удаётся прочитать, соединение обрывается. "
    "Программа продолжает подключаться. Поднесите компьютер ближе к устройству или уберите то, что мешает "
    "сигналу Wi-Fi");

LinkSupervisor::LinkSupervisor(LinkHost *host, QObject *parent)
    : QObject(parent)
    , m_host(host)
{
    m_clock = [started = std::make_shared<QElapsedTimer>()] {
        if (!started->isValid())
            started->start();
        return started->elapsed();
    };
    m_keepOnline.setInterval(KeepOnlineMs);
    m_checkOnline.setInterval(CheckOnlineMs);
    connect(&m_keepOnline, &QTimer::timeout, this, &LinkSupervisor::keepOnlineTick);
    connect(&m_checkOnline, &QTimer::timeout, this, &LinkSupervisor::checkOnlineTick);
}

void LinkSupervisor::start()
{
    m_keepOnline.start();
    restartCheckOnline();
}

void LinkSupervisor::restartCheckOnline()
{
    m_rechecking = false;
    m_checkOnline.start(m_interval);
}

void LinkSupervisor::restartCheckOnline(int ms)
{
    m_interval = ms;
    restartCheckOnline();
}

void LinkSupervisor::keepOnlineTick()
{
    LinkHost &h = *m_host;
    if ((h.isMobile() && !h.appActive()) || h.veskoStatus() > VeskoEnums::veskoOnline || h.receiving())
        return;

    if (h.socketConnected()) {
        if (h.deviceId() != VeskoEnums::Device_Vesko7Boot)
            h.queueKeepOnline();
        return;
    }

    if (!h.socketUnconnected())
        h.closeAndAbortSocket();
    h.connectSocket();
    if (m_searchCount < SearchNotices)
        h.popUp(SearchingText);
    if (m_searchCount == SearchNotices - 1) {
        h.setVeskoStatus(VeskoEnums::veskoOffline);
        h.popUp(NoLinkText);
        const int taught = h.teachCount();
        if (taught < 3) {
            h.setTeachCount(taught + 1);
            h.showInfo(NotConnectedInfo);
        }
    }
    // Saturates: an 8-bit count that wrapped would replay the notices after 256 ticks.
    if (m_searchCount < 255)
        ++m_searchCount;
}

void LinkSupervisor::checkOnlineTick()
{
    LinkHost &h = *m_host;
    const bool recheck = m_rechecking;
    restartCheckOnline(); // watched again from now, unless judged below
    const quint64 signs = m_signsOfLife;
    if (h.readWaiting()) {
        if (m_signsOfLife != signs)
            return; // a whole frame (or enough payload) among what waited: watched again from it
        if (!recheck) {
            // The device's bytes waited unread while the window's thread was busy, or
            // are still with the system: looked at again once the event loop has read
            // them (it reads before it runs the timers that are due).
            m_rechecking = true;
            m_checkOnline.start(RecheckMs);
            return;
        }
        // Still bytes and still no whole frame: they are not a sign of life.
    }
    judgeSilent(false);
}

void LinkSupervisor::judgeSilent(bool tooSlow)
{
    LinkHost &h = *m_host;
    if (!h.appActive()) {
        if (h.logBufferEmpty() && h.veskoStatus() == VeskoEnums::veskoOnline) {
            h.setVeskoStatus(VeskoEnums::veskoOffline);
            h.closeAndAbortSocket();
        }
        return;
    }
    switch (h.veskoStatus()) {
    case VeskoEnums::veskoOnline:
        if (!tooSlow) {
            if (!h.logBufferEmpty())
                return; // a device log download holds bytes: its own watchdog judges it
            if (h.payloadUnderWay())
                return; // judged by its pace on the receive path, at the end of this same window
            if (m_owedSince < 0 || now() - m_owedSince < UnansweredMs) {
                // Nothing the device was asked (nor a payload it announced) has gone
                // unanswered for long: the window's thread was too busy to ask. The
                // keep-online poll asks now; the device is judged on its answer.
                return;
            }
        }
        h.hideBusy();
        h.popUp(NoLinkText);
        h.setVeskoStatus(VeskoEnums::veskoOffline);
        h.disconnectSocket();
        // Counted up to just past the notice, which is said once.
        if (!tooSlow)
            m_slowEnds = 0;
        else if (m_slowEnds <= SlowEndsBeforeNotice && ++m_slowEnds == SlowEndsBeforeNotice)
            h.showInfo(TooSlowText);
        break;
    case VeskoEnums::veskoOffline:
        if (h.socketConnected())
            h.closeAndAbortSocket();
        break;
    case VeskoEnums::veskoBootOnline:
        h.setVeskoStatus(VeskoEnums::veskoOffline);
        break;
    default:
        break; // flashing has its own watchdog
    }
}

void LinkSupervisor::messageSent()
{
    if (m_owedSince < 0)
        m_owedSince = now();
}

void LinkSupervisor::frameReceived()
{
    ++m_signsOfLife;
    m_owedSince = -1;
    restartCheckOnline();
}

void LinkSupervisor::payloadAnnounced()
{
    ++m_signsOfLife;
    m_owedSince = now();
    restartCheckOnline();
}

void LinkSupervisor::payloadKeptPace()
{
    // A sign of life, and the rest is owed from now.
    ++m_signsOfLife;
    m_owedSince = now();
    restartCheckOnline();
}

void LinkSupervisor::payloadReceived()
{
    m_slowEnds = 0;
    frameReceived();
}

void LinkSupervisor::payloadStalled()
{
    // The device is asked for it again: a watch to answer from now. A device whose
    // payloads always stop sends a header each time, which is a sign of life anyway.
    m_owedSince = now();
    restartCheckOnline();
}

void LinkSupervisor::payloadTooSlow()
{
    restartCheckOnline();
    judgeSilent(true);
}

void LinkSupervisor::onConnected()
{
    m_owedSince = -1;
    restartCheckOnline(CheckOnlineMs);
    if (m_host->veskoStatus() != VeskoEnums::veskoOnline) {
        m_keepOnline.start();
        m_host->queueKeepOnline();
    }
}

void LinkSupervisor::onDisconnected()
{
    m_owedSince = -1;
    m_keepOnline.start(KeepOnlineMs);
}
