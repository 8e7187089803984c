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

bool QtPictureClipboard::SetPicture(const ClipboardPicture& picture) {
    QClipboard* cb = QGuiApplication::clipboard();
    if (!cb || picture.Width <= 0 || picture.Height <= 0 || !picture.Draw) return false;
    QImage image(picture.Width, picture.Height, QImage::Format_RGB32);
    image.fill(Qt::white);
    std::string svg;
    {
        QPainter painter(&image);
        QtDrawingSurface surface(painter);
        picture.Draw(surface);
        // The SVG measures its text with the image's fonts.
        SvgSurface vector(surface, picture.Width, picture.Height);
        picture.Draw(vector);
        svg = vector.Document();
    }
    auto* data = new QMimeData;
    data->setImageData(image);
    data->setData("image/svg+xml", QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
    cb->setMimeData(data);
    return true;
}

}  // namespace qel::platform
