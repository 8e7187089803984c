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
// part of a longer name (a letter, digit, "$" or "_" beside it). An array's "X["
// ends the name with its bracket: only the character before it counts then.
std::vector<TextEdit> RenameEdits(const std::string& text, const std::string& find, const std::string& replacement,
                                  bool wholeWord, int32_t first, int32_t last);

// The renames one OK has made so far. The compiler's positions (a module's first and
// last character, a routine's header) were taken before any of them; this carries
// such a position to where the same character stands in the text now.
class RenameShifts {
public:
    // The edits of one rename, in text order, at positions of the text before it.
    void Add(const std::vector<TextEdit>& edits) { renames_.push_back(edits); }
    int32_t Follow(int32_t position) const;

private:
    std::vector<std::vector<TextEdit>> renames_;
};

}  // namespace qel
