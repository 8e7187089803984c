/*
 * Holds one stop request that the Abort button or a key press sets and that the printing side
 * reads by polling Aborted; once set, it stays set for the life of the box.
 */
#include "shell/ui/PrintProgress.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include "core/errors/ErrorState.h"

namespace qel {

PrintProgressBox::PrintProgressBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PrintProgressDlg"));
    setWindowTitle(QStringLiteral("Printing in progress..."));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Printing in progress..."), this));
    auto* abort = new QPushButton(QStringLiteral("Abort"), this);
    abort->setObjectName(QStringLiteral("OKBtn"));
    layout->addWidget(abort);
    connect(abort, &QPushButton::clicked, this, [this] {
        ThrottledBeep();
        aborted_ = true;
    });
}

bool PrintProgressBox::Aborted() {
    // Clicks and keys reach the box during this call, so a caller that keeps the thread busy must
    // poll between its pieces of work.
    QApplication::processEvents();
    return aborted_;
}

// QDialog's own handler is not called, so Escape sets the flag too and leaves the box open.
void PrintProgressBox::keyPressEvent(QKeyEvent*) { aborted_ = true; }

}  // namespace qel
