#include <gtest/gtest.h>
#include <functional>
#include <utility>
#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>
#include "core/compiler/CompileDriver.h"
#include "core/compiler/UsedVariableOrder.h"
#include "core/compiler/CompileContext.h"
#include "core/compiler/CharacterSets.h"
#include "core/compiler/Directives.h"
#include "core/model/EquationRecords.h"
#include "core/errors/ErrorState.h"
#include "core/compiler/LineReader.h"
#include "core/libraries/ExternalRoutines.h"
#include "core/libraries/LibraryLoader.h"
#include "core/base/LocaleSettings.h"
#include "core/model/ModelStore.h"
#include "core/units/PendingUnits.h"
#include "core/base/RunState.h"
#include "core/base/ShellServices.h"
#include "core/compiler/StatementCompiler.h"
#include "core/model/VariableTable.h"
#include "core/text/StringPool.h"
#include "support/QelTest.h"
#include "support/TestLibraries.h"
#include "windows/EquationTextBuffer.h"

namespace qel {
namespace {

namespace fs = std::filesystem;

// What the driver handed to the statement compiler.
struct TCompiledStatement {
    std::string text;
    int32_t start;
    int32_t line;
    int32_t end;
};

class CompileDriverTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        ResetCompileContext();
        ResetCompileDriver();
        ResetStatementState();
        CurrentCompile().PendingUnits = TPendingUnits{};
        ASSERT_NE(CreateMainModule(), nullptr);
        InstallEquationWindowServices(&editor_);
        folder_ = test::MakeTempFolder();
        savedFolder_ = fs::current_path();
        fs::current_path(folder_);
    }
    void TearDown() override {
        fs::current_path(savedFolder_);
        std::error_code ec;
        fs::remove_all(folder_, ec);
        DisposeEquationChain(CurrentCompile().ReusableEquations);
        RecycleCommentList();
        RecycleCommentList();
        DestroyModelStore();
        ResetCompileDriver();
        ResetCompileContext();
        InstallEquationWindowServices(nullptr);
        QelTest::TearDown();
    }

    // A statement compiler that records what it is given and makes one equation per
    // statement; "fail" is ErrSyntax, "warn..." a warning, "throw" an exception.
    void UseRecordingCompiler() {
        CompileHooks.CompileStatement = [this](std::string& text, int32_t, int32_t start, int32_t line, int32_t end) {
            compiled_.push_back({text, start, line, end});
            if (text == "throw") throw std::runtime_error("boom");
            if (text == "fail") {
                ErrorCode = ErrSyntax;
                return;
            }
            if (NewEquation(text, line) == 0) CurrentCompile().CurrentEquation->Text = text;
            if (text.rfind("warn", 0) == 0) {
                MessageText = "Guess outside its limits: " + text;
                ErrorCode = WarnComposedText;
            }
        };
    }
    void Compile(const std::string& text, TCompileIntent intent = TCompileIntent::CompileOnly) {
        editor_.SetText(text);
        ClearErrorState();
        CompileEquations(editor_.Text(), TCompileOptions{.Intent = intent});
    }
    // What the next command that needs the compiled model finds: the model as it stands
    // (true), or nothing it can take, so that it compiles the text again (false, and
    // the text is compiled once more here).
    bool NextCommandTakesTheModel() {
        // A compile notes the tick it starts at; the clock moves on first.
        platform_.tick += 1000;
        EnsureEquationsCompiled(editor_.Text(), 0);
        return ModelCompile().StartTick != static_cast<int32_t>(platform_.tick);
    }
    std::vector<TEquationRecord*> Chain() {
        std::vector<TEquationRecord*> out;
        for (TEquationRecord* e = MainModule->FirstEquation; e; e = e->Next) out.push_back(e);
        return out;
    }
    std::vector<std::string> ChainTexts() {
        std::vector<std::string> out;
        for (TEquationRecord* e : Chain()) out.push_back(e->Text);
        return out;
    }
    std::string TextAt(int32_t start, int32_t endExclusive) {
        return editor_.Text().substr(static_cast<std::size_t>(start), static_cast<std::size_t>(endExclusive - start));
    }
    void WriteFile(const std::string& name, const std::string& content) {
        fs::create_directories(fs::path(folder_ + "/" + name).parent_path());
        std::ofstream(folder_ + "/" + name, std::ios::binary) << content;
    }
    // A chain of equations as compiled: each one's place, text, code and constants,
    // with variables named and a string given by its text (not by its place in the
    // variable table or the pool, which earlier compiles fill).
    static std::string CompiledChain(const TEquationRecord* first, const TModuleRecord& module) {
        std::string out;
        for (const TEquationRecord* e = first; e; e = e->Next) {
            out += std::to_string(e->Line) + " " + std::to_string(e->TextStart) + "-" + std::to_string(e->TextEnd) +
                   " " + e->Text + " |";
            for (std::size_t i = 0; i < e->Tokens.size(); ++i) {
                const int32_t token = e->Tokens[i];
                if (token == tkVariable && i + 1 < e->Tokens.size()) {
                    const TVariableRecord* v = VariableAt(module, e->Tokens[++i]);
                    out += " " + (v ? v->Name : std::string("?"));
                } else {
                    out += " " + std::to_string(token);
                    // A local's position or a label's number, not a token of its own.
                    if ((token == tkLocalVariable || token == tkLabel) && i + 1 < e->Tokens.size())
                        out += ":" + std::to_string(e->Tokens[++i]);
                }
            }
            for (Extended c : e->Constants) out += " c" + std::to_string(static_cast<double>(c));
            for (int32_t k : e->StringConstants) out += " '" + GetPooledString(k) + "'";
            out += "\n";
        }
        return out;
    }
    // What a compile leaves of a text: the main program's equations, those of the
    // FUNCTION named, the used variables with their units, and the directives read.
    std::string CompiledModel(const std::string& upperFunction) {
        std::string out = CompiledChain(MainModule->FirstEquation, *MainModule);
        for (const TRoutineRecord* r : RoutineTable)
            if (r && r->UpperName == upperFunction) out += r->Name + ":\n" + CompiledChain(r->FirstEquation, *MainModule);
        for (int32_t i = 1; i <= MainModule->NumUsed; ++i) {
            const TVariableRecord* v = VariableAt(*MainModule, MainModule->UsedList[static_cast<std::size_t>(i)]);
            if (v) out += v->Name + " [" + v->Units + "]\n";
        }
        for (const std::string& d : ExportDirectives) out += "$Export " + d + "\n";
        return out + "$IntegralTable " + IntegralTableSpec + "\n";
    }
    int32_t BoxesWithText(const std::string& part) {
        int32_t n = 0;
        for (const auto& box : platform_.shownBoxes) n += box.text.find(part) != std::string::npos;
        return n;
    }

