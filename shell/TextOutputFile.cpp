#include "shell/TextOutputFile.h"

#include <vector>
#include "core/base/BinaryCodec.h"
#include "core/errors/ErrorState.h"
#include "platform/FileNames.h"

namespace qel {

bool WriteOrAppendTextFile(const std::string& path, const std::string& text, bool append) {
    std::vector<uint8_t> bytes;
    // A file that is not there yet is simply written.
    if (append && platform::FileExists(path) && !ReadWholeFile(path, bytes)) {
        ShowIOErrorMessage(5);
        return false;
    }
    bytes.insert(bytes.end(), text.begin(), text.end());
    const int code = WriteFileAtomically(path, bytes);
    if (code != 0) ShowIOErrorMessage(code);
    return code == 0;
}

}  // namespace qel
