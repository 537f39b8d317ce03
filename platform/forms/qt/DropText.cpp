// A drop from another program on an X server: the drag protocol (XDND) announces the drop with
// an XdndDrop message to our window, carrying the source's window and the time of the drop; the
// data is the selection XdndSelection, owned by the source, asked for at that time. The request
// is made from the reader's own window on its own connection: the source answers whichever
// window asks (the selection protocol names the requestor in each request). Qt goes on to tell
// the source whether the drop was taken, once the editor's drop handling has returned.
#include "platform/forms/qt/DropText.h"
#include <QAbstractNativeEventFilter>
#include <QCursor>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>
#include <xcb/xcb.h>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>
#include "platform/clipboard/BusyPaste.h"
#include "platform/clipboard/XSelection.h"

namespace {

// The waits of one drop: the list of types, then the text, about two seconds in all.
constexpr auto kTypesWait = std::chrono::milliseconds(500);
constexpr auto kDropWait = std::chrono::milliseconds(2000);

// Text types in the order they are asked for: UTF-8 first; STRING is Latin-1.
const std::vector<std::string> kTextTypes{"text/plain;charset=utf-8", "UTF8_STRING", "text/plain", "STRING",
                                          "TEXT"};

// Notes the time of each XdndDrop before Qt handles it (Qt's drop event does not carry it).
class TDropTimes : public QAbstractNativeEventFilter {
public:
    explicit TDropTimes(xcb_atom_t dropAtom) : dropAtom_(dropAtom) {}
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if ((e->response_type & 0x7F) != XCB_CLIENT_MESSAGE) return false;
        const auto* m = static_cast<const xcb_client_message_event_t*>(message);
        if (m->type == dropAtom_ && m->format == 32) lastDropTime = m->data.data32[2];
        return false;
    }
    uint32_t lastDropTime = XCB_CURRENT_TIME;

private:
    xcb_atom_t dropAtom_;
};

TDropTimes* dropTimes = nullptr;

bool OnX() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

}  // namespace

void WatchForeignDrops() {
    if (dropTimes != nullptr || !OnX()) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr) return;
    xcb_connection_t* conn = x11->connection();
    static const char kDrop[] = "XdndDrop";
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(conn, xcb_intern_atom(conn, 0, sizeof kDrop - 1, kDrop), nullptr);
    if (r == nullptr) return;
    dropTimes = new TDropTimes(r->atom);
    std::free(r);
    qGuiApp->installNativeEventFilter(dropTimes);
}

TDropText ReadDropText(const QDropEvent* drop, size_t maxBytes, QString& text) {
    text.clear();
    const QMimeData* md = drop->mimeData();
    TXSelection* x = drop->source() == nullptr && dropTimes != nullptr && OnX() ? TXSelection::Get() : nullptr;
    if (x == nullptr) {  // this program's own drag, or not an X server: what Qt holds
        if (md == nullptr || !md->hasText()) return TDropText::None;
        text = md->text();
        return TDropText::Read;
    }
    const uint32_t time = dropTimes->lastDropTime;
    TBusyPaste busy(*x);
    const auto start = TClipboardClock::now(), deadline = start + kDropWait;
    std::vector<std::string> offered;
    switch (x->Offered(kTextTypes, start + kTypesWait, offered, TSelectionName::Drag, time)) {
        case TSelectionResult::Ok: break;
        // A source that has no list of types to give (the drag protocol announces the types in
        // its own messages, so not every source answers the selection's list) is asked for the
        // two types a drag of text is offered as.
        case TSelectionResult::Refused:
        case TSelectionResult::Failed: offered = {kTextTypes[0], kTextTypes[1]}; break;
        default: return TDropText::None;
    }
    TOfferBytes bytes(maxBytes);
    // The best type, and another if the source refuses that one or breaks off.
    for (size_t i = 0; i < offered.size() && i < 2; ++i) {
        switch (x->Fetch(offered[i], deadline, bytes, TSelectionName::Drag, false, nullptr, time)) {
            case TSelectionResult::Ok:
                if (offered[i] == "STRING")
                    text = QString::fromLatin1(reinterpret_cast<const char*>(bytes.Data()),
                                               static_cast<qsizetype>(bytes.Size()));
                else
                    text = QString::fromUtf8(reinterpret_cast<const char*>(bytes.Data()),
                                             static_cast<qsizetype>(bytes.Size()));
                return TDropText::Read;
            case TSelectionResult::TooLarge: return TDropText::TooLong;
            case TSelectionResult::TimedOut:
            case TSelectionResult::NoOwner: return TDropText::None;
            default: break;
        }
    }
    return TDropText::None;
}

void HandOnDrop(QDropEvent* drop, const QString& text, const std::function<void(QDropEvent*)>& handle) {
    QMimeData read;
    read.setText(text);
    QDropEvent handed(drop->position(), drop->possibleActions(), &read, drop->buttons(), drop->modifiers(),
                      drop->type());
    handed.setDropAction(drop->dropAction());
    handle(&handed);
    if (handed.isAccepted()) {
        drop->setDropAction(handed.dropAction());
        drop->accept();
    } else {
        drop->setDropAction(Qt::IgnoreAction);
        drop->ignore();
    }
}
