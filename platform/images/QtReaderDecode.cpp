/*
 * Tells whether Qt reads a MIME type, and decodes bytes through Qt, checking the header's size
 * before reading pixels and touching `out` last, so an earlier refusal leaves it unchanged.
 */
#include "platform/images/QtReaderDecode.h"
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QList>
#include "platform/clipboard/QImagePixels.h"
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/Exceptions.h"
#include "toolkit/canvas/ImageLimit.h"

// Only Qt's names are lower-cased here, so a `type` with capitals finds nothing.
bool QtReadsType(const std::string& type) {
    static const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
    for (const QByteArray& m : readable)
        if (m.toLower().toStdString() == type) return true;
    return false;
}

// The reader's own allocation limit (lower than ours by default, which refused valid images of
// 36 Mpx and up) is set from ours.
void DecodeWithQtReader(const uint8_t* data, size_t size, TBitmap& out) {
    // Wraps `data` without copying, so the caller's bytes must stay until the read below is done.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) throw EInvalidGraphic();
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    reader.setAllocationLimit(kMaxImageDecodeMiB);
    const QSize claimed = reader.size();
    if (!claimed.isValid()) throw EInvalidGraphic();
    CheckImageSize(claimed.width(), claimed.height());
    // Widened to 64 bits, since 50,000 x 50,000 is past what a 32-bit int holds.
    if (int64_t{claimed.width()} * claimed.height() > kMaxImagePixels / 2)
        throw EOutOfResources(ImageTooLargeMessage(claimed.width(), claimed.height()));
    QImage image;
    if (!reader.read(&image) || image.isNull()) throw EInvalidGraphic();
    BitmapFromQImage(std::move(image), out);
}
