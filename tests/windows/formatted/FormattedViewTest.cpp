// The Formatted Equations window's drawing pass, selection, dragging and copy, on the
// recording surface (a character 6 pixels wide, a line 15 high).
#include "FormattedFixture.h"
#include <fstream>
#include "core/errors/MessageIds.h"
#include "core/functions/CodeLayout.h"
#include "core/libraries/ExternalRoutines.h"
#include "core/libraries/LibraryLoader.h"
#include "core/lookup/LookupFileList.h"
#include "core/model/EquationRecords.h"
#include "core/settings/Settings.h"
#include "platform/PictureClipboard.h"
#include "platform/SharedLibraries.h"
#include "support/TestLibraries.h"
#include "windows/formatted/FormattedView.h"

namespace qel::test {

namespace {

using Kind = platform::RecordedDrawing::Kind;

// The clipboard's picture side: the last picture drawn onto a recording surface.
struct RecordingPictures : platform::PictureClipboard {
    std::optional<platform::RecordingSurface> Picture;
    int32_t Width = 0, Height = 0;
    bool SetPicture(const platform::ClipboardPicture& picture) override {
        Picture.emplace();
        picture.Draw(*Picture);
        Width = picture.Width;
        Height = picture.Height;
        return true;
    }
};

}  // namespace

class FormattedViewTest : public FormattedFixture {
protected:
    void SetUp() override {
        FormattedFixture::SetUp();
        platform::InstallPictureClipboard(&pictures_);
    }
    void TearDown() override {
        platform::InstallPictureClipboard(nullptr);
        TheFormattedView().Reset();
        FormattedFixture::TearDown();
    }
    // One screen pass over everything.
    bool Draw(int32_t pageWidth = 800) {
        surface_.Drawings.clear();
        TFormattedPass pass;
        pass.DrawAll = true;
        pass.PageWidth = pageWidth;
        return view().Draw(surface_, pass);
    }
    FormattedView& view() { return TheFormattedView(); }
    // An equation and the texts drawn for it, in order.
    struct DrawnCase {
        const char* equation;
        std::vector<std::string> shown;
    };
    const TFormatRecord* RecordOf(const std::string& text) {
        for (const TFormatRecord& r : view().Records())
            if (r.Equation && r.Equation->Text == text) return &r;
        return nullptr;
    }
    const TFormatRecord* CommentRecord(int32_t n = 1) {
        for (const TFormatRecord& r : view().Records())
            if (r.Key.rfind("C:", 0) == 0 && --n == 0) return &r;
        return nullptr;
    }
    RecordingPictures pictures_;
    std::vector<std::string> Texts() {
        std::vector<std::string> out;
        for (const auto& d : surface_.Drawings)
            if (d.What == Kind::Text) out.push_back(d.Text);
        return out;
    }
    // The equations compiled and drawn hold the texts of shown one after another.
    void ExpectDrawn(const std::string& equations, const std::vector<std::string>& shown) {
        Compile(equations + "\r\n");
        ASSERT_TRUE(Draw()) << equations;
        EXPECT_EQ(ErrorCode, 0) << equations;
        const std::vector<std::string> texts = Texts();
        EXPECT_NE(std::search(texts.begin(), texts.end(), shown.begin(), shown.end()), texts.end())
            << equations << ::testing::PrintToString(texts);
    }
    const platform::RecordedDrawing* TextDrawing(const std::string& text) {
        for (const auto& d : surface_.Drawings)
            if (d.What == Kind::Text && d.Text == text) return &d;
        return nullptr;
    }
};

TEST_F(FormattedViewTest, TwoEquationsOfOneLineStandSideBySideTenUnitsApart) {
    Compile("a = 1;  b = 2\r\nc = 3\r\n");
    ASSERT_TRUE(Draw());
    const TFormatRecord* a = RecordOf("a=1");
    const TFormatRecord* b = RecordOf("b=2");
    const TFormatRecord* c = RecordOf("c=3");
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->Rect.Top, b->Rect.Top);
    // Records are inflated by 3 on each side.
    EXPECT_EQ((b->Rect.Left + 3) - (a->Rect.Right - 3), 10);
    EXPECT_GT(c->Rect.Top, a->Rect.Bottom - 2);
}

TEST_F(FormattedViewTest, ClickTogglesSelectionAndDragMovesTheItemAcrossCompiles) {
    Compile("a = 1\r\nb = 2\r\n");
    ASSERT_TRUE(Draw());
    const TFormatRecord* a = RecordOf("a=1");
    ASSERT_NE(a, nullptr);
    const std::string key = a->Key;
    const int32_t x = a->Rect.Left + 5, y = a->Rect.Top + 5;
    view().Press(x, y);
    view().Release(x + 1, y);  // at most one pixel: a click
    EXPECT_TRUE(view().Items()[key].Selected);
    view().Press(x, y);
    view().Release(x + 40, y + 2);  // a drag keeps the selection as it was
    EXPECT_TRUE(view().Items()[key].Selected);
    EXPECT_EQ(view().Items()[key].DX, 40);
    EXPECT_EQ(view().Items()[key].DY, 2);

    Compile("a = 1\r\nb = 2\r\n");
    ASSERT_TRUE(Draw());
    const TFormatRecord* again = RecordOf("a=1");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(view().ItemRect(again->Key).Left, again->Rect.Left + 40);
    const auto* drawn = TextDrawing("a");
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->X1, again->Rect.Left + 3 + 40);  // drawn where it was dragged to
    // A press on nothing unselects everything.
    view().Press(5000, 5000);
    view().Release(5000, 5000);
    EXPECT_FALSE(view().IsSelected());
}

TEST_F(FormattedViewTest, SelectAllMarksOnlyItemsWhollyInTheBand) {
    Compile("a = 1\r\nb = 2\r\nc = 3\r\n");
    ASSERT_TRUE(Draw());
    const TFormatRecord* a = RecordOf("a=1");
    const TFormatRecord* b = RecordOf("b=2");
    ASSERT_TRUE(a && b);
    // The band ends in the middle of b's line.
    view().SelectAll(0, (b->Rect.Top + b->Rect.Bottom) / 2 - 5);
    EXPECT_TRUE(view().Items()[a->Key].Selected);
    EXPECT_FALSE(view().Items()[b->Key].Selected);
    EXPECT_FALSE(view().Items()[RecordOf("c=3")->Key].Selected);
}

TEST_F(FormattedViewTest, CopyPutsThePictureOfTheSelectedItemsAndUnselectsThem) {
    Compile("alpha = 1\r\nbeta = x/2\r\nx = 3\r\n");
    ASSERT_TRUE(Draw());
    const TFormatRecord* b = RecordOf("beta=x/2");
    ASSERT_NE(b, nullptr);
    view().Items()[b->Key].Selected = true;
    platform::RecordingSurface measurer;
    ASSERT_TRUE(view().CopySelection(measurer));
    ASSERT_TRUE(pictures_.Picture.has_value());
    std::vector<std::string> shown;
    for (const auto& d : pictures_.Picture->Drawings)
        if (d.What == Kind::Text) shown.push_back(d.Text);
    EXPECT_EQ(shown, (std::vector<std::string>{"b", "  =  ", "x", "2"}));  // beta in the Symbol face
    EXPECT_GT(pictures_.Width, 0);
    EXPECT_GT(pictures_.Height, 30);  // a stacked fraction
    EXPECT_FALSE(view().IsSelected());
    // Nothing selected: nothing copied.
    pictures_.Picture.reset();
    EXPECT_FALSE(view().CopySelection(measurer));
    EXPECT_FALSE(pictures_.Picture.has_value());
}

TEST_F(FormattedViewTest, CommentAloneTakesTwoLineStepsAndOneInFrontPushesTheEquation) {
    Compile("\"Energy balance\"\r\na = 1\r\n\"in front\" b = 2\r\nc = 3\r\n");
    ASSERT_TRUE(Draw());
    const TFormatRecord* comment = CommentRecord(1);
    const TFormatRecord* a = RecordOf("a=1");
    const TFormatRecord* b = RecordOf("b=2");
    const TFormatRecord* c = RecordOf("c=3");
    ASSERT_TRUE(comment && a && b && c);
    const int32_t lineStep = 15 * 3 / 4 + 1;
    EXPECT_EQ(a->Rect.Top + 1 - comment->Rect.Top, 2 * lineStep);
    // "in front" is 8 characters of 6 pixels: b starts 48 + 15 further right than c.
    EXPECT_EQ(b->Rect.Left - c->Rect.Left, 48 + 15);
    EXPECT_EQ(Texts().front(), "E");
}

TEST_F(FormattedViewTest, CommentMarkup) {
    Compile("\"!x_dot v_star T[1]\"\r\na = 1\r\n");
    ASSERT_TRUE(Draw());
    const std::vector<std::string> texts = Texts();
    // The "!" is dropped; its kind draws in the second comment colour.
    ASSERT_GE(texts.size(), 5u);
    EXPECT_EQ(texts[0], "x");
    const auto* x = TextDrawing("x");
    EXPECT_EQ(x->Color, ColorIndexToRGB(Preferences.CommentColors[1]));
    int32_t dots = 0;
    for (const auto& d : surface_.Drawings)
        if (d.What == Kind::Circle) ++dots;
    EXPECT_EQ(dots, 1);
    EXPECT_NE(TextDrawing("*"), nullptr);
    const auto* t = TextDrawing("T");
    const auto* one = TextDrawing("1");
    ASSERT_TRUE(t && one);
    EXPECT_LT(one->Size, t->Size);
    EXPECT_GT(one->Y1, t->Y1);
}

