// GoogleTest main for the widget tests: one QApplication set up as the program's, on the
// offscreen platform unless QT_QPA_PLATFORM names another (xcb, for the tests run on a
// virtual X server).
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <memory>

#include "frontends/qt/application.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Run as root with no session (CI), Qt would warn at every start that there is no runtime
    // directory: one of the tests' own, private as Qt wants it, gone at the end.
    std::unique_ptr<QTemporaryDir> runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        runtime = std::make_unique<QTemporaryDir>();
        if (runtime->isValid()) qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
    }
    // Whatever Qt itself keeps goes into a configuration of this run's own: not the user's,
    // nor that of the tests running beside it.
    QTemporaryDir config;
    if (config.isValid()) qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication app(argc, argv);
    ondes::qt::setUpApplication(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
