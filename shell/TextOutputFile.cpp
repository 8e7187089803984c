/*
 * Copies the text byte for byte, with no newline or encoding conversion, and reports a nonzero
 * code from either write routine together with the path before returning false.
 */
#include "shell/TextOutputFile.h"

#include <vector>
#include "core/base/BinaryCodec.h"
#include "core/errors/ErrorState.h"

namespace qel {

bool WriteOrAppendTextFile(const std::string& path, const std::string& text, bool append) {
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    const int code = append ? AppendToFileSafely(path, bytes) : WriteFileAtomically(path, bytes);
    if (code != 0) ShowIOErrorMessage(code, path);
    return code == 0;
}

}  // namespace qel
