// The diagram window in run mode, driven as a user would: an input typed in place, a
// drop-down choice, Tab, and the Calculate button that solves the model.
#include <gtest/gtest.h>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include "core/base/RunState.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "diagram/model/DiagramHooks.h"
#include "diagram/render/DiagramTextRenderer.h"
#include "diagram/ui/DiagramForm.h"
#include "support/DesktopUiTest.h"
#include "windows/ui/EquationForm.h"

namespace qel::test {
namespace {

class DiagramFormUiTest : public DesktopUiTest {
protected:
    void SetUp() override {
        DesktopUiTest::SetUp();
        Frame().Equations()->Model().SetText("m = 2\r\ncp = 4.18\r\nQ = m*cp*(T2 - T1)\r\nT1 = 20\r\n");
        t2_ = FindOrAddVariable("T2");
        q_ = FindOrAddVariable("Q");
        diagram::TDiagramModel& d = diagram::Diagram();
        d.Reset();
        diagram::TDiagramTextItem input;
        input.Kind = diagram::ItemInput;
        input.VarIndex = static_cast<int16_t>(t2_);
        input.Text = "25";
        input.Bounds = {20, 20, diagram::NotMeasured, diagram::NotMeasured};
        diagram::TDiagramTextItem output = input;
        output.Kind = diagram::ItemOutput;
        output.VarIndex = static_cast<int16_t>(q_);
        output.Bounds.Top = 80;
        d.TextItems = {input, output};
        d.Main.Calculate.Visible = true;
        d.Main.Calculate.Bounds = {200, 20, 290, 45};
        Frame().RefreshMenus();
        Frame().Action("DiagramWindow1")->trigger();
        form_ = dynamic_cast<DiagramForm*>(WindowOfKind(wkDiagram));
        ASSERT_NE(form_, nullptr);
        ASSERT_TRUE(form_->Shown());
        canvas_ = form_->Canvas();
        canvas_->Sync();
        canvas_->grab();  // a paint measures the items
    }
    void TypeIntoInput(const QString& text) {
        QTest::mouseClick(canvas_, Qt::LeftButton, {}, canvas_->ItemRect(0).center());
        ASSERT_TRUE(canvas_->Editor()->isVisible());
        canvas_->Editor()->selectAll();
        QTest::keyClicks(canvas_->Editor(), text);
    }
    std::string OutputText() {
        diagram::TItemRenderContext c;
        c.ShowSubscripts = false;
        c.SolutionAvailable = SolutionAvailable != 0;
        return diagram::ItemDisplayText(diagram::Diagram().TextItems[1], c);
    }
    int32_t t2_ = 0, q_ = 0;
    DiagramForm* form_ = nullptr;
    DiagramCanvas* canvas_ = nullptr;
};

// Typing 30, Tab (from the last input to the Calculate button) and a click on
// Calculate: the model is solved with T2 = 30 and the output shows Q.
TEST_F(DiagramFormUiTest, TypedInputIsSolvedByTheCalculateButton) {
    TypeIntoInput("30");
    QTest::keyClick(canvas_->Editor(), Qt::Key_Tab);
    EXPECT_FALSE(canvas_->Editor()->isVisible());
    EXPECT_EQ(VariableAt(MainModule, t2_)->Value, 30);
    EXPECT_EQ(diagram::Diagram().TextItems[0].Text, "30");
    QTest::mouseClick(canvas_->CalculateButton(), Qt::LeftButton);
    ASSERT_TRUE(SolutionAvailable);
    EXPECT_NEAR(static_cast<double>(VariableAt(MainModule, q_)->Value), 83.6, 1e-9);
    EXPECT_EQ(OutputText(), "Q=83.6");
    // Solved from the diagram, the outputs stay in front.
    EXPECT_EQ(ActiveChild(), form_);
}

// A Solve from the menu commits the value still being typed first.
TEST_F(DiagramFormUiTest, SolveCommitsTheValueBeingTyped) {
    TypeIntoInput("40");
    Frame().Action("Solve1")->trigger();
    ASSERT_TRUE(SolutionAvailable);
    EXPECT_NEAR(static_cast<double>(VariableAt(MainModule, q_)->Value), 2 * 4.18 * 20, 1e-9);
}

// A refused entry stops the calculation: message 437, the editor stays on it, and
// nothing is solved.
TEST_F(DiagramFormUiTest, RefusedEntryStopsTheCalculation) {
    TypeIntoInput("warm");
    platform_.shownBoxes.clear();
    QTest::mouseClick(canvas_->CalculateButton(), Qt::LeftButton);
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text, "Illegal input for T2.");
    EXPECT_FALSE(SolutionAvailable);
    EXPECT_TRUE(canvas_->Editor()->isVisible());
}

// The start-up installs the diagram window's part in every calculation.
TEST_F(DiagramFormUiTest, StartUpInstallsTheDiagramHooks) {
    EXPECT_TRUE(diagram::DiagramWindowHooks.CommitInputs);
    EXPECT_TRUE(diagram::DiagramWindowHooks.Repaint);
    EXPECT_TRUE(diagram::DiagramWindowHooks.Calculate);
    EXPECT_TRUE(diagram::DiagramWindowHooks.UpdateOutputs);
    EXPECT_TRUE(diagram::DiagramWindowHooks.BringToFront);
}

}  // namespace
}  // namespace qel::test
