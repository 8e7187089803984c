/*
 * Carries a diagram's input values to and from a variable-information file through the variables'
 * guesses. Saving brings the guesses up to date, asks for a file and writes the merged lines;
 * loading reads the chosen file into the variable records and then refreshes the input items from
 * them. The items are therefore never filled from the file directly, and the refresh has to follow
 * the read.
 */
#include "diagram/view/DiagramInputFiles.h"

#include <cctype>
#include "core/base/RunState.h"
#include "core/base/WholeFiles.h"
#include "core/errors/ErrorState.h"
#include "core/model/Guesses.h"
#include "core/model/VarInfoFile.h"
#include "core/text/NumberFormat.h"
#include "core/text/TextCase.h"
#include "core/text/StringPool.h"
#include "diagram/model/DiagramVariables.h"
#include "platform/FileNames.h"
#include "platform/Platform.h"

namespace qel::diagram {

// The first ".QEL" and whatever follows it are replaced, so "pump.qel" gives "PUMP.VAR". A name
// without it comes back whole in upper case, and an empty one stays empty.
std::string ProposedInputFile(const std::string& modelName) {
    const std::string upper = UpperCaseAscii(modelName);
    const std::size_t at = upper.find(".QEL");
    return at == std::string::npos ? upper : upper.substr(0, at) + ".VAR";
}

std::vector<std::string> DiagramInputLines(const std::string& modelName) {
    std::vector<std::string> lines = MergeVarInfoLines({}, UpperCaseAscii(modelName));
    for (std::string& line : lines)
        if (line.size() > 255) line.resize(255);
    return lines;
}

bool SaveDiagramInputs(const std::string& modelName) {
    // Must precede building the lines, which are made from the variables' records. It also runs
    // before the dialog, so cancelling does not undo it.
    UpdateGuesses(-1);
    platform::FileDialogRequest r;
    r.title = "Save Diagram Inputs";
    r.filter = "Variable Input file (*.VAR)|*.VAR";
    r.defaultExtension = "VAR";
    r.fileName = ProposedInputFile(modelName);
    r.overwritePrompt = true;
    const auto chosen = platform::Files().SaveFile(r);
    if (!chosen || chosen->files.empty()) return false;
    std::string text;
    for (const std::string& line : DiagramInputLines(modelName)) text += line + "\r\n";
    const int rc = WriteFileAtomically(chosen->files.front(), std::vector<uint8_t>(text.begin(), text.end()));
    if (rc != 0) {
        ShowIOErrorMessage(rc, chosen->files.front());
        return false;
    }
    return true;
}

void UpdateInputs(TDiagramModel& d) {
    for (TDiagramTextItem& t : d.TextItems) {
        if (t.Kind != ItemInput) continue;
        const TVariableRecord* v = ItemVariable(t);
        if (!v) continue;
        // For a string variable the guess is a number that refers to the string pool, so Value
        // keeps that number while Text gets the string.
        t.Value = v->Guess;
        if (v->IsString) t.Text = GetPooledString(static_cast<int32_t>(v->Guess));
        else t.Text = FormatNumber(v->Guess, v->Format);
        if (t.HasDropDown)
            for (std::size_t k = 0; k < t.DropDownStrings.size(); ++k) {
                const std::string& s = t.DropDownStrings[k];
                // Only the part before "//" is compared: "Low//1" matches the text "Low", and an
                // entry without "//" is compared whole. With equal entries the last one wins; with
                // no match the earlier choice stays.
                if (s.substr(0, s.find("//")) == t.Text) t.ChoiceIndex = static_cast<int16_t>(k);
            }
    }
    // Cleared even when no input item was found.
    SolutionAvailable = 0;
}

bool LoadDiagramInputs(TDiagramModel& d, const std::string& modelName) {
    platform::FileDialogRequest r;
    r.title = "Load Diagram Inputs";
    r.filter = "Variable Input File (*.VAR)|*.VAR";
    r.defaultExtension = "VAR";
    const auto chosen = platform::Files().OpenFiles(r);
    if (!chosen || chosen->files.empty() || !platform::FileExists(chosen->files.front())) return false;
    ReadVarInfoFile(chosen->files.front(), true, true, modelName);
    UpdateInputs(d);
    return true;
}

}  // namespace qel::diagram
