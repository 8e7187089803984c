// Which diagram windows File Print prints: the choice shown and written back, and the
// job printing the chosen windows, each after the first on a page of its own.
#include <gtest/gtest.h>
#include "core/model/ModelStore.h"
#include "core/settings/Settings.h"
#include "diagram/view/DiagramButtons.h"
#include "diagram/view/DiagramPrintChoice.h"
#include "support/QelTest.h"
#include "support/RecordingPrintDevice.h"
#include "windows/print/PrintJob.h"

namespace qel::diagram {
namespace {

class DiagramPrintChoiceTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        saved_ = Preferences;
        TDiagramModel& d = Diagram();
        d.Reset();
        d.DropPlaceholder();
        AddText(0, "Boiler");
        for (const char* name : {"Pump", "Valve"}) {
            THotArea a;
            a.Name = name;
            a.Bounds = {10, 10, 60, 60};
            a.Window.WindowNumber = static_cast<int32_t>(d.HotAreas.size()) + 1;
            d.HotAreas.push_back(a);
            AddText(a.Window.WindowNumber, std::string(name) + " inside");
        }
    }
    void TearDown() override {
        Printing = 0;
        Preferences = saved_;
        Diagram().Reset();
        QelTest::TearDown();
    }
    static void AddText(int32_t window, const std::string& text) {
        TDiagramTextItem t;
        t.Text = text;
        t.Bounds = {20, 30, NotMeasured, NotMeasured};
        t.WindowNumber = static_cast<int16_t>(window);
        Diagram().TextItems.push_back(t);
    }
    // The page each item text was printed on (0: not printed).
    std::vector<int32_t> PagesOf(const test::RecordingPrintDevice& device) {
        std::vector<int32_t> pages;
        for (const char* text : {"Boiler", "Pump inside", "Valve inside"}) {
            int32_t page = 0;
            for (const test::PrintedText& t : device.texts)
                if (t.Text == text) page = t.Page;
            pages.push_back(page);
        }
        return pages;
    }
    TPreferences saved_;
};

TEST_F(DiagramPrintChoiceTest, TheChoiceListsTheWindowsAndIsWrittenBack) {
    TDiagramModel& d = Diagram();
    std::vector<TDiagramPrintLine> lines = DiagramWindowsToPrint(d);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].Text, "Main Diagram Window");
    EXPECT_EQ(lines[1].Text, "Pump");
    EXPECT_EQ(lines[2].Text, "Valve");
    // A new diagram prints its main window only.
    EXPECT_TRUE(lines[0].Selected);
    EXPECT_FALSE(lines[1].Selected || lines[2].Selected);
    ChooseDiagramWindowsToPrint(d, {false, false, true});
    EXPECT_EQ(DiagramWindowsChosen(d), std::vector<int32_t>({2}));
    // Windows beyond the choices given are not printed.
    ChooseDiagramWindowsToPrint(d, {true});
    EXPECT_EQ(DiagramWindowsChosen(d), std::vector<int32_t>({0}));
    // The flag travels with its window when an earlier hot area goes.
    ChooseDiagramWindowsToPrint(d, {false, false, true});
    d.HotAreas.erase(d.HotAreas.begin());
    EXPECT_EQ(DiagramWindowsChosen(d), std::vector<int32_t>({1}));
}

TEST_F(DiagramPrintChoiceTest, TheChosenWindowsPrintEachAfterTheFirstOnANewPage) {
    const struct {
        std::vector<bool> chosen;
        std::vector<int32_t> pages;  // of the Boiler, Pump and Valve texts
    } cases[] = {
        {{true, false, false}, {1, 0, 0}},
        {{true, false, true}, {1, 0, 2}},
        {{false, true, true}, {0, 1, 2}},
        {{true, true, true}, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        ChooseDiagramWindowsToPrint(Diagram(), c.chosen);
        test::RecordingPrintDevice device;
        Printing = 1;
        TPrintJob job;
        ASSERT_TRUE(job.BeginPrintJob(device, "pump", 1));
        PrintDiagramForJob(job);
        job.EndPrintJob();
        EXPECT_EQ(PagesOf(device), c.pages) << c.chosen[0] << c.chosen[1] << c.chosen[2];
    }
}

}  // namespace
}  // namespace qel::diagram
