/*
 * Shows the line number of a running compile and keeps a request to stop it until it is asked for.
 * Clicks and keys only set abortPending_; ShowLine lets waiting events run so that they can
 * arrive, and TakeAbortClick hands the request over. Show must come first in a run, as it drops a
 * request left from the last one.
 */
#include "shell/ui/CompilingBox.h"

#include "core/compiler/CompileContext.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace qel {

CompilingBox::CompilingBox(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setWindowTitle(QStringLiteral("Compiling"));
    setModal(false);
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    auto* text = new QLabel(QStringLiteral("Compiling line "), panel);
    line_ = new QLabel(QStringLiteral("0"), panel);
    line_->setObjectName(QStringLiteral("LineL"));
    line_->setMinimumWidth(60);
    abort_ = new QPushButton(QStringLiteral("Abort"), panel);
    abort_->setObjectName(QStringLiteral("OKBtn"));
    auto* row = new QHBoxLayout;
    row->addWidget(text);
    row->addWidget(line_);
    auto* inner = new QVBoxLayout(panel);
    inner->addLayout(row);
    inner->addWidget(abort_, 0, Qt::AlignHCenter);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel);
    connect(abort_, &QPushButton::clicked, this, [this] { abortPending_ = true; });
}

void CompilingBox::Show() {
    abortPending_ = false;
    line_->setText(QStringLiteral("0"));
    adjustSize();
    // Centred after adjustSize because the box's own size counts: 200 by 80 on a 1920 by 1080
    // screen gives 959 - 99 and 539 - 39, so the corner is at 860, 500.
    if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

void CompilingBox::Hide() { hide(); }

void CompilingBox::ShowLine(int32_t line) {
    line_->setText(QString::number(line));
    // The box's own messages (a click on Abort, a key) run now.
    QApplication::processEvents();
}

bool CompilingBox::TakeAbortClick() {
    // Reading clears the request, so one click is reported once.
    const bool pending = abortPending_;
    abortPending_ = false;
    return pending;
}

void CompilingBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Shift) abortPending_ = true;
}

void CompilingBox::hideEvent(QHideEvent* event) {
    // Reset here rather than in Hide, so that the flag falls whichever way the box is hidden.
    CurrentCompile().CompilingWindowInUse = 0;
    QDialog::hideEvent(event);
}

}  // namespace qel
