pragma Singleton
import QtQml

// The logging category of the pages: everything they write goes through it
// (console.debug(AppLog.ui, ...), console.warn(AppLog.ui, ...)). Its notes are
// off unless asked for with QT_LOGGING_RULES="vesko.ui.debug=true"; warnings show.
QtObject {
    readonly property LoggingCategory ui: LoggingCategory {
        name: "vesko.ui"
        defaultLogLevel: LoggingCategory.Info
    }
}
