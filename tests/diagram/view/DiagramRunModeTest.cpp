#include <gtest/gtest.h>
#include "core/base/RunState.h"
#include "core/compiler/CharacterSets.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/text/StringPool.h"
#include "diagram/view/DiagramRunMode.h"
#include "support/QelTest.h"

namespace qel::diagram {
namespace {

class DiagramRunModeTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        if (!MainModule) CreateMainModule();
        MakeMainModuleCurrent();
        t_ = AddVariable("T");
        TVariableRecord& t = *VariableAt(MainModule, t_);
        t.Lower = 0;
        t.Upper = 100;
        t.Format = TNumberFormat{1, 1};
        q_ = AddVariable("Q");
        p_ = AddVariable("P");
        fluid_ = AddVariable("Fluid$");
        VariableAt(MainModule, fluid_)->IsString = 1;
        d_.TextItems = {Item(ItemInput, t_), Item(ItemOutput, q_), Item(ItemOutput, p_)};
    }
    static TDiagramTextItem Item(uint8_t kind, int32_t var) {
        TDiagramTextItem item;
        item.Kind = kind;
        item.VarIndex = static_cast<int16_t>(var);
        item.Text = "20.0";
        return item;
    }
    TDiagramModel d_;
    int32_t t_ = 0, q_ = 0, p_ = 0, fluid_ = 0;
};

// Typed values: a number within the bounds (a bound itself included) is committed to
// the item and the variable; a text that is no number gives 437 and one outside the
// bounds 438 with both bounds in the variable's format, and the variable keeps its value.
TEST_F(DiagramRunModeTest, CommitChecksTheTypedValue) {
    struct Case {
        const char* Typed;
        bool Accepted;
        Extended Value;
        const char* Message;
    };
    const Case cases[] = {
        {"42", true, 42, nullptr},
        {" 1 0 0 ", true, 100, nullptr},
        {"0", true, 0, nullptr},
        {"abc", false, 5, "Illegal input for T."},
        {"-0.01", false, 5, "The value of T must be between 0.0 and 100.0."},
        {"100.5", false, 5, "The value of T must be between 0.0 and 100.0."},
    };
    for (const Case& c : cases) {
        TDiagramRunMode run(d_);
        VariableAt(MainModule, t_)->Value = 5;
        platform_.shownBoxes.clear();
        platform_.tick += 5000;
        SolutionAvailable = 1;
        ASSERT_TRUE(run.Open(0));
        EXPECT_EQ(run.Commit(c.Typed, platform_.tick), c.Accepted) << c.Typed;
        EXPECT_EQ(VariableAt(MainModule, t_)->Value, c.Value) << c.Typed;
        // Outputs turn stale once a value is taken or a bound refused it.
        if (c.Accepted || std::string(c.Message).find("between") != std::string::npos) {
            EXPECT_EQ(SolutionAvailable, 0) << c.Typed;
        }
        if (c.Accepted) {
            EXPECT_EQ(d_.TextItems[0].Value, c.Value) << c.Typed;
            EXPECT_EQ(run.EditItem(), -1) << c.Typed;
            EXPECT_TRUE(platform_.shownBoxes.empty()) << c.Typed;
        } else {
            EXPECT_EQ(run.EditItem(), 0) << c.Typed << ": the editor stays on the entry";
            ASSERT_EQ(platform_.shownBoxes.size(), 1u) << c.Typed;
            EXPECT_EQ(platform_.shownBoxes[0].text, c.Message);
        }
    }
    EXPECT_EQ(d_.TextItems[0].Text, "0.0");
}

// A second refusal within a second shows nothing (it only sounds the throttled
// beep); after the second has passed the message comes again.
TEST_F(DiagramRunModeTest, InputMessagesComeAtMostOnceASecond) {
    TDiagramRunMode run(d_);
    ASSERT_TRUE(run.Open(0));
    EXPECT_FALSE(run.Commit("x", 10000));
    EXPECT_FALSE(run.Commit("x", 10500));
    EXPECT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_TRUE(run.InputErrorPending());
    EXPECT_FALSE(run.Commit("x", 11600));
    EXPECT_EQ(platform_.shownBoxes.size(), 2u);
}

