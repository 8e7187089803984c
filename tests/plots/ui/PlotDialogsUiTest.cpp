// Modify Axis and Modify Plot on the desktop, driven through the Plot menu: typed
// boxes reach the plot on OK, a refused entry keeps the dialog open with the box
// selected, Cancel leaves the plot as it was, and an exchange ticked before Apply is
// done once when OK follows.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include "core/settings/Settings.h"
#include "plots/model/PlotWindowModel.h"
#include "plots/ui/ModifyAxisDlg.h"
#include <set>
#include <QComboBox>
#include <QImage>
#include "core/base/DrawingHelpers.h"
#include "plots/ui/ModifyPlotDlg.h"
#include "plots/PlotTestSurface.h"
#include "support/DesktopUiTest.h"

namespace qel::test {
namespace {

// Opens Modify Axis and Modify Plot through their menu actions and works them with real key and
// mouse events on plot window 2. TriggerDialog takes the action's name and a lambda that acts on
// the dialog; what the plot holds is checked inside the lambda for Apply and after it for OK and
// Cancel. Widgets are found by object name, so renaming one breaks the tests at run time, not at
// compile time.
class PlotDialogsUiTest : public DesktopUiTest {
protected:
    void SetUp() override {
        DesktopUiTest::SetUp();
        FillSimpleWindow(*PlotWindow(2));
        UnitSettings.UnitSystem = 1;  // sizes in inches
        PlotWindow(2)->Show();
    }
    // A missing widget is reported by name and null is returned. It has to be EXPECT here, since
    // ASSERT works only in functions that return void.
    template <class T>
    static T* Child(QWidget* dialog, const char* name) {
        T* w = dialog->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Selecting everything first makes the typed keys replace the old text instead of adding to
    // it. The keys pass through the edit's own input handling, as setText would not.
    static void Type(QLineEdit* edit, const char* text) {
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
};

TEST_F(PlotDialogsUiTest, ModifyAxesChangesTheXScaleAndARefusalKeepsTheDialogOpen) {
    Frame().RefreshMenus();
    ASSERT_TRUE(Frame().Action("ModifyAxes1")->isEnabled());
    // The refusal can only be seen while the dialog is open, so the lambda notes it here and the
    // check follows once the dialog has gone.
    bool stayedOpen = false;
    const bool driven = TriggerDialog<ModifyAxisDlg>("ModifyAxes1", [&](ModifyAxisDlg* d) {
        EXPECT_EQ(d->windowTitle(), "Modify Axis Information: Plot Window 2");
        auto* maximum = Child<QLineEdit>(d, "MaxVE");
        auto* interval = Child<QLineEdit>(d, "IntervalV");
        EXPECT_EQ(maximum->text(), "10");
        // An interval of 100 is wider than the whole axis, which ends at 10, so OK must refuse it.
        Type(interval, "100");
        QTest::mouseClick(Child<QPushButton>(d, "OKBtn"), Qt::LeftButton);
        stayedOpen = d->isVisible() && interval->selectedText() == "100";
        Type(maximum, "20");
        Type(interval, "4");
        QTest::mouseClick(Child<QPushButton>(d, "OKBtn"), Qt::LeftButton);
    });
    ASSERT_TRUE(driven);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(PlotWindow(2)->Curves[0].AxisMax[0], 20);
    // From 0 to 20 in steps of 4 makes 5 intervals.
    EXPECT_EQ(PlotWindow(2)->Curves[0].Intervals[0], 5);
}

// Label sizes beyond 4 to 128 points are refused at the size box, as the macro line
// refuses them: 999 would cover the plot, 3 would leave labels nobody reads.
TEST_F(PlotDialogsUiTest, ModifyAxesTakesLabelSizesFromFourToOneHundredTwentyEight) {
    Frame().RefreshMenus();
    const int16_t before = PlotWindow(2)->Settings.AxisTextSize[1];
    // 3 and 129 lie one outside each end of the range, and 999 far beyond it. Each gets a dialog
    // of its own, and the plot's size must not change.
    for (const char* size : {"999", "3", "129"}) {
        bool refused = false;
        ASSERT_TRUE(TriggerDialog<ModifyAxisDlg>("ModifyAxes1", [&](ModifyAxisDlg* d) {
            auto* box = Child<QLineEdit>(d, "SizeV");
            EXPECT_EQ(box->toolTip(), QStringLiteral("Label size in points, 4 to 128"));
            Type(box, size);
            QTest::mouseClick(Child<QPushButton>(d, "OKBtn"), Qt::LeftButton);
            refused = d->isVisible() && box->selectedText() == QString::fromLatin1(size);
        }));
        EXPECT_TRUE(refused) << size;
        EXPECT_EQ(PlotWindow(2)->Settings.AxisTextSize[1], before) << size;
    }
    ASSERT_TRUE(TriggerDialog<ModifyAxisDlg>("ModifyAxes1", [&](ModifyAxisDlg* d) {
        Type(Child<QLineEdit>(d, "SizeV"), "128");
        QTest::mouseClick(Child<QPushButton>(d, "OKBtn"), Qt::LeftButton);
    }));
    EXPECT_EQ(PlotWindow(2)->Settings.AxisTextSize[1], 128);
}

TEST_F(PlotDialogsUiTest, ModifyPlotAppliesTheSizeOnceAndCancelRestoresThePlot) {
    // This is a copy, not a reference: Apply changes the live window, and Cancel has to bring back
    // exactly these settings and curves.
    const TPlotWindow before = *PlotWindow(2);
    ASSERT_TRUE(TriggerDialog<ModifyPlotDlg>("ModifyPlot1", [&](ModifyPlotDlg* d) {
        EXPECT_EQ(d->windowTitle(), "Modify Plot Window 2");
        Type(Child<QLineEdit>(d, "Width"), "2.38");
        QTest::mouseClick(Child<QPushButton>(d, "Apply"), Qt::LeftButton);
        // Read while the dialog is still open, because Apply must reach the plot at once and
        // Cancel takes the change back a moment later.
        EXPECT_EQ(PlotWindow(2)->Settings.PlotArea[2], 250);
        QTest::mouseClick(Child<QPushButton>(d, "CancelBtn"), Qt::LeftButton);
    }));
    EXPECT_EQ(PlotWindow(2)->Settings, before.Settings);
    EXPECT_EQ(PlotWindow(2)->Curves, before.Curves);

    ASSERT_TRUE(TriggerDialog<ModifyPlotDlg>("ModifyPlot1", [&](ModifyPlotDlg* d) {
        auto* exchange = Child<QCheckBox>(d, "XChange");
        exchange->setChecked(true);
        QTest::mouseClick(Child<QPushButton>(d, "Apply"), Qt::LeftButton);
        // Apply clears the tick after exchanging. If it stayed, OK would exchange the axes a
        // second time and the plot would end as it began.
        EXPECT_FALSE(exchange->isChecked());
        QTest::mouseClick(Child<QPushButton>(d, "OKBtn"), Qt::LeftButton);
    }));
    // Exchanged once: the old Y scale is now on X.
    EXPECT_EQ(PlotWindow(2)->Curves[0].AxisMax[0], 100);
    // The axes ended at 10 for X and 100 for Y; a second exchange would show those numbers again.
    EXPECT_EQ(PlotWindow(2)->Curves[0].AxisMax[1], 10);
}

TEST_F(PlotDialogsUiTest, TheSymbolStepTurnsWithinTheChosenLinesPoints) {
    // A second line of twelve points with symbols: steps of 1 to 11 points.
    TPlotCurve dotted = PlotWindow(2)->Curves[0];
    // Both data vectors get as many values as PointCount says, so the count and the data agree.
    dotted.PointCount = 12;
    dotted.XData.assign(12, 1);
    dotted.YData.assign(12, 2);
    dotted.Symbol = 3;
    dotted.SymbolStep = 2;
    PlotWindow(2)->Curves.push_back(dotted);
    ASSERT_TRUE(TriggerDialog<ModifyPlotDlg>("ModifyPlot1", [&](ModifyPlotDlg* d) {
        auto* step = Child<QSpinBox>(d, "ShowSymbolEdit");
        // Choosing a line in the list loads its values and its limits into the boxes: step 2, and
        // at most 12 - 1 = 11.
        Child<QListWidget>(d, "PlotListBox")->setCurrentRow(1);
        EXPECT_EQ(step->value(), 2);
        EXPECT_EQ(step->minimum(), 1);
        EXPECT_EQ(step->maximum(), 11);
        step->setFocus();
        // Fifteen presses from 2 would reach 17 without the limit, and fifteen back from 11 would
        // pass below 1.
        for (int k = 0; k < 15; ++k) QTest::keyClick(step, Qt::Key_Up);
        EXPECT_EQ(step->value(), 11) << "the step stops at the points less one";
        for (int k = 0; k < 15; ++k) QTest::keyClick(step, Qt::Key_Down);
        EXPECT_EQ(step->value(), 1) << "and at one";
        EXPECT_TRUE(step->isEnabled());
        // The two-point line takes a step of one only, and without symbols none.
        Child<QListWidget>(d, "PlotListBox")->setCurrentRow(0);
        EXPECT_EQ(step->maximum(), 1);
        EXPECT_FALSE(step->isEnabled());
        Child<QListWidget>(d, "PlotListBox")->setCurrentRow(1);
        EXPECT_EQ(step->maximum(), 11);
        step->setFocus();
        // Three steps up end at 5, so after the change of lines the box started again from the
        // line's own 2 and not from the 1 it had been turned down to.
        for (int k = 0; k < 3; ++k) QTest::keyClick(step, Qt::Key_Up);
        QTest::mouseClick(Child<QPushButton>(d, "OKBtn"), Qt::LeftButton);
    }));
    EXPECT_EQ(PlotWindow(2)->Curves[1].SymbolStep, 5);
}

// The colours of a sample's pixels that are not white.
std::set<QRgb> InkOf(const QIcon& icon, QSize size) {
    // qRgb gives an opaque white, so a transparent pixel also differs from it and counts as ink.
    // The samples therefore need a painted white background for these counts to mean anything.
    const QImage image = icon.pixmap(size).toImage();
    std::set<QRgb> ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) ink.insert(image.pixel(x, y));
    return ink;
}

// Counts pixels rather than colours, adding 1 for each comparison that is true, so that the weight
// of two samples can be compared.
int InkCount(const QIcon& icon, QSize size) {
    const QImage image = icon.pixmap(size).toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) != qRgb(255, 255, 255);
    return count;
}

TEST_F(PlotDialogsUiTest, ModifyPlotShowsLineAndSymbolSamplesInTheChosenColour) {
    ASSERT_TRUE(TriggerDialog<ModifyPlotDlg>("ModifyPlot1", [&](ModifyPlotDlg* d) {
        auto* lines = Child<QComboBox>(d, "LineBox");
        auto* symbols = Child<QComboBox>(d, "SymbolBox");
        auto* colour = Child<QComboBox>(d, "ColorBox");
        // The loops below run to 6 and 21, so a wrong number of entries ends the lambda here.
        ASSERT_EQ(lines->count(), 7);
        ASSERT_EQ(symbols->count(), 22);
        EXPECT_EQ(lines->itemText(0), "None");
        EXPECT_EQ(symbols->itemText(0), "None");
        const QSize lineSize = lines->iconSize(), symbolSize = symbols->iconSize();
        // Every style and symbol is a drawing, not a name or a number.
        for (int i = 1; i < 7; ++i) {
            EXPECT_TRUE(lines->itemText(i).isEmpty()) << i;
            EXPECT_GT(InkCount(lines->itemIcon(i), lineSize), 0) << "line style " << i;
        }
        for (int i = 1; i < 22; ++i) EXPECT_GT(InkCount(symbols->itemIcon(i), symbolSize), 0) << "symbol " << i;
        // Thick lines take more ink than thin ones, dotted less than solid.
        EXPECT_GT(InkCount(lines->itemIcon(3), lineSize), InkCount(lines->itemIcon(1), lineSize));
        EXPECT_LT(InkCount(lines->itemIcon(2), lineSize), InkCount(lines->itemIcon(1), lineSize));
        EXPECT_GT(InkCount(symbols->itemIcon(8), symbolSize), InkCount(symbols->itemIcon(1), symbolSize))
            << "a filled disc takes more ink than an open circle";
        // The samples are redrawn in the new colour, so the icon has to be fetched again after
        // this line.
        colour->setCurrentIndex(4);
        const std::set<QRgb> red = InkOf(lines->itemIcon(1), lineSize);
        // A pixel read from the image carries an alpha byte of FF, so the same byte is set in the
        // palette colour before the two are compared.
        EXPECT_TRUE(red.count(ColorIndexToRGB(4) | 0xFF000000u)) << "the sample takes the chosen colour";
        QTest::mouseClick(Child<QPushButton>(d, "CancelBtn"), Qt::LeftButton);
    }));
}

}  // namespace
}  // namespace qel::test
