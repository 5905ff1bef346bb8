// Qt Quick Test runner: the VESKO module with the back-end types registered.
// Any QML warning (reference or type error, failed assignment) fails the run.
#include "QuickTestSetup.h"

#include <QtQuickTest>

int main(int argc, char **argv)
{
    QTEST_SET_MAIN_SOURCE_PATH
    QuickTestSetup setup(false);
    return QuickTestSetup::finish(
        quick_test_main_with_setup(argc, argv, "vesko", QUICK_TEST_SOURCE_DIR, &setup));
}
