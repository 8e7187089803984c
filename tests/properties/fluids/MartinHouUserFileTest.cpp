// User fluids from .MHE files: both layouts, the blend decision, every line the reader
// refuses, the cache that spares the second read, and a user fluid in equations.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include <sys/stat.h>
#include "core/functions/Substances.h"
#include "properties/fluids/MartinHouFluidSupport.h"
#include "properties/fluids/martinhou/MartinHouUserFile.h"
#include "properties/text/PropertyTextTest.h"

namespace qel::test {
namespace {

using Lines = std::vector<std::string>;

std::string Number(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// Set 9 (R134a) in the pure-fluid layout, one line after the last value.
Lines PureFile(const std::string& name = "MyR134a|myr134a.htm") {
    const auto c = martinhou::BuiltinMartinHouRecord(9);
    Lines lines = {name, "102.03", "0"};
    for (int e = 1; e <= 45; ++e) lines.push_back(Number(c[e]));
    for (int e = 66; e <= 78; ++e) lines.push_back(Number(c[e]));
    for (int e = 82; e <= 94; ++e) lines.push_back(Number(c[e]));
    lines.push_back("notes");
    return lines;
}

// A blend of set 22's elements with n extra values 0.5, 1.5, ...; the viscosity form
// line holds 2 and the conductivity form line 1, to show where the blocks start.
Lines BlendFile(int n) {
    const auto c = martinhou::BuiltinMartinHouRecord(22);
    Lines lines = {"MyBlend", "72.584", "400"};
    for (int e = 1; e <= 7; ++e) lines.push_back(Number(c[e]));
    for (int e = 8; e <= 13; ++e) lines.push_back(Number(c[e]) + "  " + Number(c[e + 40]));
    for (int e = 14; e <= 44; ++e) lines.push_back(Number(c[e]));
    lines.push_back(std::to_string(n));
    for (int i = 0; i < n; ++i) lines.push_back(Number(i + 0.5));
    const double viscosity[13] = {2, 200, 400, 1, 2, 3, 4, 200, 300, 5, 6, 7, 8};
    const double conductivity[13] = {1, 200, 400, 9, 8, 7, 0, 200, 300, 1, 2, 3, 4};
    for (double v : viscosity) lines.push_back(Number(v));
    for (double v : conductivity) lines.push_back(Number(v));
    lines.push_back("");
    return lines;
}

class MartinHouUserFileTest : public MartinHouFluidTest {
protected:
    // The records read stay cached between reads (and so between tests): each test
    // starts from none and leaves none, so that a read is never a hit on another's.
    void SetUp() override {
        MartinHouFluidTest::SetUp();
        FreeMartinHouCoefficients();
    }
    void TearDown() override {
        FreeMartinHouCoefficients();
        MartinHouFluidTest::TearDown();
    }
    // A file in this test's own folder, removed when the test ends.
    std::string PathOf(const std::string& name) {
        if (folder_.empty()) folder_ = MakeTempFolder();
        return (std::filesystem::path(folder_) / name).string();
    }
    std::string Write(const Lines& lines, const std::string& name = "fluid.MHE") {
        const std::string path = PathOf(name);
        std::ofstream out(path, std::ios::binary);
        for (const auto& l : lines) out << l << "\r\n";
        return path;
    }
    // Reads into slot 63; ErrorCode cleared first.
    void Read(const std::string& path) {
        ErrorCode = 0;
        ReadMartinHouFile(path, 63, molarMass_, blend_);
    }
    Extended molarMass_ = 0;
    bool blend_ = false;
    std::string folder_;
};

TEST_F(MartinHouUserFileTest, PureLayoutHoldsTheRecord) {
    Lines lines = PureFile();
    lines[1] = "120.91   { molar mass } and a comment";
    Read(Write(lines));
    ASSERT_EQ(ErrorCode, 0) << MessageParams[2];
    const auto& c = *MartinHouCoefficientCache[63];
    const auto set9 = martinhou::BuiltinMartinHouRecord(9);
    EXPECT_EQ(molarMass_, Extended{120.91});
    EXPECT_EQ(c[0], 120.91);
    EXPECT_FALSE(blend_);
    for (int e = 1; e <= 94; ++e)
        if (e <= 45 || (e >= 66 && e <= 78) || e >= 82) {
            EXPECT_EQ(c[e], set9[e]) << e;
        }
}

// Element 45 decides the blend paths on the first read and on every cache hit alike.
TEST_F(MartinHouUserFileTest, BlendIsDecidedByElement45BothTimes) {
    Lines lines = PureFile();
    lines[47] = "7";  // line 48: element 45
    Read(Write(lines));
    ASSERT_EQ(ErrorCode, 0);
    EXPECT_TRUE(blend_);
    blend_ = false;
    Read("no file needed: the record is cached");
    EXPECT_TRUE(blend_);
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(MartinHouUserFileTest, BlendLayout) {
    Read(Write(BlendFile(7)));
    ASSERT_EQ(ErrorCode, 0) << MessageParams[2];
    const auto& c = *MartinHouCoefficientCache[63];
    const auto set22 = martinhou::BuiltinMartinHouRecord(22);
    EXPECT_TRUE(blend_);
    EXPECT_EQ(c[45], 1);
    for (int e = 8; e <= 13; ++e) {
        EXPECT_EQ(c[e], set22[e]) << e;
        EXPECT_EQ(c[e + 40], set22[e + 40]) << e;
    }
    EXPECT_EQ(c[55], 0.5);
    EXPECT_EQ(c[61], 6.5);
    EXPECT_EQ(c[62], 0);
    EXPECT_EQ(c[66], 2);  // line 56
    EXPECT_EQ(c[78], 8);
    EXPECT_EQ(c[82], 1);  // line 69
    EXPECT_EQ(c[94], 4);
}

// Every refusal: 336 naming the first line and the line; nothing cached.
TEST_F(MartinHouUserFileTest, RefusedLines) {
    struct Case {
        const char* what;
        std::function<Lines()> file;
        int line;
    };
    const Case cases[] = {
        {"ends after the last conductivity value", [] { Lines l = PureFile(); l.pop_back(); return l; }, 74},
        {"blend ends after its last value", [] { Lines l = BlendFile(7); l.pop_back(); return l; }, 81},
        {"non-numeric value", [] { Lines l = PureFile(); l[19] = "abc"; return l; }, 20},
        {"number glued to a word", [] { Lines l = PureFile(); l[19] = "1.5x"; return l; }, 20},
        {"ends early", [] { Lines l = PureFile(); l.resize(30); return l; }, 30},
        {"no molar mass", [] { return Lines{"Fluid"}; }, 2},
        {"blend count 12", [] { Lines l = BlendFile(7); l[47] = "12"; return l; }, 48},
        {"blend count -1", [] { Lines l = BlendFile(7); l[47] = "-1"; return l; }, 48},
        {"blend count 2.5", [] { Lines l = BlendFile(7); l[47] = "2.5"; return l; }, 48},
        {"blend count 1E30", [] { Lines l = BlendFile(7); l[47] = "1E30"; return l; }, 48},
        {"viscosity form 3", [] { Lines l = PureFile(); l[48] = "3"; return l; }, 49},
        {"conductivity form 0", [] { Lines l = PureFile(); l[61] = "0"; return l; }, 62},
        {"blend viscosity form 3", [] { Lines l = BlendFile(7); l[55] = "3"; return l; }, 56},
        // Constants no fluid can have: every search of it would run without an end.
        {"molar mass 0", [] { Lines l = PureFile(); l[1] = "0"; return l; }, 2},
        {"gas constant -0.08", [] { Lines l = PureFile(); l[16] = "-0.08"; return l; }, 17},
        {"critical pressure 0", [] { Lines l = PureFile(); l[43] = "0"; return l; }, 44},
        {"critical temperature 0", [] { Lines l = PureFile(); l[44] = "0"; return l; }, 45},
        {"blend's critical temperature -300", [] { Lines l = BlendFile(7); l[44] = "-300"; return l; }, 45},
        {"critical volume 0", [] { Lines l = PureFile(); l[45] = "0"; return l; }, 46},
        {"critical temperature 1E-300", [] { Lines l = PureFile(); l[44] = "1E-300"; return l; }, 45},
        {"critical temperature 0.5 R", [] { Lines l = PureFile(); l[44] = "0.5"; return l; }, 45},
        // A decimal comma would be read as the value's whole part.
        {"molar mass 102,03", [] { Lines l = PureFile(); l[1] = "102,03"; return l; }, 2},
        {"value 1,5", [] { Lines l = PureFile(); l[19] = "1,5"; return l; }, 20},
        {"value 1,5 and a comment", [] { Lines l = PureFile(); l[19] = "1,5  {a}"; return l; }, 20},
        {"blend pair 1,5 2,5", [] { Lines l = BlendFile(7); l[10] = "1,5 2,5"; return l; }, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Read(Write(c.file()));
        EXPECT_EQ(ErrorCode, ErrFileLine);
        EXPECT_EQ(MessageParams[2], std::to_string(c.line));
        EXPECT_EQ(MartinHouCoefficientCache[63], nullptr);
    }
    // A form without data is not looked at.
    Lines noViscosity = PureFile();
    noViscosity[48] = "0";
    noViscosity[49] = "-999";
    Read(Write(noViscosity));
    EXPECT_EQ(ErrorCode, 0);
}

TEST_F(MartinHouUserFileTest, NamesInMessages) {
    Read(Write({std::string(150, 'N'), "abc"}));
    EXPECT_EQ(ErrorCode, ErrFileLine);
    EXPECT_EQ(MessageParams[1], std::string(120, 'N'));
    // A missing file and a folder in place of the file: neither can be read.
    const std::string missing = PathOf("missing.MHE");
    std::filesystem::remove(missing);
    const std::string folder = PathOf("folder.MHE");
    std::filesystem::create_directory(folder);
    for (const std::string& path : {missing, folder}) {
        SCOPED_TRACE(path);
        Read(path);
        EXPECT_EQ(ErrorCode, ErrFileRead);
        EXPECT_NE(MessageParams[1], "0");
        EXPECT_EQ(MessageParams[2], path);
        EXPECT_NE(MessageText.find(path), std::string::npos);
        EXPECT_EQ(MessageText.find("%%"), std::string::npos);
        EXPECT_EQ(MartinHouCoefficientCache[63], nullptr);
    }
}

// Files saved on any system read alike: CR LF, LF or a lone CR ends each line.
TEST_F(MartinHouUserFileTest, EveryLineEndReadsAlike) {
    for (const char* end : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(end[1] ? "CR LF" : end[0] == '\n' ? "LF" : "CR");
        for (const Lines& lines : {PureFile(), BlendFile(7)}) {
            std::string text;
            for (const auto& l : lines) text += l + end;
            const std::string path = PathOf("ends.MHE");
            std::ofstream(path, std::ios::binary) << text;
            FreeMartinHouCoefficients();
            Read(path);
            ASSERT_EQ(ErrorCode, 0) << MessageText;
            ASSERT_NE(MartinHouCoefficientCache[63], nullptr);
            EXPECT_EQ(molarMass_, std::stod(lines[1]));
            EXPECT_EQ(blend_, lines[2] == "400");
        }
    }
}

// What no fluid file is: a file of gigabytes is refused without being read (this one
// is sparse and takes no disk space), and a pipe is not opened (it would wait for a
// writer).
TEST_F(MartinHouUserFileTest, FilesThatAreNoFluidFilesAreRefusedUnread) {
    Lines lines = PureFile();
    const std::string huge = Write(lines, "huge.MHE");
    std::filesystem::resize_file(huge, std::uintmax_t{3} << 30);
    Read(huge);
    EXPECT_EQ(ErrorCode, ErrFileTooLarge);
    EXPECT_EQ(LoadMessageText(ErrorCode), huge + " is larger than 64 MB and was not read.");
    EXPECT_EQ(MartinHouCoefficientCache[63], nullptr);

    const std::string pipe = PathOf("pipe.MHE");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    Read(pipe);
    EXPECT_EQ(ErrorCode, ErrFileRead);
    EXPECT_EQ(MessageParams[2], pipe);
    EXPECT_EQ(MartinHouCoefficientCache[63], nullptr);
}

// A read record serves every later call: the file may go away until the next start.
TEST_F(MartinHouUserFileTest, SecondUseDoesNotTouchTheFile) {
    const std::string path = Write(PureFile());
    Read(path);
    ASSERT_EQ(ErrorCode, 0);
    std::filesystem::remove(path);
    molarMass_ = 0;
    Read(path);
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(molarMass_, Extended{102.03});
}

class MartinHouUserFluidTextTest : public PropertyTextTest {
protected:
    void TearDown() override {
        BuildSubstanceTable();
        PropertyTextTest::TearDown();
    }
};

// A user fluid with set 9's values answers as R134a does.
TEST_F(MartinHouUserFluidTextTest, EvaluatesLikeTheBuiltInFluid) {
    const std::string path = (std::filesystem::path(MakeTempFolder()) / "MyR134a.MHE").string();
    {
        std::ofstream out(path, std::ios::binary);
        for (const auto& l : PureFile()) out << l << "\r\n";
    }
    AddUserSubstanceFile(path);
    ASSERT_EQ(ErrorCode, 0);
    Solve(Text({"$UNITS SI K KPA MASS", "h1 = Enthalpy(MyR134a, T=300, P=200)", "h2 = Enthalpy(R134a, T=300, P=200)",
                "mu1 = Viscosity(MyR134a, T=300, P=100)", "mu2 = Viscosity(R134a, T=300, P=100)",
                "p1 = Pressure(MyR134a, T=280, x=0)", "p2 = Pressure(R134a, T=280, x=0)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageShown();
    EXPECT_EQ(Value("h1"), Value("h2"));
    EXPECT_EQ(Value("mu1"), Value("mu2"));
    EXPECT_EQ(Value("p1"), Value("p2"));
    // Once read, the fluid no longer needs its file until the next start.
    const Extended h1 = Value("h1");
    std::filesystem::remove(path);
    Solve(Text({"$UNITS SI K KPA MASS", "h1 = Enthalpy(MyR134a, T=300, P=200)"}));
    ASSERT_EQ(ErrorCode, 0) << MessageShown();
    EXPECT_EQ(Value("h1"), h1);
}

TEST_F(MartinHouUserFluidTextTest, UnreadableFileIsReportedWhenUsed) {
    const std::string path = (std::filesystem::path(MakeTempFolder()) / "Broken.MHE").string();
    {
        std::ofstream out(path, std::ios::binary);
        out << "Broken\r\n17.03\r\n0\r\nabc\r\n";
    }
    AddUserSubstanceFile(path);
    ASSERT_EQ(ErrorCode, 0);
    Solve(Text({"$UNITS SI K KPA MASS", "h = Enthalpy(Broken, T=300, P=200)"}));
    EXPECT_EQ(ErrorCode, ErrFileLine) << MessageShown();
}

}  // namespace
}  // namespace qel::test
