/*
 * Defines the state shared during a compile and one routine that puts it back to its start values.
 * The pointers are only cleared on reset; the records they refer to are not freed here.
 */
#include "core/CompileState.h"

namespace qel {

namespace {
// The order is part of the meaning, since a token's code is its position: the comma must stay
// fourth. Must be defined before OperatorString, which copies it at start-up.
const std::string kDefaultOperators = std::string("\xC1") + ")(,+-=*/" + "\xC0" + "^:";
}

TEquationRecord* CurrentEquation = nullptr;
TEquationRecord* RepeatedEquation = nullptr;
uint8_t CompileWithoutReuse = 0;
TEquationRecord* ReusableEquations = nullptr;
TCallRecord* PendingCallRecords = nullptr;
TFluidObject* CurrentPropertyObject = nullptr;
int32_t EquationTextStart = 0;
int32_t EquationTextEnd = 0;
uint8_t IncludeFileCompiling = 0;
int32_t CompilingModule = 0;
uint8_t MainHasEquations = 0;
int32_t CompileStartTick = 0;
int32_t CompileStopTick = 0;
std::array<uint8_t, 16> InitialVarRect{};
std::string OperatorString = kDefaultOperators;
char ListSeparator = ',';

// A variable added above needs its start value here too, or it carries over between runs.
void ResetCompileState() {
    CurrentEquation = nullptr;
    RepeatedEquation = nullptr;
    CompileWithoutReuse = 0;
    ReusableEquations = nullptr;
    PendingCallRecords = nullptr;
    CurrentPropertyObject = nullptr;
    EquationTextStart = 0;
    EquationTextEnd = 0;
    IncludeFileCompiling = 0;
    CompilingModule = 0;
    MainHasEquations = 0;
    CompileStartTick = 0;
    CompileStopTick = 0;
    InitialVarRect = {};
    OperatorString = kDefaultOperators;
    ListSeparator = ',';
}

}  // namespace qel
