#include "platform/qt/QtPlatform.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QWindow>
#include "platform/HeadlessPlatform.h"
#include "platform/qt/QtPictureClipboard.h"
#include "platform/qt/TextCodec.h"

namespace qel::platform {

namespace {
QtPictureClipboard pictureClipboard;
}  // namespace

QtPlatform::QtPlatform() {
    timer_.start();
    // Pictures go to the same system clipboard as the texts.
    InstallPictureClipboard(&pictureClipboard);
    if (qApp) qApp->installEventFilter(this);
    // A key handled while the program waited for input belongs to the window that had
    // it, not to a later calculation: only keys that reach the program while a
    // calculation pumps its messages stay pending for the Esc poll.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { keys_.clear(); });
}

QtPlatform::~QtPlatform() {
    if (CurrentPictureClipboard() == &pictureClipboard) InstallPictureClipboard(nullptr);
    if (qApp) qApp->removeEventFilter(this);
}

namespace {

// While a box is open, an Esc pressed in it is the box's: it gives the box's escape
// answer before any other handler of the program (a running calculation's Esc)
// can take the key.
class BoxEscape : public QObject {
public:
    explicit BoxEscape(QMessageBox& box) : box_(box) { qApp->installEventFilter(this); }
    ~BoxEscape() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) return false;
        // The key reaches the box's window before the widget that has the focus.
        auto* widget = qobject_cast<QWidget*>(watched);
        const bool inBox = widget ? widget->window() == &box_ : watched == static_cast<QObject*>(box_.windowHandle());
        if (!inBox || !box_.escapeButton()) return false;
        box_.escapeButton()->click();
        return true;
    }

private:
    QMessageBox& box_;
};

}  // namespace