    EquationTextBuffer editor_;
    std::vector<TCompiledStatement> compiled_;
    std::string folder_;
    fs::path savedFolder_;
};

TEST_F(CompileDriverTest, CommentsContinuationsAndSeparatorsGiveOneRecordPerStatement) {
    const std::string text =
        "{header comment\r\n"      // 0
        "over two lines} x = 1\r\n"  // 17
        "y = 2; z = x + &\r\n"     // 40
        " y\r\n"                   // 58
        "\"quoted\" w = 3 {!shown}\r\n"  // 62
        "\r\n";
    Compile(text);
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(ChainTexts(), (std::vector<std::string>{"x=1", "y=2", "z=x+y", "w=3"}));
    std::vector<TEquationRecord*> chain = Chain();
    struct Range { int32_t start; int32_t end; int32_t line; };
    // A statement counts on the last line it was read from (y = 2 shares its line
    // with the start of a continued statement).
    const Range ranges[] = {{17, 38, 2}, {40, 45, 4}, {46, 60, 4}, {62, 85, 5}};
    for (std::size_t i = 0; i < chain.size(); ++i) {
        EXPECT_EQ(chain[i]->TextStart, ranges[i].start) << i;
        EXPECT_EQ(chain[i]->TextEnd, ranges[i].end + 1) << i;
        EXPECT_EQ(chain[i]->Line, ranges[i].line) << i;
    }
    // The empty line and the last line break give two more, empty lines.
    EXPECT_EQ(CurrentCompile().LineNumber, 7);
    // Three comments, coloured in the editor; the one beginning with "!" apart.
    std::vector<TCommentSpan*> spans;
    for (TCommentSpan* s = CommentList; s; s = s->Next) spans.push_back(s);
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(TextAt(spans[0]->Start, spans[0]->End), "header comment\r\nover two lines");
    EXPECT_EQ(TextAt(spans[1]->Start, spans[1]->End), "quoted");
    EXPECT_EQ(TextAt(spans[2]->Start, spans[2]->End), "!shown");
    EXPECT_EQ(spans[2]->Category, 1);
    EXPECT_EQ(editor_.StyleAt(spans[0]->Start), 0);
    EXPECT_EQ(editor_.StyleAt(spans[2]->Start), 1);
    EXPECT_EQ(editor_.StyleAt(17 + 16), EquationTextBuffer::PlainStyle);
    // Where each physical line begins, and where the next one would.
    const int32_t lineStarts[] = {0, 17, 40, 58, 62, 87, 89};
    for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(editor_.RecordedLineStart(i), lineStarts[i]) << i;
    // The editor is shown again as the user left it.
    EXPECT_TRUE(editor_.editorVisible);
    EXPECT_FALSE(editor_.updatesLocked);
    EXPECT_FALSE(editor_.selectionHidden);
    // The compiled model stands for the next command.
    EXPECT_TRUE(NextCommandTakesTheModel());
}

TEST_F(CompileDriverTest, StatementRangesFollowTheSeparatorsOfTheLocale) {
    UseRecordingCompiler();
    struct Case { char decimal; std::string text; std::vector<TCompiledStatement> expected; };
    const std::vector<Case> cases = {
        {'.', "\"note\" x=1; y=2",
         {{"x=1", 7, 1, 10}, {"y=2", 11, 1, 15}}},  // the range begins after a leading comment
        {'.', "s$='a;b'", {{"s$='a", 0, 1, 5}, {"b'", 6, 1, 8}}},
        {',', "a=1,5: b=2\r\nc=3:\r\nd:=4",
         {{"a=1,5", 0, 1, 5}, {"b=2", 6, 1, 10}, {"c=3", 12, 2, 16}, {"d:=4", 18, 3, 22}}},
    };
    for (const Case& c : cases) {
        DecimalSeparator = c.decimal;
        BuildCharacterSets(c.decimal);
        compiled_.clear();
        Compile(c.text);
        ASSERT_EQ(compiled_.size(), c.expected.size()) << c.text;
        for (std::size_t i = 0; i < compiled_.size(); ++i) {
            EXPECT_EQ(compiled_[i].text, c.expected[i].text) << c.text;
            EXPECT_EQ(compiled_[i].start, c.expected[i].start) << c.text << " " << i;
            EXPECT_EQ(compiled_[i].line, c.expected[i].line) << c.text << " " << i;
            EXPECT_EQ(compiled_[i].end, c.expected[i].end) << c.text << " " << i;
        }
    }
    DecimalSeparator = '.';
    BuildCharacterSets('.');
}

