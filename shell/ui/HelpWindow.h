// The help window: a read-only text with Copy and OK. It shows what
// HelpWindowContent prepared (a help file, a routine's help block, a listing).
#pragma once
#include <QDialog>
#include <string>
#include "shell/help/HelpWindowContent.h"

class QPlainTextEdit;
class QPushButton;

namespace qel {

class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(const HelpWindowContent& content, QWidget* parent = nullptr);
    QPlainTextEdit* Memo() const { return memo_; }
    QPushButton* CopyButton() const { return copy_; }
    // Copy: the selected text to the clipboard.
    void CopySelection();

private:
    QPlainTextEdit* memo_ = nullptr;
    QPushButton* copy_ = nullptr;
};

// Fills the content and, unless the help went elsewhere or was refused, shows the
// window modally.
void ShowHelpWindow(HelpWindowContent& content, QWidget* parent);

// A test's own way to see the window instead of its modal loop: called with the
// window ready to show; empty: exec.
void SetHelpWindowRunner(void (*runner)(HelpWindow& window));

}  // namespace qel
