/*
 * Moves pictures between the program and the desktop clipboard. Reading prefers a metafile's raw
 * bytes and otherwise takes a bitmap, shrunk and laid on white. Writing runs the caller's Draw
 * once for each form, an SVG and a bitmap, and offers both in a single QMimeData, because each
 * setMimeData replaces what was there. Draw must therefore give the same picture on every call.
 */
#include "platform/qt/QtPictureClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <string>
#include "platform/SvgSurface.h"
#include "platform/qt/QtDrawingSurface.h"

namespace qel::platform {

namespace {

// The media types under which desktops and converters offer a Windows metafile.
const char* const MetafileTypes[] = {"image/x-wmf", "image/wmf", "application/x-wmf", "application/x-msmetafile",
                                     "windows/metafile"};

// A bitmap beyond what memory can be asked for is not attempted.
constexpr qint64 MostBitmapPixels = qint64{1} << 28;

// The clipboard owns the data, so the pointer is used at once and not kept.
const QMimeData* Offered() {
    QClipboard* cb = QGuiApplication::clipboard();
    return cb ? cb->mimeData() : nullptr;
}

}  // namespace

void QtPictureClipboard::Clear() {
    if (QClipboard* cb = QGuiApplication::clipboard()) cb->clear();
}

// Looks only at the types offered: GetPicture can still return nothing when the data is empty or
// cannot be decoded.
bool QtPictureClipboard::HasPicture() {
    const QMimeData* data = Offered();
    if (!data) return false;
    for (const char* type : MetafileTypes)
        if (data->hasFormat(type)) return true;
    return data->hasImage();
}

std::optional<PastablePicture> QtPictureClipboard::GetPicture(int32_t maxSide) {
    const QMimeData* data = Offered();
    if (!data) return std::nullopt;
    PastablePicture picture;
    for (const char* type : MetafileTypes) {
        if (!data->hasFormat(type)) continue;
        const QByteArray bytes = data->data(type);
        // An empty entry is passed over, so a later type or the bitmap can still serve.
        if (bytes.isEmpty()) continue;
        // The bytes go out undecoded, and the pixel fields are not filled in.
        picture.Metafile.assign(bytes.begin(), bytes.end());
        return picture;
    }
    if (!data->hasImage()) return std::nullopt;
    // Qt refuses an image beyond its allocation limit: it comes back null.
    QImage image = qvariant_cast<QImage>(data->imageData());
    if (image.isNull() || maxSide < 1) return std::nullopt;
    // Only larger images are scaled, in proportion: 4000 by 1000 with maxSide 1000 becomes 1000 by
    // 250.
    if (image.width() > maxSide || image.height() > maxSide)
        image = image.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage flat(image.size(), QImage::Format_RGB32);
    if (flat.isNull()) return std::nullopt;
    // The result has no transparency, so see-through parts of the image show white.
    flat.fill(Qt::white);
    {
        // The block ends the painter before the pixels are read.
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
    }
    picture.Width = flat.width();
    picture.Height = flat.height();
    picture.Pixels.reserve(static_cast<std::size_t>(picture.Width) * static_cast<std::size_t>(picture.Height));
    for (int y = 0; y < flat.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(flat.constScanLine(y));
        // The unused top byte is cleared: 0xFFFF0000 is stored as 0xFF0000.
        for (int x = 0; x < flat.width(); ++x) picture.Pixels.push_back(row[x] & 0xFFFFFFu);
    }
    return picture;
}

// The size is multiplied in 64 bits, as 50000 by 50000 overflows 32. The limit is 2^28 =
// 268,435,456 pixels, so 20000 by 20000 goes as SVG alone, and true then means that the SVG was
// set.
bool QtPictureClipboard::SetPicture(const ClipboardPicture& picture) {
    QClipboard* cb = QGuiApplication::clipboard();
    if (!cb || picture.Width <= 0 || picture.Height <= 0 || !picture.Draw) return false;
    // A picture too large for an image in memory goes as its SVG alone.
    if (qint64{picture.Width} * picture.Height > MostBitmapPixels)
        return SetPictureAndBitmap(picture, ClipboardPicture{}, false) != PictureCopy::Nothing;
    QImage image(picture.Width, picture.Height, QImage::Format_RGB32);
    image.fill(Qt::white);
    std::string svg;
    {
        QPainter painter(&image);
        QtDrawingSurface measure(painter);
        {
            // The inner block destroys the frame surface, which takes its move and scale off the
            // painter before measure is used.
            QtFrameSurface surface(painter, picture.Frame);
            picture.Draw(surface);
        }
        // The SVG measures its text with the image's fonts.
        SvgSurface vector(measure, picture.Width, picture.Height);
        picture.Draw(vector);
        svg = vector.Document();
    }
    auto* data = new QMimeData;
    data->setImageData(image);
    data->setData("image/svg+xml", QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
    // The clipboard takes ownership of data, so it is not deleted here.
    cb->setMimeData(data);
    return true;
}

// Without a drawable vector picture the clipboard is left untouched. A missing, oversized or
// unallocatable bitmap is no failure: the SVG goes alone and the result says so.
PictureCopy QtPictureClipboard::SetPictureAndBitmap(const ClipboardPicture& vector, const ClipboardPicture& bitmap,
                                                    bool monochrome) {
    QClipboard* cb = QGuiApplication::clipboard();
    if (!cb || vector.Width <= 0 || vector.Height <= 0 || !vector.Draw) return PictureCopy::Nothing;
    std::string svg;
    {
        // One pixel is enough, as this image only gives the fonts a device to be measured on.
        QImage measure(1, 1, QImage::Format_RGB32);
        QPainter painter(&measure);
        QtDrawingSurface surface(painter);
        SvgSurface out(surface, vector.Width, vector.Height);
        vector.Draw(out);
        svg = out.Document();
    }
    auto* data = new QMimeData;
    data->setData("image/svg+xml", QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
    const qint64 pixels = qint64{bitmap.Width} * bitmap.Height;
    // Stays null unless the bitmap passes the checks below; a failed allocation leaves it null
    // too.
    QImage image;
    if (bitmap.Width > 0 && bitmap.Height > 0 && pixels <= MostBitmapPixels && bitmap.Draw)
        image = QImage(bitmap.Width, bitmap.Height, QImage::Format_RGB32);
    if (image.isNull()) {
        cb->setMimeData(data);
        return PictureCopy::VectorOnly;
    }
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QtFrameSurface surface(painter, bitmap.Frame);
        bitmap.Draw(surface);
    }
    if (monochrome) {
        // ThresholdDither turns each pixel black or white by its own brightness, without a dot
        // pattern.
        image = image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    } else {
        // The sixteen colours of the plot palette.
        QList<QRgb> table;
        for (QRgb c : {0xFF000000u, 0xFF800000u, 0xFF008000u, 0xFF808000u, 0xFF000080u, 0xFF800080u, 0xFF008080u,
                       0xFF808080u, 0xFFC0C0C0u, 0xFFFF0000u, 0xFF00FF00u, 0xFFFFFF00u, 0xFF0000FFu, 0xFFFF00FFu,
                       0xFF00FFFFu, 0xFFFFFFFFu})
            table.append(c);
        // Each pixel takes the nearest colour of the table: a light grey 0xD0D0D0 from a smoothed
        // edge becomes 0xC0C0C0, not white.
        image = image.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither);
    }
    data->setImageData(image);
    cb->setMimeData(data);
    return PictureCopy::Both;
}

}  // namespace qel::platform
