// Building a distributable program: the copy of the program, the unit list, the
// models, the defaults block, the header and the marker, each where the header says;
// a build that fails leaves no file behind; and the start-up check of a payload.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include "core/base/BinaryCodec.h"
#include "core/errors/MessageIds.h"
#include "core/settings/DefaultsFile.h"
#include "core/settings/DistributableHeader.h"
#include "core/units/UnitTable.h"
#include "shell/DocumentFile.h"
#include "shell/distributable/DistributableBuilder.h"
#include "support/SolvedTextTest.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

// Bytes of 0x80 and above survive the trip through a string of char, since the conversion back to
// uint8_t keeps the bit pattern.
std::vector<uint8_t> Bytes(const std::string& path) {
    const std::string text = ReadFileText(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Binary mode keeps 0x0A bytes from being rewritten on platforms that translate line ends. An
// existing file is replaced, and the stream closes on return, so a caller can read the file
// straight away.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The copy through memcpy is needed because the fields sit at odd offsets such as 1027, where a
// direct int32_t read would be misaligned. The value is taken in the machine's own byte order.
// Nothing checks the range: at + 4 must not pass the end of b.
int32_t I32At(const std::vector<uint8_t>& b, std::size_t at) {
    int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// The range is half-open: byte "to" is left out, so the start of the next part can serve as the
// end of this one. Callers must keep from <= to <= b.size().
std::vector<uint8_t> Slice(const std::vector<uint8_t>& b, std::size_t from, std::size_t to) {
    return std::vector<uint8_t>(b.begin() + static_cast<std::ptrdiff_t>(from), b.begin() + static_cast<std::ptrdiff_t>(to));
}

class DistributableBuilderTest : public SolvedTextTest {
protected:
    void SetUp() override {
        SolvedTextTest::SetUp();
        folder_ = MakeTempFolder();
        // A stand-in for the running program whose size is no multiple of 128: every
        // byte of it must reach the copy.
        program_ = folder_ + "/qel";
        // 1000 is 7 * 128 + 104, so a copy made in whole 128-byte blocks would lose or pad the
        // tail. The values run 1, 8, 15 and so on modulo 256, and neighbouring bytes differ, which
        // makes a shifted copy show up.
        std::vector<uint8_t> program(1000);
        for (std::size_t i = 0; i < program.size(); ++i) program[i] = static_cast<uint8_t>(i * 7 + 1);
        WriteBytes(program_, program);
        // SaveDocumentFile is given no text, only a path: it stores what was solved last. Each
        // Solve must therefore come directly before its own save.
        Solve(Text({"x = 2", "y = x + 1"}));
        ASSERT_TRUE(SaveDocumentFile(folder_ + "/First.QEL", false, false));
        Solve(Text({"a = 5", "b = a * 3"}));
        ASSERT_TRUE(SaveDocumentFile(folder_ + "/Second.QEL", false, false));
        // Pages 1 and 3 are filled with a gap between them. In the built header they take slots 0
        // and 1, so the tests below look for page 3's values in the second slot.
        setup_.Pages[1].FileName = folder_ + "/First.QEL";
        setup_.Pages[1].MenuText = "First";
        setup_.Pages[3].FileName = folder_ + "/Second.QEL";
        setup_.Pages[3].MenuText = "Tools\\Second";
        setup_.Pages[3].HelpFile = "C:\\HLP\\SECOND.HLP";
    }
    // The start-up check sets these two globals. Without the reset, a test that ends with
    // Distributable at 1 would hand that state to the next one.
    void TearDown() override {
        Distributable = 0;
        DistributableHeader = TDistributableHeader{};
        SolvedTextTest::TearDown();
    }

    std::string folder_;
    std::string program_;
    DistributableDialogModel setup_;
};

TEST_F(DistributableBuilderTest, TheBuiltFileHoldsEveryPartWhereItsHeaderSays) {
    const std::string target = folder_ + "/demo";
    const TBuildResult result = BuildDistributableProgram(setup_, program_, target);
    ASSERT_TRUE(result.Built) << result.Message << " " << result.IoCode;
    EXPECT_EQ(BuiltProgramText(result, target), "The distributable program " + target + " has been written with 2 models.");
    const auto b = Bytes(target);
    // The reads below count back from the end of the file and are unchecked, so a file that is too
    // short has to stop the test here.
    ASSERT_GT(b.size(), 1000u + DistributableTrailerSize);
    EXPECT_EQ(Slice(b, 0, 1000), Bytes(program_)) << "the program copied whole";
    EXPECT_EQ(I32At(b, b.size() - 4), 123456789);
    // 123456789 is 0x075BCD15, stored low byte first as 15 CD 5B 07. Checking the first and last
    // byte pins the byte order, which I32At alone would not.
    EXPECT_EQ(b[b.size() - 4], 0x15);
    EXPECT_EQ(b[b.size() - 1], 0x07);

    // The file ends with a header of 3342 bytes and a marker of 4, together 3346, so h is where
    // the header starts. Every field offset below is relative to h.
    const std::size_t h = b.size() - 3346;
    EXPECT_EQ(b[h], 2);
    EXPECT_EQ(I32At(b, h + 1027), 1000) << "ProgramSize";
    const int32_t units = I32At(b, h + 1031);
    EXPECT_EQ(units, 1000);
    // The unit list opens with a 16-bit count, followed by the records.
    int16_t unitCount;
    std::memcpy(&unitCount, &b[units], 2);
    EXPECT_EQ(unitCount, UnitCount());
    ByteWriter unitList;
    EncodeUnitList(unitList);
    EXPECT_EQ(Slice(b, units, units + unitList.Size()), unitList.Data());

    EXPECT_EQ(b[h + 1039], 2) << "ModelCount";
    const int32_t first = I32At(b, h + 2301);
    const int32_t second = I32At(b, h + 2305);
    // The list takes 2 bytes for its count and 132 for each record, and the first model follows
    // with no gap. With 10 records, for example, it would start at 1000 + 2 + 1320 = 2322.
    EXPECT_EQ(first, units + 2 + 132 * unitCount);
    const auto firstModel = Bytes(folder_ + "/First.QEL");
    const auto secondModel = Bytes(folder_ + "/Second.QEL");
    EXPECT_EQ(Slice(b, first, first + firstModel.size()), firstModel);
    EXPECT_EQ(second, first + static_cast<int32_t>(firstModel.size()));
    EXPECT_EQ(Slice(b, second, second + secondModel.size()), secondModel);
    // The header has six model offsets of 4 bytes, from 2301 to 2324. Two models use slots 0 and
    // 1, and the other four must stay 0.
    for (std::size_t slot = 2; slot < 6; ++slot) EXPECT_EQ(I32At(b, h + 2301 + 4 * slot), 0) << slot + 1;

    const int32_t defaults = I32At(b, h + 1035);
    EXPECT_EQ(defaults, second + static_cast<int32_t>(secondModel.size()));
    ByteWriter block;
    EncodeDefaultsBlock(block);
    // The defaults block is the last part before the header, so it must fill the space up to h
    // exactly.
    EXPECT_EQ(Slice(b, defaults, h), block.Data());

    // Strings are stored as a length byte followed by the characters. File names take 81 bytes a
    // slot from 1041, menu texts 129 a slot from 1527 (1041 + 6 * 81), and help files 81 a slot
    // from 2325. The extra 1 in the lines below steps over the length byte.
    EXPECT_EQ(b[h + 1041], std::strlen("First.QEL"));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[h + 1041 + 81 + 1]), 10), "Second.QEL");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[h + 1527 + 129 + 1]), b[h + 1527 + 129]), "Tools\\Second");
    // The folder of the help file is not kept: C:\HLP\SECOND.HLP is stored as ..\SECOND.HLP.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[h + 2325 + 81 + 1]), b[h + 2325 + 81]), "..\\SECOND.HLP");
    EXPECT_EQ(b[h + 2811], 1);
    EXPECT_EQ(b[h + 2811 + 2], 0) << "an empty slot's switches are 0";

    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_NE(st.st_mode & S_IXUSR, 0u) << "the program can be run";
    for (const auto& entry : fs::directory_iterator(folder_))
        EXPECT_EQ(entry.path().filename().string().find(".demo."), std::string::npos) << "no temporary file left";

    // The slice stops at 3342 to leave the marker out, as it is not part of the header.
    const auto headerBytes = Slice(b, h, h + 3342);
    ByteReader r(headerBytes);
    const TDistributableHeader decoded = DecodeDistributableHeader(r);
    EXPECT_EQ(DistributableHeaderFault(decoded, static_cast<int64_t>(b.size()), unitCount), "");
}

