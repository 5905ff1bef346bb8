#include "WriteNotice.h"

WriteNotice::WriteNotice(SettingsSync &sync, QObject *parent) : QObject(parent), m_sync(sync)
{
    connect(&m_sync, &SettingsSync::writingChanged, this, &WriteNotice::writeEnded);
}

void WriteNotice::afterApply(SettingsSync::Kind kind, const QString &confirmed, const QString &notSent)
{
    if (m_sync.writing()) {
        m_kind = kind;
        m_confirmed = confirmed;
        return;
    }
    // Nothing on its way: the change stays in the PC's copy, pending for the device.
    emit show(m_sync.pending(kind) ? notSent : confirmed);
}

QString WriteNotice::notOnLinkText(SettingsSync::Kind kind)
{
    return (kind == SettingsSync::Pdm ? QStringLiteral("OSTREL") : QStringLiteral("Vesko"))
        + QStringLiteral(" не на связи: изменения сохранены в программе, окно синхронизации откроется при "
                         "следующем подключении");
}

void WriteNotice::afterUserApply(SettingsSync::Kind kind, bool onLink)
{
    if (!onLink)
        emit show(notOnLinkText(kind));
}

void WriteNotice::writeEnded()
{
    if (m_sync.writing() || m_confirmed.isEmpty())
        return;
    const QString text = m_confirmed;
    m_confirmed.clear();
    // Only a write the device confirmed; a failure, a device that holds other settings
    // besides, or a download that replaced the PC's copy meanwhile tell the user their
    // own way.
    if (m_sync.lastWriteConfirmed() && !m_sync.pending(m_kind))
        emit show(text);
}
