/*
 * Links diagram items to the variables of the main program by index. After loading, values flow in
 * two directions: a string input passes its pooled text on to the variable, while a numeric input
 * takes its text from the variable. For compiling, the inputs are copied into a static list and
 * handed out as pointers.
 */
#include "diagram/model/DiagramVariables.h"

#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/text/StringPool.h"
#include "core/text/TextNumbers.h"

namespace qel::diagram {

TVariableRecord* ItemVariable(const TDiagramTextItem& item) {
    // Variable indices run from 1 to NumVariables.
    if (!MainModule || item.VarIndex < 1 || item.VarIndex > MainModule->NumVariables) return nullptr;
    return VariableAt(MainModule, item.VarIndex);
}

void RefreshInputsFromDocument(TDiagramModel& diagram) {
    for (TDiagramTextItem& t : diagram.TextItems) {
        if (t.Kind != ItemInput || t.HasDropDown) continue;
        TVariableRecord* v = ItemVariable(t);
        if (!v) continue;
        if (v->IsString) {
            const int32_t index = PoolString(t.Text);
            t.Value = index;
            v->Value = index;
        } else {
            t.Text = FormatNumberStrict(v->Value, v->Format);
        }
    }
}

std::vector<TDiagramInputItem*> CompileInputs(const TDiagramModel& diagram) {
    static std::vector<TDiagramInputItem> items;
    items.clear();
    for (const TDiagramTextItem& t : diagram.TextItems) {
        if (t.Kind != ItemInput || !ItemVariable(t)) continue;
        TDiagramInputItem item;
        item.Variable = t.VarIndex;
        item.HasDropDown = t.HasDropDown;
        item.Value = t.Value;
        item.ChosenText = t.Text;
        items.push_back(item);
    }
    std::vector<TDiagramInputItem*> out;
    // Pointers are taken after the list is complete, since push_back could move the items.
    for (TDiagramInputItem& item : items) out.push_back(&item);
    return out;
}

}  // namespace qel::diagram
