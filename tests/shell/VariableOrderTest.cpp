// The order in which a user meets the variables of a model with many array elements:
// the Solution window lists them sorted (array elements by their subscripts), a
// document stores them in the order the equations first name them. Neither depends
// on where the name hash keeps them.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/base/BinaryCodec.h"
#include "core/model/ModelRecordCodec.h"
#include "shell/DocumentFile.h"
#include "support/SolvedTextTest.h"
#include "windows/SolutionContent.h"

namespace qel::test {
namespace {

constexpr int kElements = 600;

// X is named from its last element down, Y from its first up, A out of order; the
// scalars stand between the arrays in sorted order.
std::string ModelText() {
    std::string text = "N = " + std::to_string(kElements) + "\r\nk = 2\r\n";
    text += "A[3] = 3\r\nA[10] = 10\r\nA[1] = 1\r\nA[2] = 2\r\n";
    text += "DUPLICATE i = 1, N\r\n  X[N + 1 - i] = k*i\r\n  Y[i] = X[N + 1 - i] + 1\r\nEND\r\n";
    text += "z = SUM(Y[i], i = 1, N)\r\nb = z/N\r\n";
    return text;
}

std::vector<std::string> Elements(const std::string& base, const std::vector<int>& subscripts) {
    std::vector<std::string> names;
    for (int i : subscripts) names.push_back(base + "[" + std::to_string(i) + "]");
    return names;
}

std::vector<int> Range(int first, int last, int step) {
    std::vector<int> out;
    for (int i = first; step > 0 ? i <= last : i >= last; i += step) out.push_back(i);
    return out;
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

class VariableOrderTest : public SolvedTextTest {};

TEST_F(VariableOrderTest, TheSolutionWindowListsTheVariablesSorted) {
    Solve(ModelText());
    ASSERT_EQ(ErrorCode, 0);
    ASSERT_EQ(ValueOf("b"), kElements + 2);  // the mean of 2i + 1
    Preferences.UseArraysWindow = 0;
    std::vector<std::string> expected = Elements("A", {1, 2, 3, 10});
    Append(expected, {"b", "k", "N"});
    Append(expected, Elements("X", Range(1, kElements, 1)));
    Append(expected, Elements("Y", Range(1, kElements, 1)));
    expected.push_back("z");
    std::vector<std::string> shown;
    for (const TSolutionItem& item : LayoutSolution(120, true, 0).Items) shown.push_back(item.Name);
    EXPECT_EQ(shown, expected);
}

TEST_F(VariableOrderTest, ADocumentStoresTheVariablesInTheOrderTheEquationsNameThem) {
    Solve(ModelText());
    ASSERT_EQ(ErrorCode, 0);
    const std::string path = MakeTempFolder() + "/ORDER.QEL";
    ASSERT_TRUE(SaveDocumentFile(path, false, false));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes));

    // Header tag, the equations with their zero byte, unit settings, stop criteria and
    // the defaults of the 26 letters come before the variables.
    ByteReader r(bytes);
    r.ShortString(15);
    const int32_t textBytes = r.I32();
    ASSERT_TRUE(r.Seek(16 + 4 + static_cast<std::size_t>(textBytes) + 15 + 28 + 1664));
    std::vector<std::string> expected = {"N", "k"};
    Append(expected, Elements("A", {3, 10, 1, 2}));
    // The DUPLICATE block names X[N], Y[1], X[N-1], Y[2], ...
    for (int i = 1; i <= kElements; ++i) {
        expected.push_back("X[" + std::to_string(kElements + 1 - i) + "]");
        expected.push_back("Y[" + std::to_string(i) + "]");
    }
    Append(expected, {"z", "b"});
    const int16_t count = r.I16();
    ASSERT_EQ(count, static_cast<int16_t>(expected.size()));
    std::vector<std::string> stored;
    for (int16_t k = 0; k < count; ++k) {
        TVariableRecord v;
        ASSERT_TRUE(DecodeVariableRecord(r, v));
        stored.push_back(v.Name);
    }
    EXPECT_EQ(stored, expected);

    // Opened again, every name is found, and a second save writes the same bytes.
    ASSERT_TRUE(ReadDocumentFile(false, path));
    for (const std::string& name : expected) ASSERT_NE(Var(name), nullptr) << name;
    EXPECT_EQ(ValueOf("X[1]"), 2 * kElements);
    const std::string again = MakeTempFolder() + "/AGAIN.QEL";
    ASSERT_TRUE(SaveDocumentFile(again, false, false));
    std::vector<uint8_t> second;
    ASSERT_TRUE(ReadWholeFile(again, second));
    EXPECT_TRUE(second == bytes);
}

}  // namespace
}  // namespace qel::test
