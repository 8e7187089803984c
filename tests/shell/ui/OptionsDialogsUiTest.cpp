// Options > Tolerances and Options > Unit System driven through their real dialogs
// offscreen: what they show for the document's settings, typing, the buttons, OK,
// Store into a QEL.DFT of the test's own, Cancel and the recorded lines.
#include <gtest/gtest.h>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>
#include "core/settings/DefaultsFile.h"
#include "core/settings/Settings.h"
#include "shell/ui/StopCritDlg.h"
#include "shell/ui/UnitSysDlg.h"
#include "support/DefaultsFileCopy.h"
#include "support/DesktopUiTest.h"
#include "support/HelpPageRecorder.h"
#include "support/MacroLineRecorder.h"
#include "windows/ui/EquationForm.h"

namespace qel::test {
namespace {

// Drives the Tolerances and Unit System dialogs through the frame's own actions and works their
// controls from a callback while they are up. Open is the way in for each test that shows a
// dialog: it refreshes the menus, requires the action to be enabled and hands the callback to
// TriggerDialog. What the dialog shows is checked in the callback; what OK, Store or Cancel did to
// the global settings, the defaults file and the recorded lines is checked after Open returns. As
// the settings are globals, tests that depend on starting values assign them before opening.
class OptionsDialogsUiTest : public DesktopUiTest {
protected:
    void SetUp() override {
        DesktopUiTest::SetUp();
        recorder_.Start();
        // Store writes the program folder's QEL.DFT: a copy of the test's own.
        defaults_.Make();
        platform_.programFolder = defaults_.folder;
    }
    template <class Dialog>
    void Open(const char* item, std::function<void(Dialog*)> drive) {
        Frame().RefreshMenus();
        // A failed ASSERT leaves Open, not the test that called it, so the checks after the call
        // still run. The callback may return with the dialog still up, as several tests here do.
        ASSERT_TRUE(Frame().Action(item)->isEnabled()) << item;
        ASSERT_TRUE(TriggerDialog<Dialog>(item, std::move(drive))) << item;
    }
    // Selecting the old text first makes the typed keys replace it. They arrive one at a time as
    // from a keyboard, which setText would bypass.
    static void Type(QLineEdit* edit, const char* text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(text));
    }
    // A click on the button's mark, where a radio button always takes it.
    static void Click(QRadioButton* button) {
        // mouseClick without a point aims at the centre, which in a button stretched wider than
        // its caption can lie beyond the part that reacts to the mouse.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }
    DefaultsFileCopy defaults_;
    test::MacroLineRecorder recorder_;
    std::vector<std::string>& recorded_ = recorder_.lines;
};

TEST_F(OptionsDialogsUiTest, AStoredVariableStepOpensWithItsFixedCountAndFixedOkStoresIt) {
    // The sign of the last field tells the step modes apart: -0.02 opens with the variable step
    // chosen, while the fixed count shows 1 / 0.02 = 50. OK on the fixed step stores the same size
    // as +0.02.
    IntegrationSettings = {5, 0.001L, 0.02L, 1E-3L, 1E-5L, -0.02L};
    StopCriteria = {1E-6L, 1E-9L, 100, 3600};
    Open<StopCritDlg>("StopCriteria1", [](StopCritDlg* d) {
        EXPECT_EQ(d->windowTitle(), "Tolerances");
        EXPECT_TRUE(d->VariableRB()->isChecked());
        EXPECT_EQ(d->VariableRB()->text(), "Vary step at intervals of ");
        EXPECT_EQ(d->FixedEdit()->value(), 50);
        EXPECT_FALSE(d->FixedEdit()->isEnabled());
        EXPECT_TRUE(d->IntervalEdit()->isEnabled());
        // A control on a tab that is not in front reports itself as not visible, so the step
        // group's page must come up before its visibility means anything.
        d->Pages()->setCurrentIndex(1);
        EXPECT_TRUE(d->StepGroup()->isVisible());
        Click(d->FixedRB());
        EXPECT_TRUE(d->FixedEdit()->isEnabled());
        EXPECT_FALSE(d->IntervalEdit()->isEnabled());
        EXPECT_FALSE(d->StepGroup()->isVisible());
        d->OKBtn()->click();
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(IntegrationSettings, (TIntegrationSettings{5, 0.001L, 0.02L, 1E-3L, 1E-5L, 0.02L}));
    EXPECT_EQ(recorded_, (std::vector<std::string>{"StopCrit  It=100  Time=3600  Res= 1.0E-0006  Var= 1.0E-0009"}));
    EXPECT_EQ(DocumentSaved, 0);
}

TEST_F(OptionsDialogsUiTest, AMaximumBelowTheMinimumIsShownAsTwiceTheMinimum) {
    // Sizes are shown as counts, 1 / size. The minimum is 1 / 0.01 = 100; the maximum would be 60,
    // which is below it, so the dialog shows 2 * 100 = 200 instead.
    IntegrationSettings = {5, 1.0L / 60, 0.01L, 1E-3L, 1E-5L, -0.02L};
    Open<StopCritDlg>("StopCriteria1", [](StopCritDlg* d) {
        EXPECT_EQ(d->MinEdit()->value(), 100);
        EXPECT_EQ(d->MaxEdit()->value(), 200);
    });
}

TEST_F(OptionsDialogsUiTest, AnEntryThatDoesNotReadBeepsAndKeepsTheDialogOpenOnIt) {
    struct Case {
        ToleranceEntry entry;
        const char* text;
        int page;
    };
    // Not all of these fail as text: "-1" and "5" are numbers that their entries refuse, and
    // "1e2x" begins as one, so reading must not stop at the x and accept 100.
    const Case cases[] = {
        {ToleranceEntry::VarChange, "abc", 0},
        {ToleranceEntry::Iterations, "1e2x", 0},
        {ToleranceEntry::Elapsed, "soon", 0},
        {ToleranceEntry::RelResidual, "-1", 0},
        {ToleranceEntry::Halve, "5", 1},
    };
    for (const Case& c : cases) {
        IntegrationSettings = {5, 0.001L, 0.02L, 1E-3L, 1E-5L, -0.02L};
        StopCriteria = {1E-6L, 1E-9L, 100, 3600};
        platform_.beeps.clear();
        platform_.tick += 2000;
        recorded_.clear();
        Open<StopCritDlg>("StopCriteria1", [&](StopCritDlg* d) {
            d->Pages()->setCurrentIndex(c.page);
            QLineEdit* edit = d->Edit(c.entry);
            Type(edit, c.text);
            // Turning to the other tab before OK gives the page check below its meaning: the
            // dialog itself has to bring the refused entry's tab back.
            d->Pages()->setCurrentIndex(1 - c.page);
            d->OKBtn()->click();
            EXPECT_TRUE(d->isVisible()) << c.text;
            EXPECT_EQ(platform_.beeps.size(), 1u) << c.text;
            EXPECT_EQ(d->Pages()->currentIndex(), c.page) << c.text;
            EXPECT_EQ(d->focusWidget(), edit) << c.text;
            EXPECT_EQ(edit->selectedText(), QString::fromLatin1(c.text)) << c.text;
            // Cancel: the criteria read before the refused one go back too.
            d->CancelBtn()->click();
        });
        EXPECT_EQ(StopCriteria, (TStopCriteria{1E-6L, 1E-9L, 100, 3600})) << c.text;
        EXPECT_TRUE(recorded_.empty()) << c.text;
    }
}

TEST_F(OptionsDialogsUiTest, StoreWritesTheTolerancesIntoTheDefaultsFile) {
    const std::vector<uint8_t> before = defaults_.Bytes();
    Open<StopCritDlg>("StopCriteria1", [this](StopCritDlg* d) {
        Type(d->Edit(ToleranceEntry::Iterations), "432");
        Type(d->Edit(ToleranceEntry::VarChange), "2E-10");
        d->StoreBtn()->click();
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(DefaultStopCriteria.MaxIterations, 432);
    EXPECT_EQ(DefaultStopCriteria.MaxVarChange, 2E-10L);
    const std::vector<uint8_t> after = defaults_.Bytes();
    // The sizes must agree first, because std::equal with a single end for the second buffer would
    // read past a shorter one. The inequality is needed too: the range checks alone would pass if
    // nothing had been written.
    ASSERT_EQ(after.size(), before.size());
    EXPECT_NE(after, before);
    // The unit settings and the variable defaults around the stop criteria are as they were.
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + UnitSettingsSize, before.begin()));
    EXPECT_TRUE(std::equal(after.begin() + UnitSettingsSize + StopCriteriaSize,
                           after.begin() + DefaultsPreferencesOffset, before.begin() + UnitSettingsSize + StopCriteriaSize));
}

TEST_F(OptionsDialogsUiTest, TheTolerancesPageShownLastComesBackAtTheNextOpening) {
    // Cancel closes this dialog and OK the third one, so the page is shown to be remembered either
    // way, and page 0 as well as page 1.
    Open<StopCritDlg>("StopCriteria1", [](StopCritDlg* d) {
        d->Pages()->setCurrentIndex(1);
        d->CancelBtn()->click();
    });
    Open<StopCritDlg>("StopCriteria1", [](StopCritDlg* d) { EXPECT_EQ(d->Pages()->currentIndex(), 1); });
    Open<StopCritDlg>("StopCriteria1", [](StopCritDlg* d) {
        d->Pages()->setCurrentIndex(0);
        d->OKBtn()->click();
    });
    Open<StopCritDlg>("StopCriteria1", [](StopCritDlg* d) { EXPECT_EQ(d->Pages()->currentIndex(), 0); });
}

TEST_F(OptionsDialogsUiTest, EnglishChangesTheCaptionsNotTheChoicesAndOkRecordsTheLine) {
    UnitSettings = TUnitSettings{};
    Frame().Equations()->Model().SetText("x = 2\r\n");
    Frame().Action("CheckFormat1")->trigger();
    // The equations must really be compiled here, or the 0 expected after OK would not show that
    // new units discard the compiled state.
    ASSERT_EQ(EquationsCompiled, 1);
    Open<UnitSysDlg>("UnitSystemButton1", [](UnitSysDlg* d) {
        EXPECT_EQ(d->windowTitle(), "Specify Unit System");
        QRadioButton* kPa = d->Button(UnitGroup::Pressure, 0);
        QRadioButton* celsius = d->Button(UnitGroup::Temperature, 0);
        EXPECT_EQ(kPa->text(), "kPa");
        EXPECT_EQ(d->Button(UnitGroup::Temperature, 1)->text(), "Kelvin");
        // English renames the choices in place: button 0 of Pressure turns from kPa to psia and
        // stays checked. The stored choice numbers therefore remain 0, and the recorded line names
        // them F and psia.
        Click(d->Button(UnitGroup::System, 1));
        EXPECT_EQ(kPa->text(), "psia");
        EXPECT_EQ(d->Button(UnitGroup::Pressure, 1)->text(), "atm");
        EXPECT_EQ(celsius->text(), "Fahrenheit");
        EXPECT_EQ(d->Button(UnitGroup::Temperature, 1)->text(), "Rankine");
        EXPECT_TRUE(kPa->isChecked());
        EXPECT_TRUE(celsius->isChecked());
        d->OKBtn()->click();
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(recorded_, (std::vector<std::string>{"UNITS F psia MASS DEG "}));
    EXPECT_EQ(UnitSettings, (TUnitSettings{1, 0, 0, 0, 0, DegreesAngleFactor}));
    EXPECT_EQ(EquationsCompiled, 0);
}

TEST_F(OptionsDialogsUiTest, EachButtonSetsItsFieldOnOkAndCancelPutsEveryFieldBack) {
    struct Case {
        UnitGroup group;
        TUnitSettings expected;
    };
    // The fields run system, basis, temperature, pressure, radians, angle factor, so Pressure sets
    // the fourth and Temperature the third. Trig changes two fields, because the factor goes with
    // the angle unit.
    const Case cases[] = {
        {UnitGroup::System, {1, 0, 0, 0, 0, DegreesAngleFactor}},
        {UnitGroup::Basis, {0, 1, 0, 0, 0, DegreesAngleFactor}},
        {UnitGroup::Trig, {0, 0, 0, 0, 1, RadiansAngleFactor}},
        {UnitGroup::Pressure, {0, 0, 0, 1, 0, DegreesAngleFactor}},
        {UnitGroup::Temperature, {0, 0, 1, 0, 0, DegreesAngleFactor}},
    };
    for (const Case& c : cases) {
        UnitSettings = TUnitSettings{};
        Open<UnitSysDlg>("UnitSystem1", [&](UnitSysDlg* d) {
            Click(d->Button(c.group, 1));
            d->OKBtn()->click();
        });
        EXPECT_EQ(UnitSettings, c.expected) << static_cast<int>(c.group);
    }
    // From radians, every button clicked the other way, then Cancel.
    UnitSettings = TUnitSettings{1, 1, 1, 1, 1, RadiansAngleFactor};
    recorded_.clear();
    Open<UnitSysDlg>("UnitSystem1", [&](UnitSysDlg* d) {
        // With every field at 1, choice 0 differs in all five groups, so a group that Cancel
        // failed to restore would show.
        for (const Case& c : cases) Click(d->Button(c.group, 0));
        d->CancelBtn()->click();
    });
    EXPECT_EQ(UnitSettings, (TUnitSettings{1, 1, 1, 1, 1, RadiansAngleFactor}));
    EXPECT_TRUE(recorded_.empty());
}

TEST_F(OptionsDialogsUiTest, UnitSystemStoreMakesTheChoiceTheDefault) {
    const std::vector<uint8_t> before = defaults_.Bytes();
    Open<UnitSysDlg>("UnitSystem1", [](UnitSysDlg* d) {
        Click(d->Button(UnitGroup::Basis, 1));
        d->StoreBtn()->click();
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(DefaultUnitSettings.MolarBasis, 1);
    const std::vector<uint8_t> after = defaults_.Bytes();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_NE(after, before);
    EXPECT_TRUE(std::equal(after.begin() + UnitSettingsSize, after.end(), before.begin() + UnitSettingsSize));
}

// F1 in either dialog opens the help page of its help context; the dialog stays open.
TEST_F(OptionsDialogsUiTest, FOneOpensTheDialogsHelpPage) {
    HelpPageRecorder help;
    bool open = false;
    // Pressed in a control, the key reaches the dialog, which opens its page.
    Open<StopCritDlg>("StopCriteria1", [&](StopCritDlg* d) {
        QTest::keyClick(d->Pages(), Qt::Key_F1);
        // Taken while the callback still has the dialog; after Open returns it would no longer
        // tell whether F1 had closed it.
        open = d->isVisible();
    });
    EXPECT_TRUE(open);
    Open<UnitSysDlg>("UnitSystem1", [&](UnitSysDlg* d) {
        QTest::keyClick(d, Qt::Key_F1);
        open = d->isVisible();
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(help.pages, (std::vector<std::string>{"solve.html#tolerances", "units.html#unit-system"}));
    EXPECT_TRUE(platform_.shownBoxes.empty());
}

TEST_F(OptionsDialogsUiTest, ADistributableProgramKeepsItsOwnUnitsAndTolerances) {
    // The flag is global and put back by hand below. The loop uses EXPECT, which goes on after a
    // failure, so the reset is reached and later tests do not inherit it.
    Distributable = 1;
    Frame().RefreshMenus();
    for (const char* item : {"UnitSystem1", "UnitSystemButton1", "StopCriteria1"})
        EXPECT_FALSE(Frame().Action(item)->isEnabled()) << item;
    Distributable = 0;
}

}  // namespace
}  // namespace qel::test
