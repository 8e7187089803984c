// Documents saved and opened: byte layout, identical re-saves, every version of the
// reader on hand-built files, and files that must be refused without harm.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include "core/base/BinaryCodec.h"
#include "core/base/LocaleSettings.h"
#include "core/errors/MessageIds.h"
#include "core/model/ModelRecordCodec.h"
#include "core/settings/Settings.h"
#include "core/text/DisplayNames.h"
#include "shell/DocumentFile.h"
#include "shell/ExportFile.h"
#include "shell/LibraryFile.h"
#include "shell/MainFrameState.h"
#include "shell/PreferencesDialogModel.h"
#include "support/FileSizeLimit.h"
#include "support/SolvedTextTest.h"
#include "core/text/StringPool.h"
#include "tables/OpenTables.h"

namespace qel::test {
namespace {

// Drives SaveDocumentFile and ReadDocumentFile through real files in a temporary folder and checks
// what they leave in the editor, in the model's globals and on disk. Round-trip tests save, change
// or clear the state, open again and compare, and some save a second time to compare the bytes.
// OldDocument writes, section by section, what a given version stored; tests open that whole, cut
// short or with one number altered. The globals outlive a test, so the fixture puts some back and
// tests clear others before opening. Refusals are recognised by the message boxes that the test
// platform records.
std::vector<uint8_t> FileBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
    return bytes;
}

// Binary mode keeps "\r\n" and lone "\r" as given, which the line-end tests depend on. The stream
// closes on return, so the file is complete before a reader opens it.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// One variable record as stored (118 bytes before 3.2).
void StoredVariable(ByteWriter& w, const std::string& name, Extended guess, Extended lower, Extended upper,
                    int16_t display, bool oldSize) {
    // The record is encoded whole into its own writer and only then cut. The short form loses its
    // last four bytes, and with them the display code at offset 120, so a document before 3.2
    // cannot carry the 1021 given here.
    TVariableRecord v;
    v.Name = name;
    v.Guess = guess;
    v.Lower = lower;
    v.Upper = upper;
    v.Listed = display;
    v.LowerVar = 77;  // no such variable: the reader drops the reference
    ByteWriter one;
    EncodeVariableRecord(one, v);
    w.Bytes(one.Data().data(), oldSize ? 118 : 122);
}

// A document of the given header text laid out as that version wrote it: only the
// sections its version holds, each empty or minimal.
std::vector<uint8_t> OldDocument(const std::string& tag, double version, const std::string& text) {
    // A leading letter in the tag changes the layout as well as the version does: from 3.9 on,
    // lettered documents also hold a plot window count and a longer plot block. The tag "3.1" is
    // the test case without a letter.
    const bool letter = tag[0] == 'X' || tag[0] == 'C' || tag[0] == 'W';
    ByteWriter w;
    // The tag takes 16 bytes whatever its length: a length byte and a field of 15. The fixed
    // offsets worked out in other tests start from this 16.
    w.ShortString(tag, 15);
    // The stored length counts the zero byte written after the text, so "x=1\r\n" is stored as 6,
    // not 5.
    w.I32(static_cast<int32_t>(text.size() + 1));
    w.Bytes(text.data(), text.size());
    w.U8(0);
    EncodeUnitSettings(w, TUnitSettings{});
    EncodeStopCriteria(w, TStopCriteria{});
    TVarDefaultsTable defaults{};
    // Kind 1 is written for all versions on purpose: a reader must turn it into 3 for documents
    // before 4.3231 and leave it at 1 from then on.
    defaults[0].Format.Kind = 1;
    defaults[0].Upper = 9.99E98L;
    EncodeVarDefaultsTable(w, defaults);
    // Two variables, numbered from 1 in this order. The uncertainty entry further down refers to
    // "A" by its number 1.
    w.I16(2);
    // Limits of 9.99E98 stand for "no limit" in documents before 4.72 and are read as infinite
    // there. From 4.72 on they are ordinary numbers and must come back unchanged.
    StoredVariable(w, "A", 3, -9.99E98L, 9.99E98L, 1021, version < 3.2);
    // The name ending in $ is all that marks this as a string variable here; the reader has to set
    // the string flag and the string format itself.
    StoredVariable(w, "s$", 0, -1, 1, 1, version < 3.2);
    w.I16(0);                          // Parametric
    w.I16(0);                          // Lookup
    if (version >= 3.2) w.I16(0);      // Arrays
    if (version >= 3.9 && letter) w.I16(1);  // one plot window, to be skipped
    w.I16(1);                          // one plot line of two points
    // Byte 0 holds the number of points, 2, and decides how much data follows the line record: 40
    // bytes, 20 for each point. The record itself grew from 169 to 180 bytes at 3.0.
    std::vector<uint8_t> line(version >= 3.0 ? 180 : 169, 0);
    line[0] = 2;
    w.Bytes(line.data(), line.size());
    w.Zeros(4 * 10);
    if (version >= 3.0) { w.I16(1); w.Zeros(122); }
    if (version >= 4.015) { w.I16(1); w.Zeros(67); }
    // Lettered documents from 3.9 on hold two bytes more here. With the wrong length, all that
    // follows would be read two bytes out of place.
    w.Zeros(version >= 3.9 && letter ? 79 : 77);
    w.Zeros(43);                       // min/max
    // Before 3.9 no count is stored, so the reader has to know from the version alone whether 18
    // or 9 layout records follow. From 3.9 on the count of 10 is written in front of them.
    const int layoutCount = version < 3.2 ? 18 : version < 3.9 ? 9 : 10;
    if (version >= 3.9) w.I16(static_cast<int16_t>(layoutCount));
    for (int i = 0; i < layoutCount; ++i) {
        // A window's place as four 16-bit numbers, then one byte and ten more, 19 bytes to a
        // record. The values differ from the default layout, so the version test can tell a stored
        // place from a default one.
        for (int16_t v : {100, 150, 500, 450}) w.I16(v);
        w.U8(1);
        w.Zeros(10);
    }
    w.I16(-3);                         // the Residuals window, maximised
    if (version >= 3.51) {
        // The size counts everything after itself up to the end of the picture: 8 zero bytes, the
        // 4-byte inner length and 4 bytes of data make 16.
        w.I32(16);                     // a picture of 4 bytes
        w.Zeros(8);
        w.I32(4);
        w.Zeros(4);
    }
    if (version >= 4.07) {
        w.I16(1);
        std::vector<uint8_t> head(75, 0);
        // The 3 at offset 73 matches the three bytes that follow the head. From 4.202 on a fourth
        // byte is stored after them.
        head[73] = 3;
        w.Bytes(head.data(), head.size());
        w.Zeros(version >= 4.202 ? 4 : 3);
    }
    // A length of 1 followed by a single zero byte, the shortest form of this section that still
    // has content.
    if (version >= 4.42) { w.I32(1); w.U8(0); }
    if (version >= 4.43) { w.I16(1); w.Zeros(67); }
    if (version >= 4.6) {
        w.I16(1);
        TModuleRecord m;
        m.Name = "Pump";
        EncodeModuleHeader(w, m);
        // The module has a variable list of its own, written like the main one: a count, then full
        // 122-byte records, since no document with modules is old enough for the short form.
        w.I16(1);
        StoredVariable(w, "eta", 0.7L, 0, 1, 1, false);
    }
    if (version >= 4.617) {
        w.I32(30);
        w.Zeros(607);
        // One uncertainty entry follows: the variable number 1, the value 0.25, two 16-bit numbers
        // and two single bytes, 4 + 10 + 2 + 2 + 1 + 1 = 20 bytes in all. The test of a bad index
        // finds the entry by counting back over these sizes.
        w.I32(1);
        w.I32(1);
        w.Ext(0.25L);
        w.I16(1);
        w.I16(0);
        w.U8(1);
        w.U8(0);
        // These four bytes close the uncertainty section, and a test that counts back from the end
        // of the file includes them.
        w.I32(0);
    }
    if (version >= 5.042) {
        w.I32(1);
        const std::string colour = "ColorA=FF0000";
        // The length covers the length byte of the string too: 13 characters and that byte give
        // 14.
        w.I32(static_cast<int32_t>(colour.size() + 1));
        w.ShortString(colour, colour.size());
    }
    return w.Data();
}

// The fixture for tests that need a solved model and a folder to save in. The base class supplies
// the model, the editor and the test platform; this one adds the folder, short ways to open bytes
// and read messages, and the clean-up of document globals.
class DocumentFileTest : public SolvedTextTest {
protected:
    void SetUp() override {
        SolvedTextTest::SetUp();
        folder_ = MakeTempFolder();
    }
    void TearDown() override {
        // Opening a document or a test itself changes these globals, and they outlive the test
        // object. Left as they were, a decimal comma or a stored window layout would reach the
        // next test in the same process.
        DecimalSeparator = '.';
        DocumentCustomColours.clear();
        DocumentLayout = DefaultWindowLayout();
        DocumentActiveKind = 1;
        SolvedTextTest::TearDown();
    }
    std::string Path(const std::string& name) { return folder_ + "/" + name; }
    // The text of the newest message box, or an empty string when none was shown. It may come from
    // an earlier call, so loops clear the list of boxes before they look here.
    std::string LastBox() { return platform_.shownBoxes.empty() ? "" : platform_.shownBoxes.back().text; }
    // Goes through a file on disk, not straight to the decoder, so messages, refusal and the state
    // of the open model are tested along with the reading.
    bool OpenBytes(const std::vector<uint8_t>& bytes, const std::string& name = "OLD.QEL") {
        WriteBytes(Path(name), bytes);
        return ReadDocumentFile(false, Path(name));
    }

