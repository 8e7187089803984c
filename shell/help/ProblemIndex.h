// The Select Problem dialog without its display: one section of a textbook, the
// chosen entry, and whether OK and Help can be pressed.
#pragma once
#include <cstdint>
#include <string>
#include "shell/help/TextbookFile.h"

namespace qel {

class ProblemIndex {
public:
    // Reads the section (1 for the first); a section of one entry comes with it chosen.
    void Load(const std::string& textbookFile, int32_t section);
    // Chooses entry row (0-based): OK is enabled, Help when its help file exists.
    void Select(int32_t row);

    const TextbookSection& Section() const { return section_; }
    std::string TextbookFile() const { return textbookFile_; }
    int32_t Selected() const { return selected_; }
    bool OkEnabled() const { return selected_ >= 0; }
    bool HelpEnabled() const { return !helpPath_.empty(); }
    // The chosen entry's help file, found beside the textbook unless it names a
    // folder; empty when the file does not exist.
    std::string HelpPath() const { return helpPath_; }
    // The chosen entry (after OK): its name and its problem file as written.
    std::string ChosenName() const;
    std::string ChosenProblem() const;

private:
    std::string textbookFile_;
    TextbookSection section_;
    int32_t selected_ = -1;
    std::string helpPath_;
};

}  // namespace qel