TEST_F(DiagramRunModeTest, StringInputIsPooled) {
    d_.TextItems.push_back(Item(ItemInput, fluid_));
    TDiagramRunMode run(d_);
    ASSERT_TRUE(run.Open(3));
    ASSERT_TRUE(run.Commit("R134a", 0));
    const TVariableRecord& v = *VariableAt(MainModule, fluid_);
    EXPECT_EQ(GetPooledString(static_cast<int32_t>(v.Value)), "R134a");
    EXPECT_EQ(v.Guess, v.Value);
    EXPECT_EQ(d_.TextItems[3].Value, v.Value);
}

// An input whose variable is gone stays in the diagram; committing it changes nothing.
TEST_F(DiagramRunModeTest, InputOfAVanishedVariableIsKept) {
    d_.TextItems[0].VarIndex = 999;
    TDiagramRunMode run(d_);
    ASSERT_TRUE(run.Open(0));
    EXPECT_TRUE(run.Commit("12", 0));
    EXPECT_EQ(d_.TextItems.size(), 3u);
    run.RefreshInputs(0);
    EXPECT_EQ(d_.TextItems[0].Text, "20.0");
}

// Choosing "T=? and P=?" after "Q=?": Q's item becomes an output, T's and P's
// inputs; an update of the outputs is due.
TEST_F(DiagramRunModeTest, ChoiceSwitchesInputsAndOutputs) {
    d_.TextItems[0].Kind = ItemOutput;
    d_.TextItems[1].Kind = ItemInput;
    TDiagramTextItem list = Item(ItemInput, fluid_);
    list.HasDropDown = true;
    list.DropDownStrings = {"Given heat//Q=?", "Given state//T=?;P = ?"};
    list.Text = list.DropDownStrings[0];
    d_.TextItems.push_back(list);
    TDiagramRunMode run(d_);
    EXPECT_TRUE(run.Choose(3, 1));
    EXPECT_EQ(d_.TextItems[0].Kind, ItemInput);
    EXPECT_EQ(d_.TextItems[1].Kind, ItemOutput);
    EXPECT_EQ(d_.TextItems[2].Kind, ItemInput);
    EXPECT_EQ(d_.TextItems[3].Text, "Given state//T=?;P = ?");
    EXPECT_EQ(d_.TextItems[3].ChoiceIndex, 1);
}

// Names are whole names: "TA=?;T=?" names TA and T, so T's item switches; a piece
// without "=?" and a name without an item are passed over; a decimal comma makes
// ":" the separator.
TEST_F(DiagramRunModeTest, DirectiveNamesAreWholeNames) {
    const int32_t ta = AddVariable("TA");
    TDiagramTextItem taItem = Item(ItemOutput, ta);
    d_.TextItems.push_back(taItem);
    d_.TextItems[0].Kind = ItemOutput;
    EXPECT_TRUE(SwitchInputsOutputs(d_, "x//T=?;X=5;NOPE=?", 1));
    EXPECT_EQ(d_.TextItems[0].Kind, ItemInput);
    EXPECT_EQ(d_.TextItems[3].Kind, ItemOutput);
    BuildCharacterSets(',');
    EXPECT_TRUE(SwitchInputsOutputs(d_, "x//TA=?:Q=?", 1));
    BuildCharacterSets('.');
    EXPECT_EQ(d_.TextItems[3].Kind, ItemInput);
    EXPECT_EQ(d_.TextItems[1].Kind, ItemInput);
}

// Tab cycles through the inputs of the window in list order.
TEST_F(DiagramRunModeTest, TabCyclesThroughTheInputs) {
    d_.TextItems[2].Kind = ItemInput;
    TDiagramTextItem other = Item(ItemInput, q_);
    other.WindowNumber = 1;
    d_.TextItems.push_back(other);
    TDiagramRunMode run(d_);
    EXPECT_EQ(run.NextInput(0, 0), 2);
    EXPECT_EQ(run.NextInput(0, 2), 0);
    EXPECT_EQ(run.NextInput(0, -1), 0);
    EXPECT_EQ(run.NextInput(1, 3), 3);
    EXPECT_EQ(run.NextInput(2, -1), -1);
}

}  // namespace
}  // namespace qel::diagram
