// What the Make Distributable Program dialog edits, apart from any widget: the
// program's name, the splash lines and the start-up message, and for each of five
// models its file, help file, menu text and the nine switches that restrict the
// windows and menus while it runs. It also fills the header that a built program
// carries and reads and writes the settings file (.MDI) of the dialog.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include "core/settings/DistributableHeader.h"

namespace qel {

// The nine switches of a model, in the order of their flag arrays in the header.
enum DistributableFlag : int32_t {
    dfShowEquations,
    dfEquationsReadOnly,
    dfShowFormatted,
    dfDiagramForemost,
    dfMaximizeWindows,
    dfAllowTables,
    dfAllowPlots,
    dfAllowLookup,
    dfFitDiagram,
    DistributableFlagCount
};

inline constexpr int32_t DistributablePages = 5;
inline constexpr std::size_t StartupMessageMax = 1023;
inline constexpr std::size_t MdiNameSize = 256;
inline constexpr std::size_t MdiFileSize = MdiNameSize + DistributableHeaderSize;

extern const std::array<const char*, DistributableFlagCount> DistributableFlagCaptions;
extern const std::array<const char*, 3> DefaultSplashLines;
extern const char* const DefaultStartupMessage;

struct TDistributablePage {
    std::string FileName;  // "File name"
    std::string HelpFile;  // "Help file"
    std::string MenuText;  // "Menu text"
    std::array<bool, DistributableFlagCount> Flags{true, true, true};
};

class DistributableDialogModel {
public:
    DistributableDialogModel();

    std::string EXEName;
    std::array<std::string, 3> Splash;
    bool ShowMessage = false;
    std::string StartupMessage;
    std::array<TDistributablePage, DistributablePages> Pages;

    // The dialog comes up for the current document (empty: untitled): the program is
    // named after it and it is the first model.
    void FormActivate(const std::string& documentFile);
    // Typing into the start-up message asks for it to be shown.
    void StartupMessageChange(const std::string& text);
    // A switch of a page (0-based). "Adjust Diagram Windows to Fit Screen" follows
    // "Maximize windows": it is cleared with it and cannot be set without it.
    void SetFlag(int32_t page, DistributableFlag flag, bool on);
    bool FlagEnabled(int32_t page, DistributableFlag flag) const;
    // A file chosen with Browse: the model's full path with its menu text, or the help
    // file made relative to the program.
    void ChooseModelFile(int32_t page, const std::string& path);
    void ChooseHelpFile(int32_t page, const std::string& path);

    // The file the build writes: the name as typed when it has no extension or ".EXE"
    // (any case); 0, or message 420 for any other extension.
    int32_t TargetFile(std::string& target) const;
    // The pages that name a model, in order: slot 1 is the first of them.
    std::vector<int32_t> UsedPages() const;
    // The header of a built program without its offsets and sizes: slots filled from
    // the used pages, help files made relative.
    TDistributableHeader ProgramHeader() const;

    // The settings file: the program's name (string[255]) and a header with the five
    // pages as typed.
    std::vector<uint8_t> EncodeSettingsFile() const;
    // Takes a settings file; false with the reason (and nothing changed) when it is
    // not one. A file of the first version leaves the fit-to-screen switches as they are.
    bool DecodeSettingsFile(const std::vector<uint8_t>& bytes, std::string& reason);

private:
    TDistributableHeader CommonHeader() const;
};

// The menu text of a model file: its name without folder, cut before ".QEL".
std::string ModelMenuText(const std::string& path);

}  // namespace qel
