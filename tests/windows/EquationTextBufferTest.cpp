#include <gtest/gtest.h>
#include <string>
#include "windows/EquationTextBuffer.h"

namespace qel {
namespace {

// Every line of the Equations text ends in CR LF, whatever the file or the paste used.
TEST(EquationTextBufferTest, EveryLineEndBecomesCarriageReturnLineFeed) {
    struct Case { std::string in, out; };
    const Case cases[] = {
        {"", ""},
        {"x = 1", "x = 1"},
        {"a\r\nb\r\n", "a\r\nb\r\n"},
        {"a\nb", "a\r\nb"},
        {"a\rb", "a\r\nb"},
        {"a\r", "a\r\n"},
        {"\n\r", "\r\n\r\n"},
        {"\r\r\n\n", "\r\n\r\n\r\n"},
        {"x\r\n\ny\rz\n", "x\r\n\r\ny\r\nz\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(EquationTextBuffer::NormaliseLineEnds(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace qel
