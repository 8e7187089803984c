// The document commands of a macro on plain equation text files, until the program
// reads its own document files: OPEN reads a text file into the Equations text,
// SAVE writes that text, MERGE inserts a file's text, NEW empties it. A .QEL
// document is refused with a message rather than read as text.
#pragma once
#include <string>
#include "shell/macros/MacroHost.h"

namespace qel {

class EquationTextDocuments : public MacroDocuments {
public:
    explicit EquationTextDocuments(EquationWindowServices& editor) : editor_(editor) {}
    bool Open(const std::string& path) override;
    bool Save(const std::string& path) override;
    bool Merge(const std::string& path, int32_t position) override;
    bool New() override;
    std::string DocumentFile() override { return documentFile_; }

private:
    // The file's text with CR LF line ends; false with ErrorCode set.
    bool ReadText(const std::string& path, std::string& text);
    EquationWindowServices& editor_;
    std::string documentFile_;
};

}  // namespace qel
