import QtQuick
import Qt.labs.platform as Platform
import VESKO 1.0
import "../utils/ShellRules.js" as Rules

// The platform file dialog of one import or export; it remembers the folder
// it showed last for its kind of file, whether the user chose or cancelled.
Platform.FileDialog {
    id: dialog

    property int fileType: 0

    title: "Укажите куда сохранить файл"
    folder: Rules.startFolder(Platform.StandardPaths)

    function saveLastFolder(lastFolder) {
        var key = Rules.folderKey(fileType)
        if (key !== "")
            AppSettings[key] = String(lastFolder)
    }

    onAccepted: {
        console.debug(AppLog.ui, "You choose: " + files[0] + " fileMode: " + fileMode)
        saveLastFolder(folder)
    }
    onRejected: saveLastFolder(folder)
}
