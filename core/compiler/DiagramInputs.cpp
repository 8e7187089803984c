/*
 * Gives variables tied to the Diagram window's inputs their values and settles them as a constant
 * assignment would, so they are not solved for. A drop-down choice can also carry an equation
 * after "//", which is queued in DiagramLines for the driver to compile later. An error ends the
 * loop, leaving the items before it applied.
 */
#include "core/compiler/DiagramInputs.h"

#include <vector>
#include "core/compiler/CompileContext.h"
#include "core/compiler/CompileDriver.h"
#include "core/errors/ErrorState.h"
#include "core/model/Guesses.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/text/StringPool.h"

namespace qel {

namespace {
}

void ApplyDiagramInputs() {
    TCompileContext& compile = CurrentCompile();
    if (!SolveTableOptions.UseDiagramInput || !CompileHooks.DiagramInputs) return;
    std::vector<TDiagramInputItem*> items = CompileHooks.DiagramInputs();
    if (items.empty()) return;
    compile.DiagramLines.clear();
    TModuleRecord* module = CurrentModule;
    if (!module) return;
    for (TDiagramInputItem* item : items) {
        if (!item) continue;
        const int32_t index = item->Variable;
        if (index < 1 || static_cast<std::size_t>(index) >= module->Variables.size() ||
            !module->Variables[static_cast<std::size_t>(index)])
            continue;
        TVariableRecord* v = module->Variables[static_cast<std::size_t>(index)];
        // A variable that already has a fixed value cannot be an input too; two items for the same
        // variable also end here.
        if (v->SolvePos < 0) {
            module->LastEquation = nullptr;
            SetMessageParam(1, v->Name);
            ErrorCode = ErrAlreadySpecified;
            MessageText = LoadMessageText(ErrAlreadySpecified);
            return;
        }
        if (item->HasDropDown) {
            item->Value = PoolString(item->ChosenText);
            const std::size_t mark = item->ChosenText.find("//");
            if (mark != std::string::npos) {
                std::string line = item->ChosenText.substr(mark + 2);
                // Blanks before each "?" are removed so that the "=?" test below finds them: "T =
                // ?" becomes "T =?" and is not queued, while "T = 20" is.
                for (std::size_t q = line.find('?'); q != std::string::npos; q = line.find('?', q + 1)) {
                    while (q > 0 && line[q - 1] == ' ') {
                        line.erase(q - 1, 1);
                        --q;
                    }
                }
                compile.LineNumber = -99;
                if (line.find("=?") == std::string::npos) compile.DiagramLines.push_back(line);
                compile.LineNumber = 0;
            }
        }
        v->Value = item->Value;
        v->Flag = 1;  // set by the diagram
        RegisterVariableUse(index, "");
        RemoveFromSolveList(index);
        // A later constant assignment to this variable now fails in FixVariableValue. NumEquations
        // stays unchanged because no equation supplied the value.
        v->SolvePos = -1;
    }
}

}  // namespace qel
