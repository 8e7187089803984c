#include "platform/qt/QtPlatform.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include "platform/HeadlessPlatform.h"
#include "platform/qt/TextCodec.h"

namespace qel::platform {

QtPlatform::QtPlatform() {
    timer_.start();
    if (qApp) qApp->installEventFilter(this);
}

QtPlatform::~QtPlatform() {
    if (qApp) qApp->removeEventFilter(this);
}

int32_t QtPlatform::ShowMessageBox(const MessageBoxRequest& request) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(request.caption.empty() ? QStringLiteral("Qel") : FromWindows1252(request.caption));
    box.setText(FromWindows1252(request.text));
    switch (request.icon) {
        case MessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
        case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
        case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    }
    QAbstractButton* ok = nullptr;
    QAbstractButton* cancel = nullptr;
    QAbstractButton* yes = nullptr;
    QAbstractButton* no = nullptr;
    QAbstractButton* all = nullptr;
    switch (request.buttons) {
        case MessageButtons::OK: ok = box.addButton(QMessageBox::Ok); break;
        case MessageButtons::OKCancel:
            ok = box.addButton(QMessageBox::Ok);
            cancel = box.addButton(QMessageBox::Cancel);
            break;
        case MessageButtons::YesNo:
            yes = box.addButton(QMessageBox::Yes);
            no = box.addButton(QMessageBox::No);
            break;
        case MessageButtons::YesNoAll:
            yes = box.addButton(QMessageBox::Yes);
            no = box.addButton(QMessageBox::No);
            all = box.addButton(QMessageBox::YesToAll);
            all->setText(QStringLiteral("All"));
            break;
    }
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    if (clicked == ok) return mrOK;
    if (clicked == cancel) return mrCancel;
    if (clicked == yes) return mrYes;
    if (clicked == no) return mrNo;
    if (clicked == all) return mrAll;
    // Closed without a button: the box's escape answer.
    return cancel ? mrCancel : (no ? mrNo : mrOK);
}

void QtPlatform::ProcessPendingMessages() { QApplication::processEvents(); }

void QtPlatform::MessageBeep(uint32_t) { QApplication::beep(); }

bool QtPlatform::IsKeyDown(Key key) {
    Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
    switch (key) {
        case Key::Shift: return mods.testFlag(Qt::ShiftModifier);
        case Key::Ctrl: return mods.testFlag(Qt::ControlModifier);
        case Key::Esc: return escHeld_;
    }
    return false;
}

std::optional<KeyMessage> QtPlatform::TakeKeyMessage() {
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QApplication::sendPostedEvents();
    if (keys_.empty()) return std::nullopt;
    KeyMessage m = keys_.front();
    keys_.pop_front();
    return m;
}

bool QtPlatform::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() == Qt::Key_Escape && !ke->isAutoRepeat()) {
            bool down = event->type() == QEvent::KeyPress;
            escHeld_ = down;
            if (keys_.size() < 64) keys_.push_back(KeyMessage{down, Key::Esc});
        }
    }
    return QObject::eventFilter(watched, event);
}

uint32_t QtPlatform::TickCount() { return static_cast<uint32_t>(timer_.elapsed()); }

char QtPlatform::DecimalSeparator() {
    QString dp = QLocale::system().decimalPoint();
    return dp.isEmpty() ? '.' : ToWindows1252(dp.left(1))[0];
}

std::string QtPlatform::LanguageAbbreviation() {
    QLocale loc = QLocale::system();
    QString lang = QLocale::languageToCode(loc.language()).toUpper();
    QString country = QLocale::territoryToCode(loc.territory()).left(1).toUpper();
    return ToWindows1252(lang + country);
}

bool QtPlatform::SetText(const std::string& text) {
    QClipboard* cb = QGuiApplication::clipboard();
    if (!cb) return false;
    cb->setText(FromWindows1252(text));
    return true;
}

std::optional<std::string> QtPlatform::GetText() {
    QClipboard* cb = QGuiApplication::clipboard();
    if (!cb) return std::nullopt;
    return ToWindows1252(cb->text());
}

std::string QtPlatform::ProgramFolder() { return ExecutableFolder(); }

}  // namespace qel::platform
