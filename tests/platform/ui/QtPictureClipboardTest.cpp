// The system clipboard's picture side when pasting: a metafile offered under its media
// type before any image, an image flattened on white and scaled down to the largest
// side asked for, and nothing when no picture is offered.
#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include "platform/qt/QtPictureClipboard.h"
#include "support/QtApp.h"

namespace qel::platform {
namespace {

class QtPictureClipboardTest : public ::testing::Test {
protected:
    void SetUp() override { test::EnsureQApplication(); }
    void TearDown() override { QGuiApplication::clipboard()->clear(); }
    QtPictureClipboard clipboard_;
};

QImage HalfRedTransparent(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.fillRect(0, 0, width / 2, height, Qt::red);
    return image;
}

TEST_F(QtPictureClipboardTest, AnImageComesFlattenedOnWhiteAndNoLargerThanAsked) {
    QGuiApplication::clipboard()->setImage(HalfRedTransparent(400, 100));
    ASSERT_TRUE(clipboard_.HasPicture());
    const std::optional<PastablePicture> big = clipboard_.GetPicture(1000);
    ASSERT_TRUE(big);
    EXPECT_TRUE(big->Metafile.empty());
    ASSERT_EQ(big->Width, 400);
    ASSERT_EQ(big->Height, 100);
    ASSERT_EQ(big->Pixels.size(), 400u * 100u);
    EXPECT_EQ(big->Pixels[50 * 400 + 10], 0xFF0000u);
    EXPECT_EQ(big->Pixels[50 * 400 + 390], 0xFFFFFFu);  // transparent shows white
    // Scaled to 200 a side, the shape kept.
    const std::optional<PastablePicture> small = clipboard_.GetPicture(200);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->Width, 200);
    EXPECT_EQ(small->Height, 50);
    EXPECT_EQ(small->Pixels.size(), 200u * 50u);
}

TEST_F(QtPictureClipboardTest, AMetafileIsTakenBeforeAnImageAndClearLeavesNothing) {
    auto* data = new QMimeData;
    const QByteArray wmf("\x01\x00\x09\x00\x00\x03", 6);
    data->setData("image/x-wmf", wmf);
    data->setImageData(HalfRedTransparent(4, 4));
    QGuiApplication::clipboard()->setMimeData(data);
    const std::optional<PastablePicture> p = clipboard_.GetPicture(100);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Metafile, std::vector<uint8_t>(wmf.begin(), wmf.end()));
    EXPECT_TRUE(p->Pixels.empty());
    clipboard_.Clear();
    EXPECT_FALSE(clipboard_.HasPicture());
    EXPECT_FALSE(clipboard_.GetPicture(100));
    QGuiApplication::clipboard()->setText("no picture");
    EXPECT_FALSE(clipboard_.HasPicture());
    EXPECT_FALSE(clipboard_.GetPicture(100));
}

}  // namespace
}  // namespace qel::platform