    // Set in SetUp, once the base class is ready, and used by Path, which puts the slash between
    // folder and name.
    std::string folder_;
};

TEST_F(DocumentFileTest, SaveOpenSaveGivesTheSameModelAndAnIdenticalFile) {
    // The values follow by hand: x = 2, y = 2 + 3 = 5 and z[1] = 5 squared = 25. The 25 is looked
    // for after opening without solving again, so it must have been stored in the file.
    Solve("x = 2 {given}\r\ny = x + 3\r\nz[1] = y^2\r\n");
    ASSERT_EQ(ErrorCode, 0);
    Var("y")->Uncertainty = 0.5L;
    Var("y")->Units = "kPa";
    Var("y")->UnitsPending = 0;
    // A limit can refer to another variable by number. After opening, the number is compared with
    // what FindVariable then gives for z[1], so the check holds even if the variables are numbered
    // anew.
    Var("x")->LowerVar = static_cast<int16_t>(FindVariable("z[1]"));
    UnitSettings.UnitSystem = 1;
    StopCriteria.MaxIterations = 250;
    VarDefaults[3].Units = "m";
    DocumentCustomColours = {"ColorA=FF0000", "ColorB=00FF00"};
    // Cleared so that the 1 found after the save is known to be set by the save.
    DocumentSaved = 0;
    ASSERT_TRUE(SaveDocumentFile(Path("M.QEL"), false, false));
    EXPECT_EQ(DocumentSaved, 1);
    const auto first = FileBytes(Path("M.QEL"));

    // Puts the unit settings back to their defaults between save and open, so that the check after
    // opening does not merely see the value assigned before the save.
    UnitSettings = TUnitSettings{};
    ASSERT_TRUE(ReadDocumentFile(false, Path("M.QEL")));
    EXPECT_EQ(editor_.Text(), "x = 2 {given}\r\ny = x + 3\r\nz[1] = y^2\r\n");
    EXPECT_EQ(UnitSettings.UnitSystem, 1);
    EXPECT_EQ(StopCriteria.MaxIterations, 250);
    EXPECT_EQ(VarDefaults[3].Units, "m");
    ASSERT_NE(Var("z[1]"), nullptr);
    EXPECT_EQ(Var("z[1]")->Value, 25);
    EXPECT_EQ(Var("y")->Uncertainty, 0.5L);
    EXPECT_EQ(Var("y")->Units, "kPa");
    EXPECT_EQ(Var("x")->LowerVar, FindVariable("z[1]"));
    ASSERT_EQ(DocumentCustomColours.size(), 2u);

    ASSERT_TRUE(SaveDocumentFile(Path("M2.QEL"), false, false));
    const auto second = FileBytes(Path("M2.QEL"));
    // This has to stop the test on a difference: the form of std::mismatch used next reads as many
    // bytes from the second file as the first one holds and would run past the end of a shorter
    // one.
    ASSERT_EQ(second.size(), first.size());
    const auto diff = std::mismatch(first.begin(), first.end(), second.begin());
    EXPECT_TRUE(diff.first == first.end()) << "first difference at byte " << (diff.first - first.begin());
}

TEST_F(DocumentFileTest, TheLayoutKeepsItsFixedOffsets) {
    Solve("x = 2\r\n");
    Var("x")->Listed = 1021;
    ASSERT_TRUE(SaveDocumentFile(Path("M.QEL"), false, false));
    const auto bytes = FileBytes(Path("M.QEL"));
    ByteReader r(bytes);
    EXPECT_EQ(r.ShortString(15), "X" + VersionString);
    const int32_t t = r.I32();
    EXPECT_EQ(t, 8);  // "x = 2\r\n" and the zero byte
    // Tag 16, text length 4, text 8, unit settings 15, stop criteria 28 and variable defaults 1664
    // come to 1735, where the number of variables stands. The first record therefore starts at
    // 1737.
    const std::size_t first = 16 + 4 + static_cast<std::size_t>(t) + 15 + 28 + 1664;
    ASSERT_TRUE(r.Seek(first));
    EXPECT_EQ(r.I16(), 1);
    const std::size_t rec = first + 2;
    ASSERT_TRUE(r.Seek(rec));
    // A name field takes 31 bytes, a length byte and 30 characters, so the reader stands at offset
    // 31 for the value without another seek.
    EXPECT_EQ(r.ShortString(30), "x");
    EXPECT_EQ(r.Ext(), 2);        // value at 31
    ASSERT_TRUE(r.Seek(rec + 120));
    EXPECT_EQ(r.I16(), 1021);     // display code at 120
    // Three empty tables and no plot window follow the 122-byte record.
    ASSERT_TRUE(r.Seek(rec + 122));
    // The four counts take 8 bytes. With no plot window, nothing about plots is stored between
    // them and the 43 bytes of the min/max section.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(r.I16(), 0);
    r.Skip(43);
    EXPECT_EQ(r.I16(), 8);        // layout records of kinds 1 to 8
}

TEST_F(DocumentFileTest, TheHeaderTagCarriesLetterSeparatorAndOrientation) {
    TDocumentImage image;
    image.Version = "6.8";
    image.DecimalChar = ',';
    image.Landscape = true;
    // The tag is the algebra letter (X for real, C for complex), the version, the decimal
    // separator and an L for landscape only. The separator is written even when nothing follows
    // it, as "C6.8," shows.
    EXPECT_EQ(DocumentTagText(image), "X6.8,L");
    image.ComplexMode = true;
    image.Landscape = false;
    EXPECT_EQ(DocumentTagText(image), "C6.8,");
    // The reader takes X6.8,L as version 6.8001 with decimal comma and landscape.
    ByteWriter w;
    w.ShortString("X6.8,L", 15);
    w.I32(1);
    w.U8(0);
    TDocumentImage read;
    // The bytes stop right after the text, so decoding cannot reach the later sections. Only what
    // the tag sets is looked at, and the result's version is filled in all the same.
    const auto result = DecodeDocument(w.Data(), read, 99);
    EXPECT_NEAR(result.Version.Number, 6.8001, 1e-9);
    EXPECT_TRUE(read.Landscape);
    EXPECT_EQ(read.DecimalChar, ',');
}

TEST_F(DocumentFileTest, PurgeLeavesOutUnusedVariablesAndRenumbersReferencesAndUncertainties) {
    Solve("a = 1\r\nb = a + 1\r\n");
    // AddVariable works on the current module, so the main module has to be chosen before
    // variables are added by hand.
    CurrentModule = MainModule;
    // Added before "c" on purpose: leaving "q" out of the file moves "c" down from 4 to 3, so the
    // limit of "a" that refers to "c" and the uncertainty of "c" must both move with it.
    const int32_t unused = AddVariable("q");
    const int32_t c = AddVariable("c");
    Var("c")->SolvePos = -1;  // takes part in the model
    Var("a")->UpperVar = static_cast<int16_t>(c);
    Var("c")->Uncertainty = 0.1L;
    EXPECT_EQ(CountUnusedVariables(), 1);
    ASSERT_TRUE(SaveDocumentFile(Path("P.QEL"), true, false));
    EXPECT_EQ(FindVariable("q"), unused);  // the model in memory is as it was
    ASSERT_TRUE(ReadDocumentFile(false, Path("P.QEL")));
    // Variables are numbered from 1, and FindVariable gives 0 for a name it does not find.
    EXPECT_EQ(FindVariable("q"), 0);
    EXPECT_EQ(MainModule->NumVariables, 3);
    EXPECT_EQ(Var("a")->UpperVar, FindVariable("c"));
    EXPECT_EQ(Var("c")->Uncertainty, 0.1L);
}

// A model with all three tables: a Parametric table with a string column, a Lookup
// table with units, a width, a colour and a string column, and the Arrays table.
void OpenThreeTables() {
    // The model must already hold "p" and "name$", so callers solve it first. A failed ASSERT in
    // this helper leaves only the helper, not the calling test.
    const int32_t p = FindVariable("p");
    const int32_t name = FindVariable("name$");
    ASSERT_GT(p, 0);
    ASSERT_GT(name, 0);
    // Create is told only the kind of table; size and column variables come from these globals, so
    // they have to be set before the call.
    TableRows[ParametricTableKind] = 3;
    TableCols[ParametricTableKind] = 2;
    ParametricColumnVars = {static_cast<int16_t>(p), static_cast<int16_t>(name)};
    TTableForm* par = KeepTableForm(TTableForm::Create(ParametricTableKind));
    ASSERT_NE(par, nullptr);
    // The arguments after the first are row, column, value and whether the cell was entered. Rows
    // and columns count from 1 here, while Columns counts from 0, so this cell is later found as
    // Columns[0].Values[1]. Row 2 of this column is left unset to test a blank cell.
    par->SetmyCell(0, 1, 1, 100, 1);
    par->SetmyCell(0, 3, 1, 300, 0);
    // A text cell holds the number of its string in the pool, not the text. The checks after
    // opening therefore go through GetPooledString and do not compare the numbers.
    par->SetmyCell(0, 2, 2, PoolString("Pump A"), 1);
    par->Columns[0].Width = 140;
    par->RowInfo[2].Border = 1;

    TTableSection lookup;
    lookup.WindowKind = LookupWindowKind;
    lookup.Rows = 2;
    TSectionColumn t;
    // The name and the units share one string with a "\r" between them, and it has to survive
    // storing.
    t.Name = "T\rC";
    t.Width = 120;
    t.ColorIndex = 3;
    // A section's values start at index 0 for row 1, while an open table's start at 1: the 25.5
    // given here at index 1 is checked later as Values[2].
    t.Values = {20, 25.5L};
    t.Entered = {1, 1};
    t.Format = TNumberFormat{FormatFixed, 2};
    TSectionColumn label;
    label.Name = "Label";
    // BlankValue marks the empty cell in a string column too, next to a real pool number.
    label.Values = {static_cast<Extended>(PoolString("low")), BlankValue};
    label.Entered = {1, 0};
    label.Format = TNumberFormat{FormatString, 0};
    label.IsString = true;
    lookup.Columns = {t, label};
    ASSERT_NE(KeepTableForm(TTableForm::CreateFromSection(lookup)), nullptr);

    TTableSection arrays;
    arrays.WindowKind = ArraysWindowKind;
    arrays.Rows = 1;
    arrays.ArraysFirstRow = 1;
    TSectionColumn z;
    z.Name = "z[]";
    z.Values = {25};
    // 0 marks the value as calculated, not entered.
    z.Entered = {0};
    arrays.Columns = {z};
    ASSERT_NE(KeepTableForm(TTableForm::CreateFromSection(arrays)), nullptr);
}

TEST_F(DocumentFileTest, TablesAreSavedAndOpenedAndSavedAgainIdentically) {
    Solve("p = 2\r\nname$ = 'x'\r\nq = p + 1\r\n");
    ASSERT_EQ(ErrorCode, 0);
    OpenThreeTables();
    FirstRun = 2;
    LastRun = 3;
    SolveTableOptions = TSolveTableOptions{0, 1, 1};
    ASSERT_TRUE(SaveDocumentFile(Path("T.QEL"), false, false));
    const auto first = FileBytes(Path("T.QEL"));

    // The tables are closed and the run range set to 0, so the tables and the runs 2 to 3 seen
    // after opening must come from the file.
    FreeTableForms();
    FirstRun = LastRun = 0;
    ASSERT_TRUE(ReadDocumentFile(false, Path("T.QEL")));
    TTableForm* par = TableFormOf(ParametricTableKind);
    ASSERT_NE(par, nullptr);
    EXPECT_EQ(TableRows[ParametricTableKind], 3);
    EXPECT_EQ(par->Columns[0].VarIndex, FindVariable("p"));
    EXPECT_EQ(par->Columns[0].Values[1], 100);
    EXPECT_EQ(par->Columns[0].Entered[1], 1);
    EXPECT_EQ(par->Columns[0].Values[3], 300);
    EXPECT_EQ(par->Columns[0].Entered[3], 0);
    // Row 2 was never filled. It has to come back blank and not as zero.
    EXPECT_EQ(par->Columns[0].Values[2], BlankValue);
    EXPECT_EQ(par->Columns[0].Width, 140);
    EXPECT_EQ(par->Columns[1].IsString, 1);
    EXPECT_EQ(GetPooledString(static_cast<int32_t>(par->Columns[1].Values[2])), "Pump A");
    EXPECT_EQ(par->RowInfo[2].Border, 1);
    EXPECT_EQ(FirstRun, 2);
    EXPECT_EQ(LastRun, 3);
    EXPECT_EQ(SolveTableOptions.UpdateGuesses, 0);
    EXPECT_EQ(SolveTableOptions.StopOnWarning, 1);
    TTableForm* lookup = TableFormOf(LookupTableKind);
    ASSERT_NE(lookup, nullptr);
    EXPECT_EQ(lookup->Columns[0].Name, "T\rC");
    EXPECT_EQ(lookup->Columns[0].Width, 120);
    EXPECT_EQ(lookup->Columns[0].ColorIndex, 3);
    EXPECT_EQ(lookup->Columns[0].Values[2], 25.5L);
    EXPECT_EQ(GetPooledString(static_cast<int32_t>(lookup->Columns[1].Values[1])), "low");
    ASSERT_NE(TableFormOf(ArraysTableKind), nullptr);
    EXPECT_EQ(TableFormOf(ArraysTableKind)->Columns[0].Values[1], 25);

    ASSERT_TRUE(SaveDocumentFile(Path("T2.QEL"), false, false));
    const auto second = FileBytes(Path("T2.QEL"));
    ASSERT_EQ(second.size(), first.size());
    const auto diff = std::mismatch(first.begin(), first.end(), second.begin());
    EXPECT_TRUE(diff.first == first.end()) << "first difference at byte " << (diff.first - first.begin());

    // A new model (a document without tables) closes them.
    Solve("x = 1\r\n");
    FreeTableForms();
    ASSERT_TRUE(SaveDocumentFile(Path("N.QEL"), false, false));
    // Opens the document with tables first so that they are there to be closed; opening the one
    // without tables would otherwise prove nothing.
    ASSERT_TRUE(ReadDocumentFile(false, Path("T.QEL")));
    ASSERT_TRUE(ReadDocumentFile(false, Path("N.QEL")));
    EXPECT_EQ(TableFormOf(ParametricTableKind), nullptr);
    EXPECT_EQ(TableFormOf(LookupTableKind), nullptr);
}

// A table's counts are stored in 16 bits: a Parametric table of more runs than that
// is refused with its message, the file on disk kept, never saved with a wrong count.
TEST_F(DocumentFileTest, AParametricTableOfMoreRunsThanAFileCountsIsRefused) {
    Solve("p = 2\r\n");
    ASSERT_EQ(ErrorCode, 0);
    ASSERT_TRUE(SaveDocumentFile(Path("R.QEL"), false, false));
    // 32767 is the largest count a signed 16-bit field holds. 32768 would be stored as -32768 and
    // 100000 as -31072, and a negative row count already has a meaning of its own in the file: row
    // settings follow.
    for (const int32_t runs : {32767, 32768, 100000}) {
        // Read again in each pass, because the first pass succeeds and replaces the file. The two
        // refused saves must leave that newer file untouched.
        const auto before = FileBytes(Path("R.QEL"));
        const bool fits = runs <= 32767;
        TableRows[ParametricTableKind] = runs;
        TableCols[ParametricTableKind] = 1;
        ParametricColumnVars = {static_cast<int16_t>(FindVariable("p"))};
        TTableForm* par = KeepTableForm(TTableForm::Create(ParametricTableKind));
        ASSERT_NE(par, nullptr);
        // Fills the last row, the one that would be lost first if the count came back too small.
        par->SetmyCell(0, runs, 1, 7.5L, 1);
        platform_.shownBoxes.clear();
        DocumentSaved = 0;
        ASSERT_EQ(SaveDocumentFile(Path("R.QEL"), false, false), fits) << runs;
        if (!fits) {
            EXPECT_TRUE(WriteFailed);
            EXPECT_EQ(DocumentSaved, 0);
            // The message must give the true number of rows, not the one left after cutting it to
            // 16 bits.
            EXPECT_NE(LastBox().find("Parametric table has " + std::to_string(runs) + " rows"), std::string::npos)
                << LastBox();
            EXPECT_EQ(FileBytes(Path("R.QEL")), before) << runs;
            // After a refusal there is nothing new on disk to open, so the reading checks are left
            // out.
            continue;
        }
        EXPECT_TRUE(platform_.shownBoxes.empty());
        FreeTableForms();
        ASSERT_TRUE(ReadDocumentFile(false, Path("R.QEL")));
        ASSERT_NE(TableFormOf(ParametricTableKind), nullptr);
        EXPECT_EQ(TableRows[ParametricTableKind], runs);
        EXPECT_EQ(TableFormOf(ParametricTableKind)->GetMyCell(runs, 1, CellWantsNumber), 7.5L);
    }
}

// The Arrays table is made again by the next Solve: one too large to store is left
// out, and the model is saved.
TEST_F(DocumentFileTest, AnArraysTableTooLargeToStoreIsLeftOut) {
    // The subscripts 0 to 32767 make 32768 rows, one more than the 16-bit count can hold. The two
    // values also belong to variables, which are stored apart from the table, so the document can
    // lose the table and still give back 32767.
    Solve("X[0] = 1\r\nX[32767] = 32767\r\n");
    ASSERT_EQ(ErrorCode, 0) << MessageText;
    ASSERT_NE(TableFormOf(ArraysTableKind), nullptr);
    ASSERT_EQ(TableRows[ArraysTableKind], 32768);
    ASSERT_TRUE(SaveDocumentFile(Path("A.QEL"), false, false));
    FreeTableForms();
    ASSERT_TRUE(ReadDocumentFile(false, Path("A.QEL")));
    EXPECT_EQ(TableFormOf(ArraysTableKind), nullptr);
    EXPECT_EQ(VariableAt(MainModule, FindVariable("X[32767]"))->Value, 32767);
}

TEST_F(DocumentFileTest, PurgeKeepsTheParametricColumnsAndRenumbersThem) {
    Solve("a = 1\r\n");
    CurrentModule = MainModule;
    AddVariable("unused");
    // The numbers are a = 1, unused = 2 and col = 3. With "unused" left out, "col" becomes 2 in
    // the file, and the column's reference to it must be written as 2 as well.
    const int32_t column = AddVariable("col");  // shown in the table, not in the model
    TableRows[ParametricTableKind] = 1;
    TableCols[ParametricTableKind] = 1;
    // Being a column is what keeps "col" in the file: no equation uses it.
    ParametricColumnVars = {static_cast<int16_t>(column)};
    TTableForm* par = KeepTableForm(TTableForm::Create(ParametricTableKind));
    ASSERT_NE(par, nullptr);
    par->SetmyCell(0, 1, 1, 7, 1);
    // Only the variable that is neither in the model nor a column counts as unused.
    EXPECT_EQ(CountUnusedVariables(), 1);
    ASSERT_TRUE(SaveDocumentFile(Path("P.QEL"), true, false));
    EXPECT_EQ(par->Columns[0].VarIndex, column);  // the model in memory is unchanged
    ASSERT_TRUE(ReadDocumentFile(false, Path("P.QEL")));
    EXPECT_EQ(MainModule->NumVariables, 2);
    ASSERT_NE(TableFormOf(ParametricTableKind), nullptr);
    EXPECT_EQ(TableFormOf(ParametricTableKind)->Columns[0].VarIndex, 2);
    EXPECT_EQ(FindVariable("col"), 2);
    EXPECT_EQ(TableFormOf(ParametricTableKind)->Columns[0].Values[1], 7);
}

TEST_F(DocumentFileTest, AParametricColumnNamingNoVariableRefusesTheDocument) {
    Solve("p = 2\r\nname$ = 'x'\r\nq = p + 1\r\n");
    OpenThreeTables();
    ASSERT_TRUE(SaveDocumentFile(Path("T.QEL"), false, false));
    auto bytes = FileBytes(Path("T.QEL"));
    // The Parametric section follows the three variable records.
    ByteReader r(bytes);
    r.Skip(16);
    const int32_t t = r.I32();
    // The text starts at 20 and is t bytes long. After the fixed sections come the 2-byte number
    // of variables and three records of 122 bytes for p, name$ and q, and the Parametric section
    // begins there.
    const std::size_t section = 16 + 4 + static_cast<std::size_t>(t) + 15 + 28 + 1664 + 2 + 3 * 122;
    // column count, row count (negative: row settings follow), row settings, variables
    const std::size_t vars = section + 2 + 16 + 2 + 4 * 3;
    // Numbers are stored low byte first, so this one byte turns the first column's variable into 9
    // in a model that has 3.
    bytes[vars] = 9;
    // An open model with another variable and no tables. Finding "keep" and no Parametric table
    // afterwards shows that nothing of the damaged document was taken over, although the fault
    // comes after its variables.
    Solve("keep = 1\r\n");
    FreeTableForms();
    EXPECT_FALSE(OpenBytes(bytes, "BAD.QEL"));
    EXPECT_NE(LastBox().find("Unexpected error"), std::string::npos) << LastBox();
    EXPECT_EQ(TableFormOf(ParametricTableKind), nullptr);
    EXPECT_NE(FindVariable("keep"), 0);
}

// One document version and what reading it must give. The flags are compared for equality with
// what is found, so a conversion made for a version that should not have it fails just like a
// missing one.
struct VersionCase {
    std::string tag;
    // The number in the tag plus 0.0001, as the reader counts it: "X3.2" is 3.2001. That keeps a
    // version on the upper side of its own threshold whatever the rounding of the decimal number.
    double version;
    // True for a tag without a letter. The same case is expected to open with the default window
    // layout and not the stored one.
    bool lineFeedsAdded;
    // The limits of 9.99E98 are read as infinite.
    bool oldBounds;
    bool modules;
    bool uncertainty;
    bool colours;
};

// Takes the whole document fixture and adds only the parameter, so these tests use OpenBytes and
// the same clean-up as the others.
class DocumentVersionTest : public DocumentFileTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(DocumentVersionTest, EveryVersionThresholdReads) {
    const VersionCase& c = GetParam();
    // The text has one lone "\r" and one full "\r\n". An old document must gain a line feed after
    // the first and not a second one after the other.
    const auto bytes = OldDocument(c.tag, c.version, "a=1\rb=2\r\n");
    TDocumentImage image;
    // Decodes once on its own to see the text as the decoder gives it. OpenBytes then takes the
    // same bytes through the whole path of opening.
    DecodeDocument(bytes, image, 99);
    EXPECT_EQ(image.Text, c.lineFeedsAdded ? "a=1\r\nb=2\r\n" : "a=1\rb=2\r\n");
    ASSERT_TRUE(OpenBytes(bytes)) << LastBox();
    ASSERT_EQ(MainModule->NumVariables, 2);
    TVariableRecord* a = Var("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Guess, 3);
    EXPECT_EQ(a->LowerVar, 0);
    // Records from 3.2 on are long enough to hold the 1021, but the display code counts only from
    // 3.34. A 3.2 document therefore gives 1 although 1021 is in its bytes.
    EXPECT_EQ(a->Listed, c.version < 3.34 ? 1 : 1021);
    EXPECT_EQ(a->Upper == InfiniteValue, c.oldBounds);
    EXPECT_EQ(a->Lower == -InfiniteValue, c.oldBounds);
    EXPECT_EQ(VarDefaults[0].Format.Kind, c.version < 4.3231 ? 3 : 1);
    EXPECT_EQ(Var("s$")->IsString, 1);
    EXPECT_EQ(Var("s$")->Format.Kind, FormatString);
    EXPECT_EQ(DocumentActiveKind, 1);  // the Residuals window never opens first
    if (!c.lineFeedsAdded) {
        EXPECT_EQ(DocumentLayout[0].Rect, (std::array<int16_t, 4>{100, 150, 500, 450}));
    } else {
        EXPECT_EQ(DocumentLayout[0].Rect, (std::array<int16_t, 4>{20, 20, 370, 270}));
    }
    // The main module is in the list as well, so a second entry means that the module from the
    // file was read.
    EXPECT_EQ(ModuleList.size() > 1, c.modules);
    EXPECT_EQ(a->Uncertainty == 0.25L, c.uncertainty);
    EXPECT_EQ(DocumentCustomColours.size() == 1, c.colours);
}

INSTANTIATE_TEST_SUITE_P(Thresholds, DocumentVersionTest, ::testing::Values(
    VersionCase{"3.1", 3.1001, true, true, false, false, false},
    VersionCase{"X2.9", 2.9001, false, true, false, false, false},
    VersionCase{"X3.2", 3.2001, false, true, false, false, false},
    VersionCase{"X3.34", 3.3401, false, true, false, false, false},
    VersionCase{"X3.51", 3.5101, false, true, false, false, false},
    VersionCase{"X3.9", 3.9001, false, true, false, false, false},
    VersionCase{"X4.015", 4.0151, false, true, false, false, false},
    VersionCase{"X4.07", 4.0701, false, true, false, false, false},
    VersionCase{"X4.202", 4.2021, false, true, false, false, false},
    VersionCase{"X4.3231", 4.3232, false, true, false, false, false},
    VersionCase{"X4.43", 4.4301, false, true, false, false, false},
    VersionCase{"X4.6", 4.6001, false, true, true, false, false},
    VersionCase{"X4.617", 4.6171, false, true, true, true, false},
    VersionCase{"X4.72", 4.7201, false, false, true, true, false},
    VersionCase{"W5.042", 5.0421, false, false, true, true, true},
    VersionCase{"C5.2", 5.2001, false, false, true, true, true}));

TEST_F(DocumentFileTest, TooManyVariablesIsRefusedAndTheOpenModelStays) {
    Solve("keep = 1\r\n");
    auto bytes = OldDocument("X5.2", 5.2001, "x=1\r\n");
    // As in the layout test, but with 6 bytes of text ("x=1\r\n" and its zero byte), the number of
    // variables stands at 1733.
    const std::size_t countAt = 16 + 4 + 6 + 15 + 28 + 1664;
    // 10001 is 0x2711, stored low byte first. The file still holds only two records, so the count
    // must be judged before the records are read; otherwise the message would be about a file that
    // ends too early.
    bytes[countAt] = 0x11;  // 10001
    bytes[countAt + 1] = 0x27;
    EXPECT_FALSE(OpenBytes(bytes));
    EXPECT_NE(LastBox().find("This program uses 10001 variables"), std::string::npos) << LastBox();
    EXPECT_EQ(editor_.Text(), "keep = 1\r\n");
    EXPECT_NE(FindVariable("keep"), 0);
}

TEST_F(DocumentFileTest, EveryTruncationIsReportedAndNeverTakesHalfAFile) {
    Solve("keep = 1\r\n");
    const auto whole = OldDocument("X5.2", 5.2001, "x=1\r\n");
    // Starts with the empty file and stops one byte short of the whole, since the whole document
    // opens. A cut at the border between two sections must be refused like one inside a number,
    // not taken for a document of an older version.
    for (std::size_t n = 0; n < whole.size(); n += 1) {
        // Without this, a message left from the previous length would satisfy the check even if
        // the present one showed nothing.
        platform_.shownBoxes.clear();
        const std::vector<uint8_t> part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        ASSERT_FALSE(OpenBytes(part)) << n;
        ASSERT_NE(LastBox().find("Unexpected error (the file ends too early: it was cut short or is damaged) "
                                 "occurred while reading"),
                  std::string::npos)
            << n << LastBox();
        ASSERT_EQ(editor_.Text(), "keep = 1\r\n") << n;
    }
}

TEST_F(DocumentFileTest, ANewerVersionWarnsAndReadsOn) {
    ASSERT_TRUE(OpenBytes(OldDocument("X99.1", 99.1001, "x=1\r\n")));
    ASSERT_GE(platform_.shownBoxes.size(), 1u);
    // Looks at the first box, not the last, since other messages may come after the warning.
    EXPECT_NE(platform_.shownBoxes[0].text.find("This file was saved with QEL version 99.1.  You are using version " +
                                                 VersionString),
              std::string::npos);
    EXPECT_EQ(editor_.Text(), "x=1\r\n");
}

TEST_F(DocumentFileTest, ABadUncertaintyIndexIsReportedAndTheRestStands) {
    auto bytes = OldDocument("X5.2", 5.2001, "x=1\r\n");
    // The one uncertainty entry names variable 9 of 2.
    const std::size_t colours = 4 + 4 + 14, entryTail = 6 + 10 + 4, end = 4;
    // Counts back from the end: 22 bytes of colours (count 4, length 4, string 14), the 4 closing
    // bytes and the 20-byte entry. The entry begins with its variable number, so this is the low
    // byte of that number.
    const std::size_t at = bytes.size() - colours - end - entryTail;
    // Makes sure that the byte found is the expected variable number 1 before it is changed; if a
    // section changed its size, the test stops here and does not damage some other byte.
    ASSERT_EQ(bytes[at], 1);
    bytes[at] = 9;
    ASSERT_TRUE(OpenBytes(bytes));
    EXPECT_EQ(LastBox(), "Error encountered in reading uncertainty analysis.");
    EXPECT_EQ(MainModule->NumVariables, 2);
}

TEST_F(DocumentFileTest, ThePreferencesComeBackWithTheDocumentAndAnOlderDocumentKeepsThoseInUse) {
    Solve("x = 2\r\n");
    Preferences.TableSumRow = 1;
    Preferences.TextStyles[7] = 1;  // calculated table values in italic
    Preferences.ImaginaryJ = 1;
    Preferences.RecentFileCount = 8;
    // A copy of all preferences as saved, to compare with the record decoded from the end of the
    // file, the recent-file count included.
    const TPreferences saved = Preferences;
    ASSERT_TRUE(SaveDocumentFile(Path("P.QEL"), false, false));
    const auto bytes = FileBytes(Path("P.QEL"));
    // The record follows the custom colours, after its size.
    ByteReader tail(bytes);
    ASSERT_TRUE(tail.Seek(bytes.size() - PreferencesSize - 4));
    EXPECT_EQ(tail.I32(), static_cast<int32_t>(PreferencesSize));
    EXPECT_EQ(DecodePreferences(tail), saved);

    // Another session's preferences: the document's own come back, the program's
    // recent-file list stays as this session has it.
    Preferences = TPreferences{};
    // The file holds 8. That this session's 0 survives the opening shows that this one value is
    // left out when the document's preferences are taken over.
    Preferences.RecentFileCount = 0;
    ASSERT_TRUE(ReadDocumentFile(false, Path("P.QEL")));
    EXPECT_EQ(Preferences.TableSumRow, 1);
    EXPECT_EQ(Preferences.TextStyles[7], 1);
    EXPECT_EQ(Preferences.ImaginaryJ, 1);
    // The character is a global apart from the preferences. Opening has to set it to match
    // ImaginaryJ, or the two would disagree.
    EXPECT_EQ(ImaginaryUnitChar, 'j');
    EXPECT_EQ(Preferences.RecentFileCount, 0);

    // A document written before the preferences were kept ends at its colours.
    const std::vector<uint8_t> older(bytes.begin(), bytes.end() - static_cast<std::ptrdiff_t>(PreferencesSize + 4));
    Preferences = TPreferences{};
    ASSERT_TRUE(OpenBytes(older));
    EXPECT_EQ(Preferences.TableSumRow, 0);
    EXPECT_EQ(editor_.Text(), "x = 2\r\n");
    // Both are put back, because assigning the preferences does not change the separate character,
    // and later tests expect "i".
    Preferences = TPreferences{};
    ImaginaryUnitChar = 'i';
}

// The preferences are the document's last section: one cut short, or whose length is
// not the record's 254 bytes, is damage like any section cut short.
TEST_F(DocumentFileTest, ACutOrLyingPreferencesSectionIsDamage) {
    Solve("x = 2\r\n");
    ASSERT_TRUE(SaveDocumentFile(Path("P.QEL"), false, false));
    const auto whole = FileBytes(Path("P.QEL"));
    // The first byte of the length in front of the record. A cut here leaves a valid older
    // document, so the shortest damaged case keeps one byte more.
    const std::size_t section = whole.size() - PreferencesSize - 4;
    struct Case {
        const char* what;
        std::size_t keep;   // bytes of the file kept
        int32_t length;     // the length written (with keep the whole file)
    };
    const Case cases[] = {
        {"1 byte short", whole.size() - 1, 254},
        {"its record half there", section + 4 + 127, 254},
        {"only its length", section + 4, 254},
        {"part of its length", section + 1, 254},
        {"a length of 253", whole.size(), 253},
        {"a length of 255", whole.size(), 255},
        {"a length of 0", whole.size(), 0},
        {"a negative length", whole.size(), -254},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.keep));
        // Only cases that keep the whole file get another length. The cut ones keep the true 254,
        // so exactly one thing is wrong in each case.
        if (c.keep == whole.size()) {
            ByteWriter length;
            length.I32(c.length);
            std::copy(length.Data().begin(), length.Data().end(), bytes.begin() + static_cast<std::ptrdiff_t>(section));
        }
        editor_.SetText("kept = 1\r\n");
        platform_.shownBoxes.clear();
        EXPECT_FALSE(OpenBytes(bytes, "CUT.QEL"));
        // Exactly one box: the damage must not be reported a second time by another step of
        // opening.
        ASSERT_EQ(platform_.shownBoxes.size(), 1u);
        EXPECT_EQ(platform_.shownBoxes[0].text,
                  "Unexpected error (the file ends too early: it was cut short or is damaged) occurred while reading " +
                      Path("CUT.QEL"));
        EXPECT_EQ(editor_.Text(), "kept = 1\r\n");
    }
    // Without any of it the document is one written before preferences were kept.
    const std::vector<uint8_t> older(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(section));
    EXPECT_TRUE(OpenBytes(older, "OLDER.QEL"));
    EXPECT_EQ(editor_.Text(), "x = 2\r\n");
}

