/*
 * Holds one section of a textbook and the entry chosen from it. Load replaces the section and
 * drops the old choice before Select works out the help path of a new one.
 */
#include "shell/help/ProblemIndex.h"

#include "platform/FileNames.h"

namespace qel {

void ProblemIndex::Load(const std::string& textbookFile, int32_t section) {
    textbookFile_ = textbookFile;
    section_ = ReadTextbookSection(textbookFile, section);
    selected_ = -1;
    helpPath_.clear();
    if (section_.Entries.size() == 1) Select(0);
}

void ProblemIndex::Select(int32_t row) {
    // A row outside the entries leaves the earlier choice and its help path unchanged.
    if (row < 0 || row >= static_cast<int32_t>(section_.Entries.size())) return;
    selected_ = row;
    const std::string help = ResolveTextbookHelp(textbookFile_, section_.Entries[row].HelpFile);
    helpPath_ = !help.empty() && platform::FileExists(help) ? help : std::string();
}

std::string ProblemIndex::ChosenName() const { return selected_ >= 0 ? section_.Entries[selected_].Name : std::string(); }

std::string ProblemIndex::ChosenProblem() const {
    return selected_ >= 0 ? section_.Entries[selected_].ProblemFile : std::string();
}

}  // namespace qel
