// One run of CompileEquations as the driver and the $INCLUDE handling share it: the
// reading state, a statement remainder after a separator, the pending warning and
// where the user was in the editor. Internal to the compile driver's files.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include "core/compiler/CompileContext.h"
#include "core/compiler/EarlySolves.h"
#include "core/compiler/LineReader.h"
#include "core/model/ModelStore.h"
#include "core/model/VarInfoFile.h"

namespace qel {

// The first warning of a compile (a negative ErrorCode): shown once after the last
// line instead of ending the compile.
struct TPendingWarning {
    bool pending = false;
    std::string text;
    int32_t start = 0;
    int32_t end = 0;
    int32_t line = 0;
    TIncludedLine included;
};

// State of one run of CompileEquations.
struct TCompileRun {
    TLineReader reader;
    // ClearCompiledCode calls before this compile: a later one means the code is gone.
    uint32_t clearingsAtStart = CompiledCodeClearings;
    bool remainderPending = false;
    bool remainderFromDiagram = false;
    TTextPiece remainder;
    int32_t remainderStart = 0;
    int32_t remainderEnd = 0;
    int32_t lastStatementStart = 0;
    TPendingWarning warning;
    // Variable-information files named by $INCLUDE, each with the module it was named
    // in: read after the last line, when the variables they set exist.
    std::vector<std::pair<std::string, TModuleRecord*>> varInfoFiles;
    // What those files named so far say of main-program variables, for the equations
    // solved while the text is read; and those equations, in the order solved.
    TVarInfoLines mainVarInfo;
    std::vector<TEarlySolve> earlySolves;
    // Editor state restored after a compile without error.
    int32_t firstVisibleLine = 0;
    int32_t selectionStart = 0;
    int32_t selectionLength = 0;
    int32_t horizontalScroll = 0;
    int32_t verticalScroll = 0;
};

// Cuts the statement at its separator (the rest waits in the run), removes its
// comments and offers it to the handlers; an error is reported at once.
void ProcessStatement(TCompileRun& run, TTextPiece statement, int32_t maxLen, bool fromDiagram);

}  // namespace qel