// Values no one could have set in the Preferences dialog are brought within its
// limits when the document is opened, and saved so.
TEST_F(DocumentFileTest, PreferencesBeyondWhatTheDialogSetsAreBroughtWithinIt) {
    Solve("x = 2\r\n");
    Preferences.TickSizes = {32767, -32768};
    Preferences.PlotTextSizes = {-129, 32000, 32000, 32000};
    Preferences.PlotSize[0] = 10;
    Preferences.PlotSize[1] = -5;
    Preferences.PrintFont = 99;
    Preferences.ScreenFontSize = -3;
    // The eight entries do not share one limit. 9 becomes 3 because the first is one of 4 comment
    // styles, 40 becomes 15 because the fifth is one of 16 colours, and 7, 3 and 5 become 2
    // because those are among 3 styles; negative ones become 0.
    Preferences.TextStyles = {9, -1, 7, 3, 40, -2, 5, 2};
    Preferences.CommentColors = {16, -7};
    // Grid lines are 0 or -1, so 12 has no meaning and is expected to be read as 0, on.
    Preferences.PlotGridlines = 12;
    Preferences.TableSumRow = 200;
    Preferences.KeywordCase = 9;
    Preferences.BitmapResolution = 17;
    ASSERT_TRUE(SaveDocumentFile(Path("G.QEL"), false, false));
    // The defaults are put in first, so the values checked next are those read from the file and
    // brought within the limits, not those assigned above.
    Preferences = TPreferences{};
    ASSERT_TRUE(ReadDocumentFile(false, Path("G.QEL")));
    // The dialog's limits: ticks -10 to 10, text sizes 4 to 128 points, plots 50 to
    // 32000 pixels, 8 print fonts, 7 screen sizes, 16 colours, 4 comment styles, 3
    // table and print styles, grid lines on (0) or off (-1), 3 cases, 4 resolutions.
    const TPreferences& p = Preferences;
    EXPECT_EQ(p.TickSizes, (std::array<int16_t, 2>{10, -10}));
    EXPECT_EQ(p.PlotTextSizes, (std::array<int16_t, 4>{4, 128, 128, 128}));
    EXPECT_EQ(p.PlotSize[0], 50);
    EXPECT_EQ(p.PlotSize[1], 50);
    EXPECT_EQ(p.PrintFont, 7);
    EXPECT_EQ(p.ScreenFontSize, 0);
    EXPECT_EQ(p.TextStyles, (std::array<int16_t, 8>{3, 0, 2, 2, 15, 0, 2, 2}));
    EXPECT_EQ(p.CommentColors, (std::array<int16_t, 2>{15, 0}));
    EXPECT_EQ(p.PlotGridlines, 0);
    EXPECT_EQ(p.TableSumRow, 1);
    EXPECT_EQ(p.KeywordCase, 2);
    EXPECT_EQ(p.BitmapResolution, 3);
    // They are what the dialog shows and OK keeps.
    const TPreferences opened = Preferences;
    PreferencesDialogModel dialog(96);
    // Confirms the dialog with its own entries unchanged. A value still outside what the dialog
    // can show would be altered by this and break the comparison.
    dialog.Ok(dialog.Entries());
    EXPECT_EQ(Preferences, opened);
    // A save writes them as they now are.
    ASSERT_TRUE(SaveDocumentFile(Path("G2.QEL"), false, false));
    const auto bytes = FileBytes(Path("G2.QEL"));
    ByteReader tail(bytes);
    // Goes straight to the record, past the 4 bytes of its length.
    ASSERT_TRUE(tail.Seek(bytes.size() - PreferencesSize));
    EXPECT_EQ(DecodePreferences(tail), opened);
}

