// Which command each macro line reaches: every command in the spellings, cases and
// argument forms people write and recording writes, and lines that only look like a
// command, which are refused as unrecognised.
#include <gtest/gtest.h>
#include <cctype>
#include <filesystem>
#include <regex>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>
#include "core/compiler/CharacterSets.h"
#include "core/errors/ErrorState.h"
#include "shell/macros/MacroCommands.h"
#include "shell/macros/MacroHost.h"
#include "shell/macros/MacroRun.h"
#include "support/QelTest.h"
#include "windows/EquationTextBuffer.h"

namespace qel {
namespace {

class MacroCommandFormsTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        ASSERT_EQ(ListSeparator, ',');  // the cell lines below are written with it
    }
    // The command that takes the line, run by nothing; empty when no command takes it.
    std::string Dispatched(const std::string& line) {
        TMacroRun run(host_, false, "FORMS.VUV");
        std::string command;
        run.commandProbe = &command;
        ErrorCode = 0;
        MessageText.clear();
        DispatchMacroCommand(run, line);
        return command;
    }

    EquationTextBuffer editor_;
    MacroHost host_{editor_};
};

// "" for a line no command takes.
struct Form {
    const char* line;
    const char* command;
};

const Form kForms[] = {
    {"OPEN model.qel", "OPEN"},
    {"open model.qel", "OPEN"},
    {"Open C:\\dir\\model.qel", "OPEN"},
    {"OPEN", ""},  // the file name is needed after a blank
    {"UNITS SI C KPA", "UNITS"},
    {"units eng f psia", "UNITS"},
    {"Units", "UNITS"},
    {"QUIT", "QUIT"},
    {"quit", "QUIT"},
    {"SOLVETABLE", "SOLVETABLE"},
    {"SolveTable Rows=1..3", "SOLVETABLE"},
    {"solvetable 3..5", "SOLVETABLE"},
    {"SOLVETABLE RUNS 2 4", "SOLVETABLE"},
    {"  SOLVETABLE", "SOLVETABLE"},
    {"SOLVE", "SOLVE"},
    {"Solve", "SOLVE"},
    {"solve", "SOLVE"},
    {"SOLVE TABLE", "SOLVE"},
    {"SAVESOL out.txt", "SAVESOL"},
    {"SaveSolution out.txt  /APPEND", "SAVESOL"},
    {"savesol x", "SAVESOL"},
    {"SAVESOLU out.txt", "SAVESOL"},
    {"SAVETABLE t.txt", "SAVETABLE"},
    {"SaveTable t.txt  /APPEND", "SAVETABLE"},
    {"SAVELOOK l.csv", "SAVELOOK"},
    {"savelook l.txt /append", "SAVELOOK"},
    {"SaveLookup l.csv", "SAVELOOK"},
    {"SAVEARR a.txt", "SAVEARR"},
    {"SaveArrays a.txt  /APPEND", "SAVEARR"},
    {"NEWTABLE 3 T2 q", "NEWTABLE"},
    {"NewTable Runs=3 T2 q ", "NEWTABLE"},
    {"NEWTABLE ROWS 5 X", "NEWTABLE"},
    {"newtable", "NEWTABLE"},
    {"ALTERVAL T FIRST=1", "ALTERVAL"},
    {"AlterValues  T  Rows=2..3  First=5 Last=7", "ALTERVAL"},
    {"alterval t first 0 last 1", "ALTERVAL"},
    {"AlterValue T FIRST=1", "ALTERVAL"},
    {"VARINFO T2 UNITS 'C'", "VARINFO"},
    {"VARINFO  T  GUESS=1", "VARINFO"},
    {"varinfo q units 'kJ'", "VARINFO"},
    {"VAR T 5", "VARINFO"},
    {"VARI T 1", "VARINFO"},
    {"VARIABLES T GUESS=2", "VARINFO"},
    {"Variable T GUESS=2", "VARINFO"},
    {"DEFVARINFO T GUESS=300", "DEFVARINFO"},
    {"defvarinfo p lower=0", "DEFVARINFO"},
    {"LOADLIB x.lib", "LOADLIB"},
    {"LoadLib x.lib", "LOADLIB"},
    {"loadlibrary x.lib", "LOADLIB"},
    {"PRINT  Equ Sol", "PRINT"},
    {"print sol", "PRINT"},
    {"PRINT", "PRINT"},
    {"  PRINT SOL", "PRINT"},
    {"SAVE x.qel", "SAVE"},
    {"save x.qel", "SAVE"},
    {"SAVE X LOADLIB", "SAVE"},
    {"MERGE x.qel  /10", "MERGE"},
    {"Merge x.qel", "MERGE"},
    {"NEW", "NEW"},
    {"new", "NEW"},
    {"NEW ", "NEW"},  // NEW stands alone on its line, blanks after it as after any command
    {"NEW X", ""},
    {"UPDATEGUESS", "UPDATEGUESS"},
    {"UpdateGuesses", "UPDATEGUESS"},
    {"updateguesses", "UPDATEGUESS"},
    {"RESETGUESS", "RESETGUESS"},
    {"ResetGuesses", "RESETGUESS"},
    {"PRINTSETUP  PRINTER='PDF'  ORIENTATION=PORTRAIT  COPIES=1", "PRINTSETUP"},
    {"printsetup copies 2", "PRINTSETUP"},
    {"StopCrit  It=100  Time=60  Res=1E-10  Var=1E-09", "STOPCRIT"},
    {"STOPCRIT IT 50", "STOPCRIT"},
    {"NEWLOOK ROWS 3 COLS 2", "NEWLOOK"},
    {"NewLookup  Rows=3  Cols=2", "NEWLOOK"},
    {"OPENLOOK a.csv", "OPENLOOK"},
    {"OpenLookup a.csv", "OPENLOOK"},
    {"OVERLAYPLOT 1 TABLE PAR X T Y P", "OVERLAYPLOT"},
    {"OverlayPlot 2 Table=Parametric  X=T  Y=P", "OVERLAYPLOT"},
    {"NEWPLOT TABLE PAR X T Y P", "NEWPLOT"},
    {"NEWXYPLOT TABLE PAR X T Y P", "NEWPLOT"},
    {"NewPlot  Table=Parametric  X=T  Y=P", "NEWPLOT"},
    {"MODIFYAX Y MIN 0 MAX 100 INT 20", "MODIFYAX"},
    {"ModifyAxis X Plot=1 AutoScale", "MODIFYAX"},
    {"MODIFYPLOT 2 WIDTH 10 CM HEIGHT 4 IN", "MODIFYPLOT"},
    {"ModifyPlot 1 Width=5 IN Height=3 IN", "MODIFYPLOT"},
    {"PROPPLOT WATER TS 1 100 0", "PROPPLOT"},
    {"PropPlot R134a PH 0 0 DOQLINES", "PROPPLOT"},
    {"DELETEPLOT 1", "DELETEPLOT"},
    {"DeletePlot 2", "DELETEPLOT"},
    {"PARAMETRIC[3,2]=5", "PARAMETRIC"},
    {"Parametric[1,1]=2.5", "PARAMETRIC"},
    {"parametric[2,1]=", "PARAMETRIC"},
    {"PARAMETRIC[A,1]=5", ""},  // the subscripts are whole numbers
    {"LOOKUP[1,2]=3", "LOOKUP"},
    {"Lookup[2,1]=x", "LOOKUP"},
    {"COPY Equations L1 C1:L2 C3", "COPY"},
    {"COPY SolutionWindow", "COPY"},
    {"Copy PlotWindow 1", "COPY"},
    {"copy LookupTable R2 C1:R5 C3", "COPY"},
    {"COPY", ""},  // what to copy is needed after a blank
    {"Show EquationWindow", "SHOW"},
    {"SHOW PLOTWINDOW 1", "SHOW"},
    {"show solution", "SHOW"},
    {"WORD.FILENEW", "WORD"},
    {"word.insert('text')", "WORD"},
    {"WORD.INSERT('SOLVE')", "WORD"},
    {"Word.Quit", "WORD"},
    {"", ""},
    {"   ", ""},
    // Blanks and tabs before the keyword do not count; a tab is a blank everywhere.
    {"  SOLVE", "SOLVE"},
    {"  OPEN model.qel", "OPEN"},
    {"  NEW", "NEW"},
    {"SOLVE\t", "SOLVE"},
    {"QUIT\t", "QUIT"},
    {"\tSOLVE", "SOLVE"},
    {" \t NEW \t", "NEW"},
    {"OPEN\tmodel.qel", "OPEN"},
    {"COPY\tSolutionWindow", "COPY"},
    {"SAVESOL\tout.txt", "SAVESOL"},
    {"PRINT\tSOL", "PRINT"},
    {"\tPARAMETRIC[1,2]=\t3", "PARAMETRIC"},
    {"WORD.PASTE\t", "WORD"},
    // Words that only begin like a keyword are no command.
    {"VARIABLEX", ""},
    {"VARIABLEX T GUESS=1", ""},
    {"VAR1 5", ""},
    {"UNITSFOO", ""},
    {"UNITSSI", ""},
    {"QUITTING", ""},
    {"SOLVEIT", ""},
    {"SOLVETABLES", ""},
    {"SAVESOLX out.txt", ""},
    {"SAVESOLUTIONS out.txt", ""},
    {"NEWTABLES 3 X", ""},
    {"ALTERVALX T FIRST=1", ""},
    {"UPDATEGUESSWORK", ""},
    {"PROPPLOTTER", ""},
    {"WORDS", ""},
    {"WORDPAD.OPEN", ""},
    // A keyword counts only at the start of the line.
    {"XLOADLIB x.lib", ""},
    {"REMODIFYAX X", ""},
    {"UNDELETEPLOT 1", ""},
    {"WORD.INSERT('DELETEPLOT 1')", "WORD"},
    {"COPY Equations DELETEPLOT", "COPY"},
    {"SHOW DELETEPLOT 1", "SHOW"},
    {"PARAMETRIC[1,1]=DELETEPLOT 2", "PARAMETRIC"},
};

