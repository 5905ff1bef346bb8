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
    m_checkOnline.start();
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
    if (h.readWaiting()) {
        // The device spoke while the window's thread was busy: not silence. Reading
        // its bytes restarts the watchdog; this restart covers bytes still with the
        // system until the event loop delivers them.
        m_checkOnline.start();
        return;
    }
    if (!h.appActive()) {
        if (h.logBufferEmpty() && h.veskoStatus() == VeskoEnums::veskoOnline) {
            h.setVeskoStatus(VeskoEnums::veskoOffline);
            h.closeAndAbortSocket();
        }
        return;
    }
    switch (h.veskoStatus()) {
    case VeskoEnums::veskoOnline:
        if (h.payloadPending() || !h.logBufferEmpty())
            return;
        if (m_owedSince < 0 || now() - m_owedSince < UnansweredMs) {
            // The device answers when it is asked, and nothing it was asked has gone
            // unanswered for long: the window's thread was too busy to ask. The
            // keep-online poll asks now; the device is judged on its answer.
            m_checkOnline.start();
            return;
        }
        h.hideBusy();
        h.popUp(NoLinkText);
        h.setVeskoStatus(VeskoEnums::veskoOffline);
        h.disconnectSocket();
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

void LinkSupervisor::bytesReceived()
{
    m_owedSince = -1;
    m_checkOnline.start();
}

void LinkSupervisor::onConnected()
{
    m_owedSince = -1;
    m_checkOnline.start(CheckOnlineMs);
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
