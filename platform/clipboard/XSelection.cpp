// The selection protocol (ICCCM): ask the owner to convert CLIPBOARD to a target into a property
// of our window; it answers with SelectionNotify; the property holds the data, or the type INCR
// and the data follows in pieces, each announced by a new value of the property and taken by
// deleting it, until an empty piece.
#include "platform/clipboard/XSelection.h"
#include <xcb/xcb.h>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The first types of a list offered are looked up by name, to find a type spelled in another
// case; the rest only by the atoms of the names we want (no round trip each).
constexpr size_t kNamedTargets = 256;
// A property is read in slices of this many bytes, so the X library's reply buffer stays small.
constexpr uint32_t kSliceBytes = 4u << 20;

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

template <class T>
struct Freed {
    T* p;
    ~Freed() { std::free(p); }
    T* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

}  // namespace

struct TXSelection::State {
    xcb_connection_t* conn = nullptr;
    xcb_window_t window = 0;
    xcb_atom_t clipboard = 0, primary = XCB_ATOM_PRIMARY, drag = 0, targets = 0, incr = 0, property = 0;

    xcb_atom_t SelectionAtom(TSelectionName which) const {
        switch (which) {
            case TSelectionName::Primary: return primary;
            case TSelectionName::Drag: return drag;
            case TSelectionName::Clipboard: break;
        }
        return clipboard;
    }
    std::vector<std::pair<std::string, xcb_atom_t>> atoms;  // names interned so far
    TPasteWait* wait = nullptr;  // the reader's

    xcb_atom_t Atom(const std::string& name) {
        for (const auto& [n, a] : atoms)
            if (n == name) return a;
        Freed<xcb_intern_atom_reply_t> r{xcb_intern_atom_reply(
            conn, xcb_intern_atom(conn, 0, static_cast<uint16_t>(name.size()), name.data()), nullptr)};
        const xcb_atom_t a = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
        atoms.emplace_back(name, a);
        return a;
    }

    // Interns the names not interned yet, all in one round trip.
    void InternAll(const std::vector<std::string>& names) {
        std::vector<std::pair<std::string, xcb_intern_atom_cookie_t>> asked;
        for (const std::string& n : names) {
            if (std::any_of(atoms.begin(), atoms.end(), [&](const auto& p) { return p.first == n; })) continue;
            asked.emplace_back(n, xcb_intern_atom(conn, 0, static_cast<uint16_t>(n.size()), n.data()));
        }
        for (auto& [n, cookie] : asked) {
            Freed<xcb_intern_atom_reply_t> r{xcb_intern_atom_reply(conn, cookie, nullptr)};
            atoms.emplace_back(n, r ? r->atom : xcb_atom_t{XCB_ATOM_NONE});
        }
    }

    // The next event, or null when the deadline passes first (or the connection broke).
    xcb_generic_event_t* NextEvent(TClipboardClock::time_point deadline) {
        for (;;) {
            if (xcb_generic_event_t* e = xcb_poll_for_event(conn)) return e;
            if (xcb_connection_has_error(conn)) return nullptr;
            const auto now = TClipboardClock::now();
            if (now >= deadline) return nullptr;
            (void)wait->Poll(xcb_get_file_descriptor(conn), deadline);
        }
    }

    // Asks the owner for `target` and waits for its answer: the property then holds it.
    TSelectionResult Convert(xcb_atom_t selection, xcb_atom_t target, TClipboardClock::time_point deadline,
                             xcb_timestamp_t time) {
        // Whatever an earlier request that timed out left there goes first.
        xcb_delete_property(conn, window, property);
        while (xcb_generic_event_t* stale = xcb_poll_for_event(conn)) std::free(stale);
        xcb_convert_selection(conn, window, selection, target, property, time);
        xcb_flush(conn);
        for (;;) {
            Freed<xcb_generic_event_t> e{NextEvent(deadline)};
            if (!e) return xcb_connection_has_error(conn) ? TSelectionResult::Failed : TSelectionResult::TimedOut;
            if ((e->response_type & 0x7F) != XCB_SELECTION_NOTIFY) continue;
            const auto* n = reinterpret_cast<const xcb_selection_notify_event_t*>(e.p);
            if (n->requestor != window || n->selection != selection || n->target != target) continue;
            return n->property == XCB_ATOM_NONE ? TSelectionResult::Refused : TSelectionResult::Ok;
        }
    }