// The dialog offers the open model, which may be an equation text: it is stored as
// the document of that text, with the settings a new model starts with.
TEST_F(DistributableBuilderTest, AnEquationTextIsStoredAsTheDocumentOfItsText) {
    const std::string text = "T_in = 20 [C]\r\nq = 4.18 * (80 - T_in)\r\n";
    WriteBytes(folder_ + "/hx.txt", std::vector<uint8_t>(text.begin(), text.end()));
    DistributableDialogModel textModel = setup_;
    textModel.Pages[1].FileName = folder_ + "/hx.txt";
    const std::string target = folder_ + "/demo";
    const TBuildResult result = BuildDistributableProgram(textModel, program_, target);
    ASSERT_TRUE(result.Built) << result.Message << " " << result.IoCode;
    const auto b = Bytes(target);
    const std::size_t h = b.size() - 3346;
    const int32_t first = I32At(b, h + 2301);
    const int32_t second = I32At(b, h + 2305);
    TDocumentImage stored;
    // The second model starts where the first ends, so the two offsets bound the stored document.
    // A Message of 0 means it decoded without an error.
    ASSERT_EQ(DecodeDocument(Slice(b, first, second), stored, VersionTextNumber(VersionString)).Message, 0);
    EXPECT_EQ(stored.Text, text);
    EXPECT_EQ(stored.Version, VersionString);
    EXPECT_EQ(stored.Units, DefaultUnitSettings);
}

