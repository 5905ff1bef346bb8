// Qt Quick Test runner for page tests against the device emulator: this
// process is the running instance, so the kernel the main window creates has
// its device link. `import VeskoTest 1.0` gives the helper `LinkTest`.
#include "QuickTestSetup.h"

#include <QtQuickTest>

int main(int argc, char **argv)
{
    QTEST_SET_MAIN_SOURCE_PATH
    QuickTestSetup setup(true);
    return QuickTestSetup::finish(
        quick_test_main_with_setup(argc, argv, "vesko_link", QUICK_TEST_SOURCE_DIR, &setup));
}
