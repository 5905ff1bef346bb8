#pragma once

// QML registrations of module "NetHelpers" 1.0.
void registerNetQmlTypes();
