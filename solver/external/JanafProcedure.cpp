/*
 * Answers a help request, or checks the argument counts, has the substance evaluated at the input
 * temperature and stores Cp, H and S in the output nodes.
 */
#include "solver/external/JanafProcedure.h"

#include "solver/external/JanafData.h"

namespace qel {

namespace {

int32_t CountNodes(const TExternalArgNode* node) {
    int32_t count = 0;
    for (; node != nullptr; node = node->Next) ++count;
    return count;
}

}  // namespace

void RunJanafProcedure(std::string& text, int32_t mode, TExternalArgNode* inputs, TExternalArgNode* outputs,
                       const std::string& folder) {
    if (mode == -1) {
        text = JanafHelpText;
        return;
    }
    if (CountNodes(inputs) != 1) {
        text = "Wrong number of inputs for JANAF.";
        return;
    }
    // Exactly three nodes also make the unchecked Next steps below valid.
    if (CountNodes(outputs) != 3) {
        text = "Wrong number of outputs for JANAF.";
        return;
    }
    const std::string name = text;
    text.clear();
    TJanafValues values;
    text = ReadJanafRecord(folder, name, inputs->Value, values);
    // Outputs are written even after an error: whatever ReadJanafRecord left unset arrives as
    // FailureValue.
    outputs->Value = values.Cp;
    outputs->Next->Value = values.H;
    outputs->Next->Next->Value = values.S;
}

}  // namespace qel
