// Results saved as text: a new file, or the text added to the end of an existing
// one. Either way the file is replaced through a temporary file and a rename, so a
// failed write leaves the old file whole.
#pragma once
#include <string>

namespace qel {

// Writes (or appends) text; false with the I/O message shown when it fails.
bool WriteOrAppendTextFile(const std::string& path, const std::string& text, bool append);

}  // namespace qel
