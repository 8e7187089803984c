/*
 * Runs user-defined ideal gases from a text file on disk through registration, object creation and
 * property calls. A file is written into a temporary library folder, BuildSubstanceTable gives it
 * a substance number, and MakeFluidObject reads its data when the first object is made. The tests
 * compare such a gas with built-in N2, and check how long a read record is kept and how bad files
 * are reported. The substance table and the error state are shared, so the order of registering,
 * clearing and making objects matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include "core/errors/ErrorState.h"
#include "core/functions/BuiltinFunctions.h"
#include "core/functions/Substances.h"
#include "properties/MyN2GasFile.h"
#include "properties/PropertyTestSupport.h"
#include "support/QelTest.h"

namespace fs = std::filesystem;

namespace qel {
namespace {

using test::CallProperty;
using test::kN2LineCount;
using test::kN2Lines;

constexpr TPropertyIndicator T = piTemperature, P = piPressure;

class UserIdealGasTest : public test::QelTest {
protected:
    // The base set-up runs first, then the program folder is pointed at a fresh temporary one, so
    // the library holds just the files a test writes.
    void SetUp() override {
        QelTest::SetUp();
        programFolder_ = test::MakeTempFolder();
        platform_.programFolder = programFolder_;
        library_ = programFolder_ + "/lib";
        fs::create_directories(library_);
        path_ = library_ + "/MYN2.IDG";
    }
    // Tables are freed before the folder goes. The error_code overload of remove_all keeps a
    // failed deletion from throwing, so the base tear-down still runs.
    void TearDown() override {
        FreeSubstanceTable();
        FreeBuiltinFunctionTables();
        std::error_code ec;
        fs::remove_all(programFolder_, ec);
        QelTest::TearDown();
    }
    // Writes the N2 file with line `line` (1-based) replaced by text, and registers it.
    int32_t Register(int line = 0, const std::string& text = {}) {
        // ErrorCode must be clear on entry, because it is compared with 0 after the table is
        // built. That holds for files with bad data too: registration does not report their faulty
        // lines, which come to light when an object is made.
        WriteN2(line, text);
        BuildSubstanceTable(library_);
        EXPECT_EQ(ErrorCode, 0);
        return FindSubstance("MyN2");
    }
    void WriteN2(int line = 0, const std::string& text = {}) {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        for (int k = 1; k <= kN2LineCount; ++k) out << (k == line ? text : std::string(kN2Lines[k - 1])) << "\r\n";
    }
    std::string programFolder_, library_, path_;
};

TEST_F(UserIdealGasTest, AFileWithN2sTermsBehavesAsN2) {
    test::UseSIUnits(true, true);
    const int32_t index = Register();
    // User gases are numbered after the built-in substances. The assertion stops the test here if
    // the name was not found or hit a built-in one.
    ASSERT_GT(index, BuiltinSubstanceCount);
    auto user = MakeFluidObject(index);
    ASSERT_EQ(ErrorCode, 0);
    auto n2 = MakeFluidObject(12);
    // The temperatures stay inside the file's limits of 250 to 3500 K, so no range warning
    // disturbs the ErrorCode check at the end.
    for (Extended t : {260.0L, 298.15L, 700.0L, 1000.0L, 2500.0L}) {
        EXPECT_NEAR(CallProperty(*user, &TFluidObject::Enthalpy, {{T, t}}), CallProperty(*n2, &TFluidObject::Enthalpy, {{T, t}}),
                    1e-8);
        EXPECT_NEAR(CallProperty(*user, &TFluidObject::Entropy, {{T, t}, {P, 300}}),
                    CallProperty(*n2, &TFluidObject::Entropy, {{T, t}, {P, 300}}), 1e-10);
    }
    EXPECT_NEAR(CallProperty(*user, &TFluidObject::Viscosity, {{T, 400}}), CallProperty(*n2, &TFluidObject::Viscosity, {{T, 400}}),
                1e-15);
    EXPECT_EQ(user->MolarMass(), 28.013L);
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(UserIdealGasTest, TheFileIsReadOnceAndItsRecordKept) {
    test::UseSIUnits(true);
    const int32_t index = Register();
    auto first = MakeFluidObject(index);
    ASSERT_EQ(ErrorCode, 0);
    // With the file gone, the second object can be made only from the record kept by the first
    // read.
    fs::remove(path_);
    auto second = MakeFluidObject(index);
    ASSERT_EQ(ErrorCode, 0);
    EXPECT_EQ(CallProperty(*second, &TFluidObject::Enthalpy, {{T, 500}}),
              CallProperty(*first, &TFluidObject::Enthalpy, {{T, 500}}));
    // Objects own their copies: the first may go while the second is used.
    first.reset();
    EXPECT_GT(CallProperty(*second, &TFluidObject::Conductivity, {{T, 500}}), 0.03);
}

TEST_F(UserIdealGasTest, FilesThatCannotBeUsedNameTheLine) {
    struct Case {
        int line;
        const char* text;
    };
    const Case cases[] = {
        {9, "-820.4 x"},  // a letter where the exponent stands
        {9, "abc"},
        {7, "-512.79"},   // the exponent is missing
        {2, "0"},         // no molar mass
        {3, "0"},         // no temperature scale
        {5, "200"},       // upper limit below the lower one
        {17, "-5"},       // no reference pressure
        {30, ""},         // the file ends early: line 37 is never reached
    };
    test::UseSIUnits(true);
    for (const Case& c : cases) {
        // The previous case leaves 336 behind, which would fail the check for 0 inside Register.
        ClearErrorState();
        const int32_t index = Register(c.line, c.text);
        ClearErrorState();
        auto gas = MakeFluidObject(index);
        EXPECT_EQ(ErrorCode, 336) << c.text;
        const int expectedLine = c.line == 30 ? 37 : c.line;
        EXPECT_EQ(LoadMessageText(ErrorCode),
                  "Error in reading " + path_ + " on line " + std::to_string(expectedLine) + ".")
            << c.text;
    }
}

TEST_F(UserIdealGasTest, AFailedReadIsTriedAgainOnTheNextUse) {
    test::UseSIUnits(true);
    const int32_t index = Register(9, "abc");
    ClearErrorState();
    MakeFluidObject(index);
    EXPECT_EQ(ErrorCode, 336);
    ClearErrorState();
    // The file is repaired without building the table again, so the same index must work: a failed
    // read leaves nothing behind that blocks the next one.
    WriteN2();
    auto gas = MakeFluidObject(index);
    EXPECT_EQ(ErrorCode, 0);
    // A new substance table forgets what was read: a file gone since cannot be used.
    const int32_t again = Register();
    fs::remove(path_);
    ClearErrorState();
    MakeFluidObject(again);
    // A file that is gone gives 355, distinct from the 336 of a file with a bad line.
    EXPECT_EQ(ErrorCode, 355);
}

TEST_F(UserIdealGasTest, TheLastIndexOfAFullTableIsBuiltFromItsFile) {
    test::UseSIUnits(true, true);
    // One file is written for each free number. Counting from 101 keeps the names equally long for
    // up to 899 files, so their order as text agrees with their order as numbers.
    for (int k = 1; k <= MaxSubstanceIndex - BuiltinSubstanceCount; ++k) {
        std::ofstream out(library_ + "/G" + std::to_string(100 + k) + ".IDG", std::ios::binary);
        // The first line of the file gives the substance its name, so it must differ from file to
        // file; the other lines are those of N2.
        out << "Gas" << 100 + k << "\r\n";
        for (int line = 2; line <= kN2LineCount; ++line) out << kN2Lines[line - 1] << "\r\n";
    }
    BuildSubstanceTable(library_);
    ASSERT_EQ(SubstanceCount, MaxSubstanceIndex);
    // G101.IDG, G102.IDG, ... take the free numbers in their order.
    EXPECT_EQ(Substances[MaxSubstanceIndex].Name, "Gas" + std::to_string(100 + MaxSubstanceIndex - BuiltinSubstanceCount));
    // The highest index is itself valid, so tables indexed by substance need room for
    // MaxSubstanceIndex + 1 entries.
    auto gas = MakeFluidObject(MaxSubstanceIndex);
    ASSERT_EQ(ErrorCode, 0);
    EXPECT_EQ(gas->FluidIndex, MaxSubstanceIndex);
    EXPECT_NEAR(CallProperty(*gas, &TFluidObject::Entropy, {{T, 298.15L}, {P, 100}}), 191.502, 1e-9);
}

TEST_F(UserIdealGasTest, OutsideItsLimitsTheGasWarnsWhenWarningsAreShown) {
    test::UseSIUnits(true);
    const int32_t index = Register();
    auto gas = MakeFluidObject(index);
    CallProperty(*gas, &TFluidObject::Enthalpy, {{T, 200}});
    EXPECT_EQ(ErrorCode, WarnComposed);
    EXPECT_EQ(MessageText,
              "MyN2 property correlations may not be accurate for temperatures outside of the range 250<T<3500 K.  "
              "This message can be suppressed by unselecting Display Warning Messages in the Preferences dialog.");
    ClearErrorState();
    // The same call at 200 K, below the limit of 250 K, must now leave ErrorCode at 0: with
    // warnings off, the code is suppressed along with the text.
    Preferences.ShowWarnings = 0;
    CallProperty(*gas, &TFluidObject::Enthalpy, {{T, 200}});
    EXPECT_EQ(ErrorCode, 0);
}

}  // namespace
}  // namespace qel