TEST_F(CompileDriverTest, LineLengthLimits) {
    struct Case { std::string text; int32_t error; int32_t selectFrom; int32_t selectTo; };
    const std::string x253 = "x=" + std::string(249, '1') + "+1";
    const std::string x254 = "x=" + std::string(250, '1') + "+1";
    const std::string head = "a=1+" + std::string(95, '0') + "&";  // 100 characters
    const Case cases[] = {
        {x253, 0, 0, 0},
        {"y=2\r\n" + x254, ErrLineTooLong, 5, 5 + 253},
        {head + "\r\n" + std::string(151, '0') + "+1", 0, 0, 0},  // 252 joined
        {head + "\r\n" + std::string(152, '0') + "+1", ErrLineTooLong, 0, 256},
        {"{" + std::string(300, 'c') + "}" + x253, 0, 0, 0},
    };
    for (const Case& c : cases) {
        platform_.shownBoxes.clear();
        Compile(c.text);
        EXPECT_EQ(ErrorCode, c.error) << c.text.size();
        if (c.error) {
            ASSERT_EQ(platform_.shownBoxes.size(), 1u);
            EXPECT_EQ(platform_.shownBoxes[0].text, LoadMessageText(ErrLineTooLong));
            EXPECT_EQ(editor_.SelectionStart(), c.selectFrom);
            EXPECT_EQ(editor_.SelectionStart() + editor_.SelectionLength(), c.selectTo);
            EXPECT_EQ(EquationsCompiled, 0);
        }
    }
}

TEST_F(CompileDriverTest, ALongContinuationLineKeepsItsCommentsInTextOrder) {
    // The second line is long until its comments are gone and leaves one open.
    Compile("x = 1 + &\r\n{" + std::string(300, 'c') + "} 2 {open\r\nstill comment} y = 3");
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(ChainTexts(), (std::vector<std::string>{"x=1+2", "y=3"}));
}

TEST_F(CompileDriverTest, AnErrorSelectsItsStatement) {
    struct Case { std::string text; std::string selected; int32_t line; };
    const Case cases[] = {
        {"x = 1\r\ny = (2\r\nz = 3", "y = (2\r", 2},
        {"x = 1; y = (2; z = 3", " y = (2;", 1},
        {"x = 1\r\n  y = (2 + &\r\n 3", "  y = (2 + &\r\n 3", 3},
    };
    for (const Case& c : cases) {
        platform_.shownBoxes.clear();
        Compile(c.text);
        EXPECT_EQ(ErrorCode, ErrUnmatchedParentheses) << c.text;
        EXPECT_EQ(editor_.SelectedText(), c.selected) << c.text;
        EXPECT_EQ(editor_.centredLine, c.line) << c.text;
        ASSERT_EQ(platform_.shownBoxes.size(), 1u);
        EXPECT_EQ(platform_.shownBoxes[0].text, LoadMessageText(ErrUnmatchedParentheses));
        EXPECT_EQ(EquationsCompiled, 0);
    }
}

TEST_F(CompileDriverTest, ACommentLeftOpenIsReportedFromItsOpeningToTheEnd) {
    Compile("x = 1\r\ny = 2 { not closed\r\nz = 3\r\n");
    EXPECT_EQ(ErrorCode, ErrUnmatchedComment);
    EXPECT_EQ(editor_.SelectionStart(), 13);
    EXPECT_EQ(editor_.SelectionStart() + editor_.SelectionLength(), editor_.TextLength());
    EXPECT_EQ(Chain().size(), 2u);  // z = 3 stands in the comment
    EXPECT_FALSE(NextCommandTakesTheModel());
}

TEST_F(CompileDriverTest, AnUnchangedStatementKeepsItsCompiledCode) {
    Compile("x = 1\r\ny = x + 1\r\nz = y * 2");
    ASSERT_EQ(ErrorCode, 0);
    // Mark the code of each record so that a kept one can be told from a new one.
    for (TEquationRecord* e : Chain()) e->Tokens.push_back(99999);
    Compile("x = 1\r\ny = x + 2 {changed}\r\n   z=y*2");
    ASSERT_EQ(ErrorCode, 0);
    std::vector<TEquationRecord*> chain = Chain();
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(chain[0]->Tokens.back(), 99999);
    EXPECT_NE(chain[1]->Tokens.back(), 99999);
    EXPECT_EQ(chain[2]->Tokens.back(), 99999);
    EXPECT_EQ(CurrentCompile().ReusableEquations, nullptr);
}

