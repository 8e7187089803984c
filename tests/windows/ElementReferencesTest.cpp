#include <gtest/gtest.h>
#include "windows/ElementReferences.h"

namespace qel {
namespace {

bool Delimiter(char c) { return std::string_view(" =+-*/^()[],;\x01").find(c) != std::string_view::npos; }

// N is 3, K is 2.6 (a subscript rounds it to 3); other names mean nothing.
std::optional<Extended> Value(const std::string& upperName) {
    if (upperName == "N") return 3;
    if (upperName == "K") return 2.6L;
    return std::nullopt;
}

TEST(ElementReferencesTest, IndexExpressionsThatSpellTheElementsSubscriptsAreFound) {
    struct Case {
        std::string text, element;
        std::vector<TTextSpan> found;
    };
    const Case cases[] = {
        {"T[4]=1", "T[4]", {{0, 4}}},
        {"y=T[3+1]+T[N+1]", "T[4]", {{2, 6}, {9, 6}}},
        {"y=t[ 2*2 ]", "T[4]", {{2, 8}}},
        {"y=T[8/2-0]*T[(1+1)*2]", "T[4]", {{2, 8}, {11, 10}}},
        {"y=T[K+1]", "T[4]", {{2, 6}}},
        {"y=T[\x01N\x01+1]", "T[4]", {{2, 8}}},
        {"y=A[1+1,N]+A[2,4]", "A[2,3]", {{2, 8}}},
        {"y=T[-1+5]", "T[4]", {{2, 7}}},
        {"y=T[-2]", "T[-2]", {{2, 5}}},
        // Not the element: another subscript, another name, a name that means nothing,
        // another number of subscripts, a division by zero, a nested element.
        {"y=T[5]+T[N]", "T[4]", {}},
        {"y=XT[4]+T4", "T[4]", {}},
        {"y=T[M+1]", "T[4]", {}},
        {"y=T[4,1]", "T[4]", {}},
        {"y=T[4/0]", "T[4]", {}},
        {"y=T[A[4]]", "T[4]", {}},
        {"y=T[4", "T[4]", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(FindElementReferences(c.text, c.element, Value, Delimiter), c.found) << c.text;
}

TEST(ElementReferencesTest, APlainNameIsNoElement) {
    EXPECT_TRUE(FindElementReferences("T=1", "T", Value, Delimiter).empty());
    EXPECT_EQ(SubscriptExpressionValue("2*N-1", Value), 5);
    EXPECT_EQ(SubscriptExpressionValue("7/2", Value), 4);  // rounded as a subscript is
    EXPECT_EQ(SubscriptExpressionValue("2*", Value), std::nullopt);
    EXPECT_EQ(SubscriptExpressionValue("", Value), std::nullopt);
}

}  // namespace
}  // namespace qel