int32_t QtPlatform::ShowMessageBox(const MessageBoxRequest& request) {
    QMessageBox box(QApplication::activeWindow());
    box.setProperty(MessageBoxProperty, true);
    box.setProperty(MessageIdProperty, request.messageId);
    if (!request.helpNote.empty()) box.setInformativeText(FromWindows1252(request.helpNote));
    if (!request.helpTopic.empty()) box.setProperty(HelpTopicProperty, QString::fromLatin1(request.helpTopic.c_str()));
    box.setWindowTitle(request.caption.empty() ? QStringLiteral("Qel") : FromWindows1252(request.caption));
    box.setText(FromWindows1252(request.text));
    switch (request.icon) {
        case MessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
        case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
        case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
        case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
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
        case MessageButtons::YesNoCancel:
            yes = box.addButton(QMessageBox::Yes);
            no = box.addButton(QMessageBox::No);
            cancel = box.addButton(QMessageBox::Cancel);
            break;
        case MessageButtons::YesNoAll:
            yes = box.addButton(QMessageBox::Yes);
            no = box.addButton(QMessageBox::No);
            all = box.addButton(QMessageBox::YesToAll);
            all->setText(QStringLiteral("All"));
            break;
    }
    const QList<QAbstractButton*> buttons = box.buttons();
    for (qsizetype i = 0; i < buttons.size() && i < static_cast<qsizetype>(request.buttonTexts.size()); ++i)
        buttons[i]->setText(FromWindows1252(request.buttonTexts[static_cast<std::size_t>(i)]));
    box.setEscapeButton(cancel ? cancel : (no ? no : ok));
    const BoxEscape escape(box);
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

void QtPlatform::ProcessPendingMessages() {
    QApplication::processEvents();
    // Before the event loop runs (a macro named on the command line), windows closed
    // since (a table window whose table went with the document an OPEN replaced)
    // would never be freed while the run lasts: they are freed now. Inside the loop
    // they go when it takes over again, never under a handler still running.
    if (QThread::currentThread()->loopLevel() == 0) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void QtPlatform::MessageBeep(uint32_t) { QApplication::beep(); }

bool QtPlatform::IsKeyDown(Key key) {
    Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
    switch (key) {
        case Key::Shift: return mods.testFlag(Qt::ShiftModifier);
        case Key::Ctrl: return mods.testFlag(Qt::ControlModifier);
        case Key::Esc: return escHeld_;
        case Key::Alt: return mods.testFlag(Qt::AltModifier);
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
        const bool repeated = event == lastQueued_ && event->type() == lastType_ && ke->timestamp() == lastTimestamp_;
        if (ke->key() == Qt::Key_Escape && !ke->isAutoRepeat() && !repeated) {
            bool down = event->type() == QEvent::KeyPress;
            escHeld_ = down;
            if (keys_.size() < 64) keys_.push_back(KeyMessage{down, Key::Esc});
            lastQueued_ = event;
            lastType_ = event->type();
            lastTimestamp_ = ke->timestamp();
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

std::string QtPlatform::ProgramFile() { return ExecutableFile(); }

namespace {

// "caption|pattern|..." as Qt name filters; each pattern is offered in upper and
// lower case, since names on this system are case-sensitive.
QStringList NameFilters(const std::string& filter) {
    const QStringList parts = FromWindows1252(filter).split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString caption = parts[i];
        if (const qsizetype paren = caption.indexOf(QLatin1String(" (")); paren >= 0) caption.truncate(paren);
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            patterns << p.toUpper();
            if (p.toLower() != p.toUpper()) patterns << p.toLower();
        }
        out << caption + QLatin1String(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out;
}

// The extension of a name filter's first pattern ("Text files (*.TXT *.txt)": TXT);
// empty for a pattern that names none (*.*).
QString FilterSuffix(const QString& filter) {
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    QString patterns = open >= 0 ? filter.mid(open + 1) : filter;
    if (patterns.endsWith(QLatin1Char(')'))) patterns.chop(1);
    const QString first = patterns.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    if (!first.startsWith(QLatin1String("*."))) return {};
    const QString suffix = first.mid(2);
    return suffix.contains(QLatin1Char('*')) || suffix.contains(QLatin1Char('?')) ? QString() : suffix;
}

std::optional<FileDialogResult> RunFileDialog(const FileDialogRequest& request, bool save) {
    QFileDialog dialog(QApplication::activeWindow(), FromWindows1252(request.title));
    // The program's own dialog, so that the extra check box has a place.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile
                            : request.multiple ? QFileDialog::ExistingFiles
                                               : request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    const QStringList filters = NameFilters(request.filter);
    dialog.setNameFilters(filters);
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    if (!request.defaultExtension.empty()) {
        // A name typed without an extension takes the one of the form chosen in "Files
        // of type" (plain under Text files is plain.TXT), else the request's.
        const QString fallback = FromWindows1252(request.defaultExtension).remove(QLatin1Char('.'));
        const auto follow = [&dialog, fallback](const QString& filter) {
            const QString suffix = FilterSuffix(filter);
            dialog.setDefaultSuffix(suffix.isEmpty() ? fallback : suffix);
        };
        follow(dialog.selectedNameFilter());
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, follow);
    }
    if (!request.initialFolder.empty()) dialog.setDirectory(FromWindows1252(request.initialFolder));
    if (!request.fileName.empty() && request.fileName.find('*') == std::string::npos)
        dialog.selectFile(FromWindows1252(request.fileName));
    QCheckBox* check = nullptr;
    if (!request.checkBox.empty()) {
        check = new QCheckBox(FromWindows1252(request.checkBox), &dialog);
        check->setObjectName(QStringLiteral("PurgeCheck"));
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) grid->addWidget(check, grid->rowCount(), 0, 1, -1);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    FileDialogResult result;
    for (const QString& f : dialog.selectedFiles()) result.files.push_back(ToWindows1252(f));
    result.checked = check && check->isChecked();
    return result;
}

}  // namespace

std::optional<FileDialogResult> QtPlatform::OpenFiles(const FileDialogRequest& request) {
    return RunFileDialog(request, false);
}

std::optional<FileDialogResult> QtPlatform::SaveFile(const FileDialogRequest& request) {
    return RunFileDialog(request, true);
}

}  // namespace qel::platform
