#pragma once

// Picture files made byte by byte, for the depths and the damaged headers
// that Qt's own writer never produces.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QSize>

#include <optional>

namespace PictureFiles {

inline void putLE(QByteArray &Bytes, int At, quint32 Value, int Size)
{
    for (int i = 0; i < Size; ++i)
        Bytes[At + i] = char((Value >> (8 * i)) & 0xFF);
}

// A BMP file of Size with Bits bits per pixel (BITMAPINFOHEADER, no
// compression, a grey palette below 16 bits), all pixels 0. Announced, when
// given, is the size its header claims instead, while only the rows of Size
// follow: a damaged or truncated file.
inline QByteArray Bmp(QSize Size, int Bits, std::optional<QSize> Announced = std::nullopt)
{
    const int colours = Bits <= 8 ? 1 << Bits : 0;
    const int stride = (Size.width() * Bits + 31) / 32 * 4;
    const int offset = 14 + 40 + 4 * colours;
    QByteArray bytes(offset + stride * Size.height(), '\0');
    const QSize header = Announced.value_or(Size);
    bytes[0] = 'B';
    bytes[1] = 'M';
    putLE(bytes, 2, quint32(bytes.size()), 4);
    putLE(bytes, 10, quint32(offset), 4);
    putLE(bytes, 14, 40, 4);
    putLE(bytes, 18, quint32(header.width()), 4);
    putLE(bytes, 22, quint32(header.height()), 4);
    putLE(bytes, 26, 1, 2);
    putLE(bytes, 28, quint32(Bits), 2);
    putLE(bytes, 34, quint32(stride * Size.height()), 4);
    for (int i = 0; i < colours; ++i) {
        const int grey = colours > 1 ? i * 255 / (colours - 1) : 0;
        for (int c = 0; c < 3; ++c)
            bytes[54 + 4 * i + c] = char(grey);
    }
    return bytes;
}

// A white picture of Size in Format.
inline QByteArray Encoded(QSize Size, const char *Format)
{
    QImage image(Size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, Format);
    return bytes;
}

// A JPEG file of Size; Announced, when given, is written into its frame
// header in place of Size.
inline QByteArray Jpeg(QSize Size, std::optional<QSize> Announced = std::nullopt)
{
    QByteArray bytes = Encoded(Size, "JPEG");
    if (Announced) {
        // The baseline frame header: FF C0, length, precision, height, width.
        const qsizetype sof = bytes.indexOf(QByteArray("\xFF\xC0", 2));
        if (sof >= 0) {
            bytes[sof + 5] = char(Announced->height() >> 8);
            bytes[sof + 6] = char(Announced->height() & 0xFF);
            bytes[sof + 7] = char(Announced->width() >> 8);
            bytes[sof + 8] = char(Announced->width() & 0xFF);
        }
    }
    return bytes;
}

} // namespace PictureFiles
