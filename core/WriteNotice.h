#pragma once

#include "SettingsSync.h"

#include <QObject>
#include <QString>

// A notice that says the device has taken what was just applied to it, held back
// until the device confirms the write (its settings check, and for the dash's
// common section the read-back, found the PC's copy on it). A write the device
// does not take drops it: the notice of the failure says so instead. When nothing
// went out (no device on the link) the other text, about the PC's copy, shows at
// once.
class WriteNotice : public QObject
{
    Q_OBJECT
public:
    explicit WriteNotice(SettingsSync &sync, QObject *parent = nullptr);

    // Called right after an apply of this device's settings.
    void afterApply(SettingsSync::Kind kind, const QString &confirmed, const QString &notSent);
    // Called right after the user's Apply of this device's settings: when the device
    // is not on the link (none is, or the other device is) nothing went to it, and the
    // user is told so every time, lest the vanished "Применить" read as written.
    void afterUserApply(SettingsSync::Kind kind, bool onLink);
    // "<device> не на связи: изменения сохранены в программе, …"
    static QString notOnLinkText(SettingsSync::Kind kind);

signals:
    void show(QString text);

private:
    void writeEnded();

    SettingsSync &m_sync;
    SettingsSync::Kind m_kind = SettingsSync::Dash;
    QString m_confirmed;
};
