// The Constants dialog's rules without its widgets: sorting the rows shown while the
// compiler's list keeps its order, Paste at the caret, Add, Cancel and Store, and the
// new constant's checks and conversion between SI and English values.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/base/WholeFiles.h"
#include "core/errors/ErrorState.h"
#include "core/settings/Settings.h"
#include "core/units/NamedConstants.h"
#include "support/SolvedTextTest.h"
#include "windows/ConstantsDialogModel.h"

namespace qel::test {
namespace {

// Gives every test a fresh folder with its own Constants.txt and the three constants loaded from
// it. NamedConstants is a global list, so loaded_ keeps a copy that tests compare against to see
// whether the model changed it.
class ConstantsDialogModelTest : public SolvedTextTest {
protected:
    void SetUp() override {
        SolvedTextTest::SetUp();
        folder_ = MakeTempFolder();
        // Read in the program folder at start-up: sorted by description.
        WriteFile(folder_ + "/Constants.txt",
                  "//Name\tDescription\tSIValue\tSIUnits\tEngValue\tEngUnits\r\n"
                  "g#\tStandard acceleration of gravity\t9.80665\tm/s^2\t?\tft/s^2\r\n"
                  "P_atm#\tAtmospheric pressure\t101.325\tkPa\t?\tpsia\r\n"
                  "c#\tSpeed of light\t299792458\tm/s\t?\tft/s\r\n");
        // The file lists g#, P_atm#, c#, but loading sorts by description, so NamedConstants holds
        // P_atm#, c#, g# at positions 0, 1 and 2. The tests rely on these positions.
        ASSERT_TRUE(LoadConstantsFrom(folder_ + "/Constants.txt"));
        // Store writes Constants.txt into the program folder, so this must point at the temporary
        // folder before any test stores.
        platform_.programFolder = folder_;
        loaded_ = NamedConstants;
    }
    static void WriteFile(const std::string& path, const std::string& text) {
        // ASSERT_EQ leaves only this function when the write fails; SetUp then goes on to
        // LoadConstantsFrom, whose own check follows.
        ASSERT_EQ(WriteFileAtomically(path, std::vector<uint8_t>(text.begin(), text.end())), 0);
    }
    // Names in the order the rows are shown, which after a Sort differs from the order of
    // NamedConstants.
    static std::vector<std::string> Names(const ConstantsDialogModel& m) {
        std::vector<std::string> names;
        for (const ConstantRow& r : m.Rows()) names.push_back(r.name);
        return names;
    }
    // Builds a constant from typed entries without adding it to the list; that is left to Add.
    // EXPECT_TRUE is used because an ASSERT cannot return from a function that has a result.
    static TNamedConstant Made(NewConstantEntries e) {
        TNamedConstant c;
        NewConstantField field = NewConstantField::None;
        EXPECT_TRUE(MakeNewConstant(e, c, field)) << e.name;
        return c;
    }
    std::string folder_;
    std::vector<TNamedConstant> loaded_;
};

// The cases run in order on one model and depend on each other: the second Name row expects the
// reverse order only because the first has just sorted by Name. Names sort without regard to case,
// or P_atm# would come before c#.
TEST_F(ConstantsDialogModelTest, SortingOrdersTheRowsShownAndLeavesTheCompilersListAlone) {
    using V = std::vector<std::string>;
    struct Case {
        ConstantColumn column;
        uint8_t unitSystem;
        V names;
    };
    // One model for the whole table: a second click on a column reverses it.
    const Case cases[] = {
        {ConstantColumn::Name, 0, V{"c#", "g#", "P_atm#"}},
        {ConstantColumn::Name, 0, V{"P_atm#", "g#", "c#"}},
        {ConstantColumn::Value, 0, V{"g#", "P_atm#", "c#"}},
        {ConstantColumn::Value, 0, V{"c#", "P_atm#", "g#"}},
        {ConstantColumn::Units, 1, V{"c#", "g#", "P_atm#"}},
        // In English units the values are 32.17, 14.70 and 9.8E8.
        {ConstantColumn::Value, 1, V{"P_atm#", "g#", "c#"}},
        {ConstantColumn::Description, 0, V{"P_atm#", "c#", "g#"}},
    };
    ConstantsDialogModel model;
    EXPECT_EQ(Names(model), (V{"P_atm#", "c#", "g#"}));
    for (const Case& c : cases) {
        // Set before Sort because the Value and Units columns compare what is shown in this
        // system: in SI g# (9.80665) comes before P_atm# (101.325), in English units P_atm#
        // (14.70) comes before g# (32.17).
        UnitSettings.UnitSystem = c.unitSystem;
        model.Sort(c.column);
        EXPECT_EQ(Names(model), c.names) << static_cast<int>(c.column) << " units " << int{c.unitSystem};
        EXPECT_EQ(NamedConstants, loaded_);
    }
    // The last sort was by description, so row 2 is g#. Its English value was "?" in the file and
    // is the one converted from 9.80665 m/s^2.
    UnitSettings.UnitSystem = 1;
    const std::vector<ConstantRow> rows = model.Rows();
    EXPECT_EQ(rows[2].value, "3.217405E+01");
    EXPECT_EQ(rows[2].units, "ft/s^2");
}

// Equations compiled before the dialog read the constants they name after sorting,
// Paste and Store: the positions the compiled code holds still name them.
TEST_F(ConstantsDialogModelTest, CompiledEquationsKeepTheirConstantsAfterSortingAndStore) {
    const std::string text = Text({"x = g#", "y = c#"});
    Solve(text);
    ASSERT_EQ(ErrorCode, 0);
    EXPECT_EQ(ValueOf("x"), 9.80665L);
    {
        ConstantsDialogModel model;
        model.Sort(ConstantColumn::Value);
        // The second sort reverses the first, so the rows read c#, P_atm#, g# while the list stays
        // P_atm#, c#, g#.
        model.Sort(ConstantColumn::Value);
        ASSERT_TRUE(model.Store());
    }
    // The text did not change, so its compiled equations may be used again.
    Solve(text);
    ASSERT_EQ(ErrorCode, 0);
    EXPECT_EQ(ValueOf("x"), 9.80665L);
    // This check catches a reordered list: had Store taken over the shown order, position 1 would
    // hold P_atm# and y would be 101.325. g# is at position 2 in both orders, so x alone would not
    // tell.
    EXPECT_EQ(ValueOf("y"), 299792458.0L);
}

TEST_F(ConstantsDialogModelTest, PasteInsertsTheNameAtTheCaretAndKeepsTheClipboard) {
    platform_.clipboard = "the user's own text";
    editor_.SetText("F = m*\r\n");
    // Offset 6 is just behind "F = m*", before the line end; the length 0 means that nothing is
    // selected and replaced.
    editor_.SetSelection(6, 0);
    ConstantsDialogModel model;
    model.Sort(ConstantColumn::Name);
    // The index counts shown rows, not list positions: sorted by name, row 1 is g#, while position
    // 1 of the list is c#. The two inserted characters move the caret from 6 to 8.
    model.Paste(1, editor_);  // g#
    EXPECT_EQ(editor_.Text(), "F = m*g#\r\n");
    EXPECT_EQ(editor_.SelectionStart(), 8);
    EXPECT_EQ(platform_.clipboard, "the user's own text");
}

TEST_F(ConstantsDialogModelTest, CancelUndoesAdditionsAndStoreWritesThemWithTheHeader) {
    // The English value is left empty, so it is converted from the SI one: 1000 kg/m^3 becomes
    // 6.242796E+01 lb_m/ft^3, as the stored file shows.
    const TNamedConstant added = Made({"rho_w#", "Density of water", "1000", "kg/m^3", "", "lb_m/ft^3"});
    {
        ConstantsDialogModel model;
        // The new row goes to the end, index 3, although its description would sort it second.
        EXPECT_EQ(model.Add(added), 3u);
        EXPECT_TRUE(model.Added());
        // Add changes the global list at once, before Store, which is why Cancel has to take the
        // constant out again.
        EXPECT_EQ(NamedConstants.back(), added);
        model.Cancel();
    }
    EXPECT_EQ(NamedConstants, loaded_);

    ConstantsDialogModel model;
    model.Sort(ConstantColumn::Name);
    model.Add(added);
    ASSERT_TRUE(model.Store());
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(folder_ + "/Constants.txt", bytes));
    const std::string text(bytes.begin(), bytes.end());
    // The rows are written in the order shown, here by name, unlike the list in memory. Values
    // that were given keep their text, and converted ones are written with six decimals and an
    // exponent.
    EXPECT_EQ(text,
              "//Name [tab] Description [tab] SIValue [tab] SIUnits [tab] EngValue [tab], EngUnits\r\n"
              "c#\tSpeed of light\t299792458\tm/s\t9.835711E+08\tft/s\r\n"
              "g#\tStandard acceleration of gravity\t9.80665\tm/s^2\t3.217405E+01\tft/s^2\r\n"
              "P_atm#\tAtmospheric pressure\t101.325\tkPa\t1.469595E+01\tpsia\r\n"
              "rho_w#\tDensity of water\t1000\tkg/m^3\t6.242796E+01\tlb_m/ft^3\r\n");
    // Kept for the rest of the run, and read back at the next start.
    EXPECT_EQ(NamedConstants.back(), added);
    ASSERT_TRUE(LoadConstantsFrom(folder_ + "/Constants.txt"));
    EXPECT_GE(FindNamedConstant("RHO_W#"), 0);
    // Four, not eight: loading replaces the list instead of adding to it, and the header line is
    // not taken for a constant.
    EXPECT_EQ(NamedConstants.size(), 4u);
}

TEST_F(ConstantsDialogModelTest, StoreIntoAFolderThatTakesNoFileSaysSoAndKeepsTheList) {
    platform_.programFolder = folder_ + "/missing";
    ConstantsDialogModel model;
    model.Add(Made({"k2#", "", "2", "", "2", ""}));
    EXPECT_FALSE(model.Store());
    EXPECT_EQ(platform_.shownBoxes.size(), 1u);
    // The three loaded constants and the added one: a failed Store does not undo the addition.
    EXPECT_EQ(NamedConstants.size(), 4u);
}

// Each case gives the typed entries in the order name, description, SI value and units, English
// value and units. 9.80665 m/s^2 is 32.17405 ft/s^2, so a typed 32.17 is about 0.013 % off and
// passes silently, while 30 is about 7 % off and raises question 494.
TEST_F(ConstantsDialogModelTest, ConvertFillsTheMissingValueOrSaysWhatIsWrong) {
    struct Case {
        NewConstantEntries typed;
        // Replies for the message boxes: after question 494, 6 keeps both typed values and 7 ends
        // without a conversion.
        std::vector<int32_t> answers;
        bool converted;
        int32_t message;  // 0: none
        NewConstantField field;
        std::string siValue, englishValue;
    };
    const Case cases[] = {
        {{"", "", "9.80665", "m/s^2", "", "ft/s^2"}, {}, true, 0, NewConstantField::None, "9.80665", "3.217405E+01"},
        {{"", "", "", "m/s^2", "32.174049", "ft/s^2"}, {}, true, 0, NewConstantField::None, "9.806650E+00",
         "32.174049"},
        // Both values: those that agree within 0.1 % are kept without a question.
        {{"", "", "9.80665", "m/s^2", "32.17", "ft/s^2"}, {}, true, 0, NewConstantField::None, "9.80665", "32.17"},
        {{"", "", "9.80665", "m/s^2", "30", "ft/s^2"}, {6}, true, 494, NewConstantField::None, "9.80665", "30"},
        {{"", "", "9.80665", "m/s^2", "30", "ft/s^2"}, {7}, false, 494, NewConstantField::None, "", ""},
        {{"", "", "9.80665", "m/s^2", "", ""}, {}, false, 495, NewConstantField::None, "", ""},
        {{"", "", "32.174", "", "", "ft/s^2"}, {}, false, 495, NewConstantField::None, "", ""},
        {{"", "", "9.8x", "m/s^2", "", "ft/s^2"}, {}, false, 2, NewConstantField::SIValue, "", ""},
        {{"", "", "9.8", "m/s^2", "3..2", "ft/s^2"}, {}, false, 2, NewConstantField::EnglishValue, "", ""},
        {{"", "", "1", "m", "", "s"}, {}, false, 352, NewConstantField::None, "", ""},
        // Without units the value is the same in both systems.
        {{"", "", "2.5", "", "", ""}, {}, true, 0, NewConstantField::None, "2.5", "2.500000E+00"},
    };
    for (const Case& c : cases) {
        // The platform is shared by all cases, so boxes and unused answers of the previous case
        // must go first.
        platform_.shownBoxes.clear();
        platform_.answers.assign(c.answers.begin(), c.answers.end());
        NewConstantEntries e = c.typed;
        // Starts as Name, which no case expects, so a call that leaves the field untouched fails
        // the check.
        NewConstantField field = NewConstantField::Name;
        const std::string at = c.typed.siValue + " " + c.typed.siUnits + " / " + c.typed.englishValue + " " +
                               c.typed.englishUnits;
        EXPECT_EQ(ConvertConstantValues(e, field), c.converted) << at;
        EXPECT_EQ(field, c.field) << at;
        if (c.message == 0) {
            EXPECT_TRUE(platform_.shownBoxes.empty()) << at;
        } else {
            ASSERT_EQ(platform_.shownBoxes.size(), 1u) << at;
            // Only the first 20 characters are compared, since a message may contain a parameter.
            // For 495 they end within the parameter, so its whole sentence is checked after the
            // loop.
            EXPECT_EQ(platform_.shownBoxes[0].text.substr(0, 20), LoadMessageText(c.message).substr(0, 20)) << at;
        }
        // The expected values of a refused case are empty fillers and are not compared.
        if (c.converted) {
            EXPECT_EQ(e.siValue, c.siValue) << at;
            EXPECT_EQ(e.englishValue, c.englishValue) << at;
        }
    }
    SetMessageParam(1, "English");
    EXPECT_EQ(LoadMessageText(495), "Please enter the English units.");
}

// A value of blanks counts as not typed: " " with "2" is one value, and "" with "  " is none.
TEST_F(ConstantsDialogModelTest, ConvertIsOfferedWhileExactlyOneValueIsTyped) {
    EXPECT_TRUE(ConvertEnabled({"", "", "1", "", "", ""}));
    EXPECT_TRUE(ConvertEnabled({"", "", " ", "", "2", ""}));
    EXPECT_FALSE(ConvertEnabled({"", "", "1", "", "2", ""}));
    EXPECT_FALSE(ConvertEnabled({"", "", "", "", "  ", ""}));
}

TEST_F(ConstantsDialogModelTest, ANewConstantsNameMustBeLegalAndUnused) {
    struct Case {
        const char* name;
        int32_t message;  // 0: accepted; -1: refused without a message
    };
    const Case cases[] = {
        {"  rho_w#", 0},   // leading blanks go
        {"", -1},
        {"   ", -1},
        {"rho_w", 492},    // no "#"
        {"2pi#", 492},     // not a letter first
        {"G#", 493},       // g# is in use, in any case
        {"p_ATM#", 493},
    };
    for (const Case& c : cases) {
        platform_.shownBoxes.clear();
        NewConstantEntries e{c.name, "  A constant  ", "1", "", "", ""};
        TNamedConstant made;
        // Starts as None, so the refused cases show that the field is set to Name, even when no
        // message appears.
        NewConstantField field = NewConstantField::None;
        EXPECT_EQ(MakeNewConstant(e, made, field), c.message == 0) << c.name;
        if (c.message == 0) {
            EXPECT_EQ(made.Name, "rho_w#");
            EXPECT_EQ(made.Description, "A constant");
            EXPECT_EQ(made.Value[0], 1);
            // No English value was typed; without units it is taken over from the SI value.
            EXPECT_EQ(made.Value[1], 1);
            continue;
        }
        EXPECT_EQ(field, NewConstantField::Name) << c.name;
        ASSERT_EQ(platform_.shownBoxes.size(), c.message > 0 ? 1u : 0u) << c.name;
        if (c.message > 0) {
            EXPECT_EQ(platform_.shownBoxes[0].text, LoadMessageText(c.message)) << c.name;
        }
    }
}

}  // namespace
}  // namespace qel::test
