// Find and Replace in the Equations window, and the state of the Find and Replace
// dialogs that persists between uses (the text searched for is shared by both),
// apart from their widgets.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include "core/base/ShellServices.h"

namespace qel {

struct TSearchOptions {
    bool WholeWord = false;
    bool MatchCase = false;
};

// Searches forward from the caret (the selection start) to the end of the text:
// found, the match is selected and the editor takes the focus; else the error sound.
bool FindInEquations(EquationWindowServices& editor, const std::string& text, TSearchOptions options);
// A selection equal to the find text (case ignored) is replaced; then the text is
// searched for from the caret (replace-all: each occurrence replaced, the search going
// on after the inserted text). The search that finds nothing gives the error sound.
void ReplaceInEquations(EquationWindowServices& editor, const std::string& find, const std::string& replace,
                        TSearchOptions options, bool all);

// The texts both dialogs share.
struct TSearchTexts {
    std::string Find;
    std::string Replace;
};
extern TSearchTexts SearchTexts;

// Residuals-window search: continueSearch starts after the last hit. Returns true on a
// hit; set by the main window while a Residuals window exists.
using TResidualsFind = std::function<bool(const std::string& text, bool continueSearch, TSearchOptions options)>;

class FindDialogState {
public:
    TSearchOptions options;
    bool startAtCursor = true;
    bool first = true;
    int32_t targetKind = 1;

    // Activation: a fresh search; the Residuals window always searches whole words.
    void Activate(int32_t kind);
    // Find Next with the dialog's edit text and its "Cursor position" choice.
    bool FindNext(EquationWindowServices& editor, const std::string& text, bool cursorPosition,
                  const TResidualsFind& residuals);
    void TopOfFileClicked() { first = true; }
};

class ReplaceDialogState {
public:
    TSearchOptions options;
    bool startAtCursor = true;
    bool first = true;

    void Activate() { first = true; }
    // Reads the dialog (texts and start choice) before every action.
    void GetInfo(EquationWindowServices& editor, const std::string& find, const std::string& replace, bool cursorPosition);
    bool FindNext(EquationWindowServices& editor, const std::string& find, const std::string& replace, bool cursorPosition);
    void Replace(EquationWindowServices& editor, const std::string& find, const std::string& replace, bool cursorPosition);
    void ReplaceAll(EquationWindowServices& editor, const std::string& find, const std::string& replace, bool cursorPosition);
    void TopOfFileClicked() { first = true; }
};

// The Find Next command: repeats the last Find (or Replace's find) in the Equations window.
bool FindNextInEquations(EquationWindowServices& editor, TSearchOptions options);

}  // namespace qel
