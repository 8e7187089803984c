// What the Debug window shows, apart from any widget. Mode 0: the equation count
// does not match the unknowns, with the variables that appear only once and the
// variables that the missing or surplus equations likely involve (English, or French
// explanation lines). Mode 1: variables held at a bound and equations left outside
// the tolerance. Mode 2: the equations of the main program whose units disagree,
// each with the unit check's message. Each listed row knows where a click leads.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "core/model/ModelRecords.h"

namespace qel {

enum TDebugMode : int32_t { dmCounts = 0, dmConstrained = 1, dmUnits = 2 };

// Text kinds: 1 black, 2 red underlined, 3 blue, 4 green, 21 black underlined.
struct TDebugPiece {
    int32_t Column = 0;
    std::string Text;
    int32_t Kind = 1;
};

struct TDebugLine {
    int32_t Line = 0;
    std::vector<TDebugPiece> Pieces;
    // Where a click on the row leads: a variable (searched for from its line in mode
    // 0, its Variable Information in mode 1), an equation, or the Residuals window.
    int32_t Variable = 0;
    int32_t JumpLine = 0;
    const TEquationRecord* Equation = nullptr;
    bool ResidualsLink = false;
};

struct TDebugReport {
    std::string Caption;
    std::vector<TDebugLine> Lines;
};

// Variables minus equations of the module (for the main program the unknowns).
int32_t EquationShortfall(const TModuleRecord& module);
// The two explanation lines above the suspect list (N = |shortfall|).
std::vector<std::string> DebugExplanation(int32_t shortfall, bool french);

TDebugReport BuildDebugReport(int32_t mode, const TModuleRecord& module, bool french);

// Offset where the variable's name occurs as a whole word (case ignored) from one
// character before the start of the 1-based editor line on; -1 when not found.
int32_t FindVariableFromLine(const std::string& text, int32_t line, const std::string& name);

}  // namespace qel
