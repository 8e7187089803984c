/*
 * Readies the main program for a search for a minimum or maximum. The structural analysis run by
 * the degrees-of-freedom check leaves blocks and incidence lists, and the candidate search reads
 * these to mark locked variables through BlockNumber, so the check has to come first. The
 * variables then picked in MinMaxSettings are tested for usable bounds, or edited in a dialog that
 * is lent a shortened list of used variables. Errors travel through the shared ErrorCode and
 * message parameters.
 */
#include "solver/minmax/MinMaxSetup.h"

#include <algorithm>
#include <cstddef>
#include "core/base/RunState.h"
#include "core/base/ShellServices.h"
#include "core/errors/NotSolvingMessages.h"
#include "core/errors/ErrorState.h"
#include "core/help/HelpTopics.h"
#include "core/model/Guesses.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/text/TextCase.h"
#include "platform/Platform.h"
#include "solver/MinMaxSettings.h"
#include "solver/ParametricTable.h"
#include "solver/SolveDispatcher.h"
#include "solver/newton/StructuralAnalysis.h"

namespace qel {

THook<bool()> VariableInfoDialog{"VariableInfoDialog"};

namespace {

// Bounds the number of prefixes CandidateDisplayName replaces in one name.
constexpr int32_t kMaxModulePrefixes = 100;
// Cuts both the text taken from between "@" and "\" and the module name put in its place.
constexpr std::size_t kMaxPrefixText = 30;

// Marks with BlockNumber 1 the variables of every block of two or more equations
// that holds exactly as many variables as equations; every other unknown gets 0.
void MarkClosedBlocks(TModuleRecord* m) {
    // Clearing first matters: a mark left from an earlier analysis would keep an unknown out of
    // the candidates. Lists here count from 1, so element 0 is not read.
    for (int32_t i = 1; i <= m->NumSolve && i < static_cast<int32_t>(m->SolveList.size()); ++i)
        if (TVariableRecord* v = VariableAt(m, m->SolveList[static_cast<std::size_t>(i)])) v->BlockNumber = 0;
    if (!HasIncidenceLists(m)) return;
    const std::vector<TIncidenceEntry>& entries = IncidenceEntries(m);
    const int32_t blocks = std::min<int32_t>(m->BlockCount, static_cast<int32_t>(m->BlockEnds.size()) - 1);
    for (int32_t b = 1; b <= blocks; ++b) {
        // BlockEnds holds the last row of each block. With ends 3 and 5, block 2 covers rows 4 to
        // 5; block 1 starts at row 1 without reading element 0.
        const int32_t first = b == 1 ? 1 : m->BlockEnds[static_cast<std::size_t>(b - 1)] + 1;
        const int32_t last = m->BlockEnds[static_cast<std::size_t>(b)];
        // The difference is one less than the number of equations, so 0 means a single equation,
        // which locks nothing.
        if (last - first < 1) continue;
        std::vector<int32_t> vars;
        for (int32_t row = first; row <= last && row < static_cast<int32_t>(m->RowHeads.size()); ++row)
            for (int32_t h = m->RowHeads[static_cast<std::size_t>(row)]; h > 0 && h < static_cast<int32_t>(entries.size());
                 h = entries[static_cast<std::size_t>(h)].NextInRow) {
                const int32_t var = entries[static_cast<std::size_t>(h)].VarIndex;
                // A variable occurring in several rows counts once, otherwise the comparison with
                // the number of equations would fail.
                if (var > 0 && std::find(vars.begin(), vars.end(), var) == vars.end()) vars.push_back(var);
            }
        // Two equations holding three variables leave one free, so none of the three is locked.
        if (static_cast<int32_t>(vars.size()) != last - first + 1) continue;
        for (int32_t var : vars)
            if (TVariableRecord* v = VariableAt(m, var)) v->BlockNumber = 1;
    }
}

// A missing variable counts as locked. The sort in FindMinMaxCandidates relies on this when it
// reads names without a null check.
bool Locked(const TModuleRecord* m, int32_t index) {
    const TVariableRecord* v = VariableAt(m, index);
    return !v || v->BlockNumber != 0;
}

}  // namespace

bool PrepareMinMax(int32_t withTable) {
    if (!MainModule) return false;
    TCurrentModuleScope main(MainModule);
    TakeIntegrationVariablesOutOfSolveList(true);
    const int32_t inputs = withTable ? CountTableInputs(FirstRun) : 0;
    BuildCheckSummary(MainModule, inputs);
    bool ok = true;
    // Accepted are 1 to MaxIndependentVariables degrees of freedom; at zero or below there is
    // nothing left to vary.
    if (DegreesOfFreedom <= 0) {
        SetMessageParam(1, std::to_string(DegreesOfFreedom));
        SetError(ErrNoDegreesOfFreedom);
        ok = false;
    } else if (DegreesOfFreedom > MaxIndependentVariables) {
        SetMessageParam(1, std::to_string(DegreesOfFreedom));
        SetMessageParam(2, std::to_string(MaxIndependentVariables));
        SetError(ErrTooManyDegreesOfFreedom);
        ok = false;
    }
    if (!ok) ShowMinMaxError();
    // The structure is analysed in every case: the dialog and the Debug window read it.
    if (!ok) {
        // The setup's error, with its message, stands for the caller.
        const TErrorStateAside aside;
        AnalyzeStructure();
        return false;
    }
    AnalyzeStructure();
    // An error raised by the analysis itself also makes the preparation fail, even when the count
    // was acceptable.
    return ErrorCode <= 0;
}

void ShowMinMaxError() {
    // Done before the return for unattended runs, so the mode is cleared there too.
    SetMinMaxMode(false);
    if (AutomationRun) return;  // nobody to ask; the error stands for the caller
    const int32_t code = ErrorCode;
    const std::string text = CutCopy(ErrorBoxText(code) + LoadMessageText(MsgShowDebugQuestion));
    if (ShowMessageDialogFor(code, text, mkErrorYesNo, true, HelpTopicName(HelpTopic::DebugWindow)) != platform::mrYes)
        return;
    MainWindow().FreeDebugWindow();
    MainWindow().ShowDebugWindow(0, 0);
}

std::vector<int16_t> FindMinMaxCandidates(bool tableMode) {
    std::vector<int16_t> found;
    TModuleRecord* m = MainModule;
    if (!m) return found;
    MarkClosedBlocks(m);
    if (!tableMode) {
        for (int32_t i = 1; i <= m->NumSolve && i < static_cast<int32_t>(m->SolveList.size()); ++i) {
            const int16_t index = m->SolveList[static_cast<std::size_t>(i)];
            if (!Locked(m, index)) found.push_back(index);
        }
    } else if (const ParametricTableAccess* table = ParametricTable()) {
        // Sized by what it receives: table columns may also name variables that an
        // equation fixes, which the solve list does not hold.
        for (int32_t col = 1; col <= table->Columns(); ++col) {
            const int32_t index = table->ColumnVariable(col);
            if (!Locked(m, index) && !table->Entered(FirstRun, col)) found.push_back(static_cast<int16_t>(index));
        }
    }
    // The module's BlockSize carries the number of candidates from here on.
    m->BlockSize = static_cast<int32_t>(found.size());
    // By character code: bytes above 127 (accented letters) sort after ASCII.
    std::stable_sort(found.begin(), found.end(), [m](int16_t a, int16_t b) {
        const std::string x = UpperCaseText(VariableAt(m, a)->Name), y = UpperCaseText(VariableAt(m, b)->Name);
        return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char p, char q) {
            return static_cast<unsigned char>(p) < static_cast<unsigned char>(q);
        });
    });
    return found;
}

