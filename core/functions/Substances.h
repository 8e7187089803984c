// The substance table: the DEFER placeholder, the built-in substances (BuiltinFluids.h)
// and the user fluids registered from .MHE (Martin-Hou) and .IDG (ideal-gas) files.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include "core/functions/BuiltinFluids.h"

namespace qel {

struct TSubstanceEntry {
    std::string Name;           // string[30], as written by the user
    std::string UpperName;      // string[30], Name in ASCII capitals: the search key
    int32_t Kind = skDefer;
    int32_t AlphaPosition = 0;  // 1..SubstanceCount in alphabetical order; 0 for DEFER
    std::string FileName;       // full path of a user fluid's file; empty for the built-ins
    // The ideal-gas model's record of a user .IDG file, kept after its first read;
    // nullptr when registered. The model owns what it points to.
    void* CachedRecord = nullptr;
    std::string HelpPage;       // a built-in's help: page and #section in the help folder
    int32_t HelpId = 0;         // a user fluid's help: -n line n of FluidInfoFiles; 0 none
};

inline constexpr int32_t MaxSubstanceIndex = 140;
inline constexpr std::size_t SubstanceNameMax = 30;
static_assert(BuiltinSubstanceCount < MaxSubstanceIndex, "the table keeps room for user fluids");

// Indexes 0..MaxSubstanceIndex; 0..SubstanceCount are in use.
extern std::array<TSubstanceEntry, MaxSubstanceIndex + 1> Substances;
extern int32_t SubstanceCount;
// Help references named in the first lines of user property files, in the order
// of registration (line n is HelpId -n).
extern std::vector<std::string> FluidInfoFiles;

// Fills the built-ins, registers the user files of libraryFolder (the configured
// library folder, line 2 of the folder list; may be empty) and of USERLIB beside the
// program, sorts the names and builds PropertyFunctions.
void BuildSubstanceTable(const std::string& libraryFolder = {});
// Counts (countOnly) or registers the user property files of the two folders.
// Nothing is registered while Ctrl is held; a library folder that is named but
// does not exist stops the search before USERLIB.
void LoadUserPropertyFiles(bool countOnly, int16_t& count, const std::string& libraryFolder);
// Counts or registers the files of folder matching pattern ("*.MHE" or "*.IDG", any
// case), in name order. kind is not used: the extension decides. A file that fails
// is reported in a message box and skipped; a full table stops the search with
// ErrTooManySubstances left set.
void ScanPropertyFiles(const std::string& pattern, int32_t kind, bool countOnly, int16_t& count,
                       const std::string& folder);
// Registers one user property file as substance SubstanceCount + 1. Sets ErrorCode
// (ErrTooManySubstances, ErrFileRead, or ErrFileLine for no usable name on line 1) with the
// message composed in MessageText; nothing is added then.
void AddUserSubstanceFile(const std::string& path);

// The index of the substance called name (any case), searched from index 0 up, or
// -1 when there is none.
int32_t FindSubstance(const std::string& name);
// The index whose AlphaPosition is position, or 0 when none.
int32_t SubstanceAtAlphaPosition(int32_t position);
// Empties the table and FluidInfoFiles (the main window's destruction).
void FreeSubstanceTable();

}  // namespace qel