TEST_F(FormattedViewTest, LongCommentWrapsAtABlankWithoutEmptyLines) {
    Compile("\"aaaa bbbb cccc dddd eeee ffff gggg hhhh         \"\r\na = 1\r\n");
    ASSERT_TRUE(Draw(200));
    std::vector<int32_t> lines;
    for (const auto& d : surface_.Drawings)
        if (d.What == Kind::Text && d.Text != " " && d.Color != 0 && (lines.empty() || lines.back() != d.Y1))
            lines.push_back(d.Y1);
    ASSERT_GE(lines.size(), 2u);
    for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i] - lines[i - 1], (15 * 3 / 4 + 1) * 4 / 3);
    for (const auto& d : surface_.Drawings)
        if (d.What == Kind::Text && d.Color != 0) {
            EXPECT_LE(d.X1, 200 - 40) << d.Text;
        }
}

TEST_F(FormattedViewTest, ProcedureCallWithThreeOutputsIsDrawnWholeOnce) {
    Compile("PROCEDURE p(x : a, b, c)\r\na := x\r\nb := 2*x\r\nc := 3*x\r\nEND\r\nCALL p(2 : u, v, w)\r\n");
    ASSERT_TRUE(Draw());
    const std::vector<std::string> texts = Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Call  "), 1);
    const auto call = std::find(texts.begin(), texts.end(), "Call  ");
    ASSERT_NE(call, texts.end());
    const std::vector<std::string> tail(call, std::min(call + 8, texts.end()));
    EXPECT_EQ(tail, (std::vector<std::string>{"Call  ", "p", "(", "2", " : ", "u", ", ", "v"}));
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Procedure"), texts.end());
}

// Every kind of call with outputs is drawn once, whole: "Call  ", the bold name, the
// inputs, the separator and the outputs; the texts from "Call  " on, in drawing order.
TEST_F(FormattedViewTest, CallsWithOutputsAreDrawnWhole) {
    const std::string folder = MakeTempFolder();
    PlaceTestLibrary(TestLibrary::Sound, folder, "routines.so");
    ASSERT_TRUE(ScanLibraryFolder(folder));
    const std::string module = "MODULE Pipe(k, Q : dP)\r\n  dP = k*Q^2\r\nEND\r\n";
    struct Case {
        std::string model;
        std::vector<std::vector<std::string>> calls;
    } cases[] = {
        // An external procedure with its text and three outputs; without a text none
        // is shown.
        {"CALL STATS('x', 1, 2, 3 : s, p, m)\r\n",
         {{"Call  ", "STATS", "(", "'x'", ", ", "1", ", ", "2", ", ", "3", " : ", "s", ", ", "p", ", ", "m", ")"}}},
        // A text of one blank written by the user is the user's and is shown.
        {"CALL STATS(' ', 1, 2, 3 : s, p, m)\r\n",
         {{"Call  ", "STATS", "(", "' '", ", ", "1", ", ", "2", ", ", "3", " : ", "s", ", ", "p", ", ", "m", ")"}}},
        {"CALL STATS(4, 5 : s, p, m)\r\n",
         {{"Call  ", "STATS", "(", "4", ", ", "5", " : ", "s", ", ", "p", ", ", "m", ")"}}},
        // A MODULE called from the main program (one instance of its equations).
        {module + "CALL Pipe(2, 3 : dP1)\r\n", {{"Call  ", "Pipe", "(", "2", ", ", "3", " : ", "dP1", ")"}}},
        // A header without the colon: the outputs follow the list separator.
        {"MODULE Pipe(k, Q, dP)\r\n  dP = k*Q^2\r\nEND\r\nCALL Pipe(2, 3, dP1)\r\n",
         {{"Call  ", "Pipe", "(", "2", ", ", "3", ", ", "dP1", ")"}}},
        // Called inside another MODULE: one record per output, drawn on the last.
        {module + "MODULE Twice(a : b, c)\r\n  CALL Pipe(a, 2 : b)\r\n  c = 2*b\r\nEND\r\nCALL Twice(1 : u, v)\r\n",
         {{"Call  ", "Pipe", "(", "a", ", ", "2", " : ", "b", ")"},
          {"Call  ", "Twice", "(", "1", " : ", "u", ", ", "v", ")"}}},
    };
    for (const Case& c : cases) {
        Compile(c.model);
        ASSERT_TRUE(Draw()) << c.model;
        EXPECT_EQ(ErrorCode, 0) << c.model;
        const std::vector<std::string> texts = Texts();
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "Call  "), static_cast<std::ptrdiff_t>(c.calls.size()))
            << c.model << ::testing::PrintToString(texts);
        for (const std::vector<std::string>& call : c.calls)
            EXPECT_NE(std::search(texts.begin(), texts.end(), call.begin(), call.end()), texts.end())
                << c.model << ::testing::PrintToString(texts);
        // The instance's own equations and links are not shown.
        for (const std::string& t : texts) EXPECT_EQ(t.find('@'), std::string::npos) << c.model;
    }
}

// An external function: its bold name and, first among the arguments, its text.
TEST_F(FormattedViewTest, ExternalFunctionsShowTheirTextFirst) {
    const std::string folder = MakeTempFolder();
    PlaceTestLibrary(TestLibrary::Sound, folder, "routines.so");
    ASSERT_TRUE(ScanLibraryFolder(folder));
    const DrawnCase cases[] = {
        {"n = TEXTLEN('abcd', 1)", {"TEXTLEN", "(", "'abcd'", ", ", "1", ")"}},
        // Written after the inputs, the text still comes first.
        {"n = TEXTLEN(1, 'abcd')", {"TEXTLEN", "(", "'abcd'", ", ", "1", ")"}},
        {"s$ = 'abc'\r\nn = TEXTLEN(s$, 0)", {"TEXTLEN", "(", "s$", ", ", "0", ")"}},
        // Without a text only the inputs.
        {"y = CUBE(3)", {"CUBE", "(", "3", ")"}},
    };
    for (const DrawnCase& c : cases) ExpectDrawn(c.equation, c.shown);
}

// Only the name pi is drawn as the Greek letter (p in the Symbol face); the number
// 3.14159265359 typed is drawn as typed, though both compile to the same value.
TEST_F(FormattedViewTest, PiIsDrawnOnlyWhereTheNameIsWritten) {
    struct Case {
        const char* equation;
        std::vector<std::string> shown;
        int pis;  // the Greek letters drawn
    } cases[] = {
        {"y = 3.14159265359*2", {"3.14159265359", " \xB7 ", "2"}, 0},
        {"y = pi*2", {"p", " \xB7 ", "2"}, 1},
        {"y = pi + 3.14159265359", {"p", " + ", "3.14159265359"}, 1},
        {"y = 3.14159265359 + PI", {"3.14159265359", " + ", "p"}, 1},
        {"y = sin(3.14159265359/2) + 2*pi", {"3.14159265359", "2", " + ", "2", " \xB7 ", "p"}, 1},
    };
    for (const Case& c : cases) {
        ExpectDrawn(c.equation, c.shown);
        int pis = 0;
        for (const auto& d : surface_.Drawings)
            if (d.What == Kind::Text && d.Text == "p" && d.Style == platform::tsSymbol) ++pis;
        EXPECT_EQ(pis, c.pis) << c.equation;
    }
}

// A user function is named as variables are: eta_fin begins with the Greek eta of the
// variable eta, in the call and on the routine's header line; a Latin name stays bold.
TEST_F(FormattedViewTest, AUserFunctionIsNamedAsVariablesAre) {
    Preferences.ShowSubscripts = 1;
    Compile("FUNCTION eta_fin(m)\r\n  eta_fin := m/2\r\nEND\r\nFUNCTION fin(m)\r\n  fin := m\r\nEND\r\n"
            "eta = eta_fin(4) + fin(1)\r\n");
    ASSERT_TRUE(Draw());
    // Texts in the Symbol face: eta's, the call's, the header's, the End line's and
    // the function's own value's inside the body.
    int greek = 0, boldFin = 0;
    std::string variable;
    for (const auto& d : surface_.Drawings) {
        if (d.What != Kind::Text) continue;
        if (d.Style == platform::tsSymbol) {
            if (variable.empty()) variable = d.Text;
            EXPECT_EQ(d.Text, variable);
            ++greek;
        }
        EXPECT_EQ(d.Text.find("eta"), std::string::npos) << d.Text;
        if (d.Text == "fin" && d.Style == platform::tsBold) ++boldFin;
    }
    EXPECT_EQ(greek, 5) << ::testing::PrintToString(Texts());
    EXPECT_EQ(variable, "h");
    // fin: its header, End line and call.
    EXPECT_EQ(boldFin, 3);
}

