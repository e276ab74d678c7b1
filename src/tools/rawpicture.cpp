// Build tool: turns one of the program's PNG pictures into the form it is read in at run time
// (ReadPicture): width and height as 32-bit numbers, then the premultiplied ARGB32 pixels row by
// row, all in the build machine's byte order. Reading that costs a copy, where a PNG costs a
// decoder.
//   rawpicture IN.png OUT.raw
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <cstdint>
#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: rawpicture IN.png OUT.raw\n");
        return 2;
    }
    QImageReader reader(QString::fromLocal8Bit(argv[1]), "png");
    const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        std::fprintf(stderr, "rawpicture: %s: %s\n", argv[1], qPrintable(reader.errorString()));
        return 1;
    }
    QFile out(QString::fromLocal8Bit(argv[2]));
    const std::uint32_t size[2] = {std::uint32_t(image.width()), std::uint32_t(image.height())};
    bool ok = out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
              out.write(reinterpret_cast<const char *>(size), sizeof size) == sizeof size;
    for (int y = 0; ok && y < image.height(); ++y)
        ok = out.write(reinterpret_cast<const char *>(image.constScanLine(y)),
                       qint64(image.width()) * 4) == qint64(image.width()) * 4;
    if (!ok || !out.flush()) {
        std::fprintf(stderr, "rawpicture: %s: %s\n", argv[2], qPrintable(out.errorString()));
        out.remove();
        return 1;
    }
    return 0;
}