TEST_F(MacroCommandFormsTest, EachLineReachesItsCommandAndOtherLinesAreUnrecognised) {
    for (const Form& form : kForms) {
        EXPECT_EQ(Dispatched(form.line), form.command) << form.line;
        if (*form.command || std::string(form.line).find_first_not_of(' ') == std::string::npos) {
            EXPECT_EQ(ErrorCode, 0) << form.line;
        } else {
            EXPECT_EQ(ErrorCode, ErrUnrecognizedMacroCommand) << form.line;
            EXPECT_EQ(MessageText, std::string("Unrecognized command: ") + form.line + ".") << form.line;
        }
    }
}

// The text of an HTML element's content: tags left out, the entities the page uses read.
std::string PlainText(std::string html) {
    html = std::regex_replace(html, std::regex("<[^>]*>"), "");
    for (const auto& [entity, text] : {std::pair{"&lt;", "<"}, std::pair{"&gt;", ">"}, std::pair{"&#39;", "'"},
                                       std::pair{"&quot;", "\""}, std::pair{"&amp;", "&"}})
        for (std::size_t at = html.find(entity); at != std::string::npos; at = html.find(entity, at + 1))
            html.replace(at, std::string(entity).size(), text);
    return html;
}

// The content of <code class="kind">...</code> in a row of the page; empty when none.
std::string CodeOf(const std::string& row, const std::string& kind) {
    const std::string open = "<code class=\"" + kind + "\">";
    const std::size_t at = row.find(open);
    if (at == std::string::npos) return {};
    const std::size_t end = row.find("</code>", at);
    return PlainText(row.substr(at + open.size(), end - at - open.size()));
}

