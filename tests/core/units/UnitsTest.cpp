/*
 * Checks the path of a unit from the text of a unit list to a finished conversion factor. The
 * tests load a list into the global linked list that runs from UnitList to UnitListTail, from a
 * file or from stored bytes, then look names up, parse unit expressions against it and convert
 * between them. Results come back partly through shared state, namely ErrorCode, MessageText,
 * MessageParams and UnitSearchBackwards, so a test that makes several calls clears the error in
 * between. Faults met while loading show up as message boxes recorded by the fake platform
 * instead. The last tests run the shipped list against reference values and through whole solved
 * models.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include "core/base/BinaryCodec.h"
#include "core/errors/ErrorState.h"
#include "core/base/LocaleSettings.h"
#include "core/errors/MessageTable.h"
#include "core/units/UnitConversion.h"
#include "core/units/UnitTable.h"
#include "UnitFixtures.h"
#include "support/SolvedTextTest.h"

namespace qel::test {
namespace {

using V = TDimensionVector;
//                                    L  M  T  D  A  C  N  $
constexpr V kLength{1, 0, 0, 0, 0, 0, 0, 0};
// Length times mass over time squared, which is the newton written as kg-m/s^2.
constexpr V kForce{1, 1, -2, 0, 0, 0, 0, 0};
constexpr V kAmount{0, 0, 0, 0, 0, 0, 1, 0};
constexpr V kNone{};

// Compares the exact spelling in Name, whereas the unit parser ignores case: "mPa" and "MPa" are
// different names here. Of a name defined twice it returns the earlier record, and nullptr if
// there is none, so check the result before using it where a missing unit is a likely failure.
const TUnitRecord* FindRecord(const std::string& name) {
    for (const TUnitRecord* r = UnitList; r; r = r->Next) {
        if (r->Name == name) return r;
    }
    return nullptr;
}

// Keeps list order and repeated names, so comparing the result checks which lines were accepted,
// where they went and that nothing else was loaded.
std::vector<std::string> UnitNames() {
    std::vector<std::string> names;
    for (const TUnitRecord* r = UnitList; r; r = r->Next) names.push_back(r->Name);
    return names;
}

// The tolerance is relative to b, so the expected value belongs there. With b at zero only an
// exact match passes, and a NaN fails every comparison.
bool Near(Extended a, Extended b, Extended relative) {
    return std::fabs(a - b) <= relative * std::fabs(b);
}

// ---- Loading UNITS.TXT ----

TEST_F(UnitListTest, LoadsGroupsAndUnitsFromTheProgramFolderWhateverTheNameCase) {
    LoadFixture("basic.txt");
    EXPECT_TRUE(platform_.shownBoxes.empty());
    const TUnitRecord* ft = FindRecord("ft");
    ASSERT_NE(ft, nullptr);
    // Compared without a tolerance: the factor read from the text must be the very value the
    // compiler makes of the same digits.
    EXPECT_EQ(ft->Factor, 0.3048L);
    EXPECT_EQ(ft->Exponents, kLength);
    // The blank that precedes the parenthesis in a group line such as "$Length (L)" stays in the
    // stored dimension name, so code comparing these names must expect it.
    EXPECT_EQ(ft->Dimension, "Length ");
    EXPECT_EQ(ft->UpperName, "FT");
    const TUnitRecord* j = FindRecord("J");
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->Exponents, (V{2, 1, -2, 0, 0, 0, 0, 0}));
    EXPECT_EQ(FindRecord("Pa")->Exponents, (V{-1, 1, -2, 0, 0, 0, 0, 0}));
    // "#$" stands for a name beginning with "$".
    ASSERT_NE(FindRecord("$"), nullptr);
    EXPECT_EQ(FindRecord("$")->Exponents, (V{0, 0, 0, 0, 0, 0, 0, 1}));
    // Both ends of the doubly linked list are checked, since the fallback search for a second
    // definition relies on the last record.
    EXPECT_EQ(UnitListTail->Name, "coul");
    EXPECT_EQ(UnitList->Prev, nullptr);
    EXPECT_EQ(UnitListTail->Next, nullptr);
}

TEST_F(UnitListTest, SkipsBlankLinesCommentsHeaderAndUnitsOfNamelessGroups) {
    LoadFixture("edge.txt");
    EXPECT_TRUE(platform_.shownBoxes.empty());
    EXPECT_EQ(UnitNames(), (std::vector<std::string>{"m", "odd", "$dollar", "plain", "wide"}));
    // "/" flips the sign of later letters and a second "/" flips it back; the
    // character after "^" is the power even when it is a letter.
    EXPECT_EQ(FindRecord("odd")->Exponents, (V{2, 1, -2, 0, 0, 0, 0, 0}));
    EXPECT_EQ(FindRecord("odd")->Factor, 4);
    EXPECT_EQ(FindRecord("$dollar")->Dimension, "Odd ");
    EXPECT_EQ(FindRecord("plain")->Dimension, "Plain");
    EXPECT_EQ(FindRecord("plain")->Exponents, kNone);
    // Only the first 255 characters of a line are read: the junk beyond is not.
    EXPECT_EQ(FindRecord("wide")->Factor, 2);
}

TEST_F(UnitListTest, FaultyLinesAreReportedOnceWithFileAndLineAndTheRestIsLoaded) {
    std::string folder = LoadFixture("malformed.txt");
    // Btu without a factor (line 3), yd abc (line 5) and a zero factor (line 8).
    EXPECT_EQ(UnitNames(), (std::vector<std::string>{"m", "ft", "in", "lbm"}));
    // Three faulty lines give one box: the first is described in full, and the others are only
    // added by number, which is the "5, 8." looked for below.
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    const auto& box = platform_.shownBoxes[0];
    EXPECT_EQ(box.icon, platform::MessageIcon::Error);
    EXPECT_FALSE(platform_.beeps.empty());
    EXPECT_NE(box.text.find("Units.txt, line 3:"), std::string::npos) << box.text;
    EXPECT_NE(box.text.find(folder), std::string::npos) << box.text;
    EXPECT_NE(box.text.find("Improper format in Conversions files for Btu."), std::string::npos) << box.text;
    EXPECT_NE(box.text.find("5, 8."), std::string::npos) << box.text;
    // The message of the first faulty line stays in MessageText while ErrorCode is back at 0, so a
    // bad unit line does not count as a pending error for whatever runs next.
    EXPECT_EQ(MessageText, "Improper format in Conversions files for Btu.");
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(UnitListTest, AFactorThatIsNoNumberNamesTheFactorAndTheLineAsRead) {
    LoadFixture("notanumber.txt");
    EXPECT_EQ(UnitNames(), (std::vector<std::string>{"ft"}));
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(MessageParams[1], "0.9144x");
    EXPECT_EQ(MessageParams[2], "  yd 0.9144x");
    // Three blanks stand before "yd": one belongs to the message and two are the indent of the
    // line, which is quoted untrimmed.
    EXPECT_EQ(MessageText, "0.9144x can not be converted into a number.  Please check the equation   yd 0.9144x");
    EXPECT_NE(platform_.shownBoxes[0].text.find("line 2:"), std::string::npos);
}

// A definition that FindUnit could never reach is reported where it stands and
// skipped; the first definition stays. Names match without regard to case.
TEST_F(UnitListTest, ANameThatCouldNeverBeFoundIsReportedAndTheFirstDefinitionKept) {
    // The line is the number of the skipped definition, counted from 1 with the group lines
    // included. The text in said follows the file name and line, and names the earlier definition.
    struct Case { std::string text; int32_t line; std::string said; std::vector<std::string> names; };
    const Case cases[] = {
        {"$Length (L)\r\nm 1\r\nft 0.5\r\nft 0.3048\r\n", 4,
         "Improper format in Conversions files for ft.  The name is defined with the same dimensions on line 3; "
         "this line was skipped.",
         {"m", "ft"}},
        {"$Pressure (M/L-T^2)\r\nPa 1\r\nmPa 0.001\r\nMPa 1E6\r\n", 4,
         "Improper format in Conversions files for MPa.  The name is defined with the same dimensions on line 3 as "
         "mPa (names match without regard to case); this line was skipped.",
         {"Pa", "mPa"}},
        // Another group of the same dimensions is no way round.
        {"$Length (L)\r\nft 0.3048\r\n$Distance (L)\r\nFT 0.5\r\n", 4,
         "Improper format in Conversions files for FT.  The name is defined with the same dimensions on line 2 as "
         "ft (names match without regard to case); this line was skipped.",
         {"ft"}},
        // The fallback reaches the first and the last definition only.
        {"$Force (M-L/T^2)\r\nN 1\r\n$Amount (N)\r\nN 1\r\n$Frequency (/T)\r\nN 1\r\n", 6,
         "Improper format in Conversions files for N.  The name is defined twice already, the last time on line 4; "
         "this line was skipped.",
         {"N", "N"}},
    };
    for (const auto& c : cases) {
        // Each case expects exactly one box, so those of the case before must go. The list itself
        // is not disposed here: the names below match only if loading replaces the old list
        // instead of adding to it.
        platform_.shownBoxes.clear();
        const std::string folder = LoadText(c.text);
        EXPECT_EQ(UnitNames(), c.names) << c.text;
        ASSERT_EQ(platform_.shownBoxes.size(), 1u) << c.text;
        // The whole text is compared, which also proves that a single fault adds no sentence about
        // further skipped lines.
        EXPECT_EQ(platform_.shownBoxes[0].text,
                  folder + "/Units.txt, line " + std::to_string(c.line) + ":\n" + c.said);
        EXPECT_EQ(ErrorCode, 0);
    }
}

TEST_F(UnitListTest, RepeatedNamesAreReportedTogetherAndNamesInTwoDimensionsStay) {
    LoadFixture("repeated.txt");
    EXPECT_EQ(UnitNames(), (std::vector<std::string>{"m", "ft", "in", "Pa", "mPa", "N", "lb", "kg", "lb", "N", "kmol"}));
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    const std::string& text = platform_.shownBoxes[0].text;
    EXPECT_NE(text.find("Units.txt, line 5:\n"), std::string::npos) << text;
    EXPECT_NE(text.find("These lines were skipped as well: 9, 20."), std::string::npos) << text;
    std::string shown;
    // These conversions need both definitions of a repeated name: lb has to be a mass against kg
    // and a force against N, while N has to be an amount against kmol. Dropping either definition
    // as a duplicate would break one of them.
    EXPECT_EQ(GetConversionFactor("lb", "kg", shown), 0.45359237L);
    EXPECT_EQ(GetConversionFactor("lb", "N", shown), 4.4482216152605L);
    EXPECT_EQ(GetConversionFactor("kmol", "N", shown), 1);
    EXPECT_EQ(GetConversionFactor("MPa", "Pa", shown), 0.001L);  // the first of the two, as reported
    EXPECT_EQ(ErrorCode, 0);
}

// Whatever saved the file, the same units are read and the lines keep their numbers.
TEST_F(UnitListTest, AnyLineEndAndAByteOrderMarkReadEveryUnit) {
    const std::string bom = "\xEF\xBB\xBF";
    for (const std::string end : {"\r\n", "\n", "\r"}) {
        for (const std::string& start : {std::string(), bom}) {
            platform_.shownBoxes.clear();
            // The last line has no line end and must still yield kg. The byte order mark has to be
            // passed over, or "$" would not be the first character of the group line.
            const std::string text = start + "$Length (L)" + end + "m 1" + end + "ft 0.3048" + end + "yd x" + end +
                                     "$Mass (M)" + end + "kg 1";
            LoadText(text);
            // On failure the two sizes printed side by side tell the combination: 32 is the
            // three-byte mark with a two-character line end.
            EXPECT_EQ(UnitNames(), (std::vector<std::string>{"m", "ft", "kg"})) << start.size() << end.size();
            ASSERT_EQ(platform_.shownBoxes.size(), 1u);
            EXPECT_NE(platform_.shownBoxes[0].text.find("Units.txt, line 4:"), std::string::npos)
                << platform_.shownBoxes[0].text;
        }
    }
}

TEST_F(UnitListTest, MissingFileShowsTheNoticeAndLeavesEveryUnitUnknown) {
    platform_.programFolder = MakeTempFolder();
    LoadUnitList();
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text,
              "The UNITS.TXT file was not found.  The Unit Conversions Info command and Convert function will be "
              "disabled. Be sure that the UNITS.TXT file is in the Qel directory.");
    EXPECT_EQ(platform_.shownBoxes[0].icon, platform::MessageIcon::Error);
    EXPECT_FALSE(platform_.beeps.empty());
    EXPECT_EQ(UnitList, nullptr);
    EXPECT_EQ(ErrorCode, 0);

    V v{};
    ParseUnitString("ft", v);
    // A missing list leaves no error behind when it is loaded; the error appears only once a unit
    // is looked up. The name is reported in upper case because lookup ignores case.
    EXPECT_EQ(ErrorCode, ErrUnknownUnit);
    EXPECT_EQ(MessageParams[1], "FT");
    ClearErrorState();
    std::string text = "unchanged";
    GetConversionFactor("m", "ft", text);
    EXPECT_EQ(ErrorCode, ErrUnknownUnit);
    EXPECT_EQ(text, "unchanged");
}

// ---- The stored unit list of a distributable program ----

TEST_F(UnitListTest, StoredRecordHasItsFieldsAtTheirOffsets) {
    // The asserted offsets fix the stored layout: a length byte and the name from 0, ten bytes of
    // factor from 41, eight 32-bit exponents from 51 to 82, then the length byte of the dimension
    // at 83 and its text from 84. Moving any of them would make lists stored earlier unreadable.
    TUnitRecord r;
    r.Name = "Btu";
    r.Factor = 1055.05585262L;
    r.Exponents = {2, 1, -2, 0, 0, 0, 0, 0};
    r.Dimension = "Energy ";
    ByteWriter w;
    EncodeUnitRecord(w, r);
    ASSERT_EQ(w.Size(), UnitRecordSize);
    const auto& b = w.Data();
    EXPECT_EQ(b[0], 3);
    EXPECT_EQ(std::string(b.begin() + 1, b.begin() + 4), "Btu");
    EXPECT_EQ(DecodeExtended(b.data() + 41), 1055.05585262L);
    ByteReader exps(b.data() + 51, 32);
    EXPECT_EQ(exps.I32(), 2);
    EXPECT_EQ(exps.I32(), 1);
    EXPECT_EQ(exps.I32(), -2);
    EXPECT_EQ(b[83], 7);
    EXPECT_EQ(std::string(b.begin() + 84, b.begin() + 91), "Energy ");
}

TEST_F(UnitListTest, PayloadListReadsBackInOrderIgnoringTheStoredLinks) {
    LoadFixture("basic.txt");
    const std::vector<std::string> names = UnitNames();
    ByteWriter w;
    // An offset other than zero shows that the reader starts where it is told and not at the first
    // byte.
    w.Zeros(17);  // the program's own bytes before the list
    EncodeUnitList(w);
    std::vector<uint8_t> bytes = w.Data();
    // Writers stored memory addresses in the links; they must not matter.
    for (std::size_t rec = 0; rec < names.size(); ++rec) {
        // The 2 skips the 16-bit record count at the head of the list, and the two links fill
        // bytes 124 to 131 of a record. For the second record the overwriting thus starts at 17 +
        // 2 + UnitRecordSize + 124.
        for (std::size_t k = 124; k < 132; ++k) bytes[17 + 2 + rec * UnitRecordSize + k] = 0xA5;
    }
    // Without this the checks below could be met by the records still in memory from the fixture.
    DisposeUnitList();
    LoadUnitListFromPayload(bytes, 17);
    EXPECT_EQ(UnitNames(), names);
    EXPECT_EQ(FindRecord("ft")->Factor, 0.3048L);
    EXPECT_EQ(FindRecord("J")->Dimension, "Energy ");
    EXPECT_EQ(UnitListTail->Name, names.back());
    // The links must be built anew while reading, because the stored ones were just overwritten.
    EXPECT_EQ(UnitListTail->Prev->Next, UnitListTail);
    V v{};
    EXPECT_EQ(ParseUnitString("kJ/kg", v), 1000);
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(UnitListTest, PayloadFaultsGiveAnEmptyOrShortenedList) {
    LoadFixture("basic.txt");
    ByteWriter w;
    EncodeUnitList(w);
    const std::vector<uint8_t> full = w.Data();

    // An offset beyond the file: the error beep and no units.
    LoadUnitListFromPayload(full, static_cast<int64_t>(full.size()) + 10);
    // The list of the fixture was still loaded at the call, so the null pointer shows that a
    // failed read also removes the old units.
    EXPECT_EQ(UnitList, nullptr);
    EXPECT_FALSE(platform_.beeps.empty());
    LoadUnitListFromPayload(full, -4);
    EXPECT_EQ(UnitList, nullptr);

    // A list cut off inside its third record keeps the first two.
    std::vector<uint8_t> cut(full.begin(), full.begin() + 2 + 2 * UnitRecordSize + 50);
    // Fifty bytes of the third record end just short of its factor, which takes bytes 41 to 50. An
    // incomplete record is dropped as a whole and never joins the list half filled.
    LoadUnitListFromPayload(cut, 0);
    EXPECT_EQ(UnitCount(), 2);

    // A negative count holds no records.
    std::vector<uint8_t> negative = full;
    // Both count bytes at 0xFF make -1 as a signed 16-bit number. Taken as unsigned it would be
    // 65535, and the complete records that follow would be loaded.
    negative[0] = 0xFF;
    negative[1] = 0xFF;
    LoadUnitListFromPayload(negative, 0);
    EXPECT_EQ(UnitList, nullptr);
}

// ---- Unit expressions ----

struct ExpressionCase {
    const char* text;
    Extended factor;
    V exponents;
};

TEST_F(UnitListTest, ExpressionsParseIntoFactorAndDimensions) {
    LoadFixture("basic.txt");
    const Extended ft = 0.3048L, lbm = 0.45359237L;
    // In "(ft/s)/(ft3/lbm)" the second group divides, so its own division turns round: length 1 -
    // 3 = -2, mass 1, time -1, and the factor is ft times lbm over ft cubed. In "J/min" the time
    // exponent goes from -2 to -3 and the factor is 1/60.
    const ExpressionCase cases[] = {
        {"ft", ft, kLength},
        {"ft^2", ft * ft, {2, 0, 0, 0, 0, 0, 0, 0}},
        {"m/s^2", 1, {1, 0, -2, 0, 0, 0, 0, 0}},
        {"kJ/kg", 1000, {2, 0, -2, 0, 0, 0, 0, 0}},
        {"(ft/s)/(ft3/lbm)", ft * lbm / (ft * ft * ft), {-2, 1, -1, 0, 0, 0, 0, 0}},
        {"kg/(m-s)", 1, {-1, 1, -1, 0, 0, 0, 0, 0}},
        {"lbm/(s)", lbm, {0, 1, -1, 0, 0, 0, 0, 0}},
        {"1/s", 1, {0, 0, -1, 0, 0, 0, 0, 0}},
        {"J/min", 1.0L / 60, {2, 1, -3, 0, 0, 0, 0, 0}},
        {"kg*m", 1, {1, 1, 0, 0, 0, 0, 0, 0}},
        {"kg\xB7m", 1, {1, 1, 0, 0, 0, 0, 0, 0}},   // middle dot
        {"s\xC0" "2", 1, {0, 0, -2, 0, 0, 0, 0, 0}},  // the compiler's unary minus
        {"mmH2O", 9.80665L, {-1, 1, -2, 0, 0, 0, 0, 0}},  // the 2 of H2O belongs to the name
        {"(m)/(s)(kg)", 1, {1, -1, -1, 0, 0, 0, 0, 0}},   // the "/" carries on to (kg)
        {" FT ", ft, kLength},
        {"", 1, kNone},
    };
    for (const auto& c : cases) {
        ClearErrorState();
        V v{};
        Extended f = ParseUnitString(c.text, v);
        EXPECT_EQ(ErrorCode, 0) << c.text;
        // Factors may differ in the last bits with the order of multiplication, hence the small
        // relative tolerance; exponents are whole numbers and must match exactly.
        EXPECT_TRUE(Near(f, c.factor, 1e-18L)) << c.text << ": " << static_cast<double>(f);
        EXPECT_EQ(v, c.exponents) << c.text;
    }
}

TEST_F(UnitListTest, EquivalentSpellingsGiveTheSameFactorAndDimensions) {
    LoadFixture("basic.txt");
    // A hyphen before a name separates factors, but before a digit it is the sign of a power:
    // "m-s-2" is m times s to the power -2. After a "/" every factor joined by hyphens divides, so
    // "m/s-s" equals "m/s^2" and the parentheses in "kg/(m-s)" change nothing.
    const std::vector<std::vector<const char*>> groups = {
        {"ft^2", "ft2", "ft-ft"},
        {"m/s^2", "m-s-2", "m/s2", "m/s-s"},
        {"(ft/s)/(ft3/lbm)", "ft-lbm/s-ft3", "ft-lbm/(s-ft^3)"},
        {"kg/(m-s)", "kg/m-s"},
        {"lbm/(s)", "lbm/s"},
    };
    for (const auto& group : groups) {
        ClearErrorState();
        V first{};
        Extended f0 = ParseUnitString(group[0], first);
        // The loop includes the reference spelling itself, so an error raised while parsing it is
        // caught here too.
        for (const char* other : group) {
            V v{};
            Extended f = ParseUnitString(other, v);
            EXPECT_EQ(ErrorCode, 0) << other;
            EXPECT_EQ(v, first) << group[0] << " vs " << other;
            EXPECT_TRUE(Near(f, f0, 1e-18L)) << group[0] << " vs " << other;
        }
    }
}

struct ParseErrorCase {
    const char* text;
    int32_t error;
    const char* param1;  // nullptr: not checked
};

TEST_F(UnitListTest, MalformedExpressionsSetTheirErrors) {
    LoadFixture("basic.txt");
    // A number is accepted above the "/" only as 1: "1/s" parses in the test above, "2/s" does
    // not. For "((m))" the reported name is what follows the first parenthesis, in upper case.
    const ParseErrorCase cases[] = {
        {"xyz", ErrUnknownUnit, "XYZ"},
        {"xyz-ft-abc", ErrUnknownUnit, "ABC"},  // the last unknown unit is named
        {"m/s/s", ErrTwoDivisions, nullptr},
        {"2/s", ErrBadUnitTerm, "2/s"},
        {"m)", ErrBadParentheses, nullptr},
        {"((m))", ErrUnknownUnit, "(M))"},
    };
    for (const auto& c : cases) {
        ClearErrorState();
        V v{};
        ParseUnitString(c.text, v);
        EXPECT_EQ(ErrorCode, c.error) << c.text;
        if (c.param1) {
            EXPECT_EQ(MessageParams[1], c.param1) << c.text;
        }
    }
    ClearErrorState();
    V v{};
    // FindUnit is called directly, since ParseUnitString would split the text at the star and look
    // up two units.
    FindUnit("FT*S", v);
    EXPECT_EQ(ErrorCode, ErrUnknownUnitWithStar);
    EXPECT_EQ(MessageParams[1], "FT*S");
}

TEST_F(UnitListTest, NestedParenthesesAreReportedWhenTheTextBeforeThemIsAUnit) {
    std::string folder = MakeTempFolder();
    // The odd unit "(m" makes the text before the inner parenthesis a known name; otherwise the
    // unknown unit would be reported first, as for "((m))". The temporary stream closes at the end
    // of this statement, so the file is complete before it is read.
    std::ofstream(folder + "/UNITS.TXT") << "$Length (L)\n(m 1\n$Time (T)\ns 1\n";
    platform_.programFolder = folder;
    LoadUnitList();
    V v{};
    EXPECT_EQ(ParseUnitString("(m(s))", v), 1);
    EXPECT_EQ(ErrorCode, ErrNestedParentheses);
}

TEST_F(UnitListTest, StripQuotesAcceptsNoneOrAPair) {
    struct Case { const char* text; const char* stripped; int32_t error; };
    // All quotes are removed even when they do not match: "'f't'" has three and still leaves "ft",
    // together with the error.
    const Case cases[] = {{"'ft'", "ft", 0}, {"ft", "ft", 0}, {"'ft", "ft", ErrUnmatchedQuotes},
                          {"'f't'", "ft", ErrUnmatchedQuotes}};
    for (const auto& c : cases) {
        ClearErrorState();
        // A leftover value is planted so that the check below can tell a cleared parameter from
        // one that was never touched.
        MessageParams[1] = "old";
        std::string text = c.text;
        StripQuotes(text);
        EXPECT_EQ(text, c.stripped) << c.text;
        EXPECT_EQ(ErrorCode, c.error) << c.text;
        if (c.error) {
            EXPECT_EQ(MessageParams[1], "") << c.text;
        }
    }
}

TEST_F(UnitListTest, ReplaceUnitStarsKeepsEndsAndProductsOfGroups) {
    struct Case { const char* text; const char* replaced; };
    // In "a*b*c" the two stars share a neighbour, and one call has to replace both.
    const Case cases[] = {{"kg*m", "kg-m"}, {"a*b*c", "a-b-c"}, {"*kg", "*kg"}, {"kg*", "kg*"},
                          {"(m)*(s)", "(m)*(s)"}, {"a*", "a*"}};
    for (const auto& c : cases) {
        std::string text = c.text;
        ReplaceUnitStars(text);
        EXPECT_EQ(text, c.replaced) << c.text;
    }
}

// ---- Conversion factors ----

TEST_F(UnitListTest, ConversionFactorCarriesFullPrecisionAndAShortDisplayText) {
    LoadFixture("basic.txt");
    std::string text;
    EXPECT_EQ(GetConversionFactor("ft", "m", text), 0.3048L);
    EXPECT_EQ(text, "0.3048");

    Extended mToFt = GetConversionFactor("m", "ft", text);
    EXPECT_EQ(text, "3.280840E+00");
    EXPECT_EQ(mToFt, 1.0L / 0.3048L);
    EXPECT_LT(std::fabs(mToFt - 3.28083989501312335958005249343832L), 1e-18L);
    // The text alone would have lost the digits after the seventh.
    EXPECT_GT(std::fabs(3.280840L - mToFt), 1e-7L);

    // Quotes go, "*" separates; 18.288 has no exact binary form, so the text is exponential.
    EXPECT_TRUE(Near(GetConversionFactor("'ft*min'", "m-s", text), 0.3048L * 60, 1e-18L));
    EXPECT_EQ(text, "1.828800E+01");
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(UnitListTest, IncompatibleUnitsGiveInconsistentUnitsAndTheFactorOne) {
    LoadFixture("basic.txt");
    std::string text = "x";
    EXPECT_EQ(GetConversionFactor("m", "s", text), 1);
    // Units that are known but do not match still overwrite the text with "1". Unknown units and
    // unmatched quotes leave it as it was.
    EXPECT_EQ(text, "1");
    EXPECT_EQ(ErrorCode, ErrInconsistentUnits);
    EXPECT_EQ(MessageParams[1], "m");
    EXPECT_EQ(MessageParams[2], "(L)");
    EXPECT_EQ(MessageParams[3], "s");
    EXPECT_EQ(MessageParams[4], "(T)");
}

TEST_F(UnitListTest, ConversionLeavesTheTextAloneWhenAnErrorIsPendingOrATextFails) {
    LoadFixture("basic.txt");
    std::string text = "keep";
    // With an error already pending the call must return 1 at once and keep both that error and
    // the caller's text, so the first fault is the one reported.
    ErrorCode = ErrNegativeBasePower;
    EXPECT_EQ(GetConversionFactor("ft", "m", text), 1);
    EXPECT_EQ(text, "keep");
    EXPECT_EQ(ErrorCode, ErrNegativeBasePower);

    ClearErrorState();
    GetConversionFactor("'ft", "m", text);
    EXPECT_EQ(ErrorCode, ErrUnmatchedQuotes);
    EXPECT_EQ(text, "keep");

    ClearErrorState();
    GetConversionFactor("ft", "furlong", text);
    EXPECT_EQ(ErrorCode, ErrUnknownUnit);
    EXPECT_EQ(text, "keep");
}

TEST_F(UnitListTest, NameInTwoGroupsFallsBackToItsLastDefinitionForOneCallOnly) {
    LoadFixture("basic.txt");
    std::string text;
    // N is the newton first and the amount base after it.
    EXPECT_EQ(GetConversionFactor("kmol", "N", text), 1);
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(text, "1");
    // The direction flag is global; left at 1 it would make later lookups of N return the amount
    // instead of the newton.
    EXPECT_EQ(UnitSearchBackwards, 0);

    // The next parse must find the newton again, not the definition the fallback used.
    V v{};
    ParseUnitString("N", v);
    EXPECT_EQ(v, kForce);
    EXPECT_EQ(GetConversionFactor("N", "kg-m/s^2", text), 1);
    EXPECT_EQ(ErrorCode, 0);
    ParseUnitString("N", v);
    EXPECT_EQ(v, kForce);
    EXPECT_NE(v, kAmount);
}

TEST_F(UnitListTest, FactorTextIsFixedOnlyWhenExactAndSmall) {
    struct Case { Extended value; const char* text; };
    // Smallness has a lower limit as well: 1E-5 would fit six decimals as 0.000010 and still gets
    // the exponential form.
    const Case cases[] = {
        {0.3048L, "0.3048"},
        {1.0L / 0.3048L, "3.280840E+00"},
        {1000, "1000"},
        {60, "60"},
        {1, "1"},
        {1500000, "1.500000E+06"},  // exact, but above a million
        {1E-5L, "1.000000E-05"},
        {1.0L / 60, "1.666667E-02"},
        {0.5L, "0.5"},
    };
    for (const auto& c : cases) EXPECT_EQ(FactorText(c.value), c.text) << static_cast<double>(c.value);
}

TEST_F(UnitListTest, FactorTextKeepsTrailingZerosWithADecimalComma) {
    LoadFixture("basic.txt");
    DecimalSeparator = ',';
    // The program's own setting and that of the fake platform are changed together so that the two
    // agree.
    platform_.decimalSeparator = ',';
    std::string text;
    EXPECT_EQ(GetConversionFactor("ft", "m", text), 0.3048L);
    // The same value reads "0.3048" with a decimal point: the six decimals lose their trailing
    // zeros there and keep them with a comma.
    EXPECT_EQ(text, "0,304800");
    EXPECT_EQ(FactorText(1.0L / 0.3048L), "3,280840E+00");
}

TEST_F(UnitListTest, DimensionTextWritesPositiveThenNegativeExponents) {
    struct Case { V v; const char* text; };
    // Positive exponents come first, then one "/" for all negative ones: L^2, M, T^-3 and D^-1
    // give "(L^2-M/T^3-D)", where D also divides. A power of 1 is not written, and with nothing
    // positive the text starts with the "/".
    const Case cases[] = {
        {kNone, "()"},
        {{1, 1, -2, 0, 0, 0, 0, 0}, "(L-M/T^2)"},
        {{0, 0, -1, 0, 0, 0, 0, 0}, "(/T)"},
        {{2, 1, -3, -1, 0, 0, 0, 0}, "(L^2-M/T^3-D)"},
        {{0, 0, 0, 0, 0, 0, 0, 1}, "($)"},
        {{0, 0, 1, 0, 0, 2, 0, 0}, "(T-C^2)"},
    };
    for (const auto& c : cases) EXPECT_EQ(DimensionText(c.v), c.text);
}

// ---- The shipped UNITS.TXT ----

struct ReferenceFactor {
    const char* from;
    const char* to;
    Extended value;      // NIST SP 811, Appendix B
    Extended tolerance;  // relative; 0 for the exact definitions
};

TEST_F(UnitListTest, ShippedUnitsAgreeWithNistSp811) {
    LoadShippedUnits();
    // The streamed message is evaluated only when the assertion fails, and then there is at least
    // one box, so the index is valid.
    ASSERT_TRUE(platform_.shownBoxes.empty()) << platform_.shownBoxes[0].text;
    ASSERT_NE(UnitList, nullptr);
    // The tolerance follows the digits of the reference: about 1e-6 for values given to seven
    // figures, 1e-18 where only rounding in the arithmetic can differ. The temperature pairs check
    // the size of a degree alone, 5/9, because a conversion factor cannot shift the zero point.
    const ReferenceFactor cases[] = {
        {"ft", "m", 0.3048L, 0},
        {"in", "cm", 2.54L, 1e-18L},
        {"mi", "km", 1.609344L, 1e-18L},
        {"lb_m", "kg", 0.45359237L, 0},
        {"lbm", "kg", 0.45359237L, 0},
        {"Btu", "J", 1055.05585262L, 0},
        {"cal", "J", 4.1868L, 0},
        {"kWh", "J", 3.6E6L, 0},
        {"atm", "Pa", 101325, 0},
        {"psi", "Pa", 6894.757293168L, 1e-12L},
        {"psia", "kPa", 6.894757293168L, 1e-12L},
        {"bar", "kPa", 100, 1e-18L},
        {"MPa", "psia", 145.0377377L, 1e-9L},
        {"inHg", "Pa", 3386.389L, 1e-6L},
        {"mmHg", "Pa", 133.3224L, 1e-6L},
        {"torr", "Pa", 133.3224L, 1e-6L},
        {"lb_f", "N", 4.4482216152605L, 0},
        {"kgf", "N", 9.80665L, 0},
        {"hp", "W", 745.6999L, 5e-7L},
        {"Btu/hr", "W", 0.2930711L, 5e-7L},
        {"gal", "m^3", 3.785411784E-3L, 1e-18L},
        {"gpm", "m^3/s", 6.309020E-05L, 1e-6L},
        {"cfm", "m^3/s", 4.719474E-04L, 1e-6L},
        {"slug", "kg", 14.59390L, 1e-6L},
        {"cP", "Pa-s", 0.001L, 1e-18L},
        {"lbmol", "kmol", 0.45359237L, 1e-18L},
        {"F", "K", 5.0L / 9, 1e-18L},
        {"R", "C", 5.0L / 9, 1e-18L},
        {"deg", "rad", 0.0174532925199432957692369L, 1e-18L},
        {"mph", "m/s", 0.44704L, 1e-18L},
        {"Btu/lb_m", "kJ/kg", 2.326L, 1e-18L},
        {"Btu/lb_m-R", "kJ/kg-K", 4.1868L, 1e-18L},
        {"Btu/lbm-R", "J/kg-K", 4186.8L, 1e-18L},
        {"Btu/hr-ft-R", "W/m-K", 1.730735L, 1e-6L},
        {"lb_m/ft-hr", "kg/m-s", 4.133789E-04L, 1e-6L},
        {"ft^3/lb_m", "m^3/kg", 6.242796E-02L, 1e-6L},
        {"lb_m/ft^3", "kg/m^3", 16.01846L, 1e-6L},
        {"lb_f/ft", "N/m", 14.59390L, 1e-6L},
        // lb is a mass first; as a force it is found by the conversion's second try.
        {"lb/in^2", "psi", 1, 1e-18L},
    };
    for (const auto& c : cases) {
        ClearErrorState();
        std::string text;
        Extended f = GetConversionFactor(c.from, c.to, text);
        EXPECT_EQ(ErrorCode, 0) << c.from << " -> " << c.to << ": " << MessageParams[1];
        if (c.tolerance == 0) {
            EXPECT_EQ(f, c.value) << c.from << " -> " << c.to;
        } else {
            EXPECT_TRUE(Near(f, c.value, c.tolerance))
                << c.from << " -> " << c.to << ": " << static_cast<double>(f);
        }
    }
}

TEST_F(UnitListTest, EveryShippedUnitIsReachableByItsOwnName) {
    LoadShippedUnits();
    ASSERT_NE(UnitList, nullptr);
    EXPECT_TRUE(platform_.shownBoxes.empty()) << platform_.shownBoxes[0].text;
    // Looked up as CONVERT looks up a unit text: the first definition of a name, and
    // the last one when a conversion fails with the first. Every unit must be the one
    // or the other, or no conversion could ever use it.
    for (const TUnitRecord* r = UnitList; r; r = r->Next) {
        // True when no earlier record has the same upper-case name. A second definition is then
        // searched from the end. Were a name defined three times, the middle one would be looked
        // up backwards, the last would be found, and the comparison with its own factor and
        // exponents would expose it.
        bool first = true;
        for (const TUnitRecord* e = UnitList; e != r; e = e->Next) first = first && e->UpperName != r->UpperName;
        UnitSearchBackwards = first ? 0 : 1;
        ClearErrorState();
        V v{};
        const Extended f = ParseUnitString(r->Name, v);
        // Reset straight after the parse, because the flag would otherwise affect every lookup
        // that follows.
        UnitSearchBackwards = 0;
        EXPECT_EQ(ErrorCode, 0) << r->Name;
        EXPECT_EQ(f, r->Factor) << r->Name << " in " << r->Dimension;
        EXPECT_EQ(v, r->Exponents) << r->Name << " in " << r->Dimension;
        // A factor is also used as a divisor when converting to its unit, so zero must not occur.
        EXPECT_GT(r->Factor, 0) << r->Name;
    }
}

// Models started as the program starts, from the shipped UNITS.TXT.
class ConvertInModelsTest : public SolvedTextTest {};

TEST_F(ConvertInModelsTest, ShippedUnitsConvertByTheirOwnFactors) {
    Solve("a = CONVERT('ft','m')\r\nb = CONVERT('MPa','kPa')\r\nc = CONVERT('in','mm')\r\n"
          "d = CONVERT('lb_f','N')\r\ne = CONVERT('lb','kg')");
    EXPECT_EQ(ErrorCode, 0) << MessageText;
    EXPECT_TRUE(platform_.shownBoxes.empty()) << platform_.shownBoxes[0].text;
    // Exact equality shows that the factor reaches the variable with full precision, not by way of
    // its seven-digit text.
    EXPECT_EQ(ValueOf("a"), 0.3048L);
    EXPECT_EQ(ValueOf("b"), 1000);
    // EXPECT_NEAR works in double, so the tolerances here are far wider than the 1e-18 used on the
    // factors themselves.
    EXPECT_NEAR(static_cast<double>(ValueOf("c")), 25.4, 1e-13);
    EXPECT_NEAR(static_cast<double>(ValueOf("d")), 4.4482216152605, 1e-12);
    EXPECT_NEAR(static_cast<double>(ValueOf("e")), 0.45359237, 1e-15);
}

}  // namespace
}  // namespace qel::test