std::string CandidateDisplayName(const std::string& name) {
    std::string text = name;
    std::size_t from = 0;
    for (int32_t replaced = 0; replaced < kMaxModulePrefixes; ++replaced) {
        const std::size_t at = text.find('@', from);
        if (at == std::string::npos) break;
        const std::size_t slash = text.find('\\', at + 1);
        if (slash == std::string::npos) break;  // "@" without "\" stays as it is
        const std::string digits = text.substr(at + 1, std::min(slash - at - 1, kMaxPrefixText));
        // At most nine digits are accepted, so stoul cannot overflow. Other text gets the index
        // ModuleList.size(), which fails the range test below and leaves the text without its "@".
        const bool number = !digits.empty() && digits.size() < 10 &&
                            std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
        const std::size_t n = number ? static_cast<std::size_t>(std::stoul(digits)) : ModuleList.size();
        const std::string replacement =
            n < ModuleList.size() && ModuleList[n] ? ModuleList[n]->Name.substr(0, kMaxPrefixText) : digits;
        // The backslash stays. With module 2 named Pump, "@2\T" becomes "Pump\T" and the search
        // resumes at position 5, behind the backslash, so an "@" within the inserted name is not
        // replaced again.
        text.replace(at, slash - at, replacement);
        from = at + replacement.size() + 1;
    }
    return text;
}

