// One QApplication for the widget tests (run with QT_QPA_PLATFORM=offscreen).
#pragma once
#include <QApplication>

namespace qel::test {

inline QApplication& EnsureQApplication() {
    // Widget tests never need a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "qel-tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = qApp ? nullptr : new QApplication(argc, argv);
    (void)app;
    return *static_cast<QApplication*>(QCoreApplication::instance());
}

}  // namespace qel::test
