#include "core/text/StringPool.h"

#include <cmath>
#include <unordered_map>
#include "core/errors/ErrorState.h"
#include "core/text/TextCase.h"
#include "core/base/Types.h"

namespace qel {

std::vector<std::string> StringPool;

namespace {

// The pool's entries by their text (the first entry of each text), so that pooling
// a text takes the same time however many the pool holds: a lookup file of a million
// string cells is read in one pass, not a million. Kept up with the pool as it grows;
// built anew when the pool was emptied or changed beside it.
struct TPoolIndex {
    std::unordered_map<std::string, std::size_t> byText;
    std::size_t indexed = 0;

    void Rebuild() {
        byText.clear();
        indexed = 0;
    }
    void CatchUp() {
        if (indexed > StringPool.size()) Rebuild();
        for (; indexed < StringPool.size(); ++indexed) byText.emplace(StringPool[indexed], indexed);
    }
    // The position of the entry spelled as s, or npos.
    std::size_t Find(const std::string& s) {
        CatchUp();
        auto found = byText.find(s);
        if (found != byText.end() && StringPool[found->second] != s) {
            Rebuild();
            CatchUp();
            found = byText.find(s);
        }
        return found == byText.end() ? std::string::npos : found->second;
    }
};

// The pool entry a string value names, or nullptr.
const std::string* PooledEntry(Extended value) {
    if (!(value >= 0.5L && value < static_cast<Extended>(StringPool.size()) + 0.5L)) return nullptr;
    return &StringPool[static_cast<std::size_t>(std::llround(value)) - 1];
}

TPoolIndex PoolIndex;

}  // namespace

int32_t PoolString(const std::string& text) {
    std::string s = CutCopy(text);
    if (!s.empty() && s.front() == '\'' && s.back() == '\'') {
        // A lone quote is both first and last character: it becomes empty.
        s = s.size() >= 2 ? s.substr(1, s.size() - 2) : std::string();
    }
    if (const std::size_t i = PoolIndex.Find(s); i != std::string::npos) return static_cast<int32_t>(i + 1);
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

bool SameStringValue(Extended a, Extended b) {
    if (a == b) return true;
    const std::string* x = PooledEntry(a);
    const std::string* y = PooledEntry(b);
    return x && y && SameTextIgnoringCase(*x, *y);
}

void ClearStringPool() {
    StringPool.clear();
    PoolIndex.Rebuild();
}

}  // namespace qel
