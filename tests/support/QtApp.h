// One QApplication for the widget tests (run with QT_QPA_PLATFORM=offscreen).
#pragma once
#include <QApplication>

namespace qel::test {

inline QApplication& EnsureQApplication() {
    static int argc = 1;
    static char name[] = "qel-tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = qApp ? nullptr : new QApplication(argc, argv);
    (void)app;
    return *static_cast<QApplication*>(QCoreApplication::instance());
}

}  // namespace qel::test