TEST_F(CompileDriverTest, CodeIsStillKeptAfterACompileThatFailed) {
    Compile("x = 1\r\ny = 2\r\nz = 3");
    for (TEquationRecord* e : Chain()) e->Tokens.push_back(99999);
    Compile("x = 1\r\nw = (\r\ny = 2\r\nz = 3");
    ASSERT_GT(ErrorCode, 0);
    Compile("x = 1\r\ny = 2\r\nz = 3");
    ASSERT_EQ(ErrorCode, 0);
    std::vector<TEquationRecord*> chain = Chain();
    ASSERT_EQ(chain.size(), 3u);
    for (TEquationRecord* e : chain) EXPECT_EQ(e->Tokens.back(), 99999) << e->Text;
}

TEST_F(CompileDriverTest, AWarningLetsTheCompileGoOnAndIsShownOnce) {
    UseRecordingCompiler();
    Compile("a=1\r\nwarn1\r\nb=2\r\nwarn2\r\nc=3");
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(ChainTexts(), (std::vector<std::string>{"a=1", "warn1", "b=2", "warn2", "c=3"}));
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text, "Guess outside its limits: warn1");
    EXPECT_EQ(editor_.SelectedText(), "warn1\r");
    EXPECT_TRUE(NextCommandTakesTheModel());
}

TEST_F(CompileDriverTest, AnExceptionInAStatementStopsTheCompileThere) {
    UseRecordingCompiler();
    Compile("a=1\r\nthrow\r\nb=2");
    EXPECT_EQ(ErrorCode, ErrComposedText);
    EXPECT_NE(MessageText.find("boom"), std::string::npos);
    ASSERT_EQ(compiled_.size(), 2u);  // b=2 is never reached
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(editor_.SelectedText(), "throw\r");
    EXPECT_FALSE(NextCommandTakesTheModel());
}

TEST_F(CompileDriverTest, AnAbortTakenWhileTheBoxShowsLineZeroStopsTheCompile) {
    UseRecordingCompiler();
    // The Abort click is pending when the box first shows line 0.
    struct AbortAtOnce : CompilingWindowServices {
        std::vector<int32_t> lines;
        bool pending = true;
        void ShowLine(int32_t line) override { lines.push_back(line); }
        bool TakeAbortClick() override { return std::exchange(pending, false); }
    } window;
    InstallCompilingWindowServices(&window);
    Compile("a=1\r\nb=2");
    EXPECT_EQ(ErrorCode, ErrCancelled);
    EXPECT_EQ(AbortRequested, 1);
    EXPECT_TRUE(compiled_.empty());
    EXPECT_EQ(EquationsCompiled, 0);
    ASSERT_FALSE(window.lines.empty());
    EXPECT_EQ(window.lines[0], 0);
    InstallCompilingWindowServices(nullptr);
}

TEST_F(CompileDriverTest, AbortingFromTheKeyboardLeavesTheModelUncompiled) {
    UseRecordingCompiler();
    struct Stop : CompilingWindowServices {
        int32_t lines = 0;
        void ShowLine(int32_t) override { ++lines; }
    } window;
    InstallCompilingWindowServices(&window);
    CompileHooks.CompileStatement = [this](std::string& text, int32_t, int32_t, int32_t line, int32_t) {
        compiled_.push_back({text, 0, line, 0});
        if (NewEquation(text, line) == 0) CurrentCompile().CurrentEquation->Text = text;
        platform_.keyQueue.push_back({true, platform::Key::Esc});
    };
    Compile("a=1\r\nb=2\r\nc=3");
    EXPECT_EQ(ErrorCode, ErrCancelled);
    EXPECT_EQ(AbortRequested, 1);
    EXPECT_EQ(compiled_.size(), 1u);
    EXPECT_EQ(EquationsCompiled, 0);
    EXPECT_TRUE(platform_.shownBoxes.empty());
    EXPECT_GT(window.lines, 0);
    InstallCompilingWindowServices(nullptr);
}

TEST_F(CompileDriverTest, IncludedTextFilesCompileWhereTheyStand) {
    UseRecordingCompiler();
    WriteFile("sub/eqns.txt", "b=2\r\nc=3; d=4\nfail\n");
    Compile("a=1\r\n$include SUB\\EQNS.TXT {the model}\r\ne=5");
    EXPECT_EQ(ErrorCode, ErrSyntax);
    ASSERT_EQ(compiled_.size(), 5u);
    // Lines of the file carry the range and line of the $INCLUDE statement.
    for (std::size_t i = 1; i < compiled_.size(); ++i) {
        EXPECT_EQ(compiled_[i].start, 5);
        EXPECT_EQ(compiled_[i].line, 2);
    }
    EXPECT_EQ(compiled_[2].text, "c=3");
    EXPECT_EQ(compiled_[3].text, "d=4");
    EXPECT_EQ(compiled_[4].text, "fail");
    EXPECT_EQ(editor_.SelectedText(), "$include SUB\\EQNS.TXT {the model}\r");
    ASSERT_EQ(CurrentCompile().IncludeList.size(), 1u);
    EXPECT_EQ(CurrentCompile().IncludeList[0].Text, "$Include SUB\\EQNS.TXT");
    EXPECT_EQ(CurrentCompile().IncludeList[0].Line, 2);
    for (const auto& c : compiled_) EXPECT_EQ(c.text.find("the model"), std::string::npos);
}

