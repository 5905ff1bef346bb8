/*
 * Gives both devices one shared finish for a stored block: the session is marked synchronised, the
 * busy look ends, and the pages get the pop-up and notices.
 */
#include "SettingsHost.h"

#include "DeviceSession.h"

void SettingsHost::receivedBlockStored(const QString &popUpText)
{
    // Set first, so a page that reads the session on these notices already finds it synchronised.
    session().settingsSynchronised = true;
    hideBusy();
    popUp(popUpText);
    configChanged();
    newConfigDownloaded();
    syncCompleted();
}