// The Macros help page gives every command of the table its syntax and one example:
// the syntax begins with the command's keyword, and the example is a line that the
// command takes. The page has no row for a command the table does not hold.
TEST_F(MacroCommandFormsTest, TheHelpPageGivesEveryCommandItsSyntaxAndAnExampleThatReachesIt) {
    const std::string page =
        test::ReadFileText((std::filesystem::path(test::ProgramDataFolder()) / "help" / "macros.html").string());
    ASSERT_FALSE(page.empty());
    std::set<std::string> names;
    for (const TMacroCommandRow& row : MacroCommandRows()) {
        const std::string name = row.name;
        names.insert(name);
        const std::size_t at = page.find("<tr id=\"cmd-" + name + "\">");
        ASSERT_NE(at, std::string::npos) << name << " has no row on the page";
        const std::string html = page.substr(at, page.find("</tr>", at) - at);
        const std::string syntax = CodeOf(html, "syntax");
        EXPECT_EQ(syntax.rfind(name, 0), 0u) << name << ": " << syntax;
        EXPECT_TRUE(syntax.size() == name.size() || !std::isalnum(static_cast<unsigned char>(syntax[name.size()])))
            << name << ": " << syntax;
        const std::string example = CodeOf(html, "example");
        EXPECT_EQ(Dispatched(example), name) << name << ": " << example;
    }
    const std::regex rowId("<tr id=\"cmd-([A-Z]+)\">");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), rowId); it != std::sregex_iterator(); ++it)
        EXPECT_TRUE(names.count((*it)[1].str())) << (*it)[1].str() << " is no command of the table";
}