TEST_F(CompileDriverTest, EquationsOfIncludedFilesKeepTheFileAndLineTheyCameFrom) {
    // A report on such an equation names the file's line: the equation's range is
    // the $INCLUDE statement's. A library's own included files follow, in the model's
    // list, the files included before the library.
    UseRecordingCompiler();
    WriteFile("one.txt", "p=1\r\n{ note }\r\nq=2; r=3\r\n");
    WriteFile("three.txt", "\r\nt=4\r\n");
    WriteFile("two.txt", "u=5\r\n");
    WriteFile("lib.lib", "s=6\r\n$INCLUDE three.txt");
    Compile("a=1\r\n$INCLUDE one.txt\r\n$INCLUDE lib.lib\r\n$INCLUDE two.txt\r\nb=2");
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    struct Expected {
        const char* text;
        int32_t entry;
        int32_t line;
    };
    const Expected expected[] = {{"a=1", 0, 0}, {"p=1", 1, 1}, {"q=2", 1, 3}, {"r=3", 1, 3}, {"s=6", 0, 0},
                                 {"t=4", 3, 2}, {"u=5", 4, 1},  {"b=2", 0, 0}};
    const std::vector<TEquationRecord*> chain = Chain();
    ASSERT_EQ(chain.size(), std::size(expected));
    for (std::size_t i = 0; i < chain.size(); ++i) {
        EXPECT_EQ(chain[i]->Text, expected[i].text);
        EXPECT_EQ(chain[i]->IncludeEntry, expected[i].entry) << expected[i].text;
        EXPECT_EQ(chain[i]->IncludeLine, expected[i].line) << expected[i].text;
    }
    const std::vector<TIncludeEntry>& list = ModelCompile().IncludeList;
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[2].Text, "$Include three.txt");
    EXPECT_EQ(list[3].Text, "$Include two.txt");
    // Past the included file, statements are the Equations text's own again.
    EXPECT_EQ(CurrentCompile().IncludedLine.Entry, 0);
}

TEST_F(CompileDriverTest, IncludedLinesAreHeldToTheLengthOfALineOfTheText) {
    UseRecordingCompiler();
    // 200 terms of "1+": cut at 255 characters it would be another equation.
    std::string sum;
    for (int i = 0; i < 100; ++i) sum += "1+";
    sum += "0";
    const std::string longLine = "y = " + sum + sum;
    WriteFile("long.txt", "a=1\r\n" + longLine + "\r\nb=2");
    Compile("x=1\r\n$INCLUDE long.txt\r\nc=3");
    EXPECT_EQ(ErrorCode, ErrLineTooLong);
    EXPECT_EQ(editor_.SelectedText(), "$INCLUDE long.txt\r");
    ASSERT_EQ(compiled_.size(), 2u);  // x=1 and a=1; nothing of the long line
    EXPECT_EQ(EquationsCompiled, 0);

    // A long comment does not count, as in the Equations text.
    WriteFile("comment.txt", "y = " + sum + " {" + sum + sum + "}\r\nb=2");
    compiled_.clear();
    Compile("x=1\r\n$INCLUDE comment.txt");
    EXPECT_EQ(ErrorCode, 0) << MessageText;
    ASSERT_EQ(compiled_.size(), 3u);
    EXPECT_EQ(compiled_[1].text, "y = " + sum);

    // Nor does the blank that separates a comment from a line of 253 characters.
    const std::string full = "y = " + (sum + sum).substr(0, 249);
    ASSERT_EQ(full.size(), 253u);
    WriteFile("full.txt", full + " {a remark}\r\nb=2");
    compiled_.clear();
    Compile("x=1\r\n$INCLUDE full.txt");
    EXPECT_EQ(ErrorCode, 0) << MessageText;
    ASSERT_EQ(compiled_.size(), 3u);
    EXPECT_EQ(compiled_[1].text, full);
    WriteFile("over.txt", full + "1 {a remark}\r\nb=2");
    compiled_.clear();
    Compile("x=1\r\n$INCLUDE over.txt");
    EXPECT_EQ(ErrorCode, ErrLineTooLong);
}

TEST_F(CompileDriverTest, IncludesThatCannotBeReadStopTheCompileWithAMessage) {
    UseRecordingCompiler();
    fs::create_directories(folder_ + "/folder.txt");
    ASSERT_EQ(mkfifo((folder_ + "/pipe.txt").c_str(), 0600), 0);
    struct Case {
        std::string name;
        int32_t error;
        std::string message;  // part of MessageText
    };
    const Case cases[] = {
        // Not a file: no browsing for it, and a pipe is not opened (it would wait).
        {"folder.txt", ErrIncludeNotText, ""},
        {"pipe.txt", ErrIncludeNotText, ""},
        {"/dev/null", ErrIncludeNotText, ""},
        // A file whose reading fails (reading this one at offset 0 is an I/O error),
        // named by the system's words for it.
        {"/proc/self/mem", ErrIOReason, "Input/output error (I/O error 105)."},
        // Read like any other file: 3 GB without a line end (sparse) is not read at all.
        {"huge.txt", ErrFileTooLarge, "huge.txt is larger than 64 MB and was not read."},
    };
    WriteFile("huge.txt", "x=2\r\n");
    fs::resize_file(folder_ + "/huge.txt", std::uintmax_t{3} << 30);
    for (const Case& c : cases) {
        compiled_.clear();
        platform_.shownBoxes.clear();
        Compile("x=1\r\n$INCLUDE " + c.name + "\r\nb=2");
        EXPECT_EQ(ErrorCode, c.error) << c.name;
        EXPECT_NE(MessageText.find(c.message), std::string::npos) << c.name << ": " << MessageText;
        EXPECT_EQ(editor_.SelectedText(), "$INCLUDE " + c.name + "\r") << c.name;
        EXPECT_EQ(compiled_.size(), 1u) << c.name;  // b=2 not compiled
        EXPECT_EQ(EquationsCompiled, 0) << c.name;
        ASSERT_EQ(platform_.shownBoxes.size(), 1u) << c.name;
    }
}