// A FUNCTION that takes main-program variables by $COMMON names them on a second
// header line; its statements start below it.
TEST_F(FormattedViewTest, CommonVariablesOfAFunctionStandOnASecondHeaderLine) {
    Compile("FUNCTION f(x)\r\n$COMMON g, h\r\n  f := x + g*h\r\nEND\r\ng = 2\r\nh = 3\r\ny = f(1)\r\n");
    ASSERT_TRUE(Draw());
    EXPECT_EQ(ErrorCode, 0);
    const auto* header = TextDrawing("Function");
    const auto* common = TextDrawing("$Common ");
    ASSERT_TRUE(header && common);
    EXPECT_EQ(common->X1, header->X1);
    EXPECT_EQ(common->Y1, header->Y1 + state_.LineHeight);
    const std::vector<std::string> texts = Texts();
    const auto at = std::find(texts.begin(), texts.end(), "$Common ");
    ASSERT_GE(texts.end() - at, 4);
    EXPECT_EQ(std::vector<std::string>(at, at + 4), (std::vector<std::string>{"$Common ", "g", ", ", "h"}));
    // Neither name is a parameter of the header.
    EXPECT_EQ(std::count(texts.begin(), at, "g"), 0);
    // The first statement stands below the $Common line.
    const auto statement = std::find_if(surface_.Drawings.begin(), surface_.Drawings.end(), [](const auto& d) {
        return d.What == Kind::Text && d.Text == "f" && d.Y1 > 0;
    });
    const auto second = std::find_if(statement + 1, surface_.Drawings.end(),
                                     [](const auto& d) { return d.What == Kind::Text && d.Text == "f"; });
    ASSERT_NE(second, surface_.Drawings.end());
    EXPECT_GE(second->Y1, common->Y1 + state_.LineHeight);
}

// The table functions name their lookup file and its columns as the call wrote them;
// an interpolation's last argument is the given column = its value.
TEST_F(FormattedViewTest, TableFunctionsNameTheirFileAndColumns) {
    const std::string folder = MakeTempFolder();
    LookupSearchFolders = [folder] { return std::vector<std::string>{folder}; };
    std::ofstream(folder + "/steam.txt", std::ios::binary)
        << "-1 -2\r\nF2 Temp\r\nE3 Pressure\r\n10 1.2\r\n20 2.3\r\n30 4.2\r\n";
    // Texts from the function's name on.
    const DrawnCase cases[] = {
        {"p = Interpolate('steam.txt', 'Pressure', 'Temp', Temp=25)",
         {"Interpolate", "(", "'steam.txt'", ", ", "'Pressure'", ", ", "'Temp'", ", ", "Temp", "=", "25", ")"}},
        // Written the other way round, the compiler swaps the columns; the view does not.
        {"p = Interpolate('steam.txt', 'Temp', 'Pressure', Temp=25)",
         {"Interpolate", "(", "'steam.txt'", ", ", "'Temp'", ", ", "'Pressure'", ", ", "Temp", "=", "25", ")"}},
        {"p = Lookup('steam.txt', 2, 'Pressure')",
         {"Lookup", "(", "'steam.txt'", ", ", "2", ", ", "'Pressure'", ")"}},
        {"t = LookupRow('steam.txt', 'Pressure', 3)",
         {"LookupRow", "(", "'steam.txt'", ", ", "'Pressure'", ", ", "3", ")"}},
    };
    for (const DrawnCase& c : cases) ExpectDrawn(c.equation, c.shown);
    LookupSearchFolders = nullptr;
}

// A MODULE deleted from the text is no longer drawn, although its record stays.
TEST_F(FormattedViewTest, ADeletedModuleIsNotDrawn) {
    Compile("MODULE Pipe(k, Q : dP)\r\n  dP = k*Q^2\r\nEND\r\nCALL Pipe(2, 3 : dP1)\r\n");
    ASSERT_TRUE(Draw());
    ASSERT_NE(TextDrawing("MODULE"), nullptr);
    Compile("y = 2\r\n");
    ASSERT_TRUE(Draw());
    EXPECT_EQ(TextDrawing("MODULE"), nullptr);
    EXPECT_EQ(TextDrawing("Pipe"), nullptr);
    EXPECT_NE(TextDrawing("y"), nullptr);
}

TEST_F(FormattedViewTest, IfBlocksInAProcedureAreIndented) {
    Compile("FUNCTION f(x)\r\nIF (x > 1) THEN\r\nf := 1\r\nELSE\r\nf := 2\r\nENDIF\r\nEND\r\ny = f(2)\r\n");
    ASSERT_TRUE(Draw());
    const auto* ifBox = TextDrawing("If  ");
    const auto* elseBox = TextDrawing("Else");
    const auto* endIf = TextDrawing("EndIf");
    ASSERT_TRUE(ifBox && elseBox && endIf);
    EXPECT_NE(TextDrawing("  Then"), nullptr);
    EXPECT_NE(TextDrawing(" > "), nullptr);
    const int32_t step = 3 * 6;  // three characters of the base font
    EXPECT_EQ(endIf->X1, ifBox->X1);
    EXPECT_EQ(elseBox->X1, ifBox->X1 + step - step / 2);
    // The statements inside stand one step further in.
    const auto* one = TextDrawing("1");
    ASSERT_NE(one, nullptr);
    const auto* f = &*std::find_if(surface_.Drawings.begin(), surface_.Drawings.end(),
                                    [&](const auto& d) { return d.Text == "f" && d.Y1 > ifBox->Y1; });
    EXPECT_EQ(f->X1, ifBox->X1 + step);
}

TEST_F(FormattedViewTest, DuplicateBlockShowsItsFirstEquationAndItsRange) {
    Compile("DUPLICATE i=1,3\r\nX[i] = i\r\nEND\r\n");
    ASSERT_TRUE(Draw());
    const std::vector<std::string> texts = Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "  =  "), 1);
    const auto range = std::find(texts.begin(), texts.end(), "for ");
    ASSERT_NE(range, texts.end());
    const std::vector<std::string> tail(range, std::min(range + 5, texts.end()));
    EXPECT_EQ(tail, (std::vector<std::string>{"for ", " i", " = ", "1  to  ", "3"}));
}

// Every statement of a block is shown once with its range line, whatever the limits
// and however many statements the block holds; a nested block's statement names the
// loops whose index it uses.
TEST_F(FormattedViewTest, EachStatementOfABlockIsShownOnceWithItsRange) {
    struct Case {
        const char* model;
        int equals;                                  // "  =  " drawn
        std::vector<std::vector<std::string>> ranges;  // the range lines, in order
    };
    const Case cases[] = {
        {"N = 6\r\nDUPLICATE i=1,N\r\nX[i] = i\r\nY[i] = 2*X[i]\r\nEND\r\n", 3,
         {{"for ", " i", " = ", "1  to  ", "N"}, {"for ", " i", " = ", "1  to  ", "N"}}},
        {"DUPLICATE j=1,5\r\nA[j] = j; B[j] = A[j]^2\r\nEND\r\n", 2,
         {{"for ", " j", " = ", "1  to  ", "5"}, {"for ", " j", " = ", "1  to  ", "5"}}},
        // One copy only: the range still says which index it stands for.
        {"M = 1\r\nDUPLICATE k=1,M\r\nZ[k] = 3\r\nEND\r\n", 2, {{"for ", " k", " = ", "1  to  ", "M"}}},
        {"DUPLICATE i=1,2\r\nP[i] = i\r\nDUPLICATE j=1,3\r\nQ[i,j] = i*j\r\nEND\r\nEND\r\n", 2,
         {{"for ", " i", " = ", "1  to  ", "2"},
          {"for ", " i", " = ", "1  to  ", "2", ",", " j", " = ", "1  to  ", "3"}}},
    };
    for (const Case& c : cases) {
        Compile(c.model);
        ASSERT_TRUE(Draw()) << c.model;
        const std::vector<std::string> texts = Texts();
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "  =  "), c.equals) << c.model << ::testing::PrintToString(texts);
        // A range line: "for ", the index, " = ", the lower limit, the upper; a nested
        // loop's five more after the list separator.
        std::vector<std::vector<std::string>> ranges;
        for (auto at = std::find(texts.begin(), texts.end(), "for "); at != texts.end();
             at = std::find(at + 1, texts.end(), "for ")) {
            const bool nested = texts.end() - at > 5 && at[5] == ",";
            ranges.emplace_back(at, at + std::min<std::ptrdiff_t>(nested ? 10 : 5, texts.end() - at));
        }
        EXPECT_EQ(ranges, c.ranges) << c.model << ::testing::PrintToString(texts);
    }
}