TEST_F(DocumentFileTest, EveryDocumentStartsInTheAlgebraItsTextSays) {
    // A model in complex mode, then a text model without the directive: real algebra,
    // whether the next one is opened, made new or read from a document of real mode.
    for (const char* next : {"plain.txt", "NEW.QEL"}) {
        SCOPED_TRACE(next);
        // Solving with the directive turns on complex mode in the preferences and in the main
        // module. Both have to be turned off by the next document.
        Solve("$COMPLEX ON\r\nz = 1 + 2*i\r\n");
        ASSERT_EQ(Preferences.ComplexMode, 1);
        ASSERT_EQ(MainModule->ComplexMode, 1);
        if (std::string(next) == "NEW.QEL") {
            // The document must be saved in real mode, then both flags are set back to 1. Opening
            // would otherwise start in real mode and the test would show nothing.
            Preferences.ComplexMode = 0;
            editor_.SetText("x = 2\r\n");
            ASSERT_TRUE(SaveDocumentFile(Path(next), false, false));
            Preferences.ComplexMode = 1;
            MainModule->ComplexMode = 1;
        } else {
            const std::string text = "x = 2\r\n";
            WriteBytes(Path(next), std::vector<uint8_t>(text.begin(), text.end()));
        }
        ASSERT_TRUE(ReadDocumentFile(false, Path(next)));
        EXPECT_EQ(Preferences.ComplexMode, 0);
        EXPECT_EQ(MainModule->ComplexMode, 0);
        EXPECT_EQ(MainWindowCaption(Path(next)).find("Complex"), std::string::npos);
        // Real algebra: no imaginary partner beside each variable.
        Solve("x + y = 3\r\ny = 1\r\n");
        // y = 1 and x = 3 - 1 = 2. In complex mode there would be further variables for the
        // imaginary parts.
        EXPECT_EQ(MainModule->NumVariables, 2);
        EXPECT_EQ(ValueOf("x"), 2);
    }
}

