// Variable-information files: what is read into which variables, and saves that
// merge into an existing file line by exact name.
#include <gtest/gtest.h>
#include <fstream>
#include "core/base/BinaryCodec.h"
#include "core/model/ModelStore.h"
#include "core/model/VarInfoFile.h"
#include "core/model/VariableTable.h"
#include "support/QelTest.h"

namespace qel::test {
namespace {

// Each test writes a small file into a temporary folder, or lets the code save one there, and
// compares the records or the file's exact text.
class VarInfoFileTest : public QelTest {
protected:
    void SetUp() override {
        // The base set-up comes first. Variables are added to CurrentModule, so the main module
        // has to exist and be current before a test calls Used.
        QelTest::SetUp();
        folder_ = MakeTempFolder();
        CreateMainModule();
        CurrentModule = MainModule;
    }
    // Adds a variable and marks it as used by the equations, which an ordinary read requires
    // before it changes anything. The reference is to the record behind the pointer in Variables,
    // so it stays good while further variables are added.
    TVariableRecord& Used(const std::string& name) {
        const int32_t index = AddVariable(name);
        RegisterVariableUse(index, name);
        TVariableRecord& v = *MainModule->Variables[static_cast<std::size_t>(index)];
        // Gives the variable a positive place in the solution whatever the registration did.
        v.SolvePos = static_cast<int16_t>(index);
        return v;
    }
    std::string Write(const std::string& text) {
        const std::string path = folder_ + "/v.var";
        // Binary mode keeps each CR LF as written on all platforms. The unnamed stream closes at
        // the end of the statement, so the file is complete before it is read.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string folder_;
};

TEST_F(VarInfoFileTest, ReadsBoundsInAnyCaseAndEitherDecimalSeparator) {
    TVariableRecord& t = Used("T");
    TVariableRecord& p = Used("p");
    // The tab-separated fields are name, guess, lower bound, upper bound, format, listing and
    // units. The first line is only a heading, and the last names T of a module that does not
    // exist here, so its 99 must not reach the main T.
    const std::string path = Write("//C:\\M\\PUMP.QEL\r\n"
                                   "T\t1,5\t-INFINITY\tInfinity\tF3\t1021\tC\r\n"
                                   "P\t2.5\t-1.0000E+0001\t1E3\tE2\t-1\tkPa\r\n"
                                   "PUMP/T\t99\t0\t1\tA4\t1\tK\r\n");
    ASSERT_TRUE(ReadVarInfoFile(path, false, false));
    EXPECT_EQ(t.Guess, 1.5L);
    EXPECT_EQ(t.Lower, -InfiniteValue);
    EXPECT_EQ(t.Upper, InfiniteValue);
    // "F3" splits into a letter for the kind and a number for the digits, giving {1, 3}.
    EXPECT_EQ(t.Format.Kind, 1);
    EXPECT_EQ(t.Format.Digits, 3);
    EXPECT_EQ(t.Listed, 1021);
    EXPECT_EQ(t.Units, "C");  // the module line changed nothing
    EXPECT_EQ(p.Guess, 2.5L);
    // The four-digit exponent is read as well: -1.0000E+0001 is -10.
    EXPECT_EQ(p.Lower, -10);
    EXPECT_EQ(p.Listed, -1);
    EXPECT_EQ(p.Units, "kPa");
}

TEST_F(VarInfoFileTest, UnusedVariablesAreSetOnlyWhenAllAreAsked) {
    // Added but never registered, so the first read passes it by and the guess keeps its default
    // of 1. The second argument of ReadVarInfoFile lifts that condition.
    const int32_t index = AddVariable("q");
    TVariableRecord& q = *MainModule->Variables[static_cast<std::size_t>(index)];
    const std::string path = Write("Q\t7\t0\t9\tF2\t1\tm\r\n");
    ASSERT_TRUE(ReadVarInfoFile(path, false, false));
    EXPECT_EQ(q.Guess, 1);
    ASSERT_TRUE(ReadVarInfoFile(path, true, false));
    EXPECT_EQ(q.Guess, 7);
    EXPECT_EQ(q.Units, "m");
}

TEST_F(VarInfoFileTest, ABadNumberStopsTheReadingAndKeepsWhatCameBefore) {
    TVariableRecord& a = Used("a");
    TVariableRecord& b = Used("b");
    // The "x" stands where the guess of B belongs. The read still returns true, A keeps its 3, and
    // B keeps the default 1.
    const std::string path = Write("A\t3\t0\t9\tF2\t1\t\r\nB\tx\t0\t9\tF2\t1\t\r\n");
    ASSERT_TRUE(ReadVarInfoFile(path, false, false));
    EXPECT_EQ(a.Guess, 3);
    EXPECT_EQ(b.Guess, 1);
}

TEST_F(VarInfoFileTest, SavingTwiceKeepsOneLinePerVariableWhateverItsName) {
    // "_", "[" and "]" sort differently by bytes and without case: the line is found
    // by its exact name all the same.
    Used("T_1").Guess = 4;
    Used("x[2]").Guess = 5;
    Used("Zeta").Guess = 6;
    const std::string path = folder_ + "/s.var";
    ASSERT_EQ(SaveVarInfoFile(path, "/home/u/M.QEL"), 0);
    // Index 1 is T_1, the first variable added. Only its guess changes, so the second save must
    // replace that one line in place: 40 appears as 4.0000E+01, and the other lines and the
    // heading are neither repeated nor moved.
    MainModule->Variables[1]->Guess = 40;
    ASSERT_EQ(SaveVarInfoFile(path, "/home/u/M.QEL"), 0);
    std::vector<uint8_t> bytes;
    // The comparison is on raw bytes, so the CR LF endings, the upper-case names and the tab
    // before the empty units all count.
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text,
              "///home/u/M.QEL\r\n"
              "T_1\t4.0000E+01\t-infinity\tinfinity\tA4\t1\t\r\n"
              "X[2]\t5.0000E+00\t-infinity\tinfinity\tA4\t1\t\r\n"
              "ZETA\t6.0000E+00\t-infinity\tinfinity\tA4\t1\t\r\n");
}

}  // namespace
}  // namespace qel::test