// A block's statement is drawn as written, with its index: X[i] = 2*i, not its first
// copy X[1] = 2*1; drawing it leaves the model's lists and solution state alone.
TEST_F(FormattedViewTest, ABlocksStatementIsDrawnWithItsIndex) {
    Compile("N = 4\r\nDUPLICATE i=1,N\r\nX[i] = 2*i {twice}\r\nEND\r\n");
    const int32_t used = MainModule->NumUsed, solve = MainModule->NumSolve;
    const std::size_t variables = MainModule->Variables.size();
    const uint8_t solved = SolutionAvailable;
    ASSERT_TRUE(Draw());
    EXPECT_EQ(ErrorCode, 0);
    const std::vector<std::string> texts = Texts();
    const std::vector<std::string> written = {"X", "i", "  =  ", "2"};
    const auto at = std::search(texts.begin(), texts.end(), written.begin(), written.end());
    ASSERT_NE(at, texts.end()) << ::testing::PrintToString(texts);
    // No 1 of the first copy (the lower limit reads "1  to  ").
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "1"), 0) << ::testing::PrintToString(texts);
    EXPECT_EQ(MainModule->NumUsed, used);
    EXPECT_EQ(MainModule->NumSolve, solve);
    EXPECT_LE(MainModule->Variables.size(), variables + 2);  // at most i and X[i], unused
    EXPECT_EQ(SolutionAvailable, solved);
    // A second pass draws the same.
    ASSERT_TRUE(Draw());
    EXPECT_EQ(Texts(), texts);
}

// A comment after an equation stands on that equation's row only: the rows below
// start at the left edge again, however many of them follow such a comment.
TEST_F(FormattedViewTest, AUnitsCommentAfterAnEquationPushesNoLaterRow) {
    Compile("m_h = 0.2 \"[kg/s]\"\r\na = 1\r\nb = 2 \"[m]\"\r\nc = 3\r\nd = 4; e = 5\r\n");
    ASSERT_TRUE(Draw());
    const TFormatRecord* m = RecordOf("m_h=0.2");
    const TFormatRecord* comment = CommentRecord(1);
    ASSERT_TRUE(m && comment);
    EXPECT_EQ(comment->Rect.Left, m->Rect.Right - 3 + 15);
    for (const char* text : {"a=1", "b=2", "c=3", "d=4"}) {
        const TFormatRecord* r = RecordOf(text);
        ASSERT_NE(r, nullptr) << text;
        EXPECT_EQ(r->Rect.Left, m->Rect.Left) << text;
    }
    // An equation after another on its line still stands 10 units after it.
    EXPECT_EQ((RecordOf("e=5")->Rect.Left + 3) - (RecordOf("d=4")->Rect.Right - 3), 10);
}

// A block whose limit is a variable is drawn as one with a number: its first copy
// and the range line, the limit as written.
TEST_F(FormattedViewTest, DuplicateBlockWithAVariableLimitShowsOneCopyAndItsRange) {
    Compile("N = 30\r\nDUPLICATE i=1,N\r\nX[i] = i\r\nEND\r\n");
    ASSERT_TRUE(Draw());
    const std::vector<std::string> texts = Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "  =  "), 2) << ::testing::PrintToString(texts);
    const auto range = std::find(texts.begin(), texts.end(), "for ");
    ASSERT_NE(range, texts.end()) << ::testing::PrintToString(texts);
    const std::vector<std::string> tail(range, std::min(range + 5, texts.end()));
    EXPECT_EQ(tail, (std::vector<std::string>{"for ", " i", " = ", "1  to  ", "N"}));
}

// An element whose subscript only run time knows (a[i] inside a FUNCTION) is drawn
// as the array's name with the index as its subscript, beside it as a[1]'s, and the
// model that solves is shown.
TEST_F(FormattedViewTest, ARunTimeSubscriptInAFunctionIsDrawnAsAnElement) {
    Compile("FUNCTION f(x)\r\n  a[1] := x\r\n  a[2] := 2*x\r\n  i := 2\r\n  f := a[i]\r\nEND\r\ny = f(3)\r\n");
    ASSERT_TRUE(Draw());
    EXPECT_EQ(ErrorCode, 0);
    const std::vector<std::string> texts = Texts();
    const std::vector<std::string> shown = {"f", " := ", "a", "i"};
    EXPECT_NE(std::search(texts.begin(), texts.end(), shown.begin(), shown.end()), texts.end())
        << ::testing::PrintToString(texts);
    // The index is a subscript: smaller and lower than the name.
    const auto element = std::search(texts.begin(), texts.end(), shown.begin(), shown.end());
    ASSERT_NE(element, texts.end());
    const std::size_t at = static_cast<std::size_t>(element - texts.begin()) + 2;
    std::vector<const platform::RecordedDrawing*> drawn;
    for (const auto& d : surface_.Drawings)
        if (d.What == Kind::Text) drawn.push_back(&d);
    ASSERT_LT(at + 1, drawn.size());
    EXPECT_GT(drawn[at + 1]->Y1, drawn[at]->Y1);
    // Beside the name, not on it: one unit past the name's letter (6 wide), where a
    // written subscript (a[1]) stands.
    EXPECT_EQ(drawn[at + 1]->X1, drawn[at]->X1 + 7);
    const auto* written = TextDrawing("1");
    const auto* name = written ? &*std::prev(std::find_if(surface_.Drawings.begin(), surface_.Drawings.end(),
                                                           [&](const auto& d) { return &d == written; }))
                               : nullptr;
    ASSERT_TRUE(written && name && name->Text == "a");
    EXPECT_EQ(written->X1 - name->X1, drawn[at + 1]->X1 - drawn[at]->X1);
}

// A CALL inside a DUPLICATE block is drawn once, as written: its arguments with the
// loop index (Fill(i : Z_i)), not its first copy's (Fill(1 : Z_1)), followed by the
// block's range; whatever is called, a PROCEDURE, a MODULE or a library's procedure.
TEST_F(FormattedViewTest, ACallInABlockIsDrawnAsWrittenWithItsRange) {
    const std::string folder = MakeTempFolder();
    PlaceTestLibrary(TestLibrary::Sound, folder, "routines.so");
    ASSERT_TRUE(ScanLibraryFolder(folder));
    const auto calls = reinterpret_cast<int (*)()>(
        platform::SharedLibrarySymbol(FindExternalProcedure("STATS")->LibraryHandle, "QelTestCallCount"));
    ASSERT_NE(calls, nullptr);
    const std::string procedures = "PROCEDURE Fill(k : z)\r\n  z := 2*k\r\nEND\r\n"
                                   "PROCEDURE Two(k : z, w)\r\n  z := k\r\n  w := 3*k\r\nEND\r\n"
                                   "MODULE Pipe(k : dP)\r\n  dP = k*2\r\nEND\r\n";
    struct Case {
        std::string model;
        std::vector<std::string> call;
    } cases[] = {
        {"DUPLICATE i=1,4\r\n  CALL Fill(i : Z[i])\r\nEND\r\n",
         {"Call  ", "Fill", "(", "i", " : ", "Z", "i", ")", "        ", "for ", " i", " = ", "1  to  ", "4"}},
        {"N = 3\r\nDUPLICATE j=1,N\r\n  CALL Two(j : A[j], B[j])\r\nEND\r\n",
         {"Call  ", "Two", "(", "j", " : ", "A", "j", ", ", "B", "j", ")", "        ", "for ", " j", " = ", "1  to  ",
          "N"}},
        // An argument that is an expression of the index, and one without it.
        {"DUPLICATE j=2,3\r\n  CALL Two(2*j+1 : A[j], B[j])\r\nEND\r\n",
         {"Call  ", "Two", "(", "2", " \xB7 ", "j", " + ", "1", " : ", "A", "j", ", ", "B", "j", ")", "        ", "for ",
          " j", " = ", "2  to  ", "3"}},
        // A MODULE's CALL.
        {"DUPLICATE i=1,3\r\n  CALL Pipe(i : D[i])\r\nEND\r\n",
         {"Call  ", "Pipe", "(", "i", " : ", "D", "i", ")", "        ", "for ", " i", " = ", "1  to  ", "3"}},
        {"DUPLICATE i=1,2\r\n  CALL Pipe(3*i : D[i])\r\nEND\r\n",
         {"Call  ", "Pipe", "(", "3", " \xB7 ", "i", " : ", "D", "i", ")", "        ", "for ", " i", " = ", "1  to  ",
          "2"}},
        // A library's procedure: its text first.
        {"DUPLICATE i=1,2\r\n  CALL STATS('x', i, 2, 3 : S[i], P[i], M[i])\r\nEND\r\n",
         {"Call  ", "STATS", "(", "'x'", ", ", "i", ", ", "2", ", ", "3", " : ", "S", "i", ", ", "P", "i", ", ", "M", "i",
          ")", "        ", "for ", " i", " = ", "1  to  ", "2"}},
        // A MODULE's CALL inside a MODULE, of one the main program calls too.
        {"MODULE Net(a : s)\r\n  DUPLICATE j=1,2\r\n    CALL Pipe(a*j : q[j])\r\n  END\r\n  s = q[1] + q[2]\r\nEND\r\n"
         "CALL Net(3 : S)\r\nCALL Pipe(1 : P1)\r\n",
         {"Call  ", "Pipe", "(", "a", " \xB7 ", "j", " : ", "q", "j", ")", "        ", "for ", " j", " = ", "1  to  ",
          "2"}},
        // Nested blocks: both ranges.
        {"DUPLICATE i=1,2\r\n  DUPLICATE j=1,2\r\n    CALL Fill(i*j : Q[i,j])\r\n  END\r\nEND\r\n",
         {"Call  ", "Fill", "(", "i", " \xB7 ", "j", " : ", "Q", "i,j", ")", "        ", "for ", " i", " = ", "1  to  ",
          "2", ",", " j", " = ", "1  to  ", "2"}},
    };
    for (const Case& c : cases) {
        ClearCompiledCode();
        Compile(procedures + c.model);
        const int callsBefore = calls();
        // How each MODULE is called.
        const auto moduleCalls = [] {
            std::vector<int> marks;
            for (const TModuleRecord* m : ModuleList)
                if (m) marks.insert(marks.end(), {m->IsUsed, m->IsInstanced, m->CallerIndex, m->NumCalls});
            return marks;
        };
        const std::vector<int> modulesBefore = moduleCalls();
        ASSERT_TRUE(Draw()) << c.model;
        EXPECT_EQ(ErrorCode, 0) << c.model;
        // Drawing runs no routine and changes no MODULE's calls.
        EXPECT_EQ(calls(), callsBefore) << c.model;
        EXPECT_EQ(moduleCalls(), modulesBefore) << c.model;
        const std::vector<std::string> texts = Texts();
        // The block's CALL once, its later copies not at all.
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "for "), 1) << c.model << ::testing::PrintToString(texts);
        int found = 0;
        for (auto at = texts.begin(); (at = std::search(at, texts.end(), c.call.begin(), c.call.end())) != texts.end(); ++at)
            ++found;
        EXPECT_EQ(found, 1) << c.model << ::testing::PrintToString(texts);
        // The instance's own equations and links are not shown.
        for (const std::string& t : texts) EXPECT_EQ(t.find('@'), std::string::npos) << c.model;
    }
}

