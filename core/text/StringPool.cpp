#include "core/text/StringPool.h"

#include "core/errors/ErrorState.h"
#include "core/text/TextCase.h"
#include "core/base/Types.h"

namespace qel {

std::vector<std::string> StringPool;

namespace {
}

int32_t PoolString(const std::string& text) {
    std::string s = CutCopy(text);
    if (!s.empty() && s.front() == '\'' && s.back() == '\'') {
        // A lone quote is both first and last character: it becomes empty.
        s = s.size() >= 2 ? s.substr(1, s.size() - 2) : std::string();
    }
    for (std::size_t i = 0; i < StringPool.size(); ++i) {
        if (SameTextIgnoringCase(StringPool[i], s)) {
            StringPool[i] = s;
            return static_cast<int32_t>(i + 1);
        }
    }
    StringPool.push_back(s);
    return static_cast<int32_t>(StringPool.size());
}

void GetPooledString(int32_t index, std::string& text) {
    if (index >= 1 && static_cast<std::size_t>(index) <= StringPool.size()) {
        text = CutCopy(StringPool[index - 1]);
        return;
    }
    text = "??";
    ErrorCode = ErrStringIndex;
    MessageText = LoadMessageText(ErrStringIndex);
}

std::string GetPooledString(int32_t index) {
    std::string text;
    GetPooledString(index, text);
    return text;
}

void ClearStringPool() {
    StringPool.clear();
}

}  // namespace qel