TEST_F(DocumentFileTest, AFailedSaveLeavesTheFileOnDiskWhole) {
    Solve("x = 2\r\n");
    ASSERT_TRUE(SaveDocumentFile(Path("M.QEL"), false, false));
    const auto before = FileBytes(Path("M.QEL"));
    // Changes the text so that a file replaced by the failed save would differ from the bytes read
    // before.
    editor_.SetText("x = 3\r\n");
    DocumentSaved = 0;
    // The temporary file cannot be written whole, stopped by the file size limit: the
    // write fails before the rename, and the message names the limit, not a full disk.
    {
        // The limit object lives only for this block, so the checks after it run once it is gone.
        const test::FileSizeLimit full(16);
        EXPECT_FALSE(SaveDocumentFile(Path("M.QEL"), false, false));
    }
    EXPECT_TRUE(WriteFailed);
    EXPECT_EQ(DocumentSaved, 0);
    EXPECT_EQ(LastBox(), Path("M.QEL") + " would be larger than the largest file this system allows (its file size "
                                         "limit): it was not written.  The disk is not full; save a smaller file or "
                                         "raise the limit.");
    EXPECT_EQ(FileBytes(Path("M.QEL")), before);
    // Path("") is the folder itself, and the one entry expected in it is M.QEL.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path("")), {}), 1);  // no temporary left
}