// Inside a FUNCTION or PROCEDURE, and in complex mode, a block's statement is drawn
// as written too, with its index and the block's range; so is a CALL in a block
// inside a PROCEDURE. Drawing leaves the model as it was: it solves to the same values.
TEST_F(FormattedViewTest, ABlocksStatementIsDrawnAsWrittenInRoutinesAndInComplexMode) {
    Preferences.ShowSubscripts = 1;
    struct Case {
        std::string model;
        std::vector<std::vector<std::string>> shown;  // each drawn once, one text after another
        const char* variable;                           // solved before and after drawing
        int ranges = 0;                                 // range lines: one per statement shown
    } cases[] = {
        {"FUNCTION f(z)\r\n  DUPLICATE k=1,3\r\n    A[k] := k*z\r\n  END\r\n  f := A[1] + A[2] + A[3]\r\nEND\r\n"
         "y = f(2)\r\n",
         {{"A", "k", " := ", "k", " \xB7 ", "z", "        ", "for ", " k", " = ", "1  to  ", "3"}},
         "y"},
        // Two statements, one without the index.
        {"PROCEDURE P(z : s)\r\n  s := 0\r\n  DUPLICATE k=1,4\r\n    s := s + k*z\r\n    t := s\r\n  END\r\n"
         "END\r\nCALL P(2 : S)\r\n",
         {{"s", " := ", "s", " + ", "k", " \xB7 ", "z", "        ", "for ", " k", " = ", "1  to  ", "4"},
          {"t", " := ", "s", "        ", "for ", " k", " = ", "1  to  ", "4"}},
         "S"},
        // Nested blocks in a FUNCTION.
        {"FUNCTION g(z)\r\n  DUPLICATE j=1,2\r\n    DUPLICATE k=1,2\r\n      M[j,k] := j*k*z\r\n    END\r\n  END\r\n"
         "  g := M[1,1] + M[2,2]\r\nEND\r\ny = g(3)\r\n",
         {{"M", "j,k", " := ", "j", " \xB7 ", "k", " \xB7 ", "z", "        ", "for ", " j", " = ", "1  to  ", "2", ",",
           " k", " = ", "1  to  ", "2"}},
         "y"},
        // A CALL in a block inside a PROCEDURE.
        {"PROCEDURE Fill(k : z)\r\n  z := 2*k\r\nEND\r\n"
         "PROCEDURE Outer(n : t)\r\n  DUPLICATE j=1,3\r\n    CALL Fill(j*n : Z[j])\r\n  END\r\n"
         "  t := Z[1] + Z[2] + Z[3]\r\nEND\r\nCALL Outer(2 : T)\r\n",
         {{"Call  ", "Fill", "(", "j", " \xB7 ", "n", " : ", "Z", "j", ")", "        ", "for ", " j", " = ", "1  to  ",
           "3"}},
         "T"},
        // IFs: a one-line IF with its ELSE branch, and an IF block.
        {"FUNCTION h(x)\r\n  s := 0\r\n  DUPLICATE k=1,3\r\n    IF (x > k) THEN s := s + k ELSE s := s - k\r\n"
         "  END\r\n  h := s\r\nEND\r\ny = h(2)\r\n",
         {{"If  ", "(", "x", " > ", "k", ")", "  Then", "        ", "for ", " k", " = ", "1  to  ", "3"},
          {"s", " := ", "s", " + ", "k", "        ", "for ", " k", " = ", "1  to  ", "3"},
          {"  Else  ", "s", " := ", "s", " ", "\x96", " ", "k"}},
         "y", 2},
        {"FUNCTION h(x)\r\n  s := 0\r\n  DUPLICATE k=1,3\r\n    IF (x > k) THEN\r\n      s := s + k\r\n    ELSE\r\n"
         "      s := s - k\r\n    ENDIF\r\n  END\r\n  h := s\r\nEND\r\ny = h(2)\r\n",
         {{"If  ", "(", "x", " > ", "k", ")", "  Then", "        ", "for ", " k", " = ", "1  to  ", "3"},
          {"s", " := ", "s", " + ", "k", "        ", "for ", " k", " = ", "1  to  ", "3"},
          {"Else", "        ", "for ", " k", " = ", "1  to  ", "3"},
          {"s", " := ", "s", " ", "\x96", " ", "k", "        ", "for ", " k", " = ", "1  to  ", "3"},
          {"EndIf", "        ", "for ", " k", " = ", "1  to  ", "3"}},
         "y"},
        // Complex mode: the names as written, without the parts the compiler adds.
        {"$COMPLEX ON\r\nz = 2 + 3*i\r\nDUPLICATE k=1,3\r\n  A[k] = k*z\r\nEND\r\n",
         {{"A", "k", "  =  ", "k", " \xB7 ", "z", "        ", "for ", " k", " = ", "1  to  ", "3"}},
         "A[2]_r"},
        // ... with arrays on both sides and a function.
        {"$COMPLEX ON\r\nz = 1 + 2*i\r\nDUPLICATE k=2,3\r\n  B[k] = k + z\r\n  C[k] = B[k]*conj(z)\r\nEND\r\n",
         {{"B", "k", "  =  ", "k", " + ", "z", "        ", "for ", " k", " = ", "2  to  ", "3"},
          {"C", "k", "  =  ", "B", "k", " \xB7 ", "conj", "(", "z", ")", "        ", "for ", " k", " = ", "2  to  ", "3"}},
         "C[3]_i"},
    };
    for (const Case& c : cases) {
        ClearCompiledCode();  // as the Solve command does: no routine of the case before
        Solve(c.model);
        ASSERT_EQ(ErrorCode, 0) << c.model << MessageText;
        const Extended solved = ValueOf(c.variable);
        ASSERT_NE(solved, BlankValue) << c.model;
        const std::string written = editor_.Text();
        // Each routine's locals: their names in order, and its table of them.
        const auto locals = [] {
            std::vector<std::string> names;
            for (int32_t r = 1; r <= RoutineCount; ++r) {
                if (!RoutineTable[r]) continue;
                for (const TParamRecord* p = RoutineTable[r]->Params; p; p = p->Next) names.push_back(p->Name);
                names.push_back(std::to_string(RoutineTable[r]->Locals.size()));
            }
            return names;
        };
        const std::vector<std::string> localsBefore = locals();
        ASSERT_TRUE(Draw()) << c.model;
        EXPECT_EQ(ErrorCode, 0) << c.model;
        EXPECT_EQ(locals(), localsBefore) << c.model;
        const std::vector<std::string> texts = Texts();
        for (const std::vector<std::string>& shown : c.shown) {
            int found = 0;
            for (auto at = texts.begin(); (at = std::search(at, texts.end(), shown.begin(), shown.end())) != texts.end();
                 ++at)
                ++found;
            EXPECT_EQ(found, 1) << c.model << ::testing::PrintToString(shown) << ::testing::PrintToString(texts);
        }
        // Each statement of a block once: no later copy.
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "for "),
                  c.ranges > 0 ? c.ranges : static_cast<std::ptrdiff_t>(c.shown.size()))
            << c.model << ::testing::PrintToString(texts);
        // The text is the user's still, and the model solves as before.
        EXPECT_EQ(editor_.Text(), written) << c.model;
        ClearCompiledCode();
        Solve(written);
        ASSERT_EQ(ErrorCode, 0) << c.model << MessageText;
        EXPECT_EQ(ValueOf(c.variable), solved) << c.model;
        // A new pass draws the same.
        ASSERT_TRUE(Draw()) << c.model;
        EXPECT_EQ(Texts(), texts) << c.model;
    }
}

