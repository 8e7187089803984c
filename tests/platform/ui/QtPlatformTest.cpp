#include <gtest/gtest.h>
#include <filesystem>
#include <QAbstractButton>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QEventLoop>
#include <QKeyEvent>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QWidget>
#include <QTimer>
#include "platform/qt/QtPictureClipboard.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/SymbolText.h"
#include "platform/qt/TextCodec.h"
#include "support/QtApp.h"
#include "support/QelTest.h"

namespace qel::platform {
namespace {

class QtPlatformTest : public ::testing::Test {
protected:
    void SetUp() override { test::EnsureQApplication(); }
};

// Clicks the button with the given text of the message box once it is open.
void ClickWhenShown(const QString& buttonText) {
    QTimer::singleShot(0, [buttonText] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible()) continue;
            for (QAbstractButton* b : box->buttons()) {
                if (b->text().remove('&') == buttonText) { b->click(); return; }
            }
        }
    });
}

TEST_F(QtPlatformTest, MessageBoxButtonsGiveTheirResults) {
    QtPlatform p;
    struct Case { MessageButtons buttons; QString click; int32_t result; };
    const Case cases[] = {
        {MessageButtons::OK, "OK", mrOK},
        {MessageButtons::OKCancel, "Cancel", mrCancel},
        {MessageButtons::YesNo, "No", mrNo},
        {MessageButtons::YesNoAll, "All", mrAll},
        {MessageButtons::YesNoAll, "Yes", mrYes},
        {MessageButtons::YesNoCancel, "Cancel", mrCancel},
        {MessageButtons::YesNoCancel, "No", mrNo},
    };
    for (const auto& c : cases) {
        ClickWhenShown(c.click);
        MessageBoxRequest r;
        r.text = "Question?";
        r.buttons = c.buttons;
        EXPECT_EQ(p.ShowMessageBox(r), c.result) << c.click.toStdString();
    }
}

TEST_F(QtPlatformTest, EscPressesAreQueuedForThePoll) {
    QtPlatform p;
    QWidget w;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QApplication::sendEvent(&w, &other);
    QApplication::sendEvent(&w, &press);
    auto m = p.TakeKeyMessage();
    ASSERT_TRUE(m.has_value());
    EXPECT_TRUE(m->keyDown);
    EXPECT_TRUE(m->isEsc());
    EXPECT_FALSE(p.TakeKeyMessage().has_value());
}

// A key goes to the focus widget and then up to each parent that leaves it: the
// poll must see one press, or one Esc cancels several calculations.
TEST_F(QtPlatformTest, AnEscPassedUpToParentWidgetsIsQueuedOnce) {
    QtPlatform p;
    QWidget parent;
    QWidget child(&parent);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&child, &press);
    QApplication::sendEvent(&child, &release);
    auto down = p.TakeKeyMessage();
    auto up = p.TakeKeyMessage();
    ASSERT_TRUE(down.has_value() && up.has_value());
    EXPECT_TRUE(down->keyDown);
    EXPECT_FALSE(up->keyDown);
    EXPECT_FALSE(p.TakeKeyMessage().has_value());
}

// Esc pressed in the editor while nothing runs is the editor's key; once the program
// has waited for input again it must not stop the next calculation.
TEST_F(QtPlatformTest, AnEscHandledWhileIdleIsNotPendingForTheNextCalculation) {
    QtPlatform p;
    QWidget w;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&w, &press);
    QEventLoop idle;
    QTimer::singleShot(30, &idle, &QEventLoop::quit);
    idle.exec();
    EXPECT_FALSE(p.TakeKeyMessage().has_value());
}

// A window closed while a macro runs outside the event loop (a table window whose
// table went with the document that an OPEN replaced) is freed at the next pass
// over the pending messages, not kept until the loop starts: a macro of thousands
// of OPEN lines stays in the same memory. Inside the loop, a window closed by a
// handler still running is left to the loop.
TEST_F(QtPlatformTest, WindowsClosedOutsideTheEventLoopAreFreedAtTheNextPass) {
    QtPlatform p;
    for (int pass = 0; pass < 3; ++pass) {
        QPointer<QWidget> closed = new QWidget;
        closed->deleteLater();
        p.ProcessPendingMessages();
        EXPECT_TRUE(closed.isNull()) << "pass " << pass;
    }
    QPointer<QWidget> underHandler;
    bool keptWhileHandled = false;
    QEventLoop loop;
    QTimer::singleShot(0, [&] {
        underHandler = new QWidget;
        underHandler->deleteLater();
        p.ProcessPendingMessages();
        keptWhileHandled = !underHandler.isNull();
        loop.quit();
    });
    loop.exec();
    EXPECT_TRUE(keptWhileHandled);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(underHandler.isNull());
}

