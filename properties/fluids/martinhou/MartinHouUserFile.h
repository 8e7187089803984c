// The reader of Martin-Hou user fluid files (.MHE): one value a line, a pure-fluid
// layout of 74 lines or a blend layout of 74 + n, and at least one line after the
// last value. A record is cached under the fluid's substance index once read whole.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "core/base/Types.h"
#include "properties/fluids/kernel/martinhou/MartinHouCoefficientSets.h"

namespace qel {

// Fills MartinHouCoefficientCache[dataSet] from fileName, or answers from the cache
// when it holds the record already. molarMass is element 0; blend is element 45 above
// 0.001 both times (the blend layout sets it to 1). Failures: ErrFileRead (355, with
// MessageText composed) when the file cannot be opened or read, ErrFileLine (336, the first
// line and the line number) for a line that cannot be read, a file that ends early, a
// blend count outside 0..11 or a transport form other than 1 or 2; nothing is cached then.
// The file is read whole only when it holds at most 64 MB, like every file the
// program reads.
void ReadMartinHouFile(const std::string& fileName, int32_t dataSet, Extended& molarMass, bool& blend);

// The content of a file: its lines (CR, LF or CR LF ending each) into record. 0 when
// read whole, else the number of the line that failed; firstLine: the file's first
// line, cut for a message.
int ParseMartinHouFile(const std::vector<uint8_t>& bytes, martinhou::TMartinHouCoefficients& record, std::string& firstLine);

}  // namespace qel
