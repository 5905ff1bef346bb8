#pragma once

class Vesko;

// Handles the device's data messages (settings blocks, log list and log data,
// live PDM data, raw readings, board information) on behalf of the kernel.
class DataHandler
{
public:
    explicit DataHandler(Vesko *kernel) : kernel(kernel) {}

private:
    [[maybe_unused]] Vesko *kernel;
};
