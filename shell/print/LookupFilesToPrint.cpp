/*
 * Copies the print flags of the LookupFiles list out to dialog lines and back, matched by position
 * alone, so the list must stay unchanged between the two calls.
 */
#include "shell/print/LookupFilesToPrint.h"

#include "core/model/LookupFiles.h"

namespace qel {

std::vector<TPrintChoice> LookupFilesToPrint() {
    std::vector<TPrintChoice> lines;
    for (const TLookupFile* file = LookupFiles; file; file = file->Next) lines.push_back({file->FileName, file->Selected != 0});
    return lines;
}

void ChooseLookupFilesToPrint(const std::vector<bool>& selected) {
    std::size_t i = 0;
    for (TLookupFile* file = LookupFiles; file; file = file->Next, ++i) file->Selected = i < selected.size() && selected[i] ? 1 : 0;
}

}  // namespace qel
