// Documents with a diagram: its sections saved and read again identically, the child
// windows' pictures in files beside the document, and a damaged diagram that stops
// with its message while the model before it stands.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include "core/base/BinaryCodec.h"
#include "core/model/VariableTable.h"
#include "diagram/model/DiagramModel.h"
#include "diagram/picture/MetafileWriter.h"
#include "shell/DocumentFile.h"
#include "support/SolvedTextTest.h"

namespace qel::test {
namespace {

class DiagramDocumentTest : public SolvedTextTest {
protected:
    void SetUp() override {
        SolvedTextTest::SetUp();
        folder_ = MakeTempFolder();
        Solve("T = 20\r\nQ = 2*T\r\n");
        ASSERT_EQ(ErrorCode, 0);
        diagram::TDiagramModel& d = diagram::Diagram();
        d.Main.Picture = diagram::WrapImageAsPicture(diagram::TDibPixels{1, 1, {0xABCDEF}});
        d.ShowsMessage = false;
        diagram::TDiagramTextItem output;
        output.Kind = diagram::ItemOutput;
        output.VarIndex = static_cast<int16_t>(FindVariable("Q"));
        output.Bounds = {30, 40, 90, 60};
        d.TextItems = {output};
        diagram::THotArea area;
        area.Name = "Detail";
        area.Bounds = {0, 0, 50, 50};
        area.Window.WindowNumber = 1;
        area.Window.Picture = diagram::MakePlaceholderPicture();
        d.HotAreas = {area};
    }
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }
    static std::vector<uint8_t> Bytes(const std::string& path) {
        std::vector<uint8_t> b;
        EXPECT_TRUE(ReadWholeFile(path, b)) << path;
        return b;
    }
    std::string folder_;
};

// The child window's picture goes into PUMP_1.WMF beside the document, not into the
// current folder, and comes back from there (found whatever the case of its name).
TEST_F(DiagramDocumentTest, HotAreaPictureIsWrittenBesideTheDocument) {
    ASSERT_TRUE(SaveDocumentFile(Path("Pump.qel"), false, false));
    ASSERT_TRUE(std::filesystem::exists(Path("PUMP_1.WMF")));
    EXPECT_FALSE(std::filesystem::exists("PUMP_1.WMF"));
    std::filesystem::rename(Path("PUMP_1.WMF"), Path("pump_1.wmf"));
    const diagram::TMetafilePicture expected = *diagram::Diagram().HotAreas[0].Window.Picture;
    diagram::Diagram().Reset();
    ASSERT_TRUE(ReadDocumentFile(false, Path("Pump.qel")));
    const diagram::TDiagramModel& d = diagram::Diagram();
    ASSERT_EQ(d.HotAreas.size(), 1u);
    ASSERT_TRUE(d.HotAreas[0].Window.Picture.has_value());
    EXPECT_EQ(*d.HotAreas[0].Window.Picture, expected);
    ASSERT_EQ(d.TextItems.size(), 1u);
    EXPECT_EQ(d.TextItems[0].VarIndex, FindVariable("Q"));
}

TEST_F(DiagramDocumentTest, SaveReadSaveIsByteIdentical) {
    ASSERT_TRUE(SaveDocumentFile(Path("M.QEL"), false, false));
    const std::vector<uint8_t> first = Bytes(Path("M.QEL"));
    const std::vector<uint8_t> firstPicture = Bytes(Path("M_1.WMF"));
    diagram::Diagram().Reset();
    ASSERT_TRUE(ReadDocumentFile(false, Path("M.QEL")));
    ASSERT_TRUE(SaveDocumentFile(Path("M.QEL"), false, false));
    const std::vector<uint8_t> second = Bytes(Path("M.QEL"));
    ASSERT_EQ(first.size(), second.size());
    const auto diff = std::mismatch(first.begin(), first.end(), second.begin());
    EXPECT_TRUE(diff.first == first.end()) << "first difference at byte " << (diff.first - first.begin());
    EXPECT_EQ(Bytes(Path("M_1.WMF")), firstPicture);
}

// A text length beyond its field: message 1170 names the damage, and the equations
// and variables before the diagram are read.
TEST_F(DiagramDocumentTest, DamagedDiagramIsReportedAndTheModelStands) {
    diagram::Diagram().TextItems[0].Text = "marker";
    ASSERT_TRUE(SaveDocumentFile(Path("D.QEL"), false, false));
    std::vector<uint8_t> bytes = Bytes(Path("D.QEL"));
    const std::string text(bytes.begin(), bytes.end());
    const std::size_t marker = text.find("marker");
    ASSERT_NE(marker, std::string::npos);
    // The head's length field lies just before the length byte.
    bytes[marker - 3] = 0xFF;
    bytes[marker - 2] = 0x01;
    std::ofstream(Path("D.QEL"), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                         static_cast<std::streamsize>(bytes.size()));
    platform_.shownBoxes.clear();
    EXPECT_TRUE(ReadDocumentFile(false, Path("D.QEL")));
    ASSERT_FALSE(platform_.shownBoxes.empty());
    EXPECT_NE(platform_.shownBoxes.back().text.find("damaged"), std::string::npos) << platform_.shownBoxes.back().text;
    EXPECT_EQ(editor_.Text(), "T = 20\r\nQ = 2*T\r\n");
    EXPECT_NE(FindVariable("Q"), 0);
    EXPECT_TRUE(diagram::Diagram().TextItems.empty());
}

}  // namespace
}  // namespace qel::test
