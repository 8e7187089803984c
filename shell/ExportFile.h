// The text export (.XPT): settings, equation text, variables and tables as lines of
// numbers and names that any version reads.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "core/base/Types.h"

namespace qel {

// The format number written in the first line.
inline constexpr int32_t ExportFormatNumber = -303;

// A real in 20 characters: scientific notation with eleven decimals and a
// four-digit exponent, right-aligned, always with ".".
std::string ExportReal(Extended value);

// The export of the current model.
std::vector<uint8_t> EncodeExportFile();
// Reads an export into the model (merge: only its equations, inserted at the caret;
// the file is not touched). False with the message shown when it does not read;
// the model is then unchanged.
bool ReadExportFile(const std::string& path, bool merge);

}  // namespace qel
