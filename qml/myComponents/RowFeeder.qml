import QtQuick

// Fills a list model a little at a time: as many rows as fit in `budgetMs` at
// once, then the same again on each turn of the event loop. A page of many heavy
// rows shows its first rows at once and fills in without freezing the window (it
// draws, and the device link's timers run, between the turns). filled() follows
// the last row; `left` counts the rows still to come. A list view builds its rows
// later, when it lays itself out: it is fed `perTurn` rows a turn instead.
Timer {
    id: feeder

    property int budgetMs: 40
    property int perTurn: 0
    property int left: 0
    property ListModel target: null
    property var pending: []

    signal filled()

    interval: 1
    repeat: true

    function fill(model, rows) {
        stop()
        target = model
        target.clear()
        pending = rows.slice()
        left = pending.length
        take()
    }

    function take() {
        var started = Date.now()
        var rows = pending
        var taken = 0
        do {
            if (rows.length > 0)
                target.append(rows.shift())
            ++taken
        } while (rows.length > 0 && (perTurn > 0 ? taken < perTurn : Date.now() - started < budgetMs))
        pending = rows
        left = rows.length
        if (left > 0) {
            if (!running)
                start()
            return
        }
        stop()
        filled()
    }

    onTriggered: take()
}
