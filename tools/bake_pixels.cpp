// Decodes a picture at build time into the pixels the window draws, so that starting the program
// decodes nothing and loads no image plugin. Output: "QLPX", then width, height and the QImage
// format as little-endian 32-bit numbers, then the rows, 4 bytes a pixel.
#include <QFile>
#include <QImage>

#include <array>
#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fputs("usage: bake_pixels PICTURE OUTPUT\n", stderr);
        return 2;
    }
    QImage image(QString::fromLocal8Bit(argv[1]));
    if (image.isNull()) {
        std::fprintf(stderr, "bake_pixels: cannot read %s\n", argv[1]);
        return 1;
    }
    image = image.convertToFormat(
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);

    QFile output(QString::fromLocal8Bit(argv[2]));
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "bake_pixels: cannot write %s\n", argv[2]);
        return 1;
    }
    output.write("QLPX", 4);
    const std::array<quint32, 3> header {
        quint32(image.width()), quint32(image.height()), quint32(image.format())};
    for (const quint32 value : header) {
        const std::array<char, 4> bytes {
            char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
        output.write(bytes.data(), bytes.size());
    }
    for (int y = 0; y < image.height(); ++y)
        output.write(
            reinterpret_cast<const char *>(image.constScanLine(y)), 4 * qint64(image.width()));
    return output.error() == QFileDevice::NoError ? 0 : 1;
}
