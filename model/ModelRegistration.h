#pragma once

// QML registrations of the settings model classes and their list types.
void registerModelQmlTypes();