// Every word a spelling takes: "STEM[TAIL]" takes STEM and STEM followed by each leading
// part of TAIL; a spelling without brackets takes itself.
std::vector<std::string> WordsOf(const std::string& spellings) {
    std::vector<std::string> words;
    std::istringstream in(spellings);
    std::string spelling;
    while (in >> spelling) {
        const std::size_t open = spelling.find('[');
        if (open == std::string::npos) {
            words.push_back(spelling);
            continue;
        }
        const std::string stem = spelling.substr(0, open);
        const std::string tail = spelling.substr(open + 1, spelling.find(']') - open - 1);
        for (std::size_t n = 0; n <= tail.size(); ++n) words.push_back(stem + tail.substr(0, n));
    }
    return words;
}

// The lines a row's keyword is written in, by how the keyword stands.
std::vector<std::string> LinesOf(const std::string& word, MacroMatch match) {
    switch (match) {
    case MacroMatch::Word: return {word, word + " x"};
    case MacroMatch::WordAndBlank: return {word + " x"};
    case MacroMatch::Alone: return {word};
    case MacroMatch::Subscripted: return {word + "[1,2]=3"};
    case MacroMatch::Dotted: return {word, word + ".X"};
    }
    return {};
}

// A line goes to the first row that takes it, so a word that two rows take reaches
// only one of them whatever the other says: each line of each keyword is taken by
// its own row and no other.
TEST_F(MacroCommandFormsTest, NoWordIsTakenByTwoCommands) {
    const std::span<const TMacroCommandRow> rows = MacroCommandRows();
    for (const TMacroCommandRow& row : rows) {
        for (const std::string& word : WordsOf(row.spellings)) {
            for (const std::string& line : LinesOf(word, row.match)) {
                const TMacroLineForms forms(line);
                std::vector<std::string> takers;
                for (const TMacroCommandRow& other : rows)
                    if (FindMacroCommand(std::span(&other, 1), forms)) takers.push_back(other.name);
                EXPECT_EQ(takers, std::vector<std::string>{row.name}) << "\"" << line << "\"";
            }
        }
    }
    EXPECT_EQ(WordsOf("VAR[INFO] VARIABLE[S]"),
              (std::vector<std::string>{"VAR", "VARI", "VARIN", "VARINF", "VARINFO", "VARIABLE", "VARIABLES"}));
}

}  // namespace
}  // namespace qel
