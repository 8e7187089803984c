// The solution file RUN writes beside the document it solved: every result, and a
// name that never takes a file of the user's.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qel {

// Every result of the main program, the elements of arrays too, one line each: the
// name, "=", the value with the 17 significant digits that give a double back exactly
// and, when it has units, a blank and the units in brackets. Variables the user hid
// from the Solution window stay out.
std::string FullResultsText();

// Whether bytes are what FullResultsText writes: lines of a name, "=" and a value
// (a number, unless the name is a string variable's), with units in brackets after
// a blank. An equation file (blanks around "=", expressions, comments, a separator
// tag) is none.
bool IsRunSolutionText(const std::vector<uint8_t>& bytes);

// The file RUN writes solution (FullResultsText) of document to: first the name RUN
// gives (SolutionTextFile), then name_solution.TXT, name_solution2.TXT ... up to
// name_solution9.TXT, the first that takes no file of the user's: a file of the same
// letters in another case, a link, or a file that is not a solution RUN wrote for this
// model (by RUN's mark, MarkSolutionFile, for exactly its bytes; where the file
// system keeps no marks, by RUN's form with this solution's names in their order).
// Empty when all are taken. note says why the first was passed over (empty when it
// was not).
std::string ChooseSolutionFile(const std::string& document, const std::string& solution, std::string& note);

// How a file in the place RUN writes to stands: RUN's own (it may be written over),
// the user's though it has RUN's form (Unmarked: where the file system keeps marks,
// one without RUN's mark for exactly its bytes, edited or written by another
// program), or the user's. bytes are the file's, mark the value of RUN's mark on it
// (empty: none), folderKeepsMarks whether its folder's file system keeps marks (asked
// only for an unmarked file of RUN's form); where it keeps none, RUN's form with the
// names of solution in their order is RUN's.
enum class TSolutionFile { Runs, Unmarked, Users };
TSolutionFile JudgeSolutionFile(const std::vector<uint8_t>& bytes, const std::string& mark,
                                const std::function<bool()>& folderKeepsMarks, const std::string& solution);

// After RUN wrote solution to file: the mark that tells it as RUN's next time.
void MarkSolutionFile(const std::string& file, const std::string& solution);

}  // namespace qel
