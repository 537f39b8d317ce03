// The clipboard through QClipboard. Only encoded bytes go in and come out: a foreign image is
// never handed to Qt's automatic conversion, which would decode it without our size check.
#include "platform/clipboard/Clipboard.h"

#include <QBuffer>
#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeData>
#include <QPainter>
#include <QThread>
#include <cstring>
#include <memory>
#include <string>

#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/Bmp.h"
#include "toolkit/canvas/Exceptions.h"

namespace {

const char* const kPng = "image/png";
const char* const kBmpTypes[] = {"image/bmp", "image/x-bmp", "image/x-ms-bmp"};
const char* const kQtImage = "application/x-qt-image";

QClipboard* Reach() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (app == nullptr || QThread::currentThread() != app->thread()) throw EClipboardException();
    QClipboard* cb = QGuiApplication::clipboard();
    if (cb == nullptr) throw EClipboardException();
    return cb;
}

bool IsBmpType(const QString& f) {
    for (const char* t : kBmpTypes)
        if (f.compare(QLatin1String(t), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Image types other than BMP that Qt's readers decode (PNG, JPEG, GIF, ...).
bool IsReadableImageType(const QString& f) {
    if (!f.startsWith(QLatin1String("image/"), Qt::CaseInsensitive)) return false;
    static const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
    const QByteArray lower = f.toLatin1().toLower();
    for (const QByteArray& m : readable)
        if (m.toLower() == lower) return true;
    return false;
}

void CheckSize(int w, int h) {
    if (w <= 0 || h <= 0) throw EInvalidGraphic();
    if (w > kMaxClipboardSide || h > kMaxClipboardSide || int64_t{w} * int64_t{h} > kMaxClipboardPixels)
        throw EOutOfResources("The clipboard image of " + std::to_string(w) + " x " + std::to_string(h) +
                              " pixels is too large");
}

// Any QImage as opaque 32-bit pixels; transparency is composed over white.
QImage ToRgb32(QImage img) {
    img.setDevicePixelRatio(1.0);
    if (!img.hasAlphaChannel()) return img.convertToFormat(QImage::Format_RGB32);
    QImage out(img.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, img);
    p.end();
    return out;
}

void FromQImage(const QImage& image, TBitmap& out) {
    CheckSize(image.width(), image.height());
    const QImage rgb = ToRgb32(image);
    if (rgb.isNull()) throw EInvalidGraphic();
    out.SetSize(rgb.width(), rgb.height());
    out.SetPixelFormat(pf32bit);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* src = reinterpret_cast<const uint32_t*>(rgb.constScanLine(y));
        uint32_t* dst = out.ScanLine(y);
        // Format_RGB32 is 0xFFRRGGBB, the surface's layout; the fourth byte is kept opaque.
        for (int x = 0; x < rgb.width(); ++x) dst[x] = src[x] | kPixelOpaque;
    }
}

// Decodes PNG and the other types Qt reads: the header is read first and the image refused
// before any pixel memory exists if it claims too much.
void DecodeWithReader(const QByteArray& bytes, TBitmap& out) {
    QByteArray data = bytes;  // QBuffer needs a non-const array; this shares, not copies
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly)) throw EInvalidGraphic();
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (!size.isValid()) throw EInvalidGraphic();
    CheckSize(size.width(), size.height());
    QImage image;
    if (!reader.read(&image) || image.isNull()) throw EInvalidGraphic();
    FromQImage(image, out);
}

void DecodeBmp(const QByteArray& bytes, TBitmap& out) {
    ReadBmp(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()), out);
    out.SetPixelFormat(pf32bit);
}

}  // namespace

bool TClipboard::HasFormat(unsigned format) const {
    QClipboard* cb = Reach();
    if (format != CF_BITMAP) return false;
    const QMimeData* md = cb->mimeData(QClipboard::Clipboard);
    if (md == nullptr) return false;  // the offscreen clipboard after clear()
    for (const QString& f : md->formats())
        if (IsBmpType(f) || IsReadableImageType(f) || f == QLatin1String(kQtImage)) return true;
    return false;
}

void TClipboard::Assign(const TBitmap& bitmap) {
    QClipboard* cb = Reach();
    if (bitmap.Empty()) {
        cb->clear(QClipboard::Clipboard);
        return;
    }
    // The surface's rows are Format_RGB32 already; the wrapper reads them without a copy.
    const TSurface& surface = bitmap.Surface();
    const QImage image(reinterpret_cast<const uchar*>(surface.Data()), surface.Width(), surface.Height(),
                       static_cast<qsizetype>(surface.StrideBytes()), QImage::Format_RGB32);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        if (!writer.write(image)) throw EOutOfResources("The bitmap could not be put on the clipboard");
    }
    // BMP at 24 bits a pixel: the variant every reader takes, with no fourth byte to misread
    // as transparency.
    TBitmap copy;
    copy.Assign(bitmap);
    copy.SetPixelFormat(pf24bit);
    const std::vector<uint8_t> bmp = WriteBmp(copy);
    const QByteArray bmpBytes(reinterpret_cast<const char*>(bmp.data()), static_cast<qsizetype>(bmp.size()));

    auto md = std::make_unique<QMimeData>();
    md->setData(QLatin1String(kPng), png);
    md->setData(QLatin1String(kBmpTypes[0]), bmpBytes);
    md->setData(QLatin1String(kBmpTypes[1]), bmpBytes);
    cb->setMimeData(md.release(), QClipboard::Clipboard);  // the clipboard owns it now
}

void TClipboard::AssignTo(TBitmap& bitmap) const {
    QClipboard* cb = Reach();
    const QMimeData* md = cb->mimeData(QClipboard::Clipboard);
    if (md == nullptr) throw EInvalidGraphic();
    const QStringList formats = md->formats();

    // BMP through our own reader first, then PNG, then whatever else Qt reads. A damaged
    // offer does not hide a good one in another format; with none good the first error stands.
    QStringList order;
    for (const QString& f : formats)
        if (IsBmpType(f)) order << f;
    for (const QString& f : formats)
        if (f.compare(QLatin1String(kPng), Qt::CaseInsensitive) == 0) order << f;
    for (const QString& f : formats)
        if (!IsBmpType(f) && IsReadableImageType(f) && !order.contains(f)) order << f;

    TBitmap decoded;
    std::exception_ptr firstError;
    for (const QString& f : order) {
        try {
            const QByteArray bytes = md->data(f);
            if (bytes.isEmpty()) throw EInvalidGraphic();
            if (IsBmpType(f)) DecodeBmp(bytes, decoded);
            else DecodeWithReader(bytes, decoded);
            bitmap.Assign(decoded);
            return;
        } catch (const Exception&) {
            if (!firstError) firstError = std::current_exception();
        }
    }
    if (firstError) std::rethrow_exception(firstError);

    // An image another part of this process put there as a QImage: already decoded, only
    // its size is checked.
    if (formats.contains(QLatin1String(kQtImage))) {
        const QImage image = qvariant_cast<QImage>(md->imageData());
        if (image.isNull()) throw EInvalidGraphic();
        FromQImage(image, decoded);
        bitmap.Assign(decoded);
        return;
    }
    throw EInvalidGraphic();
}

void TClipboard::Clear() { Reach()->clear(QClipboard::Clipboard); }

TClipboard* Clipboard() {
    static TClipboard clipboard;
    return &clipboard;
}
