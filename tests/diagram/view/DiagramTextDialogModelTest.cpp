// The diagram text item dialog without its widgets: new items, Apply and OK, the
// accent marks, the tab order, the variable list, several items at once, Cancel.
#include <gtest/gtest.h>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/text/StringPool.h"
#include "diagram/view/DiagramTextDialogModel.h"
#include "support/QelTest.h"

namespace qel::diagram {
namespace {

class DiagramTextDialogModelTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        if (!MainModule) CreateMainModule();
        MakeMainModuleCurrent();
        // Only the variables a test adds are in use.
        MainModule->NumUsed = 0;
        d_.Reset();
    }
    // A variable of the main program that the equations use.
    int32_t Var(const std::string& name, Extended value = 1) {
        const int32_t index = AddVariable(name);
        TModuleRecord& m = *MainModule;
        if (m.UsedList.size() < static_cast<std::size_t>(m.NumUsed) + 2) m.UsedList.resize(static_cast<std::size_t>(m.NumUsed) + 2);
        m.UsedList[static_cast<std::size_t>(++m.NumUsed)] = static_cast<int16_t>(index);
        VariableAt(MainModule, index)->Value = value;
        return index;
    }
    static TDiagramTextItem Item(uint8_t kind, int16_t left, int16_t top, int16_t size, int16_t window = 0) {
        TDiagramTextItem t;
        t.Kind = kind;
        t.Bounds = {left, top, NotMeasured, NotMeasured};
        t.FontSize = size;
        t.WindowNumber = window;
        t.Text = "t";
        return t;
    }
    TDiagramModel d_;
};

// The first item of an empty diagram: at (25, 50), 12 points, the default face, black
// on white with its background, name and units shown, pending until the dialog closes.
TEST_F(DiagramTextDialogModelTest, FirstItemOfAnEmptyDiagram) {
    const int32_t i = NewDiagramText(d_, "new text", ItemStatic, 0);
    const TDiagramTextItem& t = d_.TextItems.at(static_cast<std::size_t>(i));
    EXPECT_EQ(t.Bounds, (TSmallRect{25, 50, NotMeasured, NotMeasured}));
    EXPECT_EQ(t.FontSize, 12);
    EXPECT_EQ(t.FontFace, 0);
    EXPECT_EQ(t.TextColor, RGBBlack);
    EXPECT_EQ(t.FillColor, 0xFFFFFFu);
    EXPECT_EQ(t.Opaque, 1);
    EXPECT_EQ(t.ShowName, 1);
    EXPECT_EQ(t.ShowUnits, 1);
    EXPECT_EQ(t.Pending, 1);
}

// A new item copies the window's last item of its kind (else the last item) and
// stands below the last item by twice the copied size; the last item on another
// window puts it at (25, 50).
TEST_F(DiagramTextDialogModelTest, NewItemsCopyTheLastOfTheirKind) {
    struct Case {
        std::vector<TDiagramTextItem> Items;
        uint8_t Kind;
        int16_t Window;
        TSmallRect Bounds;
        int16_t Size;
    };
    TDiagramTextItem styled = Item(ItemStatic, 30, 40, 10);
    styled.TextColor = 0x0000FF;
    const Case cases[] = {
        {{styled, Item(ItemOutput, 60, 100, 14)}, ItemStatic, 0, {60, 120, NotMeasured, NotMeasured}, 10},
        {{Item(ItemOutput, 60, 100, 14)}, ItemStatic, 0, {60, 128, NotMeasured, NotMeasured}, 14},
        {{Item(ItemStatic, 100, 100, 10, 1)}, ItemStatic, 0, {25, 50, NotMeasured, NotMeasured}, 10},
    };
    for (const Case& c : cases) {
        d_.TextItems = c.Items;
        const int32_t i = NewDiagramText(d_, "new text", c.Kind, c.Window);
        const TDiagramTextItem& t = d_.TextItems[static_cast<std::size_t>(i)];
        EXPECT_EQ(t.Bounds, c.Bounds);
        EXPECT_EQ(t.FontSize, c.Size);
        EXPECT_EQ(t.WindowNumber, c.Window);
        EXPECT_EQ(t.Kind, c.Kind);
        EXPECT_EQ(t.Text, "new text");
    }
    EXPECT_EQ(d_.TextItems.size(), 2u);
    d_.TextItems = {styled, Item(ItemOutput, 60, 100, 14)};
    EXPECT_EQ(d_.TextItems[static_cast<std::size_t>(NewDiagramText(d_, "x", ItemStatic, 0))].TextColor, 0x0000FFu);
}