TEST_F(DistributableBuilderTest, AFailedBuildLeavesNoFileAndSaysWhy) {
    const std::string target = folder_ + "/demo";
    // The three failing builds that follow all aim at this file, and its three bytes are compared
    // after the last of them.
    WriteBytes(target, {1, 2, 3});
    {
        DistributableDialogModel missing = setup_;
        // Page 1 still names a good model, so the failure comes from the second one, and Param
        // must name that file.
        missing.Pages[3].FileName = folder_ + "/Gone.QEL";
        const TBuildResult r = BuildDistributableProgram(missing, program_, target);
        EXPECT_FALSE(r.Built);
        EXPECT_EQ(r.Message, ErrFileNotFound);
        EXPECT_EQ(r.Param, folder_ + "/Gone.QEL");
    }
    {
        // The name ends in .QEL but the content is no document, so the ending alone must not be
        // enough.
        WriteBytes(folder_ + "/notes.QEL", {'n', 'o', 't', 'e', 's'});
        DistributableDialogModel foreign = setup_;
        foreign.Pages[1].FileName = folder_ + "/notes.QEL";
        const TBuildResult r = BuildDistributableProgram(foreign, program_, target);
        EXPECT_EQ(r.Message, ErrErrorInFile) << "only documents are stored";
    }
    {
        const TBuildResult r = BuildDistributableProgram(setup_, folder_ + "/no-such-program", target);
        EXPECT_FALSE(r.Built);
        EXPECT_NE(r.IoCode, 0);
    }
    EXPECT_EQ(Bytes(target), (std::vector<uint8_t>{1, 2, 3})) << "the old file stays as it was";
    {
        // A folder that takes no new files.
        const std::string locked = folder_ + "/locked";
        fs::create_directory(locked);
        // Without write permission the folder can be listed and entered, but no entry can be
        // created in it.
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
        const TBuildResult r = BuildDistributableProgram(setup_, program_, locked + "/demo");
        // Full rights come back right after the build, so the walk below and the clean-up meet an
        // ordinary folder.
        fs::permissions(locked, fs::perms::owner_all);
        // Root is not held back by permission bits, so for root the build may succeed and its
        // outcome is not checked.
        if (::geteuid() != 0) {
            EXPECT_FALSE(r.Built);
            EXPECT_NE(r.IoCode, 0);
        }
    }
    std::size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder_)) files += entry.is_regular_file();
    // Run as root, the build into the locked folder leaves one more file, which makes 6. The
    // folder itself is no regular file and adds 0.
    EXPECT_EQ(files, 5u + (::geteuid() == 0)) << "qel, two models, notes and the old demo only";
}

// A built file with one header field changed after the build.
class PayloadCheckTest : public DistributableBuilderTest {
protected:
    std::vector<uint8_t> Built() {
        const std::string target = folder_ + "/demo";
        // EXPECT is used because gtest's ASSERT macros return without a value and so cannot stand
        // in a function that returns a vector.
        EXPECT_TRUE(BuildDistributableProgram(setup_, program_, target).Built);
        return Bytes(target);
    }
};