TEST_F(QtPlatformTest, ClipboardCarriesWindows1252Text) {
    QtPlatform p;
    std::string text = "T\xB0" "C \x80 \x96";  // degree sign, euro sign, en dash
    ASSERT_TRUE(p.SetText(text));
    auto back = p.GetText();
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, text);
}

// Save As: a name typed without an extension takes the extension of the form chosen
// in "Files of type", as the user chose it in the dialog's list; a form that names
// none (All files) leaves the request's. "plain" under Text files was saved as
// plain.QEL, a document where the user asked for text.
TEST_F(QtPlatformTest, ASavedNameWithoutExtensionTakesTheOneOfTheChosenFileType) {
    QtPlatform p;
    const std::string folder = test::MakeTempFolder();
    const struct {
        int chosen;  // 0-based in the list; -1: the one the request proposes
        const char* name;
        const char* saved;
    } cases[] = {
        {-1, "plain", "plain.QEL"},   {3, "plain", "plain.TXT"}, {1, "lib", "lib.LIB"},
        {3, "cycle.qel", "cycle.qel"}, {4, "any", "any.QEL"},    {0, "doc", "doc.QEL"},
    };
    for (const auto& c : cases) {
        QTimer::singleShot(0, [&c] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QFileDialog*>(w);
                if (!dialog || !dialog->isVisible()) continue;
                auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                if (!types || !name) return;
                if (c.chosen >= 0) {
                    types->setCurrentIndex(c.chosen);
                    emit types->activated(c.chosen);
                    emit types->textActivated(types->itemText(c.chosen));
                }
                name->setText(QString::fromLatin1(c.name));
                QMetaObject::invokeMethod(dialog, "accept");
                return;
            }
        });
        FileDialogRequest r;
        r.title = "Save As";
        r.filter = "QEL file (*.QEL)|*.QEL|Library file (*.LIB)|*.LIB|Export file (*.XPT)|*.XPT|"
                   "Text files (*.TXT)|*.TXT|All files (*.*)|*.*";
        r.defaultExtension = "QEL";
        r.initialFolder = folder;
        const auto chosen = p.SaveFile(r);
        ASSERT_TRUE(chosen.has_value()) << c.name;
        EXPECT_EQ(chosen->files.front(), folder + "/" + c.saved) << c.chosen;
    }
    std::filesystem::remove_all(folder);
}

TEST(TextCodecTest, RoundTripsEveryByte) {
    std::string all;
    for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
    EXPECT_EQ(ToWindows1252(FromWindows1252(all)), all);
    EXPECT_EQ(FromWindows1252("\x80"), QString(QChar(0x20AC)));
    EXPECT_EQ(ToWindows1252(QString(QChar(0x4E2D))), "?");
}

// A picture goes to the clipboard as an SVG document and a PNG image; one too large
// for an image in memory (a long copy of formatted equations) as its SVG alone.
TEST_F(QtPlatformTest, PicturesGoAsSvgAndImageAndHugeOnesAsSvgAlone) {
    QtPictureClipboard clipboard;
    const struct {
        int32_t width, height;
        bool image;
    } cases[] = {{120, 80, true}, {2000, 400000, false}};
    for (const auto& c : cases) {
        ClipboardPicture picture;
        picture.Width = c.width;
        picture.Height = c.height;
        picture.Draw = [](DrawingSurface& s) { s.DrawLine(10, 10, 100, 60); };
        ASSERT_TRUE(clipboard.SetPicture(picture)) << c.height;
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(data, nullptr);
        EXPECT_TRUE(data->data("image/svg+xml").contains("<line")) << c.height;
        EXPECT_EQ(data->hasImage(), c.image) << c.height;
        if (c.image) {
            EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).size(), QSize(c.width, c.height));
        }
    }
}

// The signs the formatted equations write in the Symbol face, and the middle dot and
// en dash of the plain face, reach the screen, the printer and the pictures as their
// own characters.
TEST(SymbolTextTest, SymbolCodesBecomeTheirCharacters) {
    const struct {
        const char* symbol;
        char16_t shown;
    } cases[] = {
        {"\xF2", 0x222B},  // integral
        {"S", 0x03A3},      // summation sign
        {"P", 0x03A0},      // product sign
        {"p", 0x03C0},      // pi
        {"\xA5", 0x221E},  // infinity
        {"\xB0", 0x00B0},  // degree
        {"\xD0", 0x2220},  // angle
        {"r", 0x03C1},      // rho
        {"w", 0x03C9},      // omega
        {"D", 0x0394},      // capital delta
    };
    for (const auto& c : cases) EXPECT_EQ(SymbolText(c.symbol), QString(QChar(c.shown))) << c.symbol;
    EXPECT_EQ(FromWindows1252(" \xB7 "), QString::fromUtf16(u" \u00B7 "));
    EXPECT_EQ(FromWindows1252(" \x96 "), QString::fromUtf16(u" \u2013 "));
}

}  // namespace
}  // namespace qel::platform