// Three texts typed and applied, then OK at once: three static texts; the fourth,
// untouched item goes.
TEST_F(DiagramTextDialogModelTest, ApplyThreeTimesThenOkKeepsThree) {
    TDiagramTextDialogModel s(d_, 0, -1);
    s.Open(600, 400);
    EXPECT_EQ(s.Caption, "Add Diagram Text Item");
    EXPECT_TRUE(s.ApplyShown);
    EXPECT_FALSE(s.DeleteShown);
    for (const char* text : {"Pump", "Boiler", "Condenser"}) {
        s.TextChanged(text);
        EXPECT_EQ(s.Apply(), TextCommit::StaysOpen);
        EXPECT_TRUE(s.Untouched());
        EXPECT_EQ(s.Text, "new text");
    }
    EXPECT_EQ(d_.TextItems.size(), 4u);
    EXPECT_EQ(s.Ok(), TextCommit::Closed);
    s.Close();
    ASSERT_EQ(d_.TextItems.size(), 3u);
    const char* texts[] = {"Pump", "Boiler", "Condenser"};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(d_.TextItems[k].Text, texts[k]);
        EXPECT_EQ(d_.TextItems[k].Kind, ItemStatic);
        EXPECT_EQ(d_.TextItems[k].Pending, 0);
    }
    // Each one below the one before.
    EXPECT_EQ(d_.TextItems[1].Bounds.Top, d_.TextItems[0].Bounds.Top + 24);
}

// The accent suffixes of a static text, each replaced at its first occurrence in any
// case; the strings dialog's caption is cut to 58 characters.
TEST_F(DiagramTextDialogModelTest, AccentMarksAndStringsCaption) {
    struct Case {
        const char* Typed;
        const char* Stored;
    };
    const Case cases[] = {
        {"v_dot_dot", "v\\._dot"}, {"V_Dot", "V\\."}, {"x_bar", "x\\_"},
        {"A_star_hat", "A*\\^"},   {"plain", "plain"},
    };
    for (const Case& c : cases) EXPECT_EQ(AccentMarks(c.Typed), c.Stored) << c.Typed;
    EXPECT_EQ(StringsCaption("A$"), "Enter allowable strings for A$");
    EXPECT_EQ(StringsCaption(std::string(30, 'N')).size(), 58u);
}

// A committed static text with "_DOT" is stored with the mark; a negative position
// comes back to 5 when the dialog closes.
TEST_F(DiagramTextDialogModelTest, OkStoresTheTextAndCloseMendsNegativePlaces) {
    TDiagramTextDialogModel s(d_, 0, -1);
    s.Open(600, 400);
    s.TextChanged("v_dot_dot");
    s.Left = -30;
    s.Top = 40;
    EXPECT_EQ(s.Ok(), TextCommit::Closed);
    s.Close();
    ASSERT_EQ(d_.TextItems.size(), 1u);
    EXPECT_EQ(d_.TextItems[0].Text, "v\\._dot");
    EXPECT_EQ(d_.TextItems[0].Bounds.Left, 5);
    EXPECT_EQ(d_.TextItems[0].Bounds.Top, 40);
}

// Inputs and outputs: the list holds the used variables; OK without a chosen variable
// keeps the dialog open with its message; an input shows its variable's value.
TEST_F(DiagramTextDialogModelTest, InputsTakeTheChosenVariable) {
    const int32_t t = Var("T", 25);
    Var("P", 2);
    TDiagramTextDialogModel s(d_, 0, -1);
    s.Open(600, 400);
    ASSERT_TRUE(s.VariablesEnabled);
    ASSERT_EQ(s.List.size(), 2u);
    s.SetVertical(true);
    s.ChooseKind(ItemInput);
    EXPECT_FALSE(s.Vertical);
    s.SetVertical(true);
    EXPECT_FALSE(s.Vertical);
    EXPECT_TRUE(s.TabShown);
    EXPECT_EQ(s.ListChoice, 0);
    s.ListChoice = -1;
    EXPECT_EQ(s.Ok(), TextCommit::StaysOpen);
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text, "Please select a variable from the list.");
    s.ChooseEntry(0);
    s.IncludeUnits = false;
    EXPECT_EQ(s.Ok(), TextCommit::Closed);
    s.Close();
    const TDiagramTextItem& item = d_.TextItems.at(0);
    EXPECT_EQ(item.Kind, ItemInput);
    EXPECT_EQ(item.VarIndex, t);
    EXPECT_EQ(item.ShowUnits, 0);
    EXPECT_EQ(item.Vertical, 0);
    EXPECT_EQ(item.Value, 25);
}

