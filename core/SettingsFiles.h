#pragma once

class Vesko;

// Import and export of ".vesko7" and ".ostrel" settings files, start-line
// ".vsl" and reference-lap ".vrl" files and the user logo.
class SettingsFiles
{
public:
    explicit SettingsFiles(Vesko *kernel) : kernel(kernel) {}

private:
    [[maybe_unused]] Vesko *kernel;
};
