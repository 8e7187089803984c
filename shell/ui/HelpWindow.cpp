/*
 * Shows prepared help text in a read-only dialog and lets the user copy a selection from it.
 * ShowHelpWindow has the content prepare itself, builds the dialog only if there is text to show
 * here, and passes it to a replaceable runner. Caption and text come in as Windows-1252, and
 * copied text goes out in the same encoding.
 */
#include "shell/ui/HelpWindow.h"

#include <QFont>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include "core/base/ProgramHooks.h"
#include "platform/Platform.h"
#include "platform/qt/CloseKeys.h"
#include "platform/qt/TextCodec.h"

namespace qel {

namespace {

// The program shows the window modally; a test looks at it instead.
THook<void(HelpWindow& window)> helpWindowRunner{"HelpWindowRunner", [](HelpWindow& window) { window.exec(); }};

}  // namespace

HelpWindow::HelpWindow(const HelpWindowContent& content, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AddHelpDlg"));
    setWindowTitle(platform::FromWindows1252(content.Caption));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("HelpMemo"));
    memo_->setReadOnly(true);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(15);
    memo_->setFont(font);
    memo_->setPlainText(content.HasText ? platform::FromWindows1252(content.Text)
                                        : QStringLiteral("Help is not available for this subject"));
    layout->addWidget(memo_);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    copy_ = new QPushButton(QStringLiteral("Copy"), this);
    copy_->setObjectName(QStringLiteral("CopyB"));
    // Nothing is selected at first, and copyAvailable reports only changes, so the button has to
    // start disabled.
    copy_->setEnabled(false);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    row->addWidget(copy_);
    row->addWidget(ok);
    layout->addLayout(row);
    // Copy is there while some text is selected.
    connect(memo_, &QPlainTextEdit::copyAvailable, copy_, &QPushButton::setEnabled);
    connect(copy_, &QPushButton::clicked, this, &HelpWindow::CopySelection);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    platform::CloseOnEscapeOrCtrlW(this);
    resize(640, 480);
}

void HelpWindow::CopySelection() {
    // The text's own line ends become the clipboard's CR LF.
    QString selected = memo_->textCursor().selectedText();
    // Qt's selectedText() separates paragraphs with U+2029, not a newline: "a", U+2029, "b"
    // becomes "a", CR LF, "b".
    selected.replace(QChar(0x2029), QStringLiteral("\r\n"));
    // With nothing selected, the clipboard keeps what it held.
    if (!selected.isEmpty()) platform::ClipboardText().SetText(platform::ToWindows1252(selected));
}

void ShowHelpWindow(HelpWindowContent& content, QWidget* parent) {
    // This has to run before the test below, which reads the prepared state.
    content.SetupWindow();
    if (content.HelpShownExternally == 1 || !content.HasText) return;
    HelpWindow window(content, parent);
    // The window is a local object, so a runner must not keep the reference after it returns.
    helpWindowRunner(window);
}

void SetHelpWindowRunner(void (*runner)(HelpWindow& window)) {
    if (runner) helpWindowRunner = runner;
    else helpWindowRunner.Reset();
}

}  // namespace qel
