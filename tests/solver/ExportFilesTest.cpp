// The files of $Export directives written after a solve: their lines, the header of a
// .TXT file that reads back as a lookup file, appending, and every way a file can fail.
#include <gtest/gtest.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include "core/base/KeptFiles.h"
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/lookup/LookupFileReader.h"
#include "core/model/LookupFiles.h"
#include "solver/ExportFiles.h"
#include "support/SolvedTextTest.h"

namespace qel {
namespace {

namespace fs = std::filesystem;

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ExportFilesTest : public test::SolvedTextTest {
protected:
    void SetUp() override {
        SolvedTextTest::SetUp();
        folder_ = test::MakeTempFolder();
    }
    void TearDown() override {
        AutomationRun = 0;
        SolvedTextTest::TearDown();
    }
    // The model with "$Export " + directive in front; FOLDER stands for the test's folder.
    void SolveWith(const std::string& directive, const std::string& model) {
        std::string text = "$Export " + directive + "\r\n" + model;
        for (std::size_t at; (at = text.find("FOLDER")) != std::string::npos;) text.replace(at, 6, folder_);
        Solve(text);
    }
    std::string File(const std::string& name) const { return ReadWhole(folder_ + "/" + name); }

    std::string folder_;
};

TEST_F(ExportFilesTest, EachSolveWritesOneLineAndAppendingAddsOne) {
    struct Case {
        const char* directive;
        const char* file;
        int solves;
        const char* content;
    };
    const Case cases[] = {
        {"FOLDER/a.csv x, y", "a.csv", 1, "2.00000000E+00,-1.25000000E-01\r\n"},
        // Every solve writes its file anew.
        {"FOLDER/b.csv x y", "b.csv", 2, "2.00000000E+00,-1.25000000E-01\r\n"},
        {"/A FOLDER/c.csv y,x", "c.csv", 2, "-1.25000000E-01,2.00000000E+00\r\n-1.25000000E-01,2.00000000E+00\r\n"},
        // Names in quotes; the file name's case is the user's.
        {"'FOLDER/Mixed.CSV' x", "Mixed.CSV", 1, "2.00000000E+00\r\n"},
        // Array ranges give their elements.
        {"FOLDER/d.csv z[1..3]", "d.csv", 1, "1.00000000E+00,4.00000000E+00,9.00000000E+00\r\n"},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < c.solves; ++i) {
            SolveWith(c.directive, "x = 2\r\ny = -1 / x^3\r\nz[1] = 1\r\nz[2] = 4\r\nz[3] = 9");
            ASSERT_EQ(ErrorCode, 0) << c.directive << ": " << ErrorBoxText(ErrorCode);
        }
        EXPECT_EQ(File(c.file), c.content) << c.directive;
    }
    EXPECT_TRUE(platform_.shownBoxes.empty());
}

TEST_F(ExportFilesTest, ANewTextFileReadsBackAsALookupFileWithNamesAndUnits) {
    const std::string model = "p = 100 {[kPa] the pressure}\r\nCoolingWaterFlowRateInCircuit = p / 8 {[kg/s]}\r\nn = 3";
    SolveWith("/A FOLDER/r.txt p CoolingWaterFlowRateInCircuit n", model);
    ASSERT_EQ(ErrorCode, 0) << ErrorBoxText(ErrorCode);
    SolveWith("/A FOLDER/r.txt p CoolingWaterFlowRateInCircuit n", model);
    ASSERT_EQ(ErrorCode, 0) << ErrorBoxText(ErrorCode);

    const std::string text = File("r.txt");
    // Unknown row count, three header lines; values separated by tabs.
    EXPECT_EQ(text.rfind("-1 -3\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("1.00000000E+02\t1.25000000E+01\t3.00000000E+00\r\n"), std::string::npos) << text;
    TLookupFile file;
    ASSERT_TRUE(ParseLookupText(text, "r.txt", file)) << ErrorBoxText(ErrorCode);
    ASSERT_EQ(file.Rows, 2);
    const TLookupColumn* p = file.Columns;
    ASSERT_TRUE(p && p->Next && p->Next->Next);
    const TLookupColumn* flow = p->Next;
    EXPECT_EQ(p->Name, "p");
    EXPECT_EQ(p->Units, "kPa");
    // A header line holds 30 characters: "A4 CoolingWaterFlowRateInCircu" keeps the
    // name's first 27 and no units.
    EXPECT_NE(text.find("\r\nA4 CoolingWaterFlowRateInCircu\r\n"), std::string::npos) << text;
    EXPECT_EQ(flow->Name, "CoolingWaterFlowRateInCircu");
    EXPECT_EQ(flow->Units, "");
    EXPECT_EQ(flow->Format.Kind, Var("CoolingWaterFlowRateInCircuit")->Format.Kind);
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(p->Values[static_cast<std::size_t>(row)], 100);
        EXPECT_EQ(flow->Values[static_cast<std::size_t>(row)], 12.5L);
        EXPECT_EQ(p->Next->Next->Values[static_cast<std::size_t>(row)], 3);
    }
    FreeLookupColumns(&file);
}

TEST_F(ExportFilesTest, AVariableTheEquationsDoNotUseExportsMinus999) {
    // The first compile enters u in the variable table; the second no longer uses it.
    Solve("u = 5\r\nx = 1");
    ASSERT_EQ(ErrorCode, 0);
    SolveWith("FOLDER/u.csv x u", "x = 1");
    ASSERT_EQ(ErrorCode, 0) << ErrorBoxText(ErrorCode);
    EXPECT_EQ(File("u.csv"), "1.00000000E+00,-9.99000000E+02\r\n");
}

TEST_F(ExportFilesTest, AStringVariableNamesTheFile) {
    SolveWith("Name$ x", "Name$ = 'FOLDER/named.csv'\r\nx = 4");
    ASSERT_EQ(ErrorCode, 0) << ErrorBoxText(ErrorCode);
    EXPECT_EQ(File("named.csv"), "4.00000000E+00\r\n");
}

TEST_F(ExportFilesTest, BadDirectivesAndUnwritableFilesAreReportedAndWriteNothingWrong) {
    std::ofstream(folder_ + "/plain") << "a file, not a folder";
    std::ofstream(folder_ + "/kept.csv") << "earlier results\r\n";
    struct Case {
        const char* directive;
        const char* checkedFile;     // relative to the folder
        bool written;
        const char* content;         // when written
        const char* boxStart;        // the message shown
    };
    const Case cases[] = {
        {"FOLDER/out.dat x", "out.dat", false, "", "The filename extension in the $Export directive must be .TXT or .CSV."},
        {"Missing$ x", "Missing", false, "", "Missing$ is not a valid filename.  The Export process has been aborted."},
        // The line goes on without the missing variable.
        {"FOLDER/partial.csv x, nosuch, x", "partial.csv", true, "4.00000000E+00,4.00000000E+00\r\n",
         "Variable nosuch in the $Export directive was not found."},
        {"FOLDER/nofolder/out.csv x", "nofolder/out.csv", false, "", "The folder FOLDER/nofolder does not exist (I/O error 2)."},
        {"FOLDER/plain/out.csv x", "plain/out.csv", false, "", "Not a directory (I/O error 3)."},
        // A later directive is not written after a bad one; the file before stays.
        {"FOLDER/out.doc x\r\n$Export FOLDER/kept.csv x", "kept.csv", true, "earlier results\r\n",
         "The filename extension"},
    };
    for (const Case& c : cases) {
        platform_.shownBoxes.clear();
        SolveWith(c.directive, "x = 4");
        // The solution stands; the message is shown once.
        EXPECT_EQ(ErrorCode, 0) << c.directive;
        EXPECT_EQ(SolutionAvailable, 1) << c.directive;
        ASSERT_EQ(platform_.shownBoxes.size(), 1u) << c.directive;
        std::string boxStart = c.boxStart;
        if (const std::size_t at = boxStart.find("FOLDER"); at != std::string::npos) boxStart.replace(at, 6, folder_);
        EXPECT_EQ(platform_.shownBoxes[0].text.rfind(boxStart, 0), 0u) << platform_.shownBoxes[0].text;
        const std::string path = folder_ + "/" + c.checkedFile;
        EXPECT_EQ(fs::exists(path), c.written) << c.directive;
        if (c.written) {
            EXPECT_EQ(ReadWhole(path), c.content) << c.directive;
        }
    }
    // The message of a file that cannot be written names it.
    SolveWith("FOLDER/nofolder/out.csv x", "x = 4");
    ASSERT_FALSE(platform_.shownBoxes.empty());
    EXPECT_NE(platform_.shownBoxes.back().text.find(folder_ + "/nofolder/out.csv"), std::string::npos);
    // No temporary file is left behind.
    for (const auto& entry : fs::directory_iterator(folder_)) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    }
}

// An export never takes the model's own text or a file the model includes, by any name
// that reaches it (a link, a path through another folder), appending or not; a file
// of other letters is written.
TEST_F(ExportFilesTest, TheModelsOwnTextAndItsIncludedFilesAreNeverExportedOver) {
    const std::string model = folder_ + "/m.txt", included = folder_ + "/inc.txt";
    const std::string modelText = "x = 3\r\n$INCLUDE " + included + "\r\n", includedText = "y = x^2\r\n";
    fs::create_directory(folder_ + "/sub");
    fs::create_symlink("m.txt", folder_ + "/link.txt");
    const struct {
        const char* target;
        const char* why;
    } cases[] = {
        {"FOLDER/m.txt", "the model's own file"},       {"/A FOLDER/m.txt", "the model's own file"},
        {"FOLDER/link.txt", "the model's own file"},    {"FOLDER/sub/../m.txt", "the model's own file"},
        {"FOLDER/inc.txt", "a file the model includes"}, {"/A FOLDER/inc.txt", "a file the model includes"},
    };
    for (const auto& c : cases) {
        std::ofstream(model, std::ios::binary) << modelText;
        std::ofstream(included, std::ios::binary) << includedText;
        SetKeptModelFile(model);
        platform_.shownBoxes.clear();
        SolveWith(std::string(c.target) + " x, y", modelText);
        // The solution stands; the box says which file was kept and why.
        EXPECT_EQ(SolutionAvailable, 1) << c.target;
        ASSERT_EQ(platform_.shownBoxes.size(), 1u) << c.target;
        const std::string& box = platform_.shownBoxes[0].text;
        EXPECT_NE(box.find(std::string("it is ") + c.why), std::string::npos) << c.target << ": " << box;
        EXPECT_EQ(File("m.txt"), modelText) << c.target;
        EXPECT_EQ(File("inc.txt"), includedText) << c.target;
    }
    platform_.shownBoxes.clear();
    SolveWith("FOLDER/M.TXT x, y", modelText);
    EXPECT_TRUE(platform_.shownBoxes.empty());
    EXPECT_EQ(File("M.TXT"), "-1 -2\r\nA4 x\r\nA4 y\r\n3.00000000E+00\t9.00000000E+00\r\n");
    EXPECT_EQ(File("m.txt"), modelText);
    SetKeptModelFile({});
}

TEST_F(ExportFilesTest, AReadOnlyFolderIsNamedAsTheFault) {
    if (geteuid() == 0) GTEST_SKIP() << "the superuser writes into read-only folders";
    fs::create_directory(folder_ + "/locked");
    fs::permissions(folder_ + "/locked", fs::perms::owner_read | fs::perms::owner_exec);
    SolveWith("FOLDER/locked/out.csv x", "x = 4");
    fs::permissions(folder_ + "/locked", fs::perms::owner_all);
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text.rfind("The folder " + folder_ + "/locked is not writable", 0), 0u)
        << platform_.shownBoxes[0].text;
    EXPECT_FALSE(fs::exists(folder_ + "/locked/out.csv"));
}

TEST_F(ExportFilesTest, AnUnattendedRunKeepsTheExportErrorAsItsOutcome) {
    AutomationRun = 1;
    SolveWith("FOLDER/out.dat x", "x = 4");
    EXPECT_EQ(ErrorCode, ErrExportExtension);
    EXPECT_TRUE(platform_.shownBoxes.empty());
}

TEST_F(ExportFilesTest, ItemsEndAtSeparatorsAndBlanksOutsideBrackets) {
    struct Case {
        const char* text;
        std::size_t end;
    };
    const Case cases[] = {{"x y", 1}, {"abc,d", 3}, {"z[1, 2] y", 7}, {"z[1..3],y", 7}, {"last", 4}, {"", 0}};
    for (const Case& c : cases) EXPECT_EQ(FindItemEnd(c.text), c.end) << c.text;
}

}  // namespace
}  // namespace qel