    // The property's type, format and length in bytes, without its data.
    bool Measure(xcb_atom_t& type, uint8_t& format, uint32_t& bytes) {
        Freed<xcb_get_property_reply_t> r{xcb_get_property_reply(
            conn, xcb_get_property(conn, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 0), nullptr)};
        if (!r) return false;
        type = r->type;
        format = r->format;
        bytes = r->bytes_after;
        return true;
    }

    // Appends the property's data (`bytes` long) to the transfer slice by slice and deletes the
    // property: Failed when it cannot be read, TooLarge or Stopped when the transfer must end.
    TSelectionResult Take(uint32_t bytes, TOfferIntake& in) {
        for (uint32_t offset = 0;;) {
            const uint32_t slice = std::min(kSliceBytes, bytes - offset);
            const bool last = offset + slice >= bytes;
            Freed<xcb_get_property_reply_t> r{xcb_get_property_reply(
                conn, xcb_get_property(conn, last ? 1 : 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, offset / 4,
                                       (slice + 3) / 4),
                nullptr)};
            if (!r) return TSelectionResult::Failed;
            const int length = xcb_get_property_value_length(r.p);  // in bytes, whatever the format
            if (length < 0) return TSelectionResult::Failed;
            const TSelectionResult added =
                in.Add(static_cast<const uint8_t*>(xcb_get_property_value(r.p)), static_cast<size_t>(length));
            if (added != TSelectionResult::Ok) return added;
            offset += static_cast<uint32_t>(length);
            if (last || r->bytes_after == 0 || length == 0) {
                if (!last) xcb_delete_property(conn, window, property);
                return TSelectionResult::Ok;
            }
        }
    }

