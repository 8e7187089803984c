/*
 * Runs Find and Replace over the Equations text. A search goes forward from the start of the
 * selection, so the current match would be found again unless the caret is moved first. The dialog
 * states therefore place the caret, store the dialog's texts in SearchTexts, and only then call
 * FindInEquations or ReplaceInEquations. Their first flag decides whether the start choice of the
 * dialog still counts or the search simply goes on from the caret.
 */
#include "windows/EquationSearch.h"

#include "core/base/Types.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/text/TextCase.h"
#include "core/text/TextSearch.h"
#include "windows/ChildWindow.h"

namespace qel {

TSearchTexts SearchTexts;

namespace {

uint32_t Flags(TSearchOptions o) {
    return FindDown | (o.MatchCase ? FindMatchCase : 0u) | (o.WholeWord ? FindWholeWord : 0u);
}

// The text is fetched anew for each search, so the offset returned fits the text as the last
// replacement left it. A negative result means no match.
int32_t SearchFromCaret(EquationWindowServices& editor, const std::string& text, TSearchOptions options) {
    const std::string all = editor.Text();
    return SearchTextBuffer(all.data(), static_cast<int32_t>(all.size()), editor.SelectionStart(), 0, text, Flags(options));
}

// A search that found nothing says so, with the error sound.
void SayNotFound(const std::string& text) {
    SetMessageParam(1, text);
    ShowMessageDialog(LoadMessageText(MsgSearchTextNotFound), mkInformation, true);
}

// The current match is not found again: the caret moves one character on.
void StepPastSelection(EquationWindowServices& editor) {
    // One character rather than the whole match, so overlapping matches are found: with "aa"
    // selected at 0 in "aaa", the caret goes to 1 and the next match is there. Without a selection
    // the caret stays, and a match beginning right at it still counts.
    if (editor.SelectionLength() > 0) editor.SetSelection(editor.SelectionStart() + 1, 0);
}

}  // namespace

bool FindInEquations(EquationWindowServices& editor, const std::string& text, TSearchOptions options) {
    const int32_t at = text.empty() ? -1 : SearchFromCaret(editor, text, options);
    if (at < 0) {
        if (text.empty()) ThrottledBeep();
        else SayNotFound(text);
        return false;
    }
    editor.FocusEditor();
    editor.SetSelection(at, static_cast<int32_t>(text.size()));
    return true;
}

void ReplaceInEquations(EquationWindowServices& editor, const std::string& find, const std::string& replace,
                        TSearchOptions options, bool all) {
    if (find.empty()) {
        ThrottledBeep();
        return;
    }
    if (editor.SelectionLength() > 0) {
        const std::string all_ = editor.Text();
        const std::string selected = all_.substr(static_cast<std::size_t>(editor.SelectionStart()),
                                                 static_cast<std::size_t>(editor.SelectionLength()));
        if (UpperCaseAscii(selected) == UpperCaseAscii(find)) {
            const int32_t start = editor.SelectionStart();
            editor.ReplaceRange(start, editor.SelectionLength(), replace);
            // The caret goes behind the inserted text, so the search below does not look into it.
            editor.SetSelection(start + static_cast<int32_t>(replace.size()), 0);
        }
    }
    // Without all, this position is not selected; Replace searches again to select the next match.
    int32_t at = SearchFromCaret(editor, find, options);
    int32_t replaced = 0;
    while (all && at >= 0) {
        editor.ReplaceRange(at, static_cast<int32_t>(find.size()), replace);
        // Going on behind the insertion is what ends the loop when the replacement contains the
        // find text: "T" to "TT" in "T+T" replaces at 0, then at 3, and stops with "TT+TT".
        editor.SetSelection(at + static_cast<int32_t>(replace.size()), 0);
        ++replaced;
        at = SearchFromCaret(editor, find, options);
    }
    // Replace All ends at its last replacement with the error sound; a search that
    // replaced nothing says so.
    if (at < 0 && replaced == 0) SayNotFound(find);
    else if (at < 0) ThrottledBeep();
}

void FindDialogState::Activate(int32_t kind) {
    targetKind = kind;
    first = true;
    if (kind == wkResiduals) options.WholeWord = true;
}

bool FindDialogState::FindNext(EquationWindowServices& editor, const std::string& text, bool cursorPosition,
                               const TResidualsFind& residuals) {
    const bool residualsTarget = targetKind == wkResiduals;
    startAtCursor = first ? (!residualsTarget && cursorPosition) : true;
    if (!residualsTarget) {
        if (startAtCursor) StepPastSelection(editor);
        else editor.SetSelection(0, 0);
    }
    SearchTexts.Find = CutCopy(text);
    if (residualsTarget) {
        // An empty residuals function counts as a miss.
        const bool found = residuals && residuals(SearchTexts.Find, startAtCursor, options);
        // After a miss the next search starts at the top again.
        first = !found;
        if (!found && !SearchTexts.Find.empty()) SayNotFound(SearchTexts.Find);
        return found;
    }
    // Cleared even after a miss, unlike the residuals branch: the next search goes on from the
    // caret.
    first = false;
    return FindInEquations(editor, SearchTexts.Find, options);
}

void ReplaceDialogState::GetInfo(EquationWindowServices& editor, const std::string& find, const std::string& replace,
                                 bool cursorPosition) {
    // first is only read here, because FindNext still tests it after this call.
    startAtCursor = first ? cursorPosition : true;
    if (!startAtCursor) editor.SetSelection(0, 0);
    SearchTexts.Find = CutCopy(find);
    SearchTexts.Replace = CutCopy(replace);
}

bool ReplaceDialogState::FindNext(EquationWindowServices& editor, const std::string& find, const std::string& replace,
                                  bool cursorPosition) {
    GetInfo(editor, find, replace, cursorPosition);
    // On the first search a selection may itself be the match wanted; later it is the previous
    // match and must be passed.
    if (!first) StepPastSelection(editor);
    first = false;
    return FindInEquations(editor, SearchTexts.Find, options);
}

void ReplaceDialogState::Replace(EquationWindowServices& editor, const std::string& find, const std::string& replace,
                                 bool cursorPosition) {
    GetInfo(editor, find, replace, cursorPosition);
    ReplaceInEquations(editor, SearchTexts.Find, SearchTexts.Replace, options, false);
    // Moves only when the selection was not the find text; after a replacement nothing is
    // selected.
    StepPastSelection(editor);
    FindInEquations(editor, SearchTexts.Find, options);
}

void ReplaceDialogState::ReplaceAll(EquationWindowServices& editor, const std::string& find, const std::string& replace,
                                    bool cursorPosition) {
    GetInfo(editor, find, replace, cursorPosition);
    editor.BeginEditGroup();
    ReplaceInEquations(editor, SearchTexts.Find, SearchTexts.Replace, options, true);
    // Reached for an empty find text too, since that early return is inside ReplaceInEquations.
    editor.EndEditGroup();
    editor.Repaint();
}

bool FindNextInEquations(EquationWindowServices& editor, TSearchOptions options) {
    StepPastSelection(editor);
    return FindInEquations(editor, SearchTexts.Find, options);
}

}  // namespace qel
