// An outside word processor that macros drive to paste results and plots into a
// report. No such program is driven on this platform: the word processor in use
// answers that it could not be started, and tests install one that records the calls.
#pragma once
#include <cstdint>
#include <string>

namespace qel::platform {

class WordProcessor {
public:
    virtual ~WordProcessor() = default;
    // Starts (or reaches) the program; false when it cannot be had.
    virtual bool Create() = 0;
    virtual void FileNew() = 0;
    virtual void FileOpen(const std::string& file) = 0;
    // Pastes the clipboard at the end of the selection in the data type's code
    // (1 RTF, 2 text, 3 picture, 4 bitmap, 5 device-independent bitmap, 9 enhanced picture).
    virtual void PasteSpecial(int32_t dataType) = 0;
    virtual void Paste() = 0;
    virtual void Insert(const std::string& text) = 0;
    virtual void FileSaveAs(const std::string& file) = 0;
    virtual void SetVisible(bool visible) = 0;
    // False when the program would not close.
    virtual bool Quit() = 0;
};

// The word processor in use: by default the one that cannot be started.
WordProcessor& CurrentWordProcessor();
// Installs another (nullptr: back to the default).
void InstallWordProcessor(WordProcessor* processor);

}  // namespace qel::platform