// Included files are not expanded again: an $INCLUDE on a line of one is refused with
// a message that says so and names the file, wherever on the line it stands; inside
// a comment it is no statement.
TEST_F(CompileDriverTest, AnIncludeInsideAnIncludedFileIsRefusedWithItsOwnMessage) {
    UseRecordingCompiler();
    WriteFile("inner.txt", "z=9\r\n");
    struct Case {
        const char* line;
        bool refused;
    };
    const Case cases[] = {
        {"$INCLUDE inner.txt", true},
        {"   $include inner.txt", true},
        {"c=3; $INCLUDE inner.txt", true},
        {"{$INCLUDE inner.txt}", false},
    };
    for (const Case& c : cases) {
        compiled_.clear();
        platform_.shownBoxes.clear();
        WriteFile("outer.txt", std::string("b=2\r\n") + c.line + "\r\n");
        Compile("a=1\r\n$INCLUDE outer.txt\r\nf=6");
        if (!c.refused) {
            EXPECT_EQ(ErrorCode, 0) << c.line << ": " << MessageText;
            continue;
        }
        EXPECT_EQ(ErrorCode, ErrIncludeInIncludedFile) << c.line << ": " << MessageText;
        ASSERT_EQ(platform_.shownBoxes.size(), 1u) << c.line;
        EXPECT_NE(platform_.shownBoxes[0].text.find("$INCLUDE cannot be used inside an included file ("), std::string::npos)
            << platform_.shownBoxes[0].text;
        EXPECT_NE(platform_.shownBoxes[0].text.find("outer.txt"), std::string::npos) << platform_.shownBoxes[0].text;
        EXPECT_EQ(editor_.SelectedText(), "$INCLUDE outer.txt\r") << c.line;
        EXPECT_EQ(EquationsCompiled, 0) << c.line;
    }
}

TEST_F(CompileDriverTest, IncludedLinesEndWithCrLfLfOrCrAlike) {
    UseRecordingCompiler();
    for (const char* end : {"\r\n", "\n", "\r"}) {
        compiled_.clear();
        WriteFile("eqns.txt", std::string("b=2") + end + "c=3; d=4" + end + end + "e=5" + end);
        Compile("a=1\r\n$INCLUDE eqns.txt\r\nf=6");
        EXPECT_EQ(ErrorCode, 0) << MessageText;
        std::vector<std::string> texts;
        for (const auto& c : compiled_) texts.push_back(c.text);
        EXPECT_EQ(texts, (std::vector<std::string>{"a=1", "b=2", "c=3", "d=4", "e=5", "f=6"})) << end[0] + 0 << end[1] + 0;
    }
}

TEST_F(CompileDriverTest, AMissingIncludeFileStopsTheCompileUnlessItIsLocated) {
    UseRecordingCompiler();
    WriteFile("found/other.txt", "b=2");
    const std::string text = "{uses gone.txt}\r\na=1\r\n$INCLUDE gone.txt\r\nc=3";
    for (int32_t answer : {platform::mrNo, platform::mrYes}) {
        compiled_.clear();
        platform_.shownBoxes.clear();
        platform_.answers = {answer};
        Compile(text);
        EXPECT_EQ(ErrorCode, ErrFileNotFound);
        EXPECT_EQ(EquationsCompiled, 0);
        ASSERT_EQ(platform_.shownBoxes.size(), 2u);
        EXPECT_EQ(platform_.shownBoxes[0].text, "File gone.txt was not found.  Do you want to browse to locate this file?");
        EXPECT_EQ(platform_.shownBoxes[1].text, "File gone.txt was not found.");
        EXPECT_EQ(editor_.SelectedText(), "$INCLUDE gone.txt\r");
        EXPECT_EQ(compiled_.size(), 1u);  // c=3 not compiled
    }
    // Yes opened the file dialog on the old name, with the text files' filter; it
    // was cancelled.
    ASSERT_EQ(platform_.fileRequests.size(), 1u);
    EXPECT_EQ(platform_.fileRequests[0].fileName, "gone.txt");
    EXPECT_EQ(platform_.fileRequests[0].filterIndex, 1);

    // Located: the name changes in the directive only, and the file is compiled.
    platform_.fileAnswers = {platform::FileDialogResult{{"found/other.txt"}, false}};
    compiled_.clear();
    platform_.answers = {platform::mrYes};
    DocumentSaved = 1;
    Compile(text);
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(editor_.Text(), "{uses gone.txt}\r\na=1\r\n$INCLUDE found/other.txt\r\nc=3");
    EXPECT_EQ(DocumentSaved, 0);
    ASSERT_EQ(compiled_.size(), 3u);
    EXPECT_EQ(compiled_[1].text, "b=2");
    EXPECT_EQ(compiled_[2].text, "c=3");
    EXPECT_EQ(compiled_[2].start, 48);  // positions follow the longer name
}