    // The answer in the property: whole, or in pieces; never more than the intake allows.
    TSelectionResult Receive(TClipboardClock::time_point deadline, TOfferIntake& in, uint8_t& format) {
        const auto stop = [&](TSelectionResult why) {
            xcb_delete_property(conn, window, property);
            xcb_flush(conn);
            return why;
        };
        xcb_atom_t type = 0;
        uint32_t bytes = 0;
        if (!Measure(type, format, bytes)) return TSelectionResult::Failed;
        if (type != incr) {
            if (in.Exceeds(bytes)) return stop(TSelectionResult::TooLarge);
            TSelectionResult r = Take(bytes, in);
            if (r == TSelectionResult::Ok) r = in.Complete();
            return r == TSelectionResult::Ok || r == TSelectionResult::Failed ? r : stop(r);
        }
        // In pieces: the property's value is a lower bound of the whole length.
        TOfferBytes bound(64);
        TOfferIntake boundIn(bound);
        if (Take(bytes, boundIn) != TSelectionResult::Ok) return TSelectionResult::Failed;
        uint32_t atLeast = 0;
        if (bound.Size() >= 4) std::memcpy(&atLeast, bound.Data(), 4);
        if (in.Exceeds(atLeast)) return TSelectionResult::TooLarge;
        xcb_flush(conn);  // the delete in Take starts the transfer
        for (;;) {
            Freed<xcb_generic_event_t> e{NextEvent(deadline)};
            if (!e) return xcb_connection_has_error(conn) ? TSelectionResult::Failed : TSelectionResult::TimedOut;
            if ((e->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) continue;
            const auto* n = reinterpret_cast<const xcb_property_notify_event_t*>(e.p);
            if (n->window != window || n->atom != property || n->state != XCB_PROPERTY_NEW_VALUE) continue;
            if (!Measure(type, format, bytes)) return TSelectionResult::Failed;
            if (bytes == 0) {  // the empty piece: the end
                xcb_delete_property(conn, window, property);
                xcb_flush(conn);
                return in.Complete();
            }
            if (in.Exceeds(bytes)) return stop(TSelectionResult::TooLarge);
            const TSelectionResult r = Take(bytes, in);
            if (r == TSelectionResult::Failed) return r;
            if (r != TSelectionResult::Ok) return stop(r);
            xcb_flush(conn);
        }
    }
};

TXSelection* TXSelection::Get() {
    static std::unique_ptr<TXSelection> reader = []() -> std::unique_ptr<TXSelection> {
        int screenNumber = 0;
        xcb_connection_t* conn = xcb_connect(nullptr, &screenNumber);
        if (conn == nullptr || xcb_connection_has_error(conn)) {
            if (conn != nullptr) xcb_disconnect(conn);
            return nullptr;
        }
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(conn));
        for (int i = 0; i < screenNumber && it.rem > 0; ++i) xcb_screen_next(&it);
        if (it.rem == 0) {
            xcb_disconnect(conn);
            return nullptr;
        }
        std::unique_ptr<TXSelection> r(new TXSelection);
        r->s_ = new State;
        State& s = *r->s_;
        s.wait = &r->wait_;
        s.conn = conn;
        s.window = xcb_generate_id(conn);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(conn, XCB_COPY_FROM_PARENT, s.window, it.data->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        s.InternAll({"CLIPBOARD", "XdndSelection", "TARGETS", "INCR", "ZUB_CANVAS_PASTE"});
        s.clipboard = s.Atom("CLIPBOARD");
        s.drag = s.Atom("XdndSelection");
        s.targets = s.Atom("TARGETS");
        s.incr = s.Atom("INCR");
        s.property = s.Atom("ZUB_CANVAS_PASTE");
        if (xcb_connection_has_error(conn) || s.clipboard == XCB_ATOM_NONE) return nullptr;
        return r;
    }();
    return reader.get();
}

TXSelection::~TXSelection() {
    if (s_ != nullptr && s_->conn != nullptr) xcb_disconnect(s_->conn);
    delete s_;
}

uint32_t TXSelection::Owner(TSelectionName which) {
    Freed<xcb_get_selection_owner_reply_t> r{xcb_get_selection_owner_reply(
        s_->conn, xcb_get_selection_owner(s_->conn, s_->SelectionAtom(which)), nullptr)};
    return r ? r->owner : 0;
}

TSelectionResult TXSelection::Offered(const std::vector<std::string>& wanted, TClipboardClock::time_point deadline,
                                      std::vector<std::string>& offered, TSelectionName which, uint32_t time) {
    offered.clear();
    if (Owner(which) == 0) return TSelectionResult::NoOwner;
    s_->InternAll(wanted);
    TSelectionResult result = s_->Convert(s_->SelectionAtom(which), s_->targets, deadline, time);
    if (result != TSelectionResult::Ok) return result;
    TOfferBytes bytes(kMaxTypeListBytes);
    TOfferIntake in(bytes);
    uint8_t format = 0;
    result = s_->Receive(deadline, in, format);
    if (result != TSelectionResult::Ok) return result;
    if (format != 32) return TSelectionResult::Failed;
    std::vector<xcb_atom_t> list(bytes.Size() / 4);
    if (!list.empty()) std::memcpy(list.data(), bytes.Data(), list.size() * 4);

    // The first types by name, all in one round trip, for the spellings in another case.
    std::vector<std::string> named;
    {
        const size_t n = std::min(list.size(), kNamedTargets);
        std::vector<xcb_get_atom_name_cookie_t> cookies(n);
        for (size_t i = 0; i < n; ++i) cookies[i] = xcb_get_atom_name(s_->conn, list[i]);
        for (size_t i = 0; i < n; ++i) {
            Freed<xcb_get_atom_name_reply_t> r{xcb_get_atom_name_reply(s_->conn, cookies[i], nullptr)};
            if (r) named.emplace_back(xcb_get_atom_name_name(r.p), static_cast<size_t>(xcb_get_atom_name_name_length(r.p)));
        }
    }
    std::vector<xcb_atom_t> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    for (const std::string& w : wanted) {
        const xcb_atom_t a = s_->Atom(w);
        if (a != XCB_ATOM_NONE && std::binary_search(sorted.begin(), sorted.end(), a)) {
            offered.push_back(w);
            continue;
        }
        const auto spelled = std::find_if(named.begin(), named.end(), [&](const std::string& n) { return Lower(n) == Lower(w); });
        if (spelled != named.end()) offered.push_back(*spelled);  // asked for as the owner spells it
    }
    return TSelectionResult::Ok;
}

TSelectionResult TXSelection::Fetch(const std::string& type, TClipboardClock::time_point deadline, TOfferBytes& data,
                                    TSelectionName which, bool check, TOfferStart* verdict, uint32_t time) {
    data.Clear();
    if (Owner(which) == 0) return TSelectionResult::NoOwner;
    const xcb_atom_t target = s_->Atom(type);
    const TSelectionResult result = s_->Convert(s_->SelectionAtom(which), target, deadline, time);
    if (result != TSelectionResult::Ok) return result;
    uint8_t format = 0;
    TOfferIntake in(data, check ? &type : nullptr);
    const TSelectionResult received = s_->Receive(deadline, in, format);
    if (verdict != nullptr) *verdict = in.Verdict();
    return received;
}
