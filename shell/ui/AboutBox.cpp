#include "shell/ui/AboutBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include "platform/qt/TextCodec.h"
#include "shell/HelpMenuCommands.h"

namespace qel {

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About QEL"));
    // Modal from the start: while the libraries load, nothing else takes commands.
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    bool first = true;
    for (const std::string& line : AboutBoxLines()) {
        auto* label = new QLabel(platform::FromWindows1252(line), this);
        label->setAlignment(Qt::AlignHCenter);
        if (first) {
            QFont f = label->font();
            f.setBold(true);
            f.setPointSize(f.pointSize() + 6);
            label->setFont(f);
            label->setObjectName(QStringLiteral("ProductName"));
        }
        first = false;
        layout->addWidget(label);
    }
    loading_ = new QLabel(QStringLiteral("Loading libraries..."), this);
    loading_->setAlignment(Qt::AlignHCenter);
    layout->addWidget(loading_);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("OKButton"));
    ok_->hide();
    layout->addWidget(ok_, 0, Qt::AlignHCenter);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
}

void AboutBox::ShowLoading() {
    loading_->show();
    ok_->hide();
    adjustSize();
    // In the middle of the screen: the main window may not have its place yet.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    // Painted before the libraries keep the program busy.
    QApplication::processEvents();
}

void AboutBox::WaitEvent() {
    loading_->hide();
    ok_->show();
    ok_->setDefault(true);
    ok_->setFocus();
    raise();
    activateWindow();
    exec();
}

void AboutBox::keyPressEvent(QKeyEvent* event) {
    // Ctrl alone (or with another key) keeps the box up: Ctrl held at start-up skips
    // the libraries, and must not dismiss the splash too.
    if (event->modifiers() & Qt::ControlModifier || event->key() == Qt::Key_Control) {
        event->ignore();
        return;
    }
    accept();
}

}  // namespace qel
