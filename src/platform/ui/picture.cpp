/*
 * Builds a pixmap from a resource that holds width and height as 32-bit numbers, then four bytes
 * for each pixel.
 */
#include "platform/ui/picture.h"

#include <QImage>
#include <QResource>

#include <cstdint>
#include <cstring>

QPixmap ReadPicture(const QString &name)
{
    const QResource resource(QStringLiteral(":/pictures/%1.raw").arg(name));
    const QByteArray data = resource.uncompressedData();
    std::uint32_t size[2];
    if (data.size() < qsizetype(sizeof size))
        return {};
    std::memcpy(size, data.constData(), sizeof size);
    const qint64 bytes = qint64(size[0]) * size[1] * 4;
    // The length must match exactly: 16 by 16 pixels take 8 + 1024 = 1032 bytes.
    if (size[0] > 4096 || size[1] > 4096 || data.size() != qsizetype(sizeof size) + bytes)
        return {};
    QImage image{int(size[0]), int(size[1]), QImage::Format_ARGB32_Premultiplied};
    // One copy is enough because rows of a 32-bit format have no padding.
    std::memcpy(image.bits(), data.constData() + sizeof size, size_t(bytes));
    return QPixmap::fromImage(std::move(image));
}