TEST_F(CompileDriverTest, AnUnattendedRunDoesNotAskToBrowseForAMissingInclude) {
    UseRecordingCompiler();
    AutomationRun = 1;
    Compile("a=1\r\n$INCLUDE gone.txt\r\nc=3");
    EXPECT_EQ(ErrorCode, ErrFileNotFound);
    EXPECT_EQ(EquationsCompiled, 0);
    EXPECT_TRUE(platform_.fileRequests.empty());
    EXPECT_TRUE(platform_.shownBoxes.empty());
}

TEST_F(CompileDriverTest, BytesThatAreCompilerMarksAreRefusedOutsideStrings) {
    struct Case { std::string text; int32_t error; };
    const Case cases[] = {
        {"x=\xE9(2)", ErrIllegalName},  // would be read as a function code
        {"x=2\xC0y", ErrIllegalName},  // would be read as a unary minus
        {"s$='caf\xE9'", 0},        // inside a string it is just a character
        {"x=2 {caf\xE9}", 0},       // comments are gone before
    };
    for (const auto& c : cases) {
        Compile(c.text);
        EXPECT_EQ(ErrorCode, c.error) << c.text;
    }
}

TEST_F(CompileDriverTest, IncludeOfADocumentIsRefused) {
    UseRecordingCompiler();
    WriteFile("model.qel", "x");
    Compile("a=1\r\n$INCLUDE model.QEL\r\nb=2");
    EXPECT_EQ(ErrorCode, ErrIncludeNotText);
    EXPECT_EQ(editor_.SelectedText(), "$INCLUDE model.QEL\r");
    EXPECT_EQ(compiled_.size(), 1u);
}

TEST_F(CompileDriverTest, NativeLibrariesLoadOnlyWhenTheUserStartsTheCompile) {
    UseRecordingCompiler();
    // A one-function library: the function takes the file's name.
    test::PlaceTestLibrary(test::TestLibrary::Sound, folder_, "cube.dlf");
    struct Case {
        const char* what;
        uint8_t quiet, automation, loading, already;
        std::deque<int32_t> answers;
        bool loaded;
        int32_t error;
        int32_t boxes;
    };
    const Case cases[] = {
        {"Solve or Check", 0, 0, 0, 0, {}, true, 0, 0},
        {"quiet check on opening", 1, 0, 0, 0, {}, false, ErrComposedText, 1},
        {"macro or DDE run", 0, 1, 0, 0, {}, false, ErrComposedText, 0},
        {"library compile, confirmed", 0, 0, 1, 0, {platform::mrYes}, true, 0, 1},
        {"library compile, declined", 0, 0, 1, 0, {platform::mrNo}, false, ErrCancelled, 1},
        {"quiet check, already loaded", 1, 0, 0, 1, {}, true, 0, 0},
    };
    for (const Case& c : cases) {
        FreeExternalRoutines();
        if (c.already) {
            LoadUserLibrary(folder_ + "/cube.dlf", false);
            ASSERT_NE(FindExternalFunction("CUBE"), nullptr);
        }
        compiled_.clear();
        platform_.shownBoxes.clear();
        platform_.answers = c.answers;
        AutomationRun = c.automation;
        editor_.SetText("$INCLUDE cube.dlf\r\nx=1");
        ClearErrorState();
        LoadingFile = c.loading;
        CompileEquations(editor_.Text(),
                         TCompileOptions{.Intent = c.quiet ? TCompileIntent::QuietCheck : TCompileIntent::CompileOnly});
        EXPECT_EQ(FindExternalFunction("CUBE") != nullptr, c.loaded) << c.what;
        EXPECT_EQ(ErrorCode, c.error) << c.what;
        EXPECT_EQ(static_cast<int32_t>(platform_.shownBoxes.size()), c.boxes) << c.what;
        EXPECT_EQ(LoadingFile, c.loading) << c.what;
        if (c.error == ErrComposedText) {
            EXPECT_NE(MessageText.find("cube.dlf was not loaded"), std::string::npos) << c.what;
            EXPECT_EQ(EquationsCompiled, 0) << c.what;
        }
        if (c.loaded) {
            EXPECT_EQ(compiled_.size(), 1u) << c.what;
        }
    }
    QuietCheck = AutomationRun = LoadingFile = 0;
    FreeExternalRoutines();
}

