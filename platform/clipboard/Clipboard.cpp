// The clipboard through QClipboard for what this program puts there, and straight through the X
// server (XSelection.h) or the Wayland compositor (WlSelection.h) for what another program
// offers, so that a paste waits at most about two seconds in all and never holds more than the
// size limit of an offer. Only encoded bytes go in and come out: a foreign image is never handed
// to Qt's automatic conversion, which would decode it without our size check.
#include "platform/clipboard/Clipboard.h"

#include <QBuffer>
#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QThread>
#include <QCursor>
#include <xcb/xcb.h>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include "platform/clipboard/BusyPaste.h"
#include "platform/clipboard/ImageDecode.h"
#include "platform/clipboard/QImagePixels.h"
#include "platform/clipboard/WlSelection.h"
#include "platform/clipboard/XSelection.h"
#include "platform/images/ImageFormats.h"
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/Exceptions.h"
#include "toolkit/canvas/ImageLimit.h"

namespace {

const char* const kQtImage = "application/x-qt-image";

QClipboard* Reach() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (app == nullptr || QThread::currentThread() != app->thread()) throw EClipboardException();
    QClipboard* cb = QGuiApplication::clipboard();
    if (cb == nullptr) throw EClipboardException();
    return cb;
}

const TImageFormat* FormatOf(const QString& f) { return ImageFormatOfType(f.toStdString()); }

// The waits of one paste from another program: the list of types (also when HasFormat asks for
// it), the data of the best type, and one fallback to another kind of image.
constexpr auto kTargetsWait = std::chrono::milliseconds(500);
constexpr auto kPasteWait = std::chrono::milliseconds(2000);
constexpr auto kFallbackWait = std::chrono::milliseconds(500);
// No offer within the image limit is longer: every pixel at 4 bytes, and a MiB for headers.
constexpr size_t kMaxOfferBytes = static_cast<size_t>(kMaxImagePixels * 4) + (size_t{1} << 20);

// The reader of the window system's selections: the X server's or the Wayland compositor's;
// null on a platform with neither (offscreen), where Qt's clipboard is all there is.
TSelectionReader* testReader = nullptr;

TSelectionReader* SelectionReader() {
    if (testReader != nullptr) return testReader;
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb")) return TXSelection::Get();
    if (platform == QLatin1String("wayland")) return TWlSelection::Get();
    return nullptr;
}

// The reader when the clipboard is another program's; null when Qt's own clipboard holds it
// (this program's data, or a platform without a reader).
TSelectionReader* ForeignClipboard(QClipboard* cb) {
    if (cb->ownsClipboard() && testReader == nullptr) return nullptr;
    return SelectionReader();
}

// The types the current owner offers, asked once and kept while the same owner holds the
// clipboard for a moment: HasFormat and the AssignTo after it share one answer.
struct OfferedTypes {
    uint32_t owner = 0;
    TClipboardClock::time_point asked;
    std::vector<std::string> types;
    bool known = false;
};

bool AskOffered(TSelectionReader& x, TClipboardClock::time_point deadline, std::vector<std::string>& types) {
    static OfferedTypes cache;
    const uint32_t owner = x.Owner();
    const auto now = TClipboardClock::now();
    if (cache.known && cache.owner == owner && now - cache.asked < kPasteWait) {
        types = cache.types;
        return true;
    }
    cache.known = false;
    if (owner == 0) return false;
    if (x.Offered(ImagePasteTypes(), std::min(deadline, now + kTargetsWait), types) != TSelectionResult::Ok) return false;
    cache = OfferedTypes{owner, now, types, true};
    return true;
}

// A paste from another program: the best type offered, asked for once, and at most one other
// kind of image after it if that fails; about two seconds of waiting in all. False when the
// window system kept the clipboard from the reader: Qt's clipboard is asked instead.
bool PasteForeign(TSelectionReader& x, TBitmap& bitmap) {
    TBusyPaste busy(x);
    const auto deadline = TClipboardClock::now() + kPasteWait;
    std::vector<std::string> offered;
    if (!AskOffered(x, deadline, offered) || offered.empty()) {
        if (x.Unreached()) return false;
        throw EInvalidGraphic();
    }
    std::vector<std::string> tries{offered.front()};
    for (const std::string& t : offered)
        if (ImageOfferOf(t) != ImageOfferOf(offered.front())) {
            tries.push_back(t);
            break;
        }
    std::exception_ptr firstError;
    for (size_t i = 0; i < tries.size(); ++i) {
        const auto now = TClipboardClock::now();
        if (now >= deadline) break;
        // The first type leaves time for the fallback; the fallback has what is left.
        const auto until = i + 1 < tries.size() ? std::max(now, deadline - kFallbackWait) : deadline;
        TOfferBytes bytes(kMaxOfferBytes);
        TOfferStart start;
        try {
            switch (x.Fetch(tries[i], until, bytes, TSelectionName::Clipboard, true, &start)) {
                case TSelectionResult::Ok: break;
                case TSelectionResult::TooLarge:
                    // Past the size limit, or longer than a file of the size its header claims.
                    throw EOutOfResources("The picture on the clipboard is too large");
                case TSelectionResult::Stopped:
                    if (start.verdict == TOfferStart::TooLarge)
                        throw EOutOfResources(ImageTooLargeMessage(start.width, start.height));
                    throw EInvalidGraphic();
                default: throw EInvalidGraphic();
            }
            DecodeImageOffer(tries[i], bytes.Data(), bytes.Size(), bitmap);
            return true;
        } catch (const Exception&) {
            if (!firstError) firstError = std::current_exception();
        }
    }
    if (firstError) std::rethrow_exception(firstError);
    throw EInvalidGraphic();
}

}  // namespace

