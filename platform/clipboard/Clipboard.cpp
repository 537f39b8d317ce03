// The clipboard through QClipboard. Only encoded bytes go in and come out: a foreign image is
// never handed to Qt's automatic conversion, which would decode it without our size check.
#include "platform/clipboard/Clipboard.h"

#include <QBuffer>
#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QMimeData>
#include <QThread>
#include <cstring>
#include <memory>
#include <string>

#include "platform/clipboard/ImageDecode.h"
#include "platform/clipboard/QImagePixels.h"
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

TImageOffer OfferOf(const QString& f) { return ImageOfferOf(f.toStdString()); }

}  // namespace

bool TClipboard::HasFormat(unsigned format) const {
    QClipboard* cb = Reach();
    if (format != CF_BITMAP) return false;
    const QMimeData* md = cb->mimeData(QClipboard::Clipboard);
    if (md == nullptr) return false;  // the offscreen clipboard after clear()
    for (const QString& f : md->formats())
        if (OfferOf(f) != TImageOffer::None || f == QLatin1String(kQtImage)) return true;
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
    for (const TImageOffer kind : {TImageOffer::Bmp, TImageOffer::Png, TImageOffer::Other})
        for (const QString& f : formats)
            if (OfferOf(f) == kind && !order.contains(f)) order << f;

    std::exception_ptr firstError;
    for (const QString& f : order) {
        try {
            const QByteArray bytes = md->data(f);
            // Decoded into `bitmap` only when whole: it is unchanged by a failure.
            DecodeImageOffer(f.toStdString(), reinterpret_cast<const uint8_t*>(bytes.constData()),
                             static_cast<size_t>(bytes.size()), bitmap);
            return;
        } catch (const Exception&) {
            if (!firstError) firstError = std::current_exception();
        }
    }
    if (firstError) std::rethrow_exception(firstError);

    // An image another part of this process put there as a QImage: already decoded, only
    // its size is checked.
    if (formats.contains(QLatin1String(kQtImage))) {
        BitmapFromQImage(qvariant_cast<QImage>(md->imageData()), bitmap);
        return;
    }
    throw EInvalidGraphic();
}

void TClipboard::Clear() { Reach()->clear(QClipboard::Clipboard); }

TClipboard* Clipboard() {
    static TClipboard clipboard;
    return &clipboard;
}