// A string input with its allowed strings: the chosen string is pooled and becomes
// the value of the variable and of the item.
TEST_F(DiagramTextDialogModelTest, StringInputChoosesFromItsStrings) {
    const int32_t fluid = Var("Fluid$", 0);
    VariableAt(MainModule, fluid)->IsString = 1;
    TDiagramTextDialogModel s(d_, 0, -1);
    s.Open(600, 400);
    s.ChooseKind(ItemInput);
    EXPECT_TRUE(s.UsesStringList);
    EXPECT_TRUE(s.EditShown);
    EXPECT_TRUE(s.NeedsStrings());
    s.SetAllowedStrings({"Water", "", "Air//T=?"});
    EXPECT_FALSE(s.NeedsStrings());
    EXPECT_EQ(s.AllowedStrings(), (std::vector<std::string>{"Water", "Air//T=?"}));
    ASSERT_EQ(s.Ok(), TextCommit::Closed);
    s.Close();
    const TDiagramTextItem& item = d_.TextItems.at(0);
    EXPECT_TRUE(item.HasDropDown);
    const auto index = static_cast<std::size_t>(VariableAt(MainModule, fluid)->Value);
    ASSERT_GE(index, 1u);
    EXPECT_EQ(StringPool.at(index - 1), "Water");
    EXPECT_EQ(item.Value, VariableAt(MainModule, fluid)->Value);
    // Unchecking the string list leaves a plain input without a drop-down.
    TDiagramTextDialogModel again(d_, 0, 0);
    again.Open(600, 400);
    again.SetUnitsBox(false);
    EXPECT_FALSE(again.EditShown);
    ASSERT_EQ(again.Ok(), TextCommit::Closed);
    EXPECT_FALSE(d_.TextItems.at(0).HasDropDown);
}

// Tab order: moving an input to 1 puts it before the window's first input; items of
// other windows keep their order.
TEST_F(DiagramTextDialogModelTest, TabOrderMovesTheItem) {
    const int32_t a = Var("A"), b = Var("B");
    TDiagramTextItem inA = Item(ItemInput, 10, 10, 12), inB = Item(ItemInput, 10, 90, 12);
    inA.VarIndex = static_cast<int16_t>(a);
    inB.VarIndex = static_cast<int16_t>(b);
    TDiagramTextItem other = Item(ItemInput, 10, 10, 12, 1);
    other.VarIndex = static_cast<int16_t>(a);
    d_.TextItems = {other, inA, Item(ItemStatic, 10, 50, 12), inB};
    TDiagramTextDialogModel s(d_, 0, 3);
    s.Open(600, 400);
    EXPECT_EQ(s.Caption, "Modify Diagram Text Item");
    EXPECT_EQ(s.TabOrder, 2);
    EXPECT_EQ(s.TabMax, 2);
    s.TabOrder = 1;
    ASSERT_EQ(s.Ok(), TextCommit::Closed);
    s.Close();
    ASSERT_EQ(d_.TextItems.size(), 4u);
    EXPECT_EQ(d_.TextItems[0].WindowNumber, 1);
    EXPECT_EQ(d_.TextItems[1].VarIndex, b);
    EXPECT_EQ(d_.TextItems[2].VarIndex, a);
    EXPECT_EQ(d_.TextItems[3].Kind, ItemStatic);
}