TEST_F(DocumentFileTest, AMissingFileKeepsTheOpenModel) {
    Solve("keep = 1\r\n");
    EXPECT_FALSE(ReadDocumentFile(false, Path("NONE.QEL")));
    EXPECT_EQ(editor_.Text(), "keep = 1\r\n");
}

TEST_F(DocumentFileTest, PlainTextCarriesItsDecimalSeparator) {
    editor_.SetText("x = 1.5\r\n");
    // With a .TXT name only the text is saved, with the separator in front as {$DS,}. The equation
    // itself is not rewritten: 1.5 keeps its point in the file.
    DecimalSeparator = ',';
    ASSERT_TRUE(SaveDocumentFile(Path("M.TXT"), false, false));
    DecimalSeparator = '.';
    const auto bytes = FileBytes(Path("M.TXT"));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "{$DS,}x = 1.5\r\n");

    const std::string comma = "{$DS,}x=1,5\r\ny=f(a;b)\r\n";
    WriteBytes(Path("C.TXT"), std::vector<uint8_t>(comma.begin(), comma.end()));
    // The session uses the decimal point again while the file says comma. The marker is taken off,
    // 1,5 becomes 1.5, and the semicolon between arguments becomes a comma, which is free for that
    // use once it no longer marks decimals.
    ASSERT_TRUE(ReadDocumentFile(false, Path("C.TXT")));
    EXPECT_EQ(editor_.Text(), "x=1.5\r\ny=f(a,b)\r\n");
}

