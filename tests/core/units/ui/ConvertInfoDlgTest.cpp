/*
 * Drives the unit conversion dialog through its two list boxes and checks the line of text it
 * shows for a chosen unit. The fixture loads the shipped unit table before each test and disposes
 * of it afterwards. Choosing a group refills the unit list, and choosing a unit writes its size in
 * base units. SelectedDimension is shared with the dialog and carries the chosen group from one
 * dialog to the next.
 */
#include <gtest/gtest.h>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>
#include "core/units/ConvertInfoDialogModel.h"
#include "core/errors/ErrorState.h"
#include "core/units/UnitTable.h"
#include "core/units/ui/ConvertInfoDlg.h"
#include "support/QelTest.h"
#include "support/QtApp.h"

namespace qel::test {
namespace {

class ConvertInfoDlgTest : public QelTest {
protected:
    void SetUp() override {
        // Qt needs the application object before a widget is constructed.
        EnsureQApplication();
        QelTest::SetUp();
        // The dialog opens on this group, so a value left by an earlier test would change its
        // first row.
        SelectedDimension = 0;
        platform_.programFolder = ProgramDataFolder();
        LoadUnitList();
        // A fatal failure here makes GoogleTest skip the test body, so no dialog opens without a
        // table.
        ASSERT_NE(UnitList, nullptr) << "the shipped UNITS.TXT is missing from " << ProgramDataFolder();
    }
    void TearDown() override {
        DisposeUnitList();
        SelectedDimension = 0;
        QelTest::TearDown();
    }
    static QStringList Items(QListWidget* box) {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i) texts << box->item(i)->text();
        return texts;
    }
};

TEST_F(ConvertInfoDlgTest, ShowsTheGroupsAndTheUnitsOfTheFirstGroup) {
    TConvertInfoDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "Unit Conversion Information");
    EXPECT_EQ(dialog.DimensionBox()->count(), static_cast<int>(dialog.Model().Dimensions().size()));
    EXPECT_EQ(dialog.DimensionBox()->currentRow(), 0);
    EXPECT_EQ(dialog.DimensionBox()->item(0)->text(), "Length ");
    const QStringList units = Items(dialog.UnitsBox());
    ASSERT_FALSE(units.isEmpty());
    EXPECT_EQ(units.first(), "(L)");
    EXPECT_TRUE(units.contains("ft"));
    EXPECT_TRUE(dialog.ConvValue()->text().isEmpty());
}

TEST_F(ConvertInfoDlgTest, ChoosingAGroupAndAUnitShowsItsSizeInBaseUnits) {
    TConvertInfoDlg dialog;
    dialog.UnitsBox()->setCurrentRow(Items(dialog.UnitsBox()).indexOf("ft"));
    EXPECT_EQ(dialog.ConvValue()->text(), "1 ft = 0.3048 m");

    const int pressure = Items(dialog.DimensionBox()).indexOf("Pressure ");
    ASSERT_GE(pressure, 0);
    dialog.DimensionBox()->setCurrentRow(pressure);
    // The new group's units start with none chosen, so the foot's size must not stay on show.
    EXPECT_TRUE(dialog.ConvValue()->text().isEmpty());
    EXPECT_EQ(SelectedDimension, pressure);
    EXPECT_EQ(dialog.UnitsBox()->item(0)->text(), "(M/L-T^2)");
    dialog.UnitsBox()->setCurrentRow(Items(dialog.UnitsBox()).indexOf("atm"));
    EXPECT_EQ(dialog.ConvValue()->text(), "1 atm = 101325 kg/m-sec^2");

    // The formula line shows nothing.
    dialog.UnitsBox()->setCurrentRow(0);
    EXPECT_TRUE(dialog.ConvValue()->text().isEmpty());
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(ConvertInfoDlgTest, ReopenedDialogSelectsTheGroupChosenLast) {
    int energy = -1;
    {
        TConvertInfoDlg first;
        energy = Items(first.DimensionBox()).indexOf("Energy ");
        ASSERT_GE(energy, 0);
        first.DimensionBox()->setCurrentRow(energy);
    }
    // The first dialog is already destroyed, so the row can only come from state kept outside it.
    TConvertInfoDlg second;
    EXPECT_EQ(second.DimensionBox()->currentRow(), energy);
    EXPECT_EQ(second.UnitsBox()->item(0)->text(), "(L^2-M/T^2)");
    EXPECT_TRUE(Items(second.UnitsBox()).contains("Btu"));
}

}  // namespace
}  // namespace qel::test
