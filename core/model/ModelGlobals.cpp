// Definitions of the model store's global containers and state.
#include "core/model/ModelStore.h"

namespace qel {

std::vector<TModuleRecord*> ModuleList;
TModuleRecord* MainModule = nullptr;
TModuleRecord* CurrentModule = nullptr;
// The extra slot lets routine numbers run from 1 to 200 without an offset.
std::array<TRoutineRecord*, RoutineTableSize + 1> RoutineTable{};
int32_t RoutineCount = 0;
TEquationRecord* ErrorEquation = nullptr;
TCommentSpan* CommentList = nullptr;
// Points into the list that CommentList heads, so the two must be cleared together.
TCommentSpan* CommentListTail = nullptr;
TCommentSpan* KeptCommentList = nullptr;
TRegressionDialogGeometry RegressionDialogGeometry;
int32_t ResultWindowKind = 1;
TSolveTableOptions SolveTableOptions;
uint8_t BlockSolverRestart = 0;
uint8_t Printing = 0;
// ResetModel sets entries 1..20 to -1 and leaves entry 0 alone.
std::array<int16_t, 21> PrintStates{};

}  // namespace qel
