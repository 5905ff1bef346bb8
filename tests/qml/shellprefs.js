// Puts back the preferences that a test window changes (start-up counters,
// saved geometry, the chosen device, remembered folders), so that the next
// test file finds a fresh store.
function reset(settings) {
    settings.lastDeviceIdSelected = 0
    settings.deviceSelectorStartupShowCount = 0
    settings.variableHeightDemoCnt = 0
    settings.app_x = -1
    settings.app_y = -1
    settings.app_height = -1
    settings.lastSettingsFolder = ""
    settings.lastStartPointFolder = ""
}