bool IndependentBoundsSet() {
    bool ok = true;
    const int32_t n = std::clamp<int32_t>(MinMaxSettings.NumIndependent, 0, MaxIndependentVariables);
    for (int32_t j = 0; j < n; ++j) {
        TVariableRecord* v = VariableAt(MainModule, MinMaxSettings.Independent[static_cast<std::size_t>(j)]);
        // Written as a negated condition so that a bound that is not a number fails as well.
        if (!v || !(-BlankValue < v->Lower && v->Upper < BlankValue && v->Lower <= v->Upper)) {
            ok = false;
            continue;
        }
        // With bounds 2 and 6, a guess of 9 becomes 4. After the first unusable bound later
        // guesses stay as they are, though earlier ones may already have moved.
        if (ok && (v->Guess < v->Lower || v->Guess > v->Upper)) v->Guess = (v->Lower + v->Upper) / 2;
    }
    return ok;
}

}  // namespace qel

namespace qel {

void EditIndependentBounds() {
    TModuleRecord* m = MainModule;
    const int32_t n = std::min<int32_t>(MinMaxSettings.NumIndependent, MaxIndependentVariables);
    if (!m || n <= 0 || !VariableInfoDialog) return;
    // The dialog lists the used variables: for now just the independent ones.
    const int16_t savedCount = m->NumUsed;
    const std::vector<int16_t> savedList = m->UsedList;
    m->NumUsed = static_cast<int16_t>(n);
    if (m->UsedList.size() < static_cast<std::size_t>(n) + 1) m->UsedList.resize(static_cast<std::size_t>(n) + 1);
    // Independent counts from 0 and UsedList from 1, hence the shift and the extra element in the
    // resize above.
    for (int32_t j = 0; j < n; ++j) m->UsedList[static_cast<std::size_t>(j + 1)] = MinMaxSettings.Independent[static_cast<std::size_t>(j)];
    SetMinMaxMode(true);
    TCurrentModuleScope current(m);
    do {
        // Cleared on every round, since the loop repeats on whatever error is left at its end.
        ErrorCode = 0;
        if (!VariableInfoDialog()) break;
        // Stops at the first guess outside its bounds, so that a later reset cannot replace this
        // error before it is reported.
        for (int32_t j = 0; j < n && ErrorCode != ErrGuessOutsideBounds; ++j)
            ResetVariableToGuess(MinMaxSettings.Independent[static_cast<std::size_t>(j)]);
        if (ErrorCode > 0) {
            // The message without its advice to open the Variable Information dialog,
            // which is about to open again.
            std::string text = ErrorBoxText(ErrorCode);
            const std::size_t end = text.find(".  ");
            // Keeps the full stop: "A.  B" becomes "A.".
            if (end != std::string::npos) text.resize(end + 1);
            MessageText = text;
            ReportEquationError(ErrComposedText, 0, 0, 0);
        }
    } while (ErrorCode > 0);
    // Reached after a cancel as well as after success, so the borrowed list is put back either
    // way.
    m->NumUsed = savedCount;
    m->UsedList = savedList;
}

}  // namespace qel
