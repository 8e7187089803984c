// What a link button's target means, read without running anything: the program and
// its arguments (never a shell command line), a model number of a distributable
// program, a child window number, and a macro file with its parameters.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qel::diagram {

// The words of a program link: the program first, then its arguments. Blanks separate
// words; a word in double quotes keeps its blanks. Nothing else is special: ";", "|",
// "$(...)" and the like reach the program as the text they are. Empty when the target
// names no program or leaves a quote open.
std::vector<std::string> SplitProgramLine(const std::string& target);

// A whole number 1 .. count in the target, else 0 (so a damaged document's link to a
// model or window that does not exist does nothing or says so).
int32_t LinkNumber(const std::string& target, int32_t count);

// A macro link: "FILE.QMF : Par1, Par2" (a file recorded by this program, .VUV, is
// taken as well). Message 625 when the file has neither extension.
struct TMacroLink {
    int32_t MessageId = 0;          // 0 when the file is usable
    std::string File;               // up to and including its extension, as written
    std::vector<std::string> Pieces;// the parameters, the colon first when one follows the file
    bool StoppedAtParenthesis = false;  // message 16: the pieces before it are kept
};
TMacroLink ParseMacroLink(const std::string& target, char listSeparator);

}  // namespace qel::diagram
