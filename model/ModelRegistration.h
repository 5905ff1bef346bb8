#pragma once

// The list types of the settings model properties: the object lists as metatypes and
// the value lists as QML sequences (the model classes themselves declare their QML
// names in their headers).
void registerModelListTypes();
