// Plots drawn from the Lookup table keep drawing the same data when its columns move,
// are inserted or deleted: the curves take the columns' new numbers, through the
// hook the program installs; curves of other tables stay as they are.
#include <gtest/gtest.h>
#include <array>
#include "core/model/ModelStore.h"
#include "core/model/TableWindows.h"
#include "core/settings/Settings.h"
#include "plots/model/PlotWindowModel.h"
#include "support/LookupTableFixture.h"
#include "support/QelTest.h"
#include "tables/ColumnLayout.h"
#include "tables/OpenTables.h"
#include "tables/TableReshape.h"

namespace qel {
namespace {

class CurvesFollowTableColumnsTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        ASSERT_NE(CreateMainModule(), nullptr);
        CurrentModule = MainModule;
        CreatePlotWindows(TPreferences{});
        table_ = &test::KeepLabelledLookupTable(2, 3);
    }
    void TearDown() override {
        FreeTableForms();
        DisposeAllPlotWindows();
        DestroyModelStore();
        QelTest::TearDown();
    }
    TPlotCurve& AddCurve(int32_t window, int16_t kind, int16_t x, int16_t y) {
        TPlotCurve c;
        c.TableKind = kind;
        c.Source = {x, y};
        PlotWindow(window)->Curves.push_back(c);
        return PlotWindow(window)->Curves.back();
    }
    TTableForm* table_ = nullptr;
};

TEST_F(CurvesFollowTableColumnsTest, MovedInsertedAndDeletedColumnsRenumberTheLookupCurves) {
    AddCurve(1, LookupTableKind, 3, 1);
    AddCurve(2, LookupTableKind, 1, 2);
    AddCurve(2, ParametricTableKind, 3, 1);
    AddCurve(3, ArraysTableKind, 3, 1);
    auto sources = [](int32_t window, std::size_t curve) { return PlotWindow(window)->Curves[curve].Source; };
    using S = std::array<int16_t, 2>;
    // Column 3 to position 1: A B C becomes C A B.
    MoveTableColumn(*table_, 3, 1);
    EXPECT_EQ(sources(1, 0), (S{1, 2}));
    EXPECT_EQ(sources(2, 0), (S{2, 3}));
    EXPECT_EQ(sources(2, 1), (S{3, 1}));
    EXPECT_EQ(sources(3, 0), (S{3, 1}));
    // Two new columns at the left.
    ASSERT_EQ(ChangeLookupColumns(*table_, 0, 2), 0);
    EXPECT_EQ(sources(1, 0), (S{3, 4}));
    EXPECT_EQ(sources(2, 0), (S{4, 5}));
    // The two new columns go again.
    ASSERT_EQ(ChangeLookupColumns(*table_, 0, -2), 0);
    EXPECT_EQ(sources(1, 0), (S{1, 2}));
    // Column 1 deleted: the columns after it move left.
    table_->DeleteColumn(1);
    EXPECT_EQ(sources(2, 0), (S{1, 2}));
    EXPECT_EQ(sources(2, 1), (S{3, 1}));
}

}  // namespace
}  // namespace qel
