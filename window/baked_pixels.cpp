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

} // namespace

QPixmap BakedPixmap(const QString &resourcePath)
{
    const QResource resource(resourcePath);
    const uchar *data = resource.data();
    // Compiled in uncompressed: the pixels are used where they lie, with no decoding at all.
    if (!data || resource.compressionAlgorithm() != QResource::NoCompression
        || resource.size() < kHeaderSize || std::memcmp(data, "QLPX", 4) != 0)
        return {};
    const quint32 width = ReadNumber(data + 4);
    const quint32 height = ReadNumber(data + 8);
    const auto format = static_cast<QImage::Format>(ReadNumber(data + 12));
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied)
        return {};
    if (width == 0 || width > 0x4000 || height == 0 || height > 0x4000
        || resource.size() != kHeaderSize + qsizetype(width) * height * 4)
        return {};
    // QPixmap copies the pixels, so the image may point into the resource.
    const QImage pixels(data + kHeaderSize, int(width), int(height), int(width) * 4, format);
    return QPixmap::fromImage(pixels, Qt::NoFormatConversion);
}
