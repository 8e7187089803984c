// Results saved as text: a new file, or the text added to the end of an existing
// one. A new text replaces the file through a temporary file and a rename, and a
// failed append is taken back, so a failed write leaves the old file whole.
#pragma once
#include <string>

namespace qel {

// Writes (or appends) text; false with the I/O message shown when it fails.
bool WriteOrAppendTextFile(const std::string& path, const std::string& text, bool append);

}  // namespace qel
