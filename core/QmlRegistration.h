#pragma once

// Registers every back-end type the QML pages use (modules "VESKO" 1.0 and
// "NetHelpers" 1.0). Called once by the program before loading main.qml and by
// the Qt Quick Test runner.
void registerVeskoQmlTypes();
