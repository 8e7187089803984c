// The binary equation library (.LIB): a header that names the decimal separator and
// the version, the equation text and the modules' variables.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "shell/DocumentImage.h"

namespace qel {

inline constexpr std::size_t LibraryHeaderChars = 30;

struct TLibraryImage {
    bool IsLibrary = false;          // the file began with the library header
    char DecimalChar = '.';
    std::string Version;
    std::string Text;
    std::vector<TDocumentModule> Modules;
};

// The header text: "$SB1-", the decimal mark, the letter and version, CR.
std::string LibraryHeaderText(const TDocumentImage& image);
// Header, text and module section of the document image.
std::vector<uint8_t> EncodeLibraryFile(const TDocumentImage& image);
// A file without the header decodes as no library (IsLibrary false, no message).
TDocumentReadResult DecodeLibraryFile(const std::vector<uint8_t>& bytes, TLibraryImage& library);
// Whether the library file at path is whole: an empty file, or a library whose
// records end early, is refused as a cut document is (ErrorCode and its message
// set), for loading its text alone would drop the variable information it holds.
// A file that cannot be read passes: its loader says why.
bool CheckLibraryFileWhole(const std::string& path);

}  // namespace qel