TEST_F(PayloadCheckTest, HostileOffsetsAndCountsAreFound) {
    const auto good = Built();
    const std::size_t h = good.size() - 3346;
    struct Case {
        const char* what;
        std::size_t field;
        int32_t value;
        int width;
    };
    const int32_t size = static_cast<int32_t>(good.size());
    // Each case breaks one rule and leaves the other fields sound. Field 1027 set to 990 leaves 10
    // unclaimed bytes before the unit list at 1000; 2301 set to 1001 puts the first model inside
    // that list; 2321 is 2301 + 4 * 5, the sixth offset, which must be 0 when the count is 2.
    const Case cases[] = {
        {"model count 0", 1039, 0, 2},
        {"model count 9", 1039, 9, 2},
        {"negative model count", 1039, -3, 2},
        {"version 3", 0, 3, 2},
        {"no program", 1027, 0, 4},
        {"units inside the program", 1031, 10, 4},
        {"a gap after the program", 1027, 990, 4},
        {"a gap after the unit list", 2301, I32At(good, h + 2301) + 1, 4},
        {"first model before the unit list's end", 2301, 1001, 4},
        {"first model beyond the file", 2301, size + 10, 4},
        {"negative model offset", 2305, -5, 4},
        {"models out of order", 2305, I32At(good, h + 2301) - 1, 4},
        {"a sixth slot", 2321, I32At(good, h + 2305), 4},
        {"no first model", 2301, 0, 4},
        {"settings inside the header", 1035, size - 100, 4},
        {"settings before the models", 1035, 1000, 4},
        {"negative settings offset", 1035, -1, 4},
    };
    // The count is read from offset 1000, where the program ends and the unit list begins.
    int16_t unitCount;
    std::memcpy(&unitCount, &good[1000], 2);
    for (const Case& c : cases) {
        // A fresh copy for every case keeps one change from hiding the next.
        std::vector<uint8_t> b = good;
        // Only the low c.width bytes are copied, which on a little-endian machine are the right
        // ones: -3 with width 2 is written as FD FF.
        std::memcpy(&b[h + c.field], &c.value, c.width);
        const auto headerBytes = Slice(b, h, h + 3342);
        ByteReader r(headerBytes);
        EXPECT_NE(DistributableHeaderFault(DecodeDistributableHeader(r), size, unitCount), "") << c.what;
    }
    const auto headerBytes = Slice(good, h, h + 3342);
    ByteReader r(headerBytes);
    const TDistributableHeader sound = DecodeDistributableHeader(r);
    // The header is unchanged here, so the refusal must come from the count alone: 30000 records
    // of 132 bytes would need 3,960,000 bytes.
    EXPECT_NE(DistributableHeaderFault(sound, size, 30000), "") << "more unit records than the file holds";
    EXPECT_NE(DistributableHeaderFault(sound, size, -1), "");
}

TEST_F(PayloadCheckTest, ADamagedPayloadStartsAnOrdinaryProgramWithAMessage) {
    const auto good = Built();
    std::vector<uint8_t> hostile = good;
    // This is 255 below the largest int32_t, so adding a block length to it in 32 bits could
    // overflow instead of comparing as too large.
    const int32_t farAway = 0x7fffff00;
    std::memcpy(&hostile[good.size() - 3346 + 1035], &farAway, 4);
    // The cut takes the 1000 program bytes and the first 200 of what follows. The header is
    // intact, but its offsets now point 1200 bytes too far.
    std::vector<uint8_t> truncated(good.begin() + 1200, good.end());  // the marker is still last
    // With 4 bytes in all, the header would have to start at 4 - 3346, before the file begins.
    std::vector<uint8_t> tiny = {0x15, 0xCD, 0x5B, 0x07};            // a marker and nothing else
    for (const auto& bytes : {hostile, truncated, tiny}) {
        const std::string file = folder_ + "/damaged";
        WriteBytes(file, bytes);
        platform_.programFile = file;
        Distributable = 0;
        platform_.shownBoxes.clear();
        // The result is true even for a damaged payload: start-up goes on, and the damage shows
        // only in the message and in Distributable staying 0.
        EXPECT_TRUE(ReadDefaultsFile()) << bytes.size();
        EXPECT_EQ(Distributable, 0) << bytes.size();
        // This has to be an ASSERT, as the next line indexes the first box.
        ASSERT_EQ(platform_.shownBoxes.size(), 1u) << bytes.size();
        EXPECT_NE(platform_.shownBoxes[0].text.find("cannot be used"), std::string::npos) << platform_.shownBoxes[0].text;
    }

    // The untouched file goes through the same path, which shows that the refusals above come from
    // the damage and not from the setup.
    const std::string file = folder_ + "/sound";
    WriteBytes(file, good);
    platform_.programFile = file;
    platform_.shownBoxes.clear();
    EXPECT_TRUE(ReadDefaultsFile());
    EXPECT_EQ(Distributable, 1);
    EXPECT_TRUE(platform_.shownBoxes.empty());
    EXPECT_EQ(DistributableHeader.ModelCount, 2);
}

}  // namespace
}  // namespace qel::test
