#pragma once

class Vesko;

// Handles the device's command replies (KeepOnline, sync checks, serials,
// calibrations, errors) on behalf of the kernel.
class ReplyHandler
{
public:
    explicit ReplyHandler(Vesko *kernel) : kernel(kernel) {}

private:
    [[maybe_unused]] Vesko *kernel;
};
