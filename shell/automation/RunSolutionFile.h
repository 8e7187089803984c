// The solution file RUN writes beside the document it solved: every result, and a
// name that never takes a file of the user's.
#pragma once
#include <cstdint>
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

// The file RUN writes the solution of document to: first the name RUN gives
// (SolutionTextFile), then name_solution.TXT, name_solution2.TXT ... up to
// name_solution9.TXT, the first that takes no file of the user's: a file of the same
// letters in another case, or a file that is not a solution RUN wrote (the model's
// own text beside it). Empty when all are taken. note says why the first was passed
// over (empty when it was not).
std::string ChooseSolutionFile(const std::string& document, std::string& note);

}  // namespace qel
