/*
 * Keeps the guesses, bounds and solve list of modules up to date and words the status line that
 * weighs equations against unknowns. Updating copies current values into the guesses, while
 * resetting goes back to defaults chosen by the first letter of a name. RemoveFromSolveList and
 * ReturnToSolveList both work on CurrentModule and keep the SolvePos of listed variables in step
 * with their slots. Variables and solve list entries count from 1. BuildCheckSummary also leaves
 * its balance in DegreesOfFreedom for use outside.
 */
#include "core/model/Guesses.h"
#include "core/model/VariableTable.h"

#include <algorithm>
#include <cmath>
#include "core/compiler/CompileContext.h"
#include "core/errors/ErrorState.h"
#include "core/base/LocaleSettings.h"
#include "core/model/ModelStore.h"
#include "core/base/RunState.h"
#include "core/settings/Settings.h"
#include "core/base/ShellServices.h"
#include "platform/Platform.h"

namespace qel {

namespace {

// The phrases of the summary line in one language.
struct SummaryPhrases {
    // Both phrase sets below are filled by position, so a field added or moved here must be added
    // or moved in each of them.
    const char* thereAre;
    const char* equationsAnd;
    const char* oneVariable;
    const char* variables;
    const char* complexMode;
    const char* with;
    const char* and_;
    const char* variableWord;
    const char* used;           // " used" / " utilisée", "s" appended for several
    bool usedTakesPlural;
    const char* forIntegration;
    const char* inDiagram;
    const char* inTable;
    const char* theProblem;
    const char* moduleWord;
    const char* compileTime;
};

// The blanks at the ends of phrases matter: BuildCheckSummary joins the pieces without adding any.
const SummaryPhrases kEnglish{
    "There are ", " equations and ", "one variable", " variables", " in complex number mode",
    " with ", " and ", " variable", " used", false, " for integration", " set in the Diagram",
    " set in the Parametric table", "The problem", "Module ", "  Compilation time: "};

// French texts in Windows-1252.
const SummaryPhrases kFrench{
    "Il y a ", " \xE9quations et ", "une variable", " variables", " dans le mode complexe",
    " avec ", " et ", " variable", " utilis\xE9" "e", true, " pour cette integration",
    " fix\xE9" "e(s) dans le diagramme", " fix\xE9" "e(s) dans la table param\xE9trique",
    "Le probl\xE8me ", "Le module ", "  Temps de compilation: "};

// Tenths of a second as "12.3 sec"; below one second ".4 sec".
std::string CompileTimeText() {
    // The unsigned difference stays right when the tick counter wraps between start and stop.
    const uint32_t elapsed = static_cast<uint32_t>(CurrentCompile().StopTick) - static_cast<uint32_t>(CurrentCompile().StartTick);
    const std::string tenths = std::to_string(elapsed / 100);
    // The last digit goes behind the separator: 1234 ticks give "12" and so "1.2 sec", 450 give
    // "4" and so ".4 sec".
    return tenths.substr(0, tenths.size() - 1) + DecimalSeparator + tenths.back() + " sec";
}

// Compared with a tolerance of 1 instead of exactly, so a marker value that picked up rounding
// still counts as blank.
bool IsBlank(Extended value) { return std::fabs(value - BlankValue) <= 1; }

// Lower case is folded to upper, so "t1" and "T1" share the entry at index 19. A name that is
// empty or starts with anything but A to Z has no defaults and gives nullptr.
const TVarDefaults* DefaultsOfFirstLetter(const std::string& name) {
    if (name.empty()) return nullptr;
    char c = name[0];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') return nullptr;
    return &VarDefaults[static_cast<std::size_t>(c - 'A')];
}

void UpdateModuleGuesses(const TModuleRecord& m) {
    if (!m.IsUsed || m.NumVariables < 1) return;
    const bool isMain = m.Index == 0;
    // Zero without a main program, so the range test on k below also keeps a null MainModule from
    // being dereferenced.
    const int32_t mainCount = MainModule ? MainModule->NumVariables : 0;
    for (int32_t i = 1; i <= m.NumVariables; ++i) {
        TVariableRecord* v = VariableAt(m, i);
        if (!v) continue;
        const Extended remembered = v->Guess;
        if (isMain) {
            v->Guess = v->Value;
        } else if (m.NumCalls == 1) {
            // The field holds the index of the instance variable in the main program;
            // the last main-program variable is a valid partner too.
            const int32_t k = v->BlockNumber;
            if (k > 0 && k <= mainCount) {
                if (const TVariableRecord* partner = VariableAt(*MainModule, k)) v->Guess = partner->Value;
            }
        }
        // A variable without a value must not lose its guess, so a blank result is replaced by the
        // guess it had before.
        if (IsBlank(v->Guess)) v->Guess = remembered;
    }
}

}  // namespace

bool UserLanguageIsFrench() {
    std::string language = platform::Locale().LanguageAbbreviation();
    for (char& c : language)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // Tests the prefix only, so regional variants of French match too.
    return language.rfind("FR", 0) == 0;
}

int32_t CountEquations(const TModuleRecord* module) {
    if (!module) return 0;
    int32_t count = 0;
    for (const TEquationRecord* eq = module->FirstEquation; eq; eq = eq->Next) ++count;
    return count;
}

void BuildCheckSummary(TModuleRecord* module, int32_t tableInputs, std::string& text) {
    text.clear();
    if (!module) return;
    const SummaryPhrases& ph = UserLanguageIsFrench() ? kFrench : kEnglish;
    const bool isMain = module->Index == 0;

    const int32_t eq = CountEquations(module);
    const int32_t p = isMain ? 0 : module->NumInputs;
    const int32_t d = isMain ? MainWindow().DiagramInputCount() : 0;
    // Unknowns left over once equations, table and diagram inputs and, for a module, its own
    // inputs are taken off. With 12 variables used, 2 table inputs and 9 equations free is 1; one
    // integral then brings DegreesOfFreedom to 0.
    const int32_t free = module->NumUsed - tableInputs - eq - d - p;
    DegreesOfFreedom = free - module->NumIntegrals;

    if (eq < 2) {
        text = LoadMessageText(MsgOneEquation);
    } else {
        text = ph.thereAre + std::to_string(eq) + ph.equationsAnd;
    }
    const int32_t v = module->NumUsed - p;
    if (v < 2) {
        text += ph.oneVariable;
    } else {
        text += std::to_string(v) + ph.variables;
        if (Preferences.ComplexMode) text += ph.complexMode;
    }

    // Turns into "and" once the integration phrase has taken the "with".
    std::string connector = ph.with;
    const int32_t k = module->NumIntegrals;
    if (k > 0) {
        const std::string plural = k > 1 ? "s" : "";
        // For two integrals this reads " with 2 variables used for integration"; in French the
        // participle takes the "s" as well.
        text += ph.with + std::to_string(k) + ph.variableWord + plural + ph.used +
                (ph.usedTakesPlural ? plural : "") + ph.forIntegration;
        connector = ph.and_;
    }
    if (d > 0) text += connector + std::to_string(d) + ph.inDiagram;
    if (tableInputs > 0) text += connector + std::to_string(tableInputs) + ph.inTable;
    text += ".  ";

    const std::string subject = isMain ? std::string(ph.theProblem) : ph.moduleWord + module->Name;
    // Under CheckOnly a surplus of unknowns is not reported here and falls through to the last two
    // branches.
    if (DegreesOfFreedom > 0 && !CheckOnly) {
        if (MinMaxMode) {
            // Min/max runs need free unknowns, so up to 10 add no complaint; above that the
            // message replaces the whole line instead of extending it.
            if (free > 10) text = LoadMessageText(ErrMinMaxDegreesOfFreedom);
        } else {
            text += subject + LoadMessageText(ErrUnderspecified);
        }
    } else if (DegreesOfFreedom < 0) {
        text += subject + LoadMessageText(ErrOverspecified);
    } else if (!isMain) {
        SetMessageParam(1, module->Name);
        text += LoadMessageText(ErrModuleWithoutOutputs);
    } else {
        text += LoadMessageText(MsgNoSyntaxErrors) + ph.compileTime + CompileTimeText();
    }
    CutText(text);
}

std::string BuildCheckSummary(TModuleRecord* module, int32_t tableInputs) {
    std::string text;
    BuildCheckSummary(module, tableInputs, text);
    return text;
}

// Numbers are one above the ModuleList position, and one that matches no module changes nothing.
// The order of modules does not matter, because partners are read through Value, which is not
// altered here.
void UpdateGuesses(int32_t module) {
    const int32_t count = static_cast<int32_t>(ModuleList.size());
    for (int32_t n = 1; n <= count; ++n) {
        if (module != -1 && module != n) continue;
        if (const TModuleRecord* m = ModuleList[static_cast<std::size_t>(n - 1)]) UpdateModuleGuesses(*m);
    }
}

void ResetVariableDefaults(TModuleRecord* module, int32_t index) {
    if (!module) return;
    int32_t first = index;
    int32_t last = index;
    // An index out of range, such as 0, selects the whole module; with no variables the loop then
    // runs from 1 to 0 and does nothing.
    if (index < 1 || index > module->NumVariables) {
        first = 1;
        last = module->NumVariables;
    }
    for (int32_t i = first; i <= last; ++i) {
        TVariableRecord* v = VariableAt(*module, i);
        if (!v) continue;
        if (const TVarDefaults* d = DefaultsOfFirstLetter(v->Name)) {
            v->Guess = d->Guess;
            v->Lower = d->Lower;
            v->Upper = d->Upper;
        }
        // Cleared even when the name has no letter defaults and its numbers stay as they were.
        v->GuessVar = v->LowerVar = v->UpperVar = 0;
    }
}

// Passing 0 resets all variables of the modules concerned.
void ResetGuesses(int32_t index) {
    for (TModuleRecord* m : ModuleList) {
        if (m && !m->IsLibrary && m->IsDefined) ResetVariableDefaults(m, index);
    }
}

void RemoveFromSolveList(int32_t index) {
    TModuleRecord* m = CurrentModule;
    if (!m || m->NumSolve < 1) return;
    // Slot 0 is not an entry, so the last usable slot is size minus 1; the limit keeps a too large
    // NumSolve from reading past the end.
    const int32_t count = std::min<int32_t>(m->NumSolve, static_cast<int32_t>(m->SolveList.size()) - 1);
    int32_t at = 0;
    for (int32_t i = count; i >= 1; --i) {
        if (m->SolveList[i] == index) {
            at = i;
            break;
        }
    }
    if (at == 0) return;
    // Closes the gap and renumbers what moves: removing 8 from 5, 8, 3 puts 3 in slot 2 with
    // SolvePos 2, clears slot 3 and leaves NumSolve at 2. The removed variable's own SolvePos is
    // not touched here.
    for (int32_t i = at; i < count; ++i) {
        m->SolveList[i] = m->SolveList[i + 1];
        if (TVariableRecord* v = VariableAt(*m, m->SolveList[i])) v->SolvePos = static_cast<int16_t>(i);
    }
    m->SolveList[count] = 0;
    m->NumSolve = static_cast<int16_t>(count - 1);
}

void ReturnToSolveList(int32_t index) {
    TModuleRecord* m = CurrentModule;
    TVariableRecord* v = m ? VariableAt(*m, index) : nullptr;
    // A positive SolvePos means the variable is already listed; adding it again would give it two
    // slots.
    if (!v || v->SolvePos > 0) return;
    // Must precede the capacity test, where a negative count cast to an unsigned type would turn
    // huge.
    if (m->NumSolve < 0) m->NumSolve = 0;
    if (static_cast<std::size_t>(m->NumSolve) + 1 >= m->SolveList.size()) return;
    m->SolveList[++m->NumSolve] = static_cast<int16_t>(index);
    v->SolvePos = m->NumSolve;
}

void ResetMainModule() {
    ResultWindowKind = 1;
    MainWindow().ClearWindowTable();
    TModuleRecord* m = MainModule;
    if (!m) return;
    // Variables a previous use left behind are freed rather than forgotten.
    DisposeModuleVariables(m);
    m->IsLibrary = 0;
    m->IsUsed = 1;
    m->IsDefined = 1;
    m->NumVariables = 0;
    m->NumSolve = 0;
    m->NumUsed = 0;
    m->NameHash.assign(NameHashSlots + 1, 0);
    // The extra element makes index MaxVariablesPerModule valid with numbering from 1. Lists
    // already large enough are not shrunk.
    if (m->Variables.size() < static_cast<std::size_t>(MaxVariablesPerModule) + 1)
        m->Variables.resize(MaxVariablesPerModule + 1, nullptr);
    if (m->UsedList.size() < static_cast<std::size_t>(MaxVariablesPerModule) + 1)
        m->UsedList.resize(MaxVariablesPerModule + 1, 0);
    // Old entries may remain in a list that is large enough; NumSolve, set to 0 above, is what
    // marks it as empty.
    if (m->SolveList.size() < static_cast<std::size_t>(MaxVariablesPerModule) + 1)
        m->SolveList.resize(MaxVariablesPerModule + 1, 0);
    m->ComplexMode = Preferences.ComplexMode;
}

}  // namespace qel
