#include <gtest/gtest.h>
#include <utility>
#include "core/text/TextLines.h"

namespace qel {
namespace {

TEST(TextLinesTest, EveryWayOfEndingALineGivesTheSameLines) {
    using Lines = std::vector<std::string>;
    struct Case { std::string bytes; Lines lines; };
    const Case cases[] = {
        {"a b\r\nc\r\n", {"a b", "c"}},
        {"a b\nc\n", {"a b", "c"}},
        {"a b\rc\r", {"a b", "c"}},           // old Macintosh line ends
        {"a b\rc", {"a b", "c"}},              // no end after the last line
        {"\xEF\xBB\xBF" "a b\r\nc", {"a b", "c"}},  // UTF-8 byte-order mark
        {"\xEF\xBB\xBF", {}},
        {"a\r\r\nb\n\nc", {"a", "", "b", "", "c"}},  // blank lines stay, so line numbers agree
        {"\r\n", {""}},
        {"", {}},
        {"x\xEF\xBB\xBF", {"x\xEF\xBB\xBF"}},  // only a mark at the start is dropped
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitTextLines(std::vector<uint8_t>(c.bytes.begin(), c.bytes.end())), c.lines) << c.bytes;
    }
}

TEST(TextLinesTest, EveryLineEndBecomesOneLineFeed) {
    const std::pair<std::string, std::string> cases[] = {
        {"a\r\nb\r\n", "a\nb\n"},
        {"a\rb\r", "a\nb\n"},
        {"a\nb", "a\nb"},
        {"a\r\r\nb\n\rc", "a\n\nb\n\nc"},  // CR then CR LF: two ends, as two lines
        {"\r", "\n"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(WithLineFeeds(text), expected) << text;
}

}  // namespace
}  // namespace qel
