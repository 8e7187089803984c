// The Macro window on the screen: a memo with the macro's lines and the Play and Help
// buttons, along the bottom of the main window. Its lines and rules live in
// shell/macros/MacroWindow; this shows them and passes the user's edits back.
#pragma once
#include <QMdiSubWindow>
#include <string>
#include "shell/macros/MacroWindow.h"

class QPlainTextEdit;
class QPushButton;

namespace qel {

class MainFrame;

class MacroForm : public QMdiSubWindow, public MacroWindowView {
    Q_OBJECT
public:
    MacroForm(MainFrame& frame, TMacroWindow& model);
    ~MacroForm() override;

    QPlainTextEdit* Memo() const { return memo_; }
    QPushButton* PlayButton() const { return play_; }
    QPushButton* HelpButton() const { return help_; }

    // MacroWindowView.
    void LineAppended(const std::string& line) override;
    void SelectText(int32_t start, int32_t length) override;

    void Play();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceAtBottom();
    void LayOut();

    // Asks about the memo when the main window closes.
    class FrameCloseGuard : public QObject {
    public:
        explicit FrameCloseGuard(MacroForm& form) : form_(form) {}
        bool eventFilter(QObject* watched, QEvent* event) override;

    private:
        MacroForm& form_;
    };

    MainFrame& frame_;
    // nullptr once the window has closed.
    TMacroWindow* model_;
    FrameCloseGuard closeGuard_;
    QWidget* client_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QPushButton* play_ = nullptr;
    QPushButton* help_ = nullptr;
    // Text the program puts in the memo is no edit of the user's.
    bool showing_ = false;
};

// The Macro window on the screen, or nullptr.
MacroForm* OpenMacroForm();

// File > "Open or Create Macro File": while recording it closes the Macro window
// (after the save question), otherwise it asks for a macro file and opens the window.
void MacroFileCommand(MainFrame& frame);
// The item's rule: its caption follows recording; disabled in a distributable program.
bool MacroFileItemState(MainFrame& frame);
// Opens the Macro window for a file without the file dialog; nullptr when the file
// cannot be read.
MacroForm* ShowMacroWindow(MainFrame& frame, const std::string& fileName);

}  // namespace qel