bool TClipboard::HasFormat(unsigned format) const {
    QClipboard* cb = Reach();
    if (format != CF_BITMAP) return false;
    // On Wayland Qt knows the types offered without asking anyone: the reader's window is
    // shown only for a paste.
    if (TSelectionReader* x = QGuiApplication::platformName() == QLatin1String("xcb") ? ForeignClipboard(cb) : nullptr) {
        std::vector<std::string> offered;
        return AskOffered(*x, TClipboardClock::now() + kTargetsWait, offered) && !offered.empty();
    }
    const QMimeData* md = cb->mimeData(QClipboard::Clipboard);
    if (md == nullptr) return false;  // the offscreen clipboard after clear()
    for (const QString& f : md->formats())
        if (FormatOf(f) != nullptr || f == QLatin1String(kQtImage)) return true;
    return false;
}

void TClipboard::Assign(const TBitmap& bitmap) {
    QClipboard* cb = Reach();
    if (TCanvasRecorder* r = bitmap.Canvas().Recorder()) [[unlikely]] r->ClipboardCall(bitmap.Canvas(), "Assign");
    if (bitmap.Empty()) {
        cb->clear(QClipboard::Clipboard);
        return;
    }
    // Every format the table offers on a copy, encoded in full before the clipboard changes.
    auto md = std::make_unique<QMimeData>();
    for (const TImageFormat& format : ImageFormats()) {
        if (format.offered == 0) continue;
        const std::vector<uint8_t> bytes = (format.encodeOffer != nullptr ? format.encodeOffer : format.encode)(bitmap);
        const QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
        for (size_t i = 0; i < format.offered; ++i) md->setData(QLatin1String(format.types[i]), data);
    }
    cb->setMimeData(md.release(), QClipboard::Clipboard);  // the clipboard owns it now
}

void TClipboard::AssignTo(TBitmap& bitmap) const {
    QClipboard* cb = Reach();
    if (TSelectionReader* x = ForeignClipboard(cb))
        if (PasteForeign(*x, bitmap)) return;
    const QMimeData* md = cb->mimeData(QClipboard::Clipboard);
    if (md == nullptr) throw EInvalidGraphic();
    const QStringList formats = md->formats();

    // In the order of the paste types, which are the formats' in their paste rank: a damaged
    // offer does not hide a good one in another format; with none good the first error stands.
    QStringList order;
    for (const std::string& wanted : ImagePasteTypes()) {
        const int rank = ImageFormatOfType(wanted)->pasteRank;
        for (const QString& f : formats)
            if (const TImageFormat* g = FormatOf(f); g != nullptr && g->pasteRank == rank && !order.contains(f)) order << f;
    }

    std::exception_ptr firstError;
    for (const QString& f : order) {
        try {
            const QByteArray bytes = md->data(f);
            // Decoded into `bitmap` only when whole: it is unchanged by a failure.
            {
                // The pixels are recorded as they arrive, not how the offer was read.
                const TCallsMuted decoding(bitmap.Canvas().Recorder());
                DecodeImageOffer(f.toStdString(), reinterpret_cast<const uint8_t*>(bytes.constData()),
                                 static_cast<size_t>(bytes.size()), bitmap);
            }
            if (TCanvasRecorder* r = bitmap.Canvas().Recorder()) [[unlikely]]
                if (r->BitmapCall(bitmap.Canvas(), "Assign", TCallWord{"Clipboard"})) r->Result(TCallPixels{bitmap.Surface()});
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

TClipboardText ReadForeignClipboardText(size_t maxBytes, std::string& utf8, bool primary) {
    utf8.clear();
    QClipboard* cb = QGuiApplication::clipboard();
    if (cb == nullptr) return TClipboardText::NotForeign;
    if ((primary ? cb->ownsSelection() : cb->ownsClipboard()) && testReader == nullptr) return TClipboardText::NotForeign;
    TSelectionReader* x = SelectionReader();
    if (x == nullptr) return TClipboardText::NotForeign;
    const TSelectionName which = primary ? TSelectionName::Primary : TSelectionName::Clipboard;
    // A compositor without a primary selection has nothing to paste with the middle button.
    if (!x->Reads(which)) return TClipboardText::None;
    TBusyPaste busy(*x);
    const auto deadline = TClipboardClock::now() + kPasteWait;
    static const std::vector<std::string> kTextTypes{"UTF8_STRING", "text/plain;charset=utf-8", "text/plain", "STRING",
                                                     "TEXT"};
    std::vector<std::string> offered;
    if (x->Offered(kTextTypes, TClipboardClock::now() + kTargetsWait, offered, which) != TSelectionResult::Ok ||
        offered.empty())
        return x->Unreached() ? TClipboardText::NotForeign : TClipboardText::None;
    TOfferBytes bytes(maxBytes);
    switch (x->Fetch(offered.front(), deadline, bytes, which)) {
        case TSelectionResult::Ok: break;
        case TSelectionResult::TooLarge: return TClipboardText::TooLong;
        default: return TClipboardText::None;
    }
    if (offered.front() == "STRING") {  // Latin-1 by the X conventions
        utf8 = QString::fromLatin1(reinterpret_cast<const char*>(bytes.Data()), static_cast<qsizetype>(bytes.Size()))
                   .toStdString();
    } else {
        utf8.assign(reinterpret_cast<const char*>(bytes.Data()), bytes.Size());
    }
    return TClipboardText::Read;
}

void SetSelectionReaderForTests(TSelectionReader* reader) { testReader = reader; }

TClipboard* Clipboard() {
    static TClipboard clipboard;
    return &clipboard;
}