TEST_F(FormattedViewTest, FunctionsWithoutDisplayNamesAndLongArrayRangesAreDrawn) {
    // The table-row count and the random numbers are drawn by name, not refused; an
    // expanded range of more than a thousand elements fits the operand stack.
    std::string text = "y = NTABLEROWS('Parametric') + RANDOM(0, 1)\r\nDUPLICATE i=1,1200\r\nX[i] = i\r\nEND\r\n"
                       "z = MAX(X[1..1200])\r\n";
    Compile(text);
    ASSERT_TRUE(Draw());
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_NE(TextDrawing("NTableRows"), nullptr);
    EXPECT_NE(TextDrawing("Random"), nullptr);
    EXPECT_NE(TextDrawing("Max"), nullptr);
}

// A range in a list function is drawn as the range the user wrote, in its place, not
// as its elements one by one; elements written one by one stay so, even beside a range
// or when the same range is written elsewhere in the equation.
TEST_F(FormattedViewTest, ArrayRangesInListFunctionsAreDrawnAsRanges) {
    Preferences.ShowSubscripts = 1;
    struct Case {
        std::string equation;
        std::vector<std::vector<std::string>> calls;  // a subscript is drawn as a text of its own
    } cases[] = {
        {"z = MAX(X[2..4], 7)", {{"Max", "(", "X", "2", "..", "X", "4", ", ", "7", ")"}}},
        {"w = MIN(X[1], X[2])", {{"Min", "(", "X", "1", ", ", "X", "2", ")"}}},
        // The element after a range continues its run but was written on its own.
        {"z = MAX(X[1..3], X[4])", {{"Max", "(", "X", "1", "..", "X", "3", ", ", "X", "4", ")"}}},
        // Two ranges side by side stay two.
        {"z = MAX(X[1..2], X[3..5])", {{"Max", "(", "X", "1", "..", "X", "2", ", ", "X", "3", "..", "X", "5", ")"}}},
        // The same elements written one by one and, elsewhere, as a range.
        {"y = SUM(X[1], X[2], X[3]) + MAX(X[1..3])",
         {{"Sum", "(", "X", "1", ", ", "X", "2", ", ", "X", "3", ")"}, {"Max", "(", "X", "1", "..", "X", "3", ")"}}},
        {"y = MAX(X[1..3]) + SUM(X[1], X[2], X[3])",
         {{"Max", "(", "X", "1", "..", "X", "3", ")"}, {"Sum", "(", "X", "1", ", ", "X", "2", ", ", "X", "3", ")"}}},
        // A list call inside a summand is expanded with it and does not shift the
        // ranges of the calls after it.
        {"y = SUM(MAX(X[j], 1), j=1,2) + MAX(X[1..3])", {{"Max", "(", "X", "1", "..", "X", "3", ")"}}},
    };
    for (const Case& c : cases) {
        Compile("DUPLICATE i=1,5\r\nX[i] = i\r\nEND\r\n" + c.equation + "\r\n");
        ASSERT_TRUE(Draw()) << c.equation;
        EXPECT_EQ(ErrorCode, 0) << c.equation;
        const std::vector<std::string> texts = Texts();
        EXPECT_EQ(std::count(texts.begin(), texts.end(), ".."),
                  std::count(c.equation.begin(), c.equation.end(), '.') / 2)
            << c.equation << ::testing::PrintToString(texts);
        for (const std::vector<std::string>& call : c.calls)
            EXPECT_NE(std::search(texts.begin(), texts.end(), call.begin(), call.end()), texts.end())
                << c.equation << ::testing::PrintToString(texts);
    }
}

TEST_F(FormattedViewTest, NamedConstantShowsValueAndUnits) {
    Compile("y = g#\r\n");
    ASSERT_TRUE(Draw());
    const std::vector<std::string> texts = Texts();
    const auto open = std::find(texts.begin(), texts.end(), "(");
    ASSERT_NE(open, texts.end());
    EXPECT_EQ(*(open + 1), "9.80665");
}

}  // namespace qel::test

namespace qel::test {

// Built-in, property and unit functions are drawn under their display names with
// their arguments; the texts drawn, in order, from the function's name on.
TEST_F(FormattedViewTest, FunctionsAreDrawnUnderTheirDisplayNames) {
    Preferences.ShowSubscripts = 1;
    const DrawnCase cases[] = {
        // A Bessel function: its letter with the order as a subscript.
        {"y = BESSEL_I0(1)", {"I", "0", "(", "1", ")"}},
        {"y = SpecHeat(Air, T=300)", {"Cp", "(", "Air", ", ", "T=", "300", ")"}},
        {"y = Viscosity(Air, T=300)", {"Visc", "(", "Air", ", ", "T=", "300", ")"}},
        // Density is the Greek rho (r in the Symbol face).
        {"y = Density(Air, T=300, P=100)", {"r", "(", "Air", ", ", "T=", "300", ", ", "P=", "100", ")"}},
        {"y = WetBulb(AirH2O, T=25, P=101.325, R=0.5)",
         {"WB", "(", "AirH2O", ", ", "T=", "25", ", ", "P=", "101.325", ", ", "R=", "0.5", ")"}},
        {"y = HumRat(AirH2O, T=25, P=101.325, R=0.5)", {"w", "(", "AirH2O"}},
        {"y = UnitSystem('SI')", {"UnitSystem('SI')"}},
        {"y = MolarMass(Air)", {"MolarMass", "(", "Air", ")"}},
        {"y = exp(1) + arctan(1) + Trunc(2.5)", {"exp", "(", "1", ")", " + ", "arctan", "(", "1", ")", " + ",
                                                 "Trunc", "(", "2.5", ")"}},
        // Two unit strings: the units as a fraction (in tall brackets, drawn as lines).
        {"y = 3*Convert(ft, m)", {"3", " \xB7 ", "ft", "m"}},
    };
    for (const DrawnCase& c : cases) ExpectDrawn(c.equation, c.shown);
}

}  // namespace qel::test

