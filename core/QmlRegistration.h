#pragma once

// The back-end types the QML pages use declare themselves in their own headers
// (QML_ELEMENT, QML_NAMED_ELEMENT, QML_UNCREATABLE). The QML module targets gather
// them: "VESKO" 1.0 (vesko_qml: base, model, logic and core) and "NetHelpers" 1.0
// (vesko_nethelpers: net); "VeskoStore" 1.0 (vesko_store) holds AppSettings' store,
// "VeskoText" 1.0 (vesko_text) the rule of capitals.
// Each generates its registration function below.
void qml_register_types_VESKO();
void qml_register_types_NetHelpers();
void qml_register_types_VeskoStore();
void qml_register_types_VeskoText();

// The value types the pages receive through signals and list properties.
void registerVeskoMetaTypes();

// Registers the modules and the value types, once. Called by the program before it
// loads main.qml and by the Qt Quick Test runners; a program that calls it links
// vesko_qml.
inline void registerVeskoQmlTypes()
{
    static const bool registered = [] {
        qml_register_types_VESKO();
        qml_register_types_NetHelpers();
        qml_register_types_VeskoStore();
        qml_register_types_VeskoText();
        registerVeskoMetaTypes();
        return true;
    }();
    (void)registered;
}

// The application's default locale, in which the number fields' validators work:
// C, and typed numbers may not hold group separators ("1,000" is no thousand, and
// a comma is free to stand for a decimal point). Set by the program at start-up, by
// the control gallery and by the Qt Quick Test runners.
void setVeskoDefaultLocale();

// Qt's own texts (the file dialog's "Look in", "File name", the standard buttons)
// in Russian, like the rest of the program: installs Qt's Russian catalogues from
// Qt's translations folder. False when they are not installed (the texts then
// stay English). Needs the application object; called by the program at
// start-up and by the Qt Quick Test runners.
bool installQtTranslations();
