/*
 * Checks the JANAF gas data from three sides: the 181-byte record and the file built of it, the
 * evaluation of one record at a temperature, and the procedure that takes a name, two argument
 * lists and a mode. Many tests use an invented gas whose two coefficient sets give plainly
 * different values, so expected results can be worked out by hand. The procedure tests share a
 * fixture that writes a small data file into a fresh folder. The last two tests feed the text
 * table from which records are made.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <dlfcn.h>
#include <cstring>
#include <filesystem>
#include <limits>
#include "core/base/BinaryCodec.h"
#include "core/base/Handles.h"
#include "platform/FileNames.h"
#include "solver/external/JanafCoefficientTable.h"
#include "solver/external/JanafData.h"
#include "solver/external/JanafProcedure.h"
#include "support/QelTest.h"

namespace qel {
namespace {

using JanafTest = test::QelTest;

constexpr Extended R = 8.31451L;

// A record whose two coefficient sets give plainly different values: Cp = 3R below
// 1000 K and 5R from 1000 K on, H and S with their own constants.
TJanafRecord TwoSetRecord() {
    TJanafRecord record;
    record.Name = "TESTGAS";
    record.LowestT = 300;
    record.HighestT = 5000;
    // With a2 to a5 zero, Cp = a1 R, H = R (a1 T + a6) and S = R (a1 ln T + a7). At 500 K this set
    // gives Cp = 3R and H = R (1500 + 100) = 1600R.
    record.Low = {3, 0, 0, 0, 0, 100, 1};
    record.High = {5, 0, 0, 0, 0, -200, 2};
    return record;
}

TEST_F(JanafTest, RecordIs181LittleEndianBytesWithTheFieldsAtTheirOffsets) {
    TJanafRecord record = TwoSetRecord();
    record.Name = "CO2";
    record.High[6] = -1.93534855L;
    const std::vector<uint8_t> bytes = EncodeJanafRecord(record);
    ASSERT_EQ(bytes.size(), JanafRecordSize);
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "CO2");
    EXPECT_EQ(bytes[4], 0);
    EXPECT_EQ(DecodeExtended(&bytes[21]), 300);
    EXPECT_EQ(DecodeExtended(&bytes[31]), 5000);
    // The set for 1000 K and above comes first in the bytes, the other one 7 * 10 later at 111.
    // Swapped sets would still decode, but to wrong properties.
    EXPECT_EQ(DecodeExtended(&bytes[41]), 5);                   // a1 from 1000 K on
    EXPECT_EQ(DecodeExtended(&bytes[41 + 60]), -1.93534855L);  // a7 from 1000 K on
    EXPECT_EQ(DecodeExtended(&bytes[111]), 3);                  // a1 below 1000 K
    EXPECT_EQ(DecodeExtended(&bytes[171]), 1);                  // a7 below 1000 K
    // 300 as an x87 extended: mantissa 0x9600000000000000, exponent 0x4007.
    const uint8_t expected300[10] = {0, 0, 0, 0, 0, 0, 0, 0x96, 0x07, 0x40};
    // 300 is 1.171875 * 2^8, so the exponent is 16383 + 8 = 0x4007. The mantissa stores its
    // leading 1, which makes its top byte 1.171875 * 128 = 150 = 0x96.
    EXPECT_TRUE(std::equal(expected300, expected300 + 10, &bytes[21]));
    const TJanafRecord back = DecodeJanafRecord(bytes.data());
    EXPECT_EQ(back.Name, "CO2");
    EXPECT_EQ(back.High, record.High);
    EXPECT_EQ(back.Low, record.Low);
}

TEST_F(JanafTest, FileHoldsTheLeadingBytesThenTheRecordsThenTheirOffset) {
    const std::string folder = test::MakeTempFolder();
    const std::string path = platform::JoinPath(folder, JanafFileName);
    const std::vector<uint8_t> leading = {'E', 'L', 'F', 0, 7};
    TJanafRecord second = TwoSetRecord();
    second.Name = "OTHER";
    ASSERT_EQ(WriteJanafFile(path, leading, {TwoSetRecord(), second}), 0);
    std::vector<uint8_t> file;
    ASSERT_TRUE(ReadWholeFile(path, file));
    ASSERT_EQ(file.size(), 5 + 2 * JanafRecordSize + 4);
    EXPECT_TRUE(std::equal(leading.begin(), leading.end(), file.begin()));
    const std::vector<uint8_t> first = EncodeJanafRecord(TwoSetRecord());
    EXPECT_TRUE(std::equal(first.begin(), first.end(), file.begin() + 5));
    // The last four bytes give the start of the first record, low byte first, so a reader can work
    // back from the end of the file however long the leading part is.
    EXPECT_EQ(std::vector<uint8_t>(file.end() - 4, file.end()), (std::vector<uint8_t>{5, 0, 0, 0}));
    TJanafValues values;
    EXPECT_EQ(ReadJanafRecord(folder, "other", 500, values), "");
    EXPECT_NEAR(values.Cp, 3 * R, 1e-12);
}

TEST_F(JanafTest, TheSetFor1000KAndAboveStartsAtExactly1000K) {
    const TJanafRecord record = TwoSetRecord();
    struct Case {
        Extended t, cp, h, s;
    };
    // Cp jumps from 3R to 5R and H from 3099.997R to 4800R between the first two rows, so a switch
    // placed just after 1000 K would show at once. Both limits of the range are themselves valid.
    const Case cases[] = {
        {999.999L, 3 * R, R * (3 * 999.999L + 100), R * (3 * std::log(999.999L) + 1)},
        {1000, 5 * R, R * (5 * 1000 - 200), R * (5 * std::log(1000.0L) + 2)},
        {300, 3 * R, R * (3 * 300 + 100), R * (3 * std::log(300.0L) + 1)},    // the lowest valid T
        {5000, 5 * R, R * (5 * 5000 - 200), R * (5 * std::log(5000.0L) + 2)},  // the highest
    };
    for (const Case& c : cases) {
        TJanafValues values;
        EXPECT_EQ(EvaluateJanafRecord(record, c.t, values), "") << c.t;
        EXPECT_NEAR(values.Cp, c.cp, 1e-12) << c.t;
        EXPECT_NEAR(values.H, c.h, 1e-9) << c.t;
        EXPECT_NEAR(values.S, c.s, 1e-12) << c.t;
    }
}

TEST_F(JanafTest, TemperaturesOutsideTheRangeOrNotANumberAreRefusedWithTheRange) {
    const TJanafRecord record = TwoSetRecord();
    // NaN compares false with both limits, so a test for being below or above the range would let
    // it pass; the check has to ask whether T lies inside.
    for (Extended t : {299.99L, 5000.01L, std::numeric_limits<Extended>::quiet_NaN()}) {
        TJanafValues values;
        EXPECT_EQ(EvaluateJanafRecord(record, t, values),
                  "The data for TESTGAS are valid for temperatures between  300 and 5000 K");
        EXPECT_EQ(values.Cp, FailureValue);
        EXPECT_EQ(values.S, FailureValue);
    }
}

// Builds the procedure's argument lists and frees them with the test.
struct Call {
    explicit Call(std::initializer_list<Extended> in, int outputs = 3) {
        // Each new node goes in front of the list, so walking the values backwards leaves them in
        // the given order: for {500, 1} the node of 1 is made first and then follows 500.
        for (auto it = std::rbegin(in); it != std::rend(in); ++it) inputs = NewRecord<TExternalArgNode>(*it, inputs);
        // Starting from the failure value shows which outputs a call never wrote. The parameter
        // hides the member, hence this->.
        for (int k = 0; k < outputs; ++k) this->outputs = NewRecord<TExternalArgNode>(FailureValue, this->outputs);
    }
    // The object owns both lists; pass it by reference, since a copy would free the same nodes
    // again.
    ~Call() {
        FreeValueList(inputs);
        FreeValueList(outputs);
    }
    Extended Out(int k) const {
        const TExternalArgNode* node = outputs;
        while (k-- > 0) node = node->Next;
        return node->Value;
    }
    TExternalArgNode* inputs = nullptr;
    TExternalArgNode* outputs = nullptr;
};

class JanafProcedureTest : public JanafTest {
protected:
    void SetUp() override {
        JanafTest::SetUp();
        folder_ = test::MakeTempFolder();
        TJanafRecord n2 = TwoSetRecord();
        n2.Name = "N2";
        // No leading bytes means an offset of 0. The file name is in small letters here and in
        // capitals in the damaged-file test, so the lookup has to accept either.
        ASSERT_EQ(WriteJanafFile(platform::JoinPath(folder_, "janaf.dlp"), {}, {TwoSetRecord(), n2}), 0);
    }
    std::string folder_;
};

TEST_F(JanafProcedureTest, HelpRequestGivesTheUsageAndComputesNothing) {
    Call call({500});
    std::string text = "N2";
    RunJanafProcedure(text, -1, call.inputs, call.outputs, folder_);
    EXPECT_EQ(text, "CALL JANAF('Substance',T:CP,H,S)");
    EXPECT_EQ(call.Out(0), FailureValue);
}

TEST_F(JanafProcedureTest, OneInputAndThreeOutputsAreNeeded) {
    struct Case {
        // Aggregate initialisation keeps the arrays behind these lists alive as long as cases;
        // assigning a list to a Case later would leave it dangling.
        std::initializer_list<Extended> inputs;
        int outputs;
        const char* text;
    };
    const Case cases[] = {{{500, 1}, 3, "Wrong number of inputs for JANAF."},
                          {{}, 3, "Wrong number of inputs for JANAF."},
                          {{500}, 2, "Wrong number of outputs for JANAF."},
                          {{500}, 4, "Wrong number of outputs for JANAF."}};
    for (const Case& c : cases) {
        Call call(c.inputs, c.outputs);
        std::string text = "N2";
        RunJanafProcedure(text, 1, call.inputs, call.outputs, folder_);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(call.Out(0), FailureValue);
    }
}

TEST_F(JanafProcedureTest, NameInLowerCaseFindsItsRecordAndTheTextComesBackEmpty) {
    Call call({500});
    std::string text = "n2";
    RunJanafProcedure(text, 1, call.inputs, call.outputs, folder_);
    EXPECT_EQ(text, "");
    EXPECT_NEAR(call.Out(0), 3 * R, 1e-12);
    EXPECT_NEAR(call.Out(1), R * (3 * 500 + 100), 1e-9);
    EXPECT_NEAR(call.Out(2), R * (3 * std::log(500.0L) + 1), 1e-12);
}

TEST_F(JanafProcedureTest, FailuresLeaveMinus999AndSayWhat) {
    struct Case {
        const char* name;
        Extended t;
        bool noFile;
        const char* text;
    };
    const Case cases[] = {
        {"Xe", 500, false, "XE was not found in the database."},
        {"N2", 250, false, "The data for N2 are valid for temperatures between  300 and 5000 K"},
        {"N2", 500, true, "JANAF.DLP was not found or unreadable. "},
    };
    for (const Case& c : cases) {
        Call call({c.t});
        std::string text = c.name;
        RunJanafProcedure(text, 1, call.inputs, call.outputs, c.noFile ? test::MakeTempFolder() : folder_);
        EXPECT_EQ(text, c.text);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(call.Out(k), FailureValue) << c.text;
    }
}

TEST_F(JanafProcedureTest, ADamagedFileTailDoesNotSpoilARecordFoundBeforeIt) {
    // The last record cut short, as a write that stopped part way leaves it.
    const std::string path = platform::JoinPath(folder_, "JANAF.DLP");
    std::vector<uint8_t> bytes;
    const std::vector<uint8_t> record = EncodeJanafRecord(TwoSetRecord());
    bytes.insert(bytes.end(), record.begin(), record.end());
    // The data part is now 181 + 100 = 281 bytes, one whole record and a piece. The whole one must
    // still be found, and a name sought beyond it counts as not found, not as an unreadable file.
    bytes.insert(bytes.end(), record.begin(), record.begin() + 100);
    ByteWriter offset;
    offset.I32(0);
    bytes.insert(bytes.end(), offset.Data().begin(), offset.Data().end());
    // Where file names are case-sensitive, the fixture's good file would otherwise remain beside
    // the damaged one and could be read instead.
    std::filesystem::remove(platform::JoinPath(folder_, "janaf.dlp"));
    ASSERT_EQ(WriteFileAtomically(path, bytes), 0);
    std::string text = "TESTGAS";
    Call call({500});
    RunJanafProcedure(text, 1, call.inputs, call.outputs, folder_);
    EXPECT_EQ(text, "");
    EXPECT_NEAR(call.Out(0), 3 * R, 1e-12);
    text = "N2";
    Call missing({500});
    RunJanafProcedure(text, 1, missing.inputs, missing.outputs, folder_);
    EXPECT_EQ(text, "N2 was not found in the database.");
}

TEST_F(JanafProcedureTest, AnOffsetOutsideTheFileIsUnreadable) {
    const std::string path = platform::JoinPath(folder_, "janaf.dlp");
    ByteWriter bytes;
    bytes.Zeros(200);
    bytes.I32(1000);
    ASSERT_EQ(WriteFileAtomically(path, bytes.Data()), 0);
    TJanafValues values;
    EXPECT_EQ(ReadJanafRecord(folder_, "N2", 500, values), "JANAF.DLP was not found or unreadable. ");
}

// The shipped JANAF.DLP is the procedure's library: its JANAF export reads the data
// appended to the file of the folder it was loaded from, or the one it is told.
TEST_F(JanafProcedureTest, ShippedLibraryRunsTheProcedureOnItsOwnData) {
    const std::string path = platform::JoinPath(platform::JoinPath(test::ProgramDataFolder(), "USERLIB"), JanafFileName);
    // The loader maps only the segments named in the library's headers, so the records appended
    // behind them do not disturb it.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto janaf = reinterpret_cast<void (*)(unsigned char*, int32_t, int32_t, TExternalArgNode*, TExternalArgNode*)>(
        dlsym(library, "JANAF"));
    auto setFolder = reinterpret_cast<void (*)(const char*)>(dlsym(library, "QelSetLibraryFolder"));
    ASSERT_NE(janaf, nullptr);
    ASSERT_NE(setFolder, nullptr);
    auto run = [&](const std::string& name, int32_t mode, Call& call) {
        // The text is a length byte followed by up to 255 characters, and the answer comes back in
        // the same buffer.
        unsigned char text[256] = {static_cast<unsigned char>(name.size())};
        std::memcpy(text + 1, name.data(), name.size());
        janaf(text, 255, mode, call.inputs, call.outputs);
        return std::string(reinterpret_cast<char*>(text + 1), text[0]);
    };
    Call n2({298.15L});
    EXPECT_EQ(run("n2", 1, n2), "");
    EXPECT_NEAR(n2.Out(0), 29.124, 0.01);
    EXPECT_NEAR(n2.Out(2), 191.609, 0.01);
    Call help({298.15L});
    EXPECT_EQ(run("N2", -1, help), "CALL JANAF('Substance',T:CP,H,S)");
    // This changes the library's folder for the calls that follow, so the runs on the shipped data
    // have to come first.
    setFolder(folder_.c_str());
    Call test({500});
    EXPECT_EQ(run("testgas", 1, test), "");
    EXPECT_NEAR(test.Out(0), 3 * R, 1e-12);
    Call gone({500});
    // The shipped data do hold CO2; not finding it shows that the new folder replaces the old one
    // and nothing falls back.
    EXPECT_EQ(run("CO2", 1, gone), "CO2 was not found in the database.");
    EXPECT_EQ(gone.Out(0), FailureValue);
    dlclose(library);
}

// Comment line and header are skipped, CRLF ends are taken, the name is put in capitals, and the
// source column is ignored. The table lists the low set first, the reverse of the record's bytes.
TEST_F(JanafTest, CoefficientTableRowsBecomeRecords) {
    const std::string table =
        "# comment\r\n"
        "species,Tlow,Tmid,Thigh,a1_low,a2_low,a3_low,a4_low,a5_low,a6_low,a7_low,a1_high,a2_high,a3_high,a4_high,"
        "a5_high,a6_high,a7_high,source\r\n"
        "Ar,200.0,1000.0,6000.0,2.5,0.0,0.0,0.0,0.0,-745.375,4.37967491,2.5,0.0,0.0,0.0,0.0,-745.375,4.37967491,src\r\n";
    std::vector<TJanafRecord> records;
    ASSERT_EQ(ReadJanafCoefficientTable(table, records), "");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Name, "AR");
    EXPECT_EQ(records[0].LowestT, 200);
    EXPECT_EQ(records[0].HighestT, 6000);
    EXPECT_EQ(records[0].Low[6], 4.37967491L);
    EXPECT_EQ(records[0].High[5], -745.375L);
}

TEST_F(JanafTest, CoefficientTableFaultsNameTheirLine) {
    const std::string header = "species,...\n";
    struct Case {
        std::string row;
        const char* error;
    };
    // Each row has one fault. The long name has 21 letters, one more than the limit; the last
    // table is a header without rows.
    const Case cases[] = {
        {"N2,200,1000,6000,1,2,3\n", "line 2: a name, three temperatures and 14 coefficients are needed"},
        {"N2,200,1000,6000,1,2,3,4,5,6,7,1,2,3,x4,5,6,7\n", "line 2: \"x4\" is not a number"},
        {"N2,200,1200,6000,1,2,3,4,5,6,7,1,2,3,4,5,6,7\n", "line 2: the coefficient sets must switch at 1000 K"},
        {"N2,6000,1000,200,1,2,3,4,5,6,7,1,2,3,4,5,6,7\n", "line 2: the lowest temperature must lie below the highest"},
        {"ABCDEFGHIJKLMNOPQRSTU,200,1000,6000,1,2,3,4,5,6,7,1,2,3,4,5,6,7\n",
         "line 2: the name must have 1 to 20 characters"},
        {"", "the table holds no substance"},
    };
    for (const Case& c : cases) {
        std::vector<TJanafRecord> records;
        EXPECT_EQ(ReadJanafCoefficientTable(header + c.row, records), c.error);
    }
}

}  // namespace
}  // namespace qel