TEST_F(CompileDriverTest, AnIncludedEquationLibraryLeavesTheTextAndClipboardAlone) {
    UseRecordingCompiler();
    WriteFile("lib/funcs.lib", "lib1=1\r\nlib2=2");
    platform_.clipboard = "what the user copied";
    const std::string text = "a=1\r\n$INCLUDE lib/FUNCS.LIB\r\nb=2";
    // The including compile stays what its caller meant: a compile without solving.
    int32_t solves = 0;
    CompileHooks.SolveDispatcher = [&](TCompileIntent) { ++solves; };
    Compile(text);
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(solves, 0);
    EXPECT_EQ(editor_.Text(), text);
    EXPECT_EQ(platform_.clipboard, "what the user copied");
    EXPECT_EQ(ChainTexts(), (std::vector<std::string>{"a=1", "lib1=1", "lib2=2", "b=2"}));
    EXPECT_EQ(LoadingFile, 0);
    EXPECT_TRUE(NextCommandTakesTheModel());

    // After the library the including compile reads on where it was: an error in its
    // next statement selects that statement, with its own line.
    Compile("a=1\r\n$INCLUDE lib/FUNCS.LIB\r\nfail");
    EXPECT_EQ(ErrorCode, ErrSyntax);
    EXPECT_EQ(editor_.SelectedText(), "fail");
    EXPECT_EQ(compiled_.back().line, 3);

    // A library that includes itself is stopped.
    WriteFile("lib/funcs.lib", "$INCLUDE funcs.lib");
    fs::current_path(folder_ + "/lib");
    Compile("$INCLUDE funcs.lib\r\nb=2");
    EXPECT_EQ(ErrorCode, ErrComposedText);
    EXPECT_NE(MessageText.find("includes itself"), std::string::npos);
    EXPECT_EQ(editor_.Text(), "$INCLUDE funcs.lib\r\nb=2");
}

TEST_F(CompileDriverTest, DiagramInputsFixTheirVariablesAndFeedTheirLines) {
    UseRecordingCompiler();
    CurrentModule = MainModule;
    const int32_t t = FindOrAddVariable("T");
    const int32_t fluid = FindOrAddVariable("F$");
    TDiagramInputItem value{static_cast<int16_t>(t), false, 300, ""};
    TDiagramInputItem choice{static_cast<int16_t>(fluid), true, 0, "Water // P = ?"};
    TDiagramInputItem line{static_cast<int16_t>(fluid), true, 0, "Steam // Q=5"};
    CompileHooks.DiagramInputs = [&] { return std::vector<TDiagramInputItem*>{&value, &line}; };
    Compile("x=T\r\ny=2");
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(MainModule->Variables[t]->Value, 300);
    EXPECT_EQ(MainModule->Variables[t]->SolvePos, -1);
    EXPECT_EQ(ChainTexts(), (std::vector<std::string>{"x=T", "Q=5", "y=2"}));
    EXPECT_EQ(compiled_[1].line, 1);  // a diagram line is no line of the text
    EXPECT_EQ(compiled_[2].line, 2);

    // "=?" marks a value the user has not chosen: no line.
    CompileHooks.DiagramInputs = [&] { return std::vector<TDiagramInputItem*>{&choice}; };
    Compile("x=1");
    EXPECT_EQ(ChainTexts(), (std::vector<std::string>{"x=1"}));
}

TEST_F(CompileDriverTest, ATextCompilesTheSameAfterAnotherAsItDoesFirst) {
    // The first text leaves behind what its statements kept while it compiled: REPEAT
    // and IF blocks, a DUPLICATE, string literals, directives, and units in a comment
    // (line 9) that no equation of its line took.
    const std::string first =
        "FUNCTION F(n)\r\n  k := 0\r\n  REPEAT\r\n    k := k + 1\r\n  UNTIL (k >= n)\r\n"
        "  IF (k > 2) THEN F := k ELSE F := 0\r\nEND\r\n"
        "$IntegralTable t, q\r\n"
        "{[kPa]}\r\n"
        "DUPLICATE i=1,3\r\n  x[i] = F(i)\r\nEND\r\n"
        "s$ = 'first text'\r\n";
    const std::string second =
        "FUNCTION G(n)\r\n  REPEAT\r\n    n := n - 1\r\n  UNTIL (n < 1)\r\n"
        "  IF (n < 0) THEN n := 0\r\n  G := n\r\nEND\r\n"
        "t$ = 'second text'\r\n"
        "b = 3\r\n"
        "u$ = t$\r\n"
        "DUPLICATE j=1,2\r\n  y[j] = 2*j\r\nEND\r\n"
        "$Export /A out.csv y[1]\r\n";
    Compile(first);
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    Compile(second);
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    const std::string afterFirst = CompiledModel("G");

    // The same text compiled by a program that compiled nothing before.
    DisposeEquationChain(CurrentCompile().ReusableEquations);
    RecycleCommentList();
    RecycleCommentList();
    DestroyModelStore();
    ResetCompileContext();
    ASSERT_NE(CreateMainModule(), nullptr);
    Compile(second);
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_EQ(afterFirst, CompiledModel("G"));
}

TEST_F(CompileDriverTest, UsedVariablesAreSortedByNameAndArrayIndex) {
    CurrentModule = MainModule;
    const char* names[] = {"X[2,10]", "b", "X[2,9]", "A", "X[10]", "X[2]", "X[-3]", "X[1000000000]"};
    for (const char* n : names) RegisterVariableUse(FindOrAddVariable(n), "");
    SortUsedVariables();
    std::vector<std::string> sorted;
    for (int32_t i = 1; i <= MainModule->NumUsed; ++i) sorted.push_back(MainModule->Variables[MainModule->UsedList[i]]->Name);
    EXPECT_EQ(sorted,
              (std::vector<std::string>{"A", "b", "X[-3]", "X[2]", "X[10]", "X[2,9]", "X[2,10]", "X[1000000000]"}));
}

}  // namespace
}  // namespace qel
