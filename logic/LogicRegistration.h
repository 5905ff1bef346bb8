#pragma once

// Registers the logic-description types with the QML module "VESKO" 1.0.
void registerLogicQmlTypes();
