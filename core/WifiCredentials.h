#pragma once

#include <QString>

class SettingsStore;

// The Wi-Fi name and password of each device's access point as the user last stored
// them, kept in the settings store under "ssidWifi"/"passWifi" (dash) and
// "pdmSsidWifi"/"pdmPassWifi" (PDM). Saving them makes the store's file readable
// by its owner only.
class WifiCredentials
{
public:
    QString ssid, pass, pdmSsid, pdmPass;

    void load(SettingsStore &store, bool pdm);
    void save(SettingsStore &store, bool pdm, const QString &newSsid, const QString &newPass);
};
