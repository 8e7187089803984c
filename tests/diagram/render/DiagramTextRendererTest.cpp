#include <gtest/gtest.h>
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/settings/Settings.h"
#include "diagram/render/DiagramTextRenderer.h"
#include "platform/RecordingSurface.h"
#include "support/QelTest.h"

namespace qel::diagram {
namespace {

using Kind = platform::RecordedDrawing::Kind;

class DiagramTextRendererTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        if (!MainModule) CreateMainModule();
        MakeMainModuleCurrent();
        t_ = AddVariable("T");
        TVariableRecord& t = *VariableAt(MainModule, t_);
        t.Units = "C";
        t.Value = 25;
        t.Format = TNumberFormat{1, 1};
        t.SolvePos = -1;
        q_ = AddVariable("Q");
        TVariableRecord& q = *VariableAt(MainModule, q_);
        q.Units = "kW";
        q.Value = 12.5L;
        q.Format = TNumberFormat{1, 2};
        q.SolvePos = 1;
    }
    TDiagramTextItem Item(uint8_t kind, int32_t var, const std::string& text = "25.0") const {
        TDiagramTextItem item;
        item.Kind = kind;
        item.VarIndex = static_cast<int16_t>(var);
        item.Text = text;
        item.Bounds = {10, 20, NotMeasured, NotMeasured};
        item.Opaque = 0;
        return item;
    }
    // The texts drawn, in order.
    static std::vector<platform::RecordedDrawing> Texts(const platform::RecordingSurface& s) {
        std::vector<platform::RecordedDrawing> out;
        for (const platform::RecordedDrawing& d : s.Drawings)
            if (d.What == Kind::Text) out.push_back(d);
        return out;
    }
    static std::string Joined(const platform::RecordingSurface& s) {
        std::string all;
        for (const platform::RecordedDrawing& d : Texts(s)) all += d.Text;
        return all;
    }
    int32_t t_ = 0, q_ = 0;
};

// An input's label ends in "= " and its units follow two blanks; an output's label
// ends in "=" and its units follow one blank.
TEST_F(DiagramTextRendererTest, LabelsAndUnitsOfInputsAndOutputs) {
    struct Case {
        uint8_t Kind;
        bool Name, Units;
        const char* Expected;
    };
    const Case cases[] = {
        {ItemInput, true, true, "T= 25.0  [C]"},
        {ItemInput, false, true, "25.0  [C]"},
        {ItemInput, true, false, "T= 25.0"},
        {ItemOutput, true, true, "Q=12.50 [kW]"},
        {ItemOutput, false, true, "12.50 [kW]"},
        {ItemOutput, true, false, "Q=12.50"},
    };
    TItemRenderContext c;
    c.ShowSubscripts = false;
    c.SolutionAvailable = true;
    for (const Case& k : cases) {
        TDiagramTextItem item = Item(k.Kind, k.Kind == ItemInput ? t_ : q_);
        item.ShowName = k.Name;
        item.ShowUnits = k.Units;
        platform::RecordingSurface s;
        DrawTextItem(s, item, c);
        const auto texts = Texts(s);
        ASSERT_EQ(texts.size(), 1u) << k.Expected;
        EXPECT_EQ(texts[0].Text, k.Expected);
        EXPECT_EQ(texts[0].X1, 10);
        EXPECT_EQ(texts[0].Y1, 20);
        // Measured at this drawing: as wide as the text (6 pixels a character at 12).
        EXPECT_EQ(item.Bounds.Right, 10 + 6 * static_cast<int32_t>(std::string(k.Expected).size()) + 2) << k.Expected;
    }
}

// "????" for a variable that is gone, and for one unused in the equations once a
// solution is available; before a solve the unused variable's value is drawn grey.
TEST_F(DiagramTextRendererTest, MissingAndUnusedVariablesShowQuestionMarks) {
    TItemRenderContext c;
    c.ShowSubscripts = false;
    c.SolutionAvailable = true;
    TDiagramTextItem gone = Item(ItemOutput, 999);
    EXPECT_EQ(ItemDisplayText(gone, c), "????");
    VariableAt(MainModule, q_)->SolvePos = 0;
    TDiagramTextItem unused = Item(ItemOutput, q_);
    EXPECT_EQ(ItemDisplayText(unused, c), "Q=???? [kW]");
    c.SolutionAvailable = false;
    platform::RecordingSurface s;
    DrawTextItem(s, unused, c);
    EXPECT_EQ(Joined(s), "Q=12.50 [kW]");
}

// While no solution is available an output's value is grey (128, 128, 128) and the
// rest of it in the item's colour.
TEST_F(DiagramTextRendererTest, OutputsAreGreyBeforeASolve) {
    TItemRenderContext c;
    c.ShowSubscripts = false;
    TDiagramTextItem item = Item(ItemOutput, q_);
    item.TextColor = RgbToColorRef(0x0000FF);
    platform::RecordingSurface s;
    DrawTextItem(s, item, c);
    std::string grey, other;
    for (const platform::RecordedDrawing& d : Texts(s)) (d.Color == 0x808080u ? grey : other) += d.Text;
    EXPECT_EQ(grey, "12.50");
    EXPECT_EQ(other, "Q= [kW]");
    for (const platform::RecordedDrawing& d : Texts(s)) {
        if (d.Color != 0x808080u) {
            EXPECT_EQ(d.Color, 0x0000FFu);
        }
    }
}

