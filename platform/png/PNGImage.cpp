/*
 * Repacks a bitmap's 32-bit pixels into a three-byte Qt image and has Qt's writer encode that into
 * memory; saving passes the finished bytes on to the file replacement.
 */
#include "platform/png/PNGImage.h"
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include "platform/files/SafeFile.h"
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/Exceptions.h"

namespace {
class EPNG : public Exception {
public:
    explicit EPNG(const std::string& reason) : Exception("PNG error: " + reason) {}
};
}  // namespace

std::vector<uint8_t> EncodePng(const TBitmap& bitmap) {
    if (bitmap.Empty()) throw EPNG("the bitmap is empty");
    // Three bytes a pixel, red first: what the PNG writer stores as 8-bit RGB without alpha.
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB888);
    if (image.isNull()) throw EPNG("out of memory");
    for (int y = 0; y < bitmap.Height(); ++y) {
        const uint32_t* from = bitmap.ScanLine(y);
        // QImage pads each row to a multiple of four bytes, so the start is fetched per row: 3
        // pixels fill 9 bytes of a 12-byte row.
        uchar* to = image.scanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            // Each cast keeps the low eight bits: 0x00123456 becomes 0x12, 0x34, 0x56, and the
            // pixel's top byte is dropped.
            to[3 * x] = static_cast<uchar>(from[x] >> 16);
            to[3 * x + 1] = static_cast<uchar>(from[x] >> 8);
            to[3 * x + 2] = static_cast<uchar>(from[x]);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) throw EPNG(writer.errorString().toStdString());
    return {bytes.begin(), bytes.end()};
}

void SavePngFile(const TBitmap& bitmap, const std::string& fileName) {
    WriteFileReplacing(fileName, EncodePng(bitmap));
}
