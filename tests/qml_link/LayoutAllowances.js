.pragma library

// The texts the walk's layout check lets be cut, each with its reason. An
// entry matches a fault when its page (the walk's row tag), path (the text's
// path from the page: object names, else type names) and text, all regular
// expressions, match; an empty or missing one matches anything.
var allowed = [
    { page: "pdmLiveData|pdmRealtimeView", path: "offlineText", text: "",
      reason: "\"нет подключения\" is written over the lists it veils while no data comes" },
    { page: "pdmLiveData|pdmRealtimeView", path: "outputName|NameCell|functionLabel", text: "",
      reason: "the live lists show every output, input and condition at once in fixed columns: a long name " +
              "the user gave is shortened there (the settings pages show it whole) rather than pushing the " +
              "values out of the window" }
]