namespace qel::test {

// Conditions that compare strings draw their "=" and "<>" as written, in an IF and in
// the negated condition of an UNTIL alike.
TEST_F(FormattedViewTest, StringComparisonsOfConditionsDrawAsWritten) {
    Compile("FUNCTION f(a$)\r\n  f := 0\r\n  IF (a$ = 'x') THEN f := 1\r\n  IF (a$ <> 'y') THEN f := 2\r\n"
            "  REPEAT\r\n    f := f + 1\r\n  UNTIL (a$ = 'z')\r\nEND\r\nv = f('z')\r\n");
    ASSERT_TRUE(Draw());
    EXPECT_EQ(ErrorCode, 0);
    const std::vector<std::string> texts = Texts();
    const std::vector<std::vector<std::string>> shown = {
        {"If  ", "(", "a$", " = ", "'x'", ")"},
        {"If  ", "(", "a$", " <> ", "'y'", ")"},
        {"Until ", "(", "a$", " = ", "'z'", ")"},
    };
    for (const auto& run : shown)
        EXPECT_NE(std::search(texts.begin(), texts.end(), run.begin(), run.end()), texts.end())
            << ::testing::PrintToString(run) << " in " << ::testing::PrintToString(texts);
}

// A block IF and an UNTIL keep the opposite of their condition in the code (they jump
// past the block); each draws the condition as written, with its groups and bare
// operands, as the one-line IF of the same condition does.
TEST_F(FormattedViewTest, ConditionsOfBlocksDrawAsWritten) {
    Compile("FUNCTION f(a, b, w)\r\n  f := 0\r\n  IF (a > 0) AND ((b > 0) OR w) THEN\r\n    f := 1\r\n  ENDIF\r\n"
            "  IF (a > 0) AND ((b > 0) OR w) THEN f := 2\r\n"
            "  REPEAT\r\n    f := f + 1\r\n  UNTIL ((w OR (b <> 0)) AND (a >= 2))\r\nEND\r\nv = f(1, 0, 1)\r\n");
    ASSERT_TRUE(Draw());
    EXPECT_EQ(ErrorCode, 0);
    const std::vector<std::string> texts = Texts();
    const std::vector<std::string> written = {"(", "(", "a", " > ", "0", ")", " and ", "(", "(", "b", " > ", "0", ")",
                                              " or ", "w", ")", ")"};
    const std::vector<std::string> until = {"Until ", "(", "(", "w", " or ", "(", "b", " <> ", "0", ")", ")",
                                            " and ", "(", "a", " >= ", "2", ")", ")"};
    std::vector<std::string> blockIf = {"If  "}, oneLineIf = {"If  "};
    blockIf.insert(blockIf.end(), written.begin(), written.end());
    oneLineIf.insert(oneLineIf.end(), written.begin(), written.end());
    oneLineIf.insert(oneLineIf.end(), {"  Then", "f", " := ", "2"});
    for (const auto& run : {blockIf, oneLineIf, until})
        EXPECT_NE(std::search(texts.begin(), texts.end(), run.begin(), run.end()), texts.end())
            << ::testing::PrintToString(run) << " in " << ::testing::PrintToString(texts);
    // Both IFs: the block's and the one-line one's.
    int ifs = 0;
    for (auto at = texts.begin(); (at = std::search(at, texts.end(), blockIf.begin(), blockIf.end())) != texts.end(); ++at)
        ++ifs;
    EXPECT_EQ(ifs, 2);
}

// A labelled statement draws its label in front of it, not a syntax error; a one-line
// IF draws its condition as written and its statement beside it (and "Else" with the
// other statement after it), opening no block; a
// REPEAT block stands like an IF block: the statements inside one step in, "Until "
// with its condition back at "Repeat".
TEST_F(FormattedViewTest, LabelsOneLineIfsAndRepeatBlocksOfAProcedure) {
    Compile("PROCEDURE p(x : y)\r\n  y := 0\r\n  10: y := y + 1\r\n  IF (y < x) THEN GOTO 10\r\n"
            "  IF (y <= 0) THEN y := 3\r\n  IF (x > 5) THEN y := 4 ELSE y := 5\r\n  REPEAT\r\n    y := y + 2\r\n  UNTIL (y > 10)\r\nEND\r\n"
            "CALL p(3 : z)\r\n");
    ASSERT_TRUE(Draw());
    EXPECT_EQ(ErrorCode, 0);
    const std::vector<std::string> texts = Texts();
    const std::vector<std::vector<std::string>> shown = {
        {"10:", "y", " := ", "y", " + ", "1"},
        {"If  ", "(", "y", " < ", "x", ")", "  Then", "GoTo", "10"},
        {"If  ", "(", "y", " <= ", "0", ")", "  Then", "y", " := ", "3"},
        // A one-line IF with an ELSE: both statements on its row.
        {"If  ", "(", "x", " > ", "5", ")", "  Then", "y", " := ", "4", "  Else  ", "y", " := ", "5"},
        {"Until ", "(", "y", " > ", "10", ")"},
    };
    for (const auto& run : shown)
        EXPECT_NE(std::search(texts.begin(), texts.end(), run.begin(), run.end()), texts.end())
            << ::testing::PrintToString(run) << " in " << ::testing::PrintToString(texts);
    // The label and its statement share a row; so do a one-line IF and its statement.
    const auto label = std::find_if(surface_.Drawings.begin(), surface_.Drawings.end(),
                                    [](const auto& d) { return d.What == Kind::Text && d.Text == "10:"; });
    ASSERT_NE(label, surface_.Drawings.end());
    EXPECT_EQ((label + 1)->Y1, label->Y1);
    const auto* otherwise = TextDrawing("  Else  ");
    const auto* four = TextDrawing("4");
    ASSERT_TRUE(otherwise && four);
    EXPECT_EQ(otherwise->Y1, four->Y1);
    EXPECT_GT(otherwise->X1, four->X1);
    // y := 0, at the routine's first indentation: the first "y" below the header.
    const auto* header = TextDrawing("Procedure");
    ASSERT_NE(header, nullptr);
    const auto* first = &*std::find_if(surface_.Drawings.begin(), surface_.Drawings.end(), [&](const auto& d) {
        return d.What == Kind::Text && d.Text == "y" && d.Y1 > header->Y1;
    });
    const auto* repeat = TextDrawing("Repeat");
    const auto* until = TextDrawing("Until ");
    ASSERT_TRUE(first && repeat && until);
    EXPECT_EQ(repeat->X1, first->X1);  // the one-line IFs left the indentation as it was
    EXPECT_EQ(until->X1, repeat->X1);
    EXPECT_GT(until->Y1, repeat->Y1);
    // The statement between them: "y" drawn on a line between the two, one step in.
    const auto inside = std::find_if(surface_.Drawings.begin(), surface_.Drawings.end(), [&](const auto& d) {
        return d.What == Kind::Text && d.Text == "y" && d.Y1 > repeat->Y1 && d.Y1 < until->Y1;
    });
    ASSERT_NE(inside, surface_.Drawings.end());
    EXPECT_EQ(inside->X1, repeat->X1 + 3 * 6);
}

// Code the view cannot read (a damaged record) stops the pass with its message at
// the equation, whose text is selected in the Equations window; the pass says so.
TEST_F(FormattedViewTest, UnreadableCodeIsReportedAtItsEquation) {
    const int32_t integral = OpcodeIntegral;
    struct Case {
        std::vector<int32_t> tokens;
        std::vector<Extended> constants;
        int32_t message;
    } cases[] = {
        {{tkConstant, tkPlus}, {1}, ErrSyntax},
        {{tkConstant, tkConstant}, {1, 2}, ErrMissingOperator},
        // A comparison with one operand.
        {{tkConstant, tkConstant, 199}, {1, 2}, ErrBooleanOperator},
        // A lookup table number that names no loaded file.
        {{tkConstant, tkConstant, tkConstant, tkConstant, tkConstant, OpcodeLookup}, {1, 7, 2, 3, 0},
         ErrNoLookupTable},
        // An integral whose code names no integral record.
        {{tkConstant, tkConstant, tkConstant, tkConstant, tkConstant, tkConstant, tkConstant, integral},
         {0, 1, 2, 5, 0, 1, 0}, ErrIntegralsImproperlyNested},
        // A Bessel function of an unknown order.
        {{tkConstant, tkConstant, OpcodeBessel}, {20, 1}, ErrMissingOperator},
    };
    for (const Case& c : cases) {
        Compile("a = 1\r\nbb = 2\r\nc = 3\r\n");
        TEquationRecord* b = MainModule->FirstEquation->Next;
        ASSERT_EQ(b->Text, "bb=2");
        b->Tokens = c.tokens;
        b->Constants = c.constants;
        EXPECT_FALSE(Draw()) << c.message;
        EXPECT_EQ(ErrorCode, c.message);
        EXPECT_EQ(editor_.Text().substr(static_cast<std::size_t>(editor_.SelectionStart()), 6), "bb = 2")
            << c.message;
        ClearErrorState();
    }
}

}  // namespace qel::test

namespace qel::test {

// Hard input draws soundly (no message, fonts within their sizes) on a normal window
// and on a sliver of one, and leaves the model's text as it was.
TEST_F(FormattedViewTest, HardInputDrawsSoundlyAtAnyWidth) {
    Preferences.ShowSubscripts = 1;
    // Each within the longest line a model may have.
    std::string nested = "x";
    for (int i = 0; i < 35; ++i) nested = "(" + nested + "+1)*x";
    std::string fractions = "x";
    for (int i = 0; i < 25; ++i) fractions = "1/(1 + " + fractions + ")";
    std::string powers = "x";
    for (int i = 0; i < 12; ++i) powers = "(1 + " + powers + ")^2";
    std::string wide = "w=x";
    for (int i = 0; i < 24; ++i) wide += "+x^" + std::to_string(i % 7 + 2) + "/(" + std::to_string(i % 10) + "+x)";
    const std::string models[] = {
        "x = 0.5\r\ny = " + nested + "\r\n",
        "x = 0.5\r\ny = " + fractions + "\r\n",
        "x = 0.5\r\ny = " + powers + "\r\n",
        "x = 0.5\r\n" + wide + "\r\n",
        // Thirty-character names with several subscripts and accents.
        "alpha_beta_gamma_delta_dot_bar = 1\r\nT_inlet_outlet_x_y_z_w_star12 = 2\r\nDELTA_omega_i_j_k_hat[3] = 4\r\n",
        // Comments whose markup is cut off, and characters above 127.
        "\"x_\"\r\na = 1\r\n\"T[\"\r\nb = 2\r\n\"v^\"\r\nc = 3\r\n\"q_d\" d = 4\r\n{w_dot_}\r\n"
        "\"Temperature in \xB0" "C \x96 d\xFC\x6E\x6E\"\r\ns$ = 'caf\xE9'\r\n",
    };
    for (const std::string& model : models) {
        Compile(model);
        for (int32_t width : {800, 1}) {
            ASSERT_TRUE(Draw(width)) << model << " at " << width;
            EXPECT_EQ(ErrorCode, 0) << model;
            EXPECT_FALSE(view().Records().empty()) << model;
            for (const auto& d : surface_.Drawings)
                if (d.What == Kind::Text) {
                    EXPECT_GE(d.Size, 6) << model << " " << d.Text;
                    EXPECT_LE(d.Size, 28) << model << " " << d.Text;
                }
        }
        EXPECT_EQ(editor_.Text(), model);
    }
}

}  // namespace qel::test

