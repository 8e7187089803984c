// Renaming a variable in the Equations window's text: which names are legal, and the
// edits that put the new name in place of every occurrence of the old one within a
// module's text (never inside a comment, never as part of a longer name).
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "windows/EquationEditing.h"

namespace qel {

// A name the compiler would read as one variable: not empty, at most 30 characters,
// beginning with a letter, with no blank, operator, brace or quote; an array element
// holds only digits and list separators between its "[" and the closing "]" that
// ends it.
bool IsLegalVariableName(const std::string& name);

// The edits that replace find (any letter case) by replacement in text from first to
// last (0-based, inclusive), in text order. An occurrence inside a comment is left,
// and so is one with "_" just before or after it; with wholeWord also one that is
// part of a longer name (a letter, digit, "$" or "_" beside it).
std::vector<TextEdit> RenameEdits(const std::string& text, const std::string& find, const std::string& replacement,
                                  bool wholeWord, int32_t first, int32_t last);

}  // namespace qel
