// The VARINFO lines that Variable Information records at OK set the same guesses,
// bounds, formats and units when a macro runs them.
#include <gtest/gtest.h>
#include <fstream>
#include <string>
#include <vector>
#include "core/base/MacroRecorder.h"
#include "core/base/RunState.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "shell/macros/MacroHost.h"
#include "shell/macros/MacroRun.h"
#include "support/SolvedTextTest.h"
#include "windows/VariableInfo.h"

namespace qel {
namespace {

// Each test starts from a solved model that has x and y, with the recorded macro lines caught in
// recorded_.
class VarInfoMacroTest : public test::SolvedTextTest {
protected:
    void SetUp() override {
        SolvedTextTest::SetUp();
        Solve(Text({"x + y = 10", "x - y = 2", "s$ = 'a'"}));
        ASSERT_EQ(ErrorCode, 0);
        CurrentModule = MainModule;
        MacroLineSink = [this](const std::string& line) { recorded_.push_back(line); };
    }
    void TearDown() override {
        // The sink holds this fixture's address, so it is cleared before the fixture goes.
        // Recording is ended here too, because a failed assertion can leave the test early.
        MacroLineSink = nullptr;
        MacroRecording = 0;
        SolvedTextTest::TearDown();
    }
    // Looks the name up on each call and returns the record in the table itself, so assignments
    // through it change the model. The name must exist, since the result is dereferenced at once.
    static TVariableRecord& Var(const std::string& name) { return *VariableAt(MainModule, FindVariable(name)); }
    std::vector<std::string> recorded_;
};

TEST_F(VarInfoMacroTest, RecordedLinesReplayToTheSameRecords) {
    // Copies, not references, because the edits below change the records in the table.
    const TVariableRecord x0 = Var("x"), y0 = Var("y");
    MacroRecording = 1;
    VariableInfo info;
    const int32_t x = info.FindRow("x"), y = info.FindRow("y");
    info.SetValueText(x, vcGuess, "2.5");
    info.SetValueText(x, vcLower, "-3");
    info.SetValueText(x, vcUpper, "100");
    info.SetKind(x, FormatExponential);
    info.SetDigits(x, 3);
    info.SetUnits(x, "m/s");
    info.SetKind(y, FormatFixed);
    info.SetDigits(y, 1);
    ASSERT_TRUE(info.Accept());
    MacroRecording = 0;
    // Eight edits on two variables must give two lines, not one line per edit.
    ASSERT_EQ(recorded_.size(), 2u);
    const TVariableRecord x1 = Var("x"), y1 = Var("y");
    // Puts the old values back first; otherwise the checks at the end would pass even if the macro
    // did nothing.
    for (auto [name, v] : {std::pair{"x", x0}, std::pair{"y", y0}}) {
        Var(name).Guess = v.Guess, Var(name).Lower = v.Lower, Var(name).Upper = v.Upper;
        Var(name).Format = v.Format, Var(name).Units = v.Units;
    }
    const std::string folder = test::MakeTempFolder();
    std::string text;
    for (const std::string& l : recorded_) text += l + "\r\n";
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // RunMacro reads it.
    std::ofstream(folder + "/REPLAY.VUV", std::ios::binary) << text;
    MacroHost host(editor_);
    TMacroRequest request;
    request.name = folder + "/REPLAY.VUV";
    request.logPath = folder + "/replay.log";
    ASSERT_FALSE(RunMacro(host, request).stopped);
    // The measure is what Accept stored, not the texts typed above.
    for (auto [name, v] : {std::pair{"x", x1}, std::pair{"y", y1}}) {
        EXPECT_EQ(Var(name).Guess, v.Guess) << name;
        EXPECT_EQ(Var(name).Lower, v.Lower) << name;
        EXPECT_EQ(Var(name).Upper, v.Upper) << name;
        EXPECT_EQ(Var(name).Format.Kind, v.Format.Kind) << name;
        EXPECT_EQ(Var(name).Format.Digits, v.Format.Digits) << name;
        EXPECT_EQ(Var(name).Units, v.Units) << name;
    }
}

}  // namespace
}  // namespace qel