// "Hide array variables": arrays leave the list; with only arrays used they stay and
// the box is cleared and disabled; names with "@" never show.
TEST_F(DiagramTextDialogModelTest, HideArrayVariables) {
    Var("X[1]");
    Var("X[2]");
    Var("Q@1");  // a name whose second character is "@"
    TDiagramTextDialogModel s(d_, 0, -1);
    s.Open(600, 400);
    EXPECT_EQ(s.List.size(), 2u);
    s.SetHideArrays(true);
    EXPECT_FALSE(s.HideArrays);
    EXPECT_FALSE(s.HideArraysEnabled);
    EXPECT_EQ(s.List.size(), 2u);
    Var("T");
    TDiagramTextDialogModel t(d_, 0, -1);
    t.Open(600, 400);
    t.SetHideArrays(true);
    EXPECT_TRUE(t.HideArrays);
    ASSERT_EQ(t.List.size(), 1u);
    EXPECT_EQ(t.List[0].first, "T");
}

// Several selected items take only what changed: a new colour leaves faces, sizes
// and styles as they were.
TEST_F(DiagramTextDialogModelTest, SeveralItemsTakeOnlyWhatChanged) {
    TDiagramTextItem a = Item(ItemStatic, 10, 10, 10), b = Item(ItemStatic, 10, 60, 18);
    b.FontFace = 2;
    b.FontStyle = 2;
    a.Selected = b.Selected = 1;
    d_.TextItems = {a, b};
    TDiagramTextDialogModel s(d_, 0, -1, 1);
    s.Open(600, 400);
    EXPECT_TRUE(s.MultiEdit);
    EXPECT_EQ(s.Caption, "Change Selected Diagram Text Items");
    EXPECT_FALSE(s.PositionShown);
    s.TextColor = 0x00FF00;
    ASSERT_EQ(s.Ok(), TextCommit::Closed);
    s.Close();
    EXPECT_EQ(d_.TextItems[0].TextColor, 0x00FF00u);
    EXPECT_EQ(d_.TextItems[1].TextColor, 0x00FF00u);
    EXPECT_EQ(d_.TextItems[0].FontFace, 0);
    EXPECT_EQ(d_.TextItems[0].FontSize, 10);
    EXPECT_EQ(d_.TextItems[0].FontStyle, 0);
    EXPECT_EQ(d_.TextItems[1].FontSize, 18);
    EXPECT_EQ(d_.TextItems[1].FontStyle, 2);
}

// "Size" takes whole numbers from 6 to 99 only; anything else beeps and keeps it.
TEST_F(DiagramTextDialogModelTest, SizeMustBeAWholeNumberFrom6To99) {
    struct Case {
        const char* Typed;
        bool Accepted;
        int16_t Size;
    };
    const Case cases[] = {{"14", true, 14}, {"5", false, 14}, {"100", false, 14}, {"1.5", false, 14}, {"99", true, 99}, {"", false, 99}};
    TDiagramTextDialogModel s(d_, 0, -1);
    s.Open(600, 400);
    for (const Case& c : cases) {
        platform_.beeps.clear();
        LastBeepTick = 0;
        platform_.tick += 2000;
        s.SizeText = c.Typed;
        EXPECT_EQ(s.SizeLeft(), c.Accepted) << c.Typed;
        EXPECT_EQ(d_.TextItems[0].FontSize, c.Size) << c.Typed;
        EXPECT_EQ(platform_.beeps.empty(), c.Accepted) << c.Typed;
    }
}

// Cancel gives back every item as it was: a changed one and the new one alike.
TEST_F(DiagramTextDialogModelTest, CancelRestoresEveryItem) {
    d_.TextItems = {Item(ItemStatic, 10, 10, 10)};
    const std::vector<TDiagramTextItem> before = d_.TextItems;
    {
        TDiagramTextDialogModel s(d_, 0, 0);
        s.Open(600, 400);
        s.SetBackground(false);
        s.SetFrame(true);
        s.SizeText = "30";
        s.SizeLeft();
        s.Cancel();
        s.Close();
    }
    EXPECT_EQ(d_.TextItems, before);
    TDiagramTextDialogModel added(d_, 0, -1);
    added.Open(600, 400);
    added.TextChanged("x");
    added.Apply();
    added.Cancel();
    added.Close();
    EXPECT_EQ(d_.TextItems, before);
}

}  // namespace
}  // namespace qel::diagram
