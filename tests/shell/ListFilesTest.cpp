#include <gtest/gtest.h>
#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include "shell/ListFiles.h"
#include "shell/MainWindowState.h"
#include "support/QelTest.h"

namespace qel {
namespace {

class ListFilesTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        folder_ = test::MakeTempFolder();
    }
    void TearDown() override {
        std::filesystem::remove_all(folder_);
        QelTest::TearDown();
    }
    std::string folder_;
};

TEST_F(ListFilesTest, RecentFilesShowNewestFirstWithNumbers) {
    std::ofstream(folder_ + "/QEL.FNL", std::ios::binary) << "/m/old.qel\r\n/m/mid.qel\n/m/new.qel";
    RecentFileList list;
    list.Load(folder_ + "/QEL.FNL", 8);
    EXPECT_EQ(list.MenuCaptions(), (std::vector<std::string>{"1. /m/new.qel", "2. /m/mid.qel", "3. /m/old.qel"}));
    EXPECT_EQ(list.EntryForMenuItem(0), "/m/new.qel");
    EXPECT_EQ(list.EntryForMenuItem(3), "");
    // Opening an old entry again makes it the newest; the limit drops the oldest.
    list.Add("/m/old.qel", 3);
    list.Add("/m/fourth.qel", 3);
    EXPECT_EQ(list.Entries(), (std::vector<std::string>{"/m/new.qel", "/m/old.qel", "/m/fourth.qel"}));
    ASSERT_TRUE(list.Save(folder_ + "/QEL.FNL"));
    std::ifstream in(folder_ + "/QEL.FNL", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes, "/m/new.qel\r\n/m/old.qel\r\n/m/fourth.qel\r\n");
    // The list keeps its last entries when it holds more than the limit.
    RecentFileList two;
    two.Load(folder_ + "/QEL.FNL", 2);
    EXPECT_EQ(two.Entries(), (std::vector<std::string>{"/m/old.qel", "/m/fourth.qel"}));
}

TEST_F(ListFilesTest, MissingOrUnreadableFilesGiveEmptyLists) {
    RecentFileList list;
    list.Load(folder_ + "/absent.FNL", 8);
    EXPECT_TRUE(list.Entries().empty());
    list.Load(folder_, 8);  // a folder cannot be read as a file
    EXPECT_TRUE(list.Entries().empty());
    EXPECT_TRUE(platform_.shownBoxes.empty());
}

TEST_F(ListFilesTest, AFileThatCannotBeWrittenIsReportedAndNothingIsLost) {
    // A folder stands where the list should go: a save never replaces one.
    std::filesystem::create_directories(folder_ + "/QEL.FNL/inside");
    RecentFileList list;
    list.Add("x.qel", 8);
    EXPECT_FALSE(list.Save(folder_ + "/QEL.FNL"));
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text.rfind("File access denied.", 0), 0u) << platform_.shownBoxes[0].text;
    EXPECT_TRUE(std::filesystem::exists(folder_ + "/QEL.FNL/inside"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);  // no temporary left
    EXPECT_EQ(list.Entries().size(), 1u);
}

TEST_F(ListFilesTest, FolderListIsWrittenBesideTheProgram) {
    ProgramDir = folder_;
    DirectoryList = {"/home/u/models", "/home/u/lib", ""};
    ASSERT_TRUE(WriteDirectoryList());
    DirectoryList = {};
    ReadDirectoryList();
    EXPECT_EQ(DirectoryList[0], "/home/u/models");
    EXPECT_EQ(DirectoryList[1], "/home/u/lib");
    EXPECT_EQ(DirectoryList[2], "");
}

// Lines ended in any way are read; a file of gigabytes (sparse here) is read from its
// start alone, and a pipe in its place is not opened (the start would wait).
TEST_F(ListFilesTest, FolderListIsReadFromItsStartAlone) {
    ProgramDir = folder_;
    const std::string path = folder_ + "/QEL.DIR";
    std::ofstream(path, std::ios::binary) << "/home/u/models\r/home/u/lib\r/home/u/macros\r";
    std::filesystem::resize_file(path, std::uintmax_t{3} << 30);
    ReadDirectoryList();
    EXPECT_EQ(DirectoryList[0], "/home/u/models");
    EXPECT_EQ(DirectoryList[1], "/home/u/lib");
    EXPECT_EQ(DirectoryList[2], "/home/u/macros");
    std::filesystem::remove(path);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    ReadDirectoryList();
    EXPECT_EQ(DirectoryList[0], "");
}

}  // namespace
}  // namespace qel
