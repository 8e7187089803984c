// While a macro is being recorded, the results of a calculation can be saved at once
// and the save recorded, so that the macro writes the same file when it runs again:
// after Solve the Solution window's values (and the Arrays table when the solve
// brought it up), after Solve Table the Parametric table.
#pragma once
#include <string>

namespace qel {

enum class TSavedResults { Solution, ParametricTable, ArraysTable };

// The caption of the question for these results ("Save Solution Results in File", ...).
std::string SaveResultsCaption(TSavedResults what);
// The macro line that repeats the save: "SaveSolution " + file, "SaveTable " or
// "SaveArrays ", with "  /APPEND" when adding to the file.
std::string SaveResultsMacroLine(TSavedResults what, const std::string& file, bool append);

// Writes (or, with append, adds to) the file as the macro's SAVESOL, SAVETABLE and
// SAVEARR write it and records the line; a file that cannot be written is reported
// and nothing is recorded.
bool SaveResultsTo(TSavedResults what, const std::string& file, bool append);

// Only while recording (and never during an automation run): asks for a text file
// through the platform's save dialog with the box "Append to existing file", writes
// them with SaveResultsTo. Cancel does nothing. True when a file was written.
bool OfferToSaveResults(TSavedResults what);

}  // namespace qel
