#pragma once

// Registers every back-end type the QML pages use (modules "VESKO" 1.0 and
// "NetHelpers" 1.0). Called once by the program before loading main.qml and by
// the Qt Quick Test runner.
void registerVeskoQmlTypes();

// The application's default locale, in which the number fields' validators work:
// C, and typed numbers may not hold group separators ("1,000" is no thousand, and
// a comma is free to stand for a decimal point). Set by the program at start-up, by
// the control gallery and by the Qt Quick Test runner.
void setVeskoDefaultLocale();