// The formatting language, with subscripts shown and not: each case gives the
// characters drawn smaller and whether they sit lower (subscript) or higher.
TEST_F(DiagramTextRendererTest, FormattingLanguage) {
    struct Case {
        const char* Text;
        bool Subscripts;
        const char* Drawn;     // all characters drawn, in order
        const char* Small;     // those drawn in the smaller size
        int32_t SmallShift;    // their y offset from the top: + lower, - higher
    };
    const Case cases[] = {
        {"T_1", true, "T1", "1", +5},
        {"T_1", false, "T_1", "", 0},
        {"x^2", true, "x2", "2", -5},
        {"T[3]=5", true, "T3=5", "3", +5},
        {"v_dot", true, "v", "", 0},
    };
    TItemRenderContext c;
    c.SolutionAvailable = true;
    for (const Case& k : cases) {
        c.ShowSubscripts = k.Subscripts;
        TDiagramTextItem item = Item(ItemStatic, 0, k.Text);
        platform::RecordingSurface s;
        DrawTextItem(s, item, c);
        std::string drawn, small;
        for (const platform::RecordedDrawing& d : Texts(s)) {
            drawn += d.Text;
            if (d.Size < 12) {
                small += d.Text;
                EXPECT_EQ(d.Size, 10) << k.Text;
                EXPECT_EQ(d.Y1 - 20, k.SmallShift) << k.Text;
            } else {
                EXPECT_EQ(d.Y1, 20) << k.Text;
            }
        }
        EXPECT_EQ(drawn, k.Drawn) << k.Text;
        EXPECT_EQ(small, k.Small) << k.Text;
    }
}

// A name of a Greek letter at the start of a text is drawn as that letter in the
// Symbol face, at the text's size, as the tables show it; the rest follows as usual.
TEST_F(DiagramTextRendererTest, GreekNamesAreDrawnAsTheirLetters) {
    struct Case {
        const char* Text;
        const char* Letter;  // drawn in the Symbol face
        const char* Rest;    // drawn in the item's face
    };
    const Case cases[] = {
        {"eta", "h", ""},
        {"eta_th", "h", "th"},
        {"omega_1=314", "w", "1=314"},
        {"DELTAT", "D", "T"},
        {"Theta", "q", ""},
        {"beta2 x", "", "beta2 x"},  // not a letter's name: drawn as typed
    };
    Preferences.ShowSubscripts = 1;
    TItemRenderContext c;
    c.SolutionAvailable = true;
    c.ShowSubscripts = true;
    for (const Case& k : cases) {
        TDiagramTextItem item = Item(ItemStatic, 0, k.Text);
        platform::RecordingSurface s;
        DrawTextItem(s, item, c);
        std::string letter, rest;
        for (const platform::RecordedDrawing& d : Texts(s)) {
            if (d.Face == "Symbol") {
                letter += d.Text;
                EXPECT_EQ(d.Size, 12) << k.Text << ": the letter has the text's size";
            } else {
                rest += d.Text;
            }
        }
        EXPECT_EQ(letter, k.Letter) << k.Text;
        EXPECT_EQ(rest, k.Rest) << k.Text;
    }
}

// An opaque item gets its background at its first drawing too, before it was ever
// measured (a new or just edited item in edit mode), behind the whole text.
TEST_F(DiagramTextRendererTest, AnOpaqueItemIsFilledAtItsFirstDrawing) {
    TItemRenderContext c;
    c.SolutionAvailable = true;
    TDiagramTextItem item = Item(ItemStatic, 0, "Pump inlet");
    item.Opaque = 1;
    item.FillColor = RgbToColorRef(0xFFFFFF);
    platform::RecordingSurface s;
    DrawTextItem(s, item, c);
    ASSERT_FALSE(s.Drawings.empty());
    const platform::RecordedDrawing& fill = s.Drawings.front();
    ASSERT_EQ(fill.What, Kind::FillRect);
    EXPECT_LE(fill.X1, item.Bounds.Left);
    EXPECT_GE(fill.X2, item.Bounds.Right);
    EXPECT_NE(item.Bounds.Right, NotMeasured);
    EXPECT_EQ(Joined(s), "Pump inlet") << "the text is drawn once";
}

// Formatted drop-down entries are drawn up to their "//"; plain ones whole.
TEST_F(DiagramTextRendererTest, DropDownEntriesStopAtTheirDirective) {
    TDiagramTextItem item = Item(ItemInput, t_);
    item.HasDropDown = true;
    item.FormatDisplay = 1;
    platform::RecordingSurface s;
    const int32_t width = DrawDropDownEntry(s, item, "T_1 high//T=?;P=?", 0, 0, false);
    std::string drawn;
    for (const platform::RecordedDrawing& d : Texts(s)) drawn += d.Text;
    EXPECT_EQ(drawn, "T1 high");
    EXPECT_GT(width, 0);
    item.FormatDisplay = 0;
    platform::RecordingSurface plain;
    DrawDropDownEntry(plain, item, "Hot//T=?", 0, 0, false);
    EXPECT_EQ(Texts(plain).at(0).Text, "Hot//T=?");
}

// Printing without colour: a red text prints black, a white one stays white.
TEST_F(DiagramTextRendererTest, PrintingWithoutColour) {
    TItemRenderContext c;
    c.Printing = true;
    c.PrintInColor = false;
    EXPECT_EQ(ItemTextRgb(0xFF0000, c), RGBBlack);
    EXPECT_EQ(ItemTextRgb(RGBWhite, c), RGBWhite);
    c.PrintInColor = true;
    EXPECT_EQ(ItemTextRgb(0xFF0000, c), 0xFF0000u);
    TDiagramTextItem item = Item(ItemStatic, 0, "Pump");
    item.TextColor = RgbToColorRef(0xFF0000);
    c.PrintInColor = false;
    platform::RecordingSurface s;
    DrawTextItem(s, item, c);
    EXPECT_EQ(Texts(s).at(0).Color, RGBBlack);
}

}  // namespace
}  // namespace qel::diagram
