// The main of every test program: a private temporary home for the run
// (settings stores, data root, runtime folder), boxes that never block, and
// a QApplication on the offscreen platform so windows can be built, in the
// programs' own interface font.
#include "tests/support/TestEnv.h"

#include "platform/InterfaceFont.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    qvtest::PrepareProcessEnvironment();
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    platform::UseInterfaceFont();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    qvtest::CleanUpProcessEnvironment();
    return result;
}
