// The decoders of foreign images: ours for BMP and PNG, Qt's readers for the rest, each behind
// the one size check.
#include "platform/clipboard/ImageDecode.h"
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <algorithm>
#include <cctype>
#include <iterator>
#include "platform/clipboard/JpegReader.h"
#include "platform/clipboard/PngReader.h"
#include "platform/clipboard/QImagePixels.h"
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/Bmp.h"
#include "toolkit/canvas/Exceptions.h"
#include "toolkit/canvas/ImageLimit.h"

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Qt's readers for the remaining types. The header is read first and the image refused before
// any pixel memory exists if it claims too much; the reader's own allocation limit (lower than
// ours by default, which refused valid images of 36 Mpx and up) is set from ours.
void DecodeWithReader(const uint8_t* data, size_t size, TBitmap& out) {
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
    if (int64_t{claimed.width()} * claimed.height() > kMaxImagePixels / 2)
        throw EOutOfResources(ImageTooLargeMessage(claimed.width(), claimed.height()));
    QImage image;
    if (!reader.read(&image) || image.isNull()) throw EInvalidGraphic();
    BitmapFromQImage(std::move(image), out);
}

}  // namespace

TImageOffer ImageOfferOf(const std::string& type) {
    const std::string t = Lower(type);
    if (t == "image/bmp" || t == "image/x-bmp" || t == "image/x-ms-bmp") return TImageOffer::Bmp;
    if (t == "image/png") return TImageOffer::Png;
    if (t == "image/jpeg") return TImageOffer::Jpeg;
    // Qt's readers for the types whose header gives the size and whose decoding is plain.
    static const char* const viaQt[] = {"image/gif", "image/x-portable-bitmap", "image/x-portable-graymap",
                                        "image/x-portable-pixmap", "image/x-portable-anymap"};
    if (std::find(std::begin(viaQt), std::end(viaQt), t) == std::end(viaQt)) return TImageOffer::None;
    static const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
    for (const QByteArray& m : readable)
        if (m.toLower().toStdString() == t) return TImageOffer::Other;
    return TImageOffer::None;
}

void DecodeImageOffer(const std::string& type, const uint8_t* data, size_t size, TBitmap& out) {
    if (data == nullptr || size == 0) throw EInvalidGraphic();
    TBitmap decoded;
    switch (ImageOfferOf(type)) {
        case TImageOffer::Bmp:
            ReadBmp(data, size, decoded);
            decoded.SetPixelFormat(pf32bit);
            break;
        case TImageOffer::Png: ReadPng(data, size, decoded); break;
        case TImageOffer::Jpeg: ReadJpeg(data, size, decoded); break;
        case TImageOffer::Other: DecodeWithReader(data, size, decoded); break;
        case TImageOffer::None: throw EInvalidGraphic();
    }
    // Moved, not copied: the picture exists once.
    out.Surface() = std::move(decoded.Surface());
    out.SetPixelFormat(pf32bit);
}