TEST_F(DocumentFileTest, MergeInsertsTheEquationsAtTheCaretOnly) {
    Solve("b = 2\r\n");
    ASSERT_TRUE(SaveDocumentFile(Path("B.QEL"), false, false));
    Solve("a = 1\r\nc = 3\r\n");
    // "a = 1\r\n" is 7 characters long, so position 7 with nothing selected is the start of the
    // second line.
    editor_.SetSelection(7, 0);
    ASSERT_TRUE(ReadDocumentFile(true, Path("B.QEL")));
    EXPECT_EQ(editor_.Text(), "a = 1\r\nb = 2\r\nc = 3\r\n");
    // The editor now holds more than any file does, so the merged document counts as not saved.
    EXPECT_EQ(DocumentSaved, 0);
    EXPECT_NE(FindVariable("a"), 0);  // the model's variables stay
}

TEST_F(DocumentFileTest, ALibraryKeepsItsHeaderTextAndModules) {
    Solve("x = 1\r\n");
    TModuleRecord* m = FindOrCreateModule("Pump");
    TModuleRecord* saved = CurrentModule;
    // AddVariable adds to the current module, so "eta" goes into Pump only while Pump is the
    // current one. The earlier module is put back before the save.
    CurrentModule = m;
    AddVariable("eta");
    CurrentModule = saved;
    DecimalSeparator = ',';
    ASSERT_TRUE(SaveDocumentFile(Path("L.LIB"), false, false));
    DecimalSeparator = '.';
    const auto bytes = FileBytes(Path("L.LIB"));
    ByteReader r(bytes);
    // The header carries the decimal separator and the algebra letter with the version, and ends
    // in a carriage return.
    EXPECT_EQ(r.ShortString(30), "$SB1-,X" + VersionString + "\r");
    ASSERT_TRUE(ReadDocumentFile(false, Path("L.LIB")));
    EXPECT_EQ(editor_.Text(), "x = 1\r\n");
    // The main module and Pump.
    ASSERT_EQ(ModuleList.size(), 2u);
    EXPECT_EQ(ModuleList[1]->NumVariables, 1);
}

TEST_F(DocumentFileTest, ALibraryWithoutModulesIsPlainText) {
    editor_.SetText("y = 2\r\n");
    ASSERT_TRUE(SaveDocumentFile(Path("T.lib"), false, false));
    const auto bytes = FileBytes(Path("T.lib"));
    // With no modules to store, the .lib file has no library header, only the separator marker and
    // the text.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "{$DS.}y = 2\r\n");
    ASSERT_TRUE(ReadDocumentFile(false, Path("T.lib")));
    EXPECT_EQ(editor_.Text(), "y = 2\r\n");
}

TEST(DocumentNames, TheExtensionOfTheFileNamePartAloneChanges) {
    // The dots in "A.B" and "u.v" belong to folder names and must stay. The second name has no
    // extension at all, so the new one is added at the end and the last dot of the path is not
    // taken for its start. Both kinds of slash end a folder name.
    EXPECT_EQ(ChangeFileExtension("C:\\A.B\\M.TXT", ".QEL"), "C:\\A.B\\M.QEL");
    EXPECT_EQ(ChangeFileExtension("/home/u.v/model", ".QEL"), "/home/u.v/model.QEL");
}

}  // namespace
}  // namespace qel::test

