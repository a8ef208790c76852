#include "window/baked_pixels.h"

#include <QImage>
#include <QResource>

#include <cstring>

namespace {

constexpr qsizetype kHeaderSize = 16;

quint32 ReadNumber(const uchar *bytes)
{
    return quint32(bytes[0]) | quint32(bytes[1]) << 8 | quint32(bytes[2]) << 16
        | quint32(bytes[3]) << 24;
}

// The pixels as an image that points into the data, or a null image.
QImage PixelsIn(const uchar *data, qsizetype size)
{
    if (!data || size < kHeaderSize || std::memcmp(data, "QLPX", 4) != 0)
        return {};
    const quint32 width = ReadNumber(data + 4);
    const quint32 height = ReadNumber(data + 8);
    const auto format = static_cast<QImage::Format>(ReadNumber(data + 12));
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied)
        return {};
    if (width == 0 || width > 0x4000 || height == 0 || height > 0x4000
        || size != kHeaderSize + qsizetype(width) * height * 4)
        return {};
    return QImage(data + kHeaderSize, int(width), int(height), qsizetype(width) * 4, format);
}

} // namespace

QPixmap BakedPixmap(const QString &resourcePath)
{
    const QResource resource(resourcePath);
    // Compiled in uncompressed, the pixels are used where they lie, with no decoding at all: the
    // pixmap may share them, as they last as long as the program. The Windows build compresses
    // them; they are inflated once here, and the pixmap gets its own copy.
    switch (resource.compressionAlgorithm()) {
    case QResource::NoCompression:
        return QPixmap::fromImage(
            PixelsIn(resource.data(), resource.size()), Qt::NoFormatConversion);
    case QResource::ZlibCompression: {
        const QByteArray inflated = resource.uncompressedData();
        const QImage pixels =
            PixelsIn(reinterpret_cast<const uchar *>(inflated.constData()), inflated.size());
        return QPixmap::fromImage(pixels.copy(), Qt::NoFormatConversion);
    }
    default:
        return {};
    }
}