namespace qel::test {

// The view's order: the included files' lines in green, the FUNCTIONs with their
// header and END line, the MODULEs in the order of their text (not of their names or
// calls), then the main program; a routine from an included file is not shown.
TEST_F(FormattedViewTest, IncludeLinesRoutinesModulesThenTheMainProgram) {
    const std::string folder = MakeTempFolder();
    std::ofstream(folder + "/lib.txt", std::ios::binary) << "FUNCTION sq(x)\r\n  sq := x*x\r\nEND\r\n";
    Compile("$INCLUDE " + folder + "/lib.txt\r\nFUNCTION f(x)\r\n  f := x + 1\r\nEND\r\n"
            "MODULE Zeta(a : b)\r\n  b = 2*a\r\nEND\r\nMODULE Alpha(c : d)\r\n  d = 3*c\r\nEND\r\n"
            "CALL Alpha(1 : u)\r\nCALL Zeta(2 : v)\r\ny = f(1) + sq(2)\r\n");
    ASSERT_TRUE(Draw());
    const auto* include = TextDrawing("$Include " + folder + "/lib.txt");
    ASSERT_NE(include, nullptr) << ::testing::PrintToString(Texts());
    EXPECT_EQ(include->Color, 0x008000u);
    const auto* function = TextDrawing("Function");
    const auto* zeta = TextDrawing("Zeta");
    const auto* alpha = TextDrawing("Alpha");
    ASSERT_TRUE(function && zeta && alpha) << ::testing::PrintToString(Texts());
    const auto* main = &*std::find_if(surface_.Drawings.begin(), surface_.Drawings.end(),
                                       [](const auto& d) { return d.What == Kind::Text && d.Text == "y"; });
    EXPECT_LT(include->Y1, function->Y1);
    EXPECT_LT(function->Y1, zeta->Y1);
    EXPECT_LT(zeta->Y1, alpha->Y1);
    EXPECT_LT(alpha->Y1, main->Y1);
    const std::vector<std::string> texts = Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "End"), 1);  // f's END line only
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "END"), 2);  // the two MODULEs'
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "sq"), 1);   // called, not shown
}

}  // namespace qel::test

namespace qel::test {

// A drag far off keeps an equation's and a MODULE line's offset within 16 bits; a
// FUNCTION's header and END lines and comments keep the whole distance.
TEST_F(FormattedViewTest, DragOffsetsKeepTheirWidths) {
    Compile("\"note\"\r\nFUNCTION f(x)\r\n  f := x + 1\r\nEND\r\nMODULE M(a : b)\r\n  b = 2*a\r\nEND\r\n"
            "CALL M(1 : u)\r\ny = f(2)\r\n");
    ASSERT_TRUE(Draw());
    const auto keyOf = [&](auto pick) {
        for (const TFormatRecord& r : view().Records())
            if (pick(r)) return r.Key;
        return std::string();
    };
    const struct {
        std::string key;
        int32_t kept;
    } cases[] = {
        {keyOf([](const TFormatRecord& r) { return r.Equation && r.Equation->Text == "y=f(2)"; }), 32767},
        {keyOf([](const TFormatRecord& r) { return !r.Equation && r.Module > 0; }), 32767},
        {keyOf([](const TFormatRecord& r) { return !r.Equation && r.Routine > 0; }), 40000},
        {keyOf([](const TFormatRecord& r) { return !r.Equation && r.Routine < 0; }), 40000},
        {CommentRecord(1) ? CommentRecord(1)->Key : std::string(), 40000},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.key.empty());
        const TIntRect r = view().ItemRect(c.key);
        const int32_t x = (r.Left + r.Right) / 2, y = (r.Top + r.Bottom) / 2;
        ASSERT_EQ(view().ItemAt(x, y), c.key);
        view().Press(x, y);
        view().Release(x + 40000, y - 40000);
        EXPECT_EQ(view().Items()[c.key].DX, c.kept) << c.key;
        EXPECT_EQ(view().Items()[c.key].DY, -c.kept - (c.kept == 32767 ? 1 : 0)) << c.key;
    }
}

// After the first full pass a screen pass formats only the equations near the visible
// band; the others keep their place, so the view is as tall as before.
TEST_F(FormattedViewTest, LaterPassesFormatOnlyWhatIsNearTheVisibleBand) {
    std::string text;
    for (int i = 1; i <= 200; ++i) text += "v" + std::to_string(i) + " = " + std::to_string(i) + "/7\r\n";
    Compile(text);
    ASSERT_TRUE(Draw());
    const int32_t height = view().Bottom();
    const std::size_t all = view().Records().size();
    surface_.Drawings.clear();
    TFormattedPass pass;
    pass.PageWidth = 800;
    pass.VisibleTop = 1000;
    pass.VisibleBottom = 1300;
    ASSERT_TRUE(view().Draw(surface_, pass));
    EXPECT_EQ(view().Bottom(), height);
    EXPECT_EQ(view().Records().size(), all);
    int32_t texts = 0;
    for (const auto& d : surface_.Drawings)
        if (d.What == Kind::Text) {
            ++texts;
            // An equation is formatted when its top or bottom lies in the band.
            EXPECT_GE(d.Y1, 1000 - 64 - 40) << d.Text;
            EXPECT_LE(d.Y1, 1300 + 64 + 40) << d.Text;
        }
    EXPECT_GT(texts, 0);
}

}  // namespace qel::test

namespace qel::test {

// The IF function of two strings draws its arguments as typed, not the text comparison
// the compiler makes of them.
TEST_F(FormattedViewTest, TheIfFunctionOfStringsDrawsItsArgumentsAsTyped) {
    Compile("a$ = 'Water'\r\nv = IF(a$, 'WATER', 1, 2, 3)\r\n");
    ASSERT_TRUE(Draw());
    EXPECT_EQ(ErrorCode, 0);
    const std::vector<std::string> texts = Texts();
    const std::vector<std::string> typed = {"If", "(", "a$", ", ", "'WATER'", ", ", "1", ", ", "2", ", ", "3", ")"};
    EXPECT_NE(std::search(texts.begin(), texts.end(), typed.begin(), typed.end()), texts.end())
        << ::testing::PrintToString(texts);
}

}  // namespace qel::test

namespace qel::test {

// In complex mode a name written without a part stands for both parts; it is drawn as
// written, without the part the compiler adds. A part written stays: as the target of
// its equation (w_r = 4), else as the part's function (real(z)).
TEST_F(FormattedViewTest, ComplexModeDrawsNamesAsWritten) {
    Preferences.ShowSubscripts = 1;
    const DrawnCase cases[] = {
        {"z = 1 + 2*i", {"z", "  =  ", "1", " + ", "2", " \xB7 ", "i"}},
        {"Y[2] = z*3", {"Y", "2", "  =  ", "z", " \xB7 ", "3"}},
        {"w_r = 4", {"w", "r", "  =  ", "4"}},
        {"w_i = z + 5", {"w", "i", "  =  ", "z", " + ", "5"}},
        {"p = z_r*z_i + z", {"p", "  =  ", "real", "(", "z", ")", " \xB7 ", "imag", "(", "z", ")", " + ", "z"}},
        // A chain of quotients: the first over the product of the others.
        {"v = z/w/p", {"v", "  =  ", "z", "w", " \xB7 ", "p"}},
    };
    std::string model = "$COMPLEX ON\r\n";
    for (const DrawnCase& c : cases) model += std::string(c.equation) + "\r\n";
    Compile(model);
    ASSERT_TRUE(Draw());
    EXPECT_EQ(ErrorCode, 0);
    const std::vector<std::string> texts = Texts();
    for (const DrawnCase& c : cases)
        EXPECT_NE(std::search(texts.begin(), texts.end(), c.shown.begin(), c.shown.end()), texts.end())
            << c.equation << ::testing::PrintToString(texts);
    // Each equation once: the imaginary part's equation is not drawn again.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "  =  "), static_cast<long>(std::size(cases)));
}

}  // namespace qel::test

namespace qel::test {

// A units comment stands 15 units after its equation on the equation's row, also after
// the last equation of the model or of a MODULE, for an array element as for a plain
// variable; the line after it starts below the row.
TEST_F(FormattedViewTest, AUnitsCommentStaysOnItsEquationsRow) {
    struct Case {
        const char* model;
        const char* equation;
    } cases[] = {
        {"h[2] = 1\r\nh[3] = 5\r\nq_reheat = h[3] - h[2] \"[kJ/kg]\"\r\n", "q_reheat=h[3]-h[2]"},
        {"T[1] = 32 \"[C]\"\r\n", "T[1]=32"},
        {"X = 4 \"[C]\"\r\n", "X=4"},
        {"T[1] = 32 \"[C]\"\r\nX = 4\r\n", "T[1]=32"},
        {"X = 4 \"[C]\"\r\n\"after\"\r\n", "X=4"},
        {"MODULE M(a : b)\r\n  b = 2*a \"[m]\"\r\nEND\r\nCALL M(1 : c)\r\n", "b=2*a"},
    };
    for (const Case& c : cases) {
        Compile(c.model);
        ASSERT_TRUE(Draw()) << c.model;
        const TFormatRecord* equation = RecordOf(c.equation);
        const TFormatRecord* units = CommentRecord(1);
        ASSERT_TRUE(equation && units) << c.model;
        EXPECT_EQ(units->Rect.Left, equation->Rect.Right - 3 + 15) << c.model;
        EXPECT_LT(units->Rect.Top, equation->Rect.Bottom) << c.model;
        EXPECT_GT(units->Rect.Bottom, equation->Rect.Top) << c.model;
        // Whatever follows starts below both.
        for (const TFormatRecord& r : view().Records()) {
            if (r.Rect.Top > equation->Rect.Bottom) {
                EXPECT_GE(r.Rect.Top, units->Rect.Bottom - 4) << c.model;
            }
        }
    }
}

}  // namespace qel::test
