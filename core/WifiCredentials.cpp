#include "WifiCredentials.h"

#include <QFile>
#include "SettingsStore.h"

namespace {
QLatin1String ssidKey(bool pdm) { return QLatin1String(pdm ? "pdmSsidWifi" : "ssidWifi"); }
QLatin1String passKey(bool pdm) { return QLatin1String(pdm ? "pdmPassWifi" : "passWifi"); }
} // namespace

void WifiCredentials::load(SettingsStore &store, bool pdm)
{
    (pdm ? pdmSsid : ssid) = store.value(ssidKey(pdm)).toString();
    (pdm ? pdmPass : pass) = store.value(passKey(pdm)).toString();
}

void WifiCredentials::save(SettingsStore &store, bool pdm, const QString &newSsid, const QString &newPass)
{
    (pdm ? pdmSsid : ssid) = newSsid;
    (pdm ? pdmPass : pass) = newPass;
    store.setValue(ssidKey(pdm), newSsid);
    store.setValue(passKey(pdm), newPass);
    // The store now holds an access-point password: only its owner may read it.
    // Later writes of the store keep the file's permissions.
    store.sync();
    if (QFile::exists(store.fileName()))
        QFile::setPermissions(store.fileName(), QFile::ReadOwner | QFile::WriteOwner);
}
