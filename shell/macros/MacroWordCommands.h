// The WORD macro commands: WORD.FILENEW, WORD.FILEOPEN('file'), WORD.PASTESPECIAL(type),
// WORD.PASTE, WORD.INSERT('text'), WORD.FILESAVEAS('file'), WORD.SHOW, WORD.HIDE and
// WORD.QUIT drive the word processor of the platform layer. The sub-command is the
// word right after "WORD.", so the text of an INSERT never counts as a command.
#pragma once
#include <string>
#include "shell/macros/MacroRun.h"

namespace qel {

void WordMacroCommand(TMacroRun& run, const std::string& line);

}  // namespace qel
