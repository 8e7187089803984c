// Which of the lookup files held in memory the Lookup box of the Print dialog prints:
// each file's print flag, shown and chosen in the selection dialog.
#pragma once
#include <string>
#include <vector>

namespace qel {

struct TPrintChoice {
    std::string Text;  // the file's path
    bool Selected = false;
};

// One line per lookup file in memory, in loading order, selected by its print flag.
std::vector<TPrintChoice> LookupFilesToPrint();
// Writes the choices back into the print flags, in the same order; files beyond the
// choices are not printed.
void ChooseLookupFilesToPrint(const std::vector<bool>& selected);

}  // namespace qel
