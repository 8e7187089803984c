// The Print dialog without its display: when Print must first ask which diagram
// windows print, and the diagram without child windows printing its main window.
#include <gtest/gtest.h>
#include "diagram/model/DiagramModel.h"
#include "shell/print/PrintDialogModel.h"
#include "support/QelTest.h"
#include "windows/ChildWindow.h"

namespace qel::test {
namespace {

class PrintDialogModelTest : public QelTest {
protected:
    void TearDown() override {
        diagram::Diagram().Reset();
        QelTest::TearDown();
    }
    static void ChildWindows(int n) {
        diagram::TDiagramModel& d = diagram::Diagram();
        d.Reset();
        for (int i = 1; i <= n; ++i) {
            diagram::THotArea a;
            a.Name = "Area" + std::to_string(i);
            a.Window.WindowNumber = i;
            d.HotAreas.push_back(a);
        }
    }
};

TEST_F(PrintDialogModelTest, PrintAsksForTheDiagramWindowsOnlyWhenThereIsAChoice) {
    struct Case {
        bool enabled, checked;
        int children;
        bool askedBefore, asks;
    };
    const Case cases[] = {
        {true, true, 2, false, true},   // chosen, with child windows: asked
        {true, true, 2, true, false},   // asked once already in this dialog
        {true, true, 0, false, false},  // the main window is all there is
        {true, false, 2, false, false}, // not to be printed
        {false, true, 2, false, false}, // no diagram window to print
    };
    for (const Case& c : cases) {
        ChildWindows(c.children);
        TPrintDialogModel model;
        TPrintBox* box = model.Box(wkDiagram);
        ASSERT_NE(box, nullptr);
        box->Enabled = c.enabled;
        box->Checked = c.checked;
        if (c.askedBefore) model.DiagramWindowsAsked();
        EXPECT_EQ(model.DiagramWindowsToAsk(), c.asks)
            << c.enabled << c.checked << " " << c.children << " " << c.askedBefore;
    }
}

TEST_F(PrintDialogModelTest, ADiagramWithoutChildWindowsPrintsItsMainWindow) {
    // A choice of child windows only, made before the hot areas went.
    ChildWindows(0);
    diagram::Diagram().Main.PrintChosen = false;
    TPrintDialogModel model;
    TPrintBox* box = model.Box(wkDiagram);
    box->Enabled = box->Checked = true;
    const TPrintRequest request = model.Request(false, 1, "pump.QEL");
    EXPECT_EQ(request.Kinds, std::vector<int32_t>{wkDiagram});
    EXPECT_TRUE(diagram::Diagram().Main.PrintChosen);
    // With child windows the choice stands as made.
    ChildWindows(1);
    diagram::Diagram().Main.PrintChosen = false;
    model.Request(false, 1, "pump.QEL");
    EXPECT_FALSE(diagram::Diagram().Main.PrintChosen);
}

}  // namespace
}  // namespace qel::test