namespace qel::test {
namespace {

TEST_F(DocumentFileTest, TheExportRoundTripsAndRepairsLineEndsInMemoryOnly) {
    // Eleven decimals, an exponent of four digits with its sign, and a space where a negative
    // number has its minus, so numbers of either sign have the same width.
    EXPECT_EQ(ExportReal(1), " 1.00000000000E+0000");
    EXPECT_EQ(ExportReal(-2.5E-7L), "-2.50000000000E-0007");
    Solve("x = 2.5\r\ny = x * 4\r\n");
    // A limit this far out comes back from the export as infinite, while the 0 given to x must
    // stay an ordinary limit.
    Var("y")->Lower = -1E99L;
    Var("x")->Lower = 0;
    Var("y")->Units = "m";
    StopCriteria.MaxIterations = 321;
    ASSERT_TRUE(SaveDocumentFile(Path("E.XPT"), false, false));
    auto bytes = FileBytes(Path("E.XPT"));
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.substr(0, 6), "-303\r\n");
    // Two tables without rows or columns, the Parametric and then the Lookup table, each as a line
    // with its two counts.
    EXPECT_NE(text.find("\r\n0 0\r\n0 0\r\n"), std::string::npos);
    // The same file with LF line ends reads the same and is left as it was.
    std::string lf;
    for (char c : text)
        if (c != '\r') lf += c;
    WriteBytes(Path("LF.XPT"), std::vector<uint8_t>(lf.begin(), lf.end()));
    // Put back to the defaults, so the 321 checked next is read from the file.
    StopCriteria = TStopCriteria{};
    ASSERT_TRUE(ReadDocumentFile(false, Path("LF.XPT"))) << LastBox();
    EXPECT_EQ(editor_.Text(), "x = 2.5\r\ny = x * 4\r\n");
    EXPECT_EQ(StopCriteria.MaxIterations, 321);
    ASSERT_NE(Var("y"), nullptr);
    // 2.5 * 4 = 10, taken from the file without solving again.
    EXPECT_EQ(Var("y")->Value, 10);
    EXPECT_EQ(Var("y")->Lower, -InfiniteValue);
    EXPECT_EQ(Var("x")->Lower, 0);
    EXPECT_EQ(Var("y")->Units, "m");
    const auto after = FileBytes(Path("LF.XPT"));
    EXPECT_EQ(std::string(after.begin(), after.end()), lf);
}

TEST_F(DocumentFileTest, TheExportCarriesTheParametricAndLookupTables) {
    Solve("a = 1\r\np = 2\r\nq = p + a\r\n");
    CurrentModule = MainModule;
    AddVariable("unused");
    const int32_t q = FindVariable("q");
    TableRows[ParametricTableKind] = 2;
    TableCols[ParametricTableKind] = 1;
    // The column refers to q by its number in the model. The export must write the number that q
    // has among the exported variables, which do not include "unused".
    ParametricColumnVars = {static_cast<int16_t>(q)};
    TTableForm* par = KeepTableForm(TTableForm::Create(ParametricTableKind));
    ASSERT_NE(par, nullptr);
    par->SetmyCell(0, 1, 1, 7.5L, 1);
    par->SetmyCell(0, 2, 1, 9, 0);
    TTableSection lookup;
    lookup.WindowKind = LookupWindowKind;
    lookup.Rows = 1;
    TSectionColumn t;
    t.Name = "T\r[C]";
    t.Values = {20};
    t.Entered = {1};
    t.Format = TNumberFormat{FormatAutomatic, 3};
    lookup.Columns = {t};
    ASSERT_NE(KeepTableForm(TTableForm::CreateFromSection(lookup)), nullptr);
    ASSERT_TRUE(SaveDocumentFile(Path("T.XPT"), false, false));
    const auto bytes = FileBytes(Path("T.XPT"));
    const std::string text(bytes.begin(), bytes.end());
    // The compiled model exports three variables: q is the third in the file.
    EXPECT_NE(text.find("\r\n2 1\r\n3\r\n1  7.50000000000E+0000\r\n0  9.00000000000E+0000\r\n"), std::string::npos) << text;
    // A line end inside a name would break the format of one item to a line, so the name is
    // written as T[C]. The kind of format and the number of digits come next, both 3 here, and
    // then the cell.
    EXPECT_NE(text.find("\r\n1 1\r\nT[C]\r\n3\r\n3\r\n0  2.00000000000E+0001\r\n"),
              std::string::npos) << text;

    FreeTableForms();
    ASSERT_TRUE(ReadDocumentFile(false, Path("T.XPT"))) << LastBox();
    TTableForm* back = TableFormOf(ParametricTableKind);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Columns[0].VarIndex, FindVariable("q"));
    EXPECT_EQ(back->Columns[0].Values[1], 7.5L);
    EXPECT_EQ(back->Columns[0].Entered[1], 1);
    EXPECT_EQ(back->Columns[0].Entered[2], 0);
    TTableForm* look = TableFormOf(LookupTableKind);
    ASSERT_NE(look, nullptr);
    // Reading has to put the "\r" back in front of the bracket that opens the units.
    EXPECT_EQ(look->Columns[0].Name, "T\r[C]");
    EXPECT_EQ(look->Columns[0].Format, (TNumberFormat{FormatAutomatic, 3}));
    EXPECT_EQ(look->Columns[0].Values[1], 20);

    // A Parametric column naming a variable the file does not hold: the import is refused.
    std::string bad = text;
    // The ten characters replaced are the line end, the counts "2 1" and the variable number 3.
    // The new number 9 is more than the three variables in the file.
    bad.replace(bad.find("\r\n2 1\r\n3\r\n"), 10, "\r\n2 1\r\n9\r\n");
    WriteBytes(Path("BAD.XPT"), std::vector<uint8_t>(bad.begin(), bad.end()));
    EXPECT_FALSE(ReadDocumentFile(false, Path("BAD.XPT")));
    // The table opened from the good file must still be there after the refusal.
    EXPECT_NE(TableFormOf(ParametricTableKind), nullptr);
}

// Each Lookup column comes back from an export as it went: its name, its units, how
// it shows its numbers and with how many digits; the export saved again is the same
// file. A number that is no column format reads as fixed, as it always has.
TEST_F(DocumentFileTest, AnExportKeepsTheFormatOfEveryLookupColumn) {
    Solve("a = 1\r\n");
    // All three kinds of number format with different digits, among them 0 and 9, and names with
    // and without units, so that a mix-up between kind, digits or columns shows.
    const struct {
        const char* name;
        TNumberFormat format;
    } columns[] = {
        {"Column1", {FormatAutomatic, 3}}, {"T\r[C]", {FormatAutomatic, 6}},    {"P\r[kPa]", {FormatFixed, 0}},
        {"h", {FormatFixed, 5}},           {"rho\r[kg/m^3]", {FormatExponential, 2}}, {"Re", {FormatExponential, 9}},
    };
    TTableSection lookup;
    lookup.WindowKind = LookupWindowKind;
    lookup.Rows = 2;
    for (const auto& c : columns) {
        TSectionColumn column;
        column.Name = c.name;
        // The blank cell has to come back blank, so the export needs to keep it apart from any
        // ordinary number.
        column.Values = {1.25L, BlankValue};
        column.Entered = {1, 1};
        column.Format = c.format;
        lookup.Columns.push_back(column);
    }
    ASSERT_NE(KeepTableForm(TTableForm::CreateFromSection(lookup)), nullptr);
    ASSERT_TRUE(SaveDocumentFile(Path("L.XPT"), false, false));
    const auto first = FileBytes(Path("L.XPT"));

    FreeTableForms();
    ASSERT_TRUE(ReadDocumentFile(false, Path("L.XPT"))) << LastBox();
    TTableForm* look = TableFormOf(LookupTableKind);
    ASSERT_NE(look, nullptr);
    ASSERT_EQ(look->Columns.size(), std::size(columns));
    for (std::size_t i = 0; i < std::size(columns); ++i) {
        EXPECT_EQ(look->Columns[i].Name, columns[i].name) << i;
        EXPECT_EQ(look->Columns[i].Format, columns[i].format) << columns[i].name;
        EXPECT_EQ(look->Columns[i].Values[1], 1.25L) << columns[i].name;
        EXPECT_EQ(look->Columns[i].Values[2], BlankValue) << columns[i].name;
    }
    ASSERT_TRUE(SaveDocumentFile(Path("L2.XPT"), false, false));
    EXPECT_EQ(FileBytes(Path("L2.XPT")), first);

    // A kind line that names no column format (a file written elsewhere): fixed.
    std::string text(first.begin(), first.end());
    // The lines of column "h": its name, 1 for the fixed format and 5 digits. The line ends on
    // both sides make sure that the whole name is matched and not the end of a longer one.
    const std::string h = "\r\nh\r\n1\r\n5\r\n";
    ASSERT_NE(text.find(h), std::string::npos) << text;
    // Only the kind is changed, to 7. The 5 digits stay and must still be read, which the check on
    // the fourth column shows.
    text.replace(text.find(h), h.size(), "\r\nh\r\n7\r\n5\r\n");
    WriteBytes(Path("ODD.XPT"), std::vector<uint8_t>(text.begin(), text.end()));
    FreeTableForms();
    ASSERT_TRUE(ReadDocumentFile(false, Path("ODD.XPT"))) << LastBox();
    ASSERT_NE(TableFormOf(LookupTableKind), nullptr);
    EXPECT_EQ(TableFormOf(LookupTableKind)->Columns[3].Format, (TNumberFormat{FormatFixed, 5}));
}

}  // namespace
}  // namespace qel::test
