// The X clipboard read straight from the X server, on a connection of our own, so that every
// wait has a deadline and every transfer a size limit. Qt's clipboard waits up to five seconds
// for each type it asks for, looks up the name of every type offered, and buffers a transfer
// whole before anyone can refuse it; a paste from a slow, silent or hostile owner froze the
// program for minutes. Here a paste asks for the list of types once, picks from it without
// looking names up, and counts a transfer as it arrives (also one that comes in pieces).
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "platform/clipboard/OfferStart.h"

using TClipboardClock = std::chrono::steady_clock;

// The bytes of one transfer, in memory reserved up front for the most it may hold: it grows
// without ever being copied, and only what arrived is resident.
class TOfferBytes {
public:
    explicit TOfferBytes(size_t capacity);
    ~TOfferBytes();
    TOfferBytes(const TOfferBytes&) = delete;
    TOfferBytes& operator=(const TOfferBytes&) = delete;
    const uint8_t* Data() const { return data_; }
    size_t Size() const { return size_; }
    size_t Capacity() const { return capacity_; }
    // Appends `n` bytes; false (and nothing appended) past the capacity.
    bool Append(const uint8_t* bytes, size_t n);
    void Clear() { size_ = 0; }

private:
    uint8_t* data_ = nullptr;
    size_t size_ = 0, capacity_ = 0;
};

enum class TSelectionResult {
    Ok,
    NoOwner,   // nobody owns the clipboard
    Refused,   // the owner has no data of that type
    TimedOut,  // the owner did not answer in time
    TooLarge,  // more than the size limit: refused as it arrived
    Failed,    // the transfer broke off
    Stopped,   // the check of its first bytes ended it (see the verdict)
};

// Which X selection: the clipboard (Ctrl+C, Ctrl+V), the primary selection (what is selected,
// pasted with the middle button), or the data of a drag from another program being dropped here
// (the drag-and-drop protocol's XdndSelection, owned by the drag's source).
enum class TSelectionName { Clipboard, Primary, Drag };

class TXSelection {
public:
    // The reader, or null when the program does not run on an X server we can reach.
    static TXSelection* Get();

    // Of `wanted` (type names), those the clipboard's owner offers, in the order of `wanted`,
    // each spelled as the owner spells it. Names are compared exactly, and also without regard
    // to case for the first types offered. `time` is the X server time the request is made for:
    // a drop's own (the drag protocol asks for the time of the drop), else 0, the current time.
    TSelectionResult Offered(const std::vector<std::string>& wanted, TClipboardClock::time_point deadline,
                             std::vector<std::string>& offered, TSelectionName which = TSelectionName::Clipboard,
                             uint32_t time = 0);
    // The data of `type`, at most data.Capacity() bytes of it. With `check`, its first bytes
    // are judged as soon as CheckOfferStart can tell (OfferStart.h): an implausible start ends
    // the transfer at once (Stopped, the verdict in *verdict), a plausible one may lower the
    // most it may hold.
    TSelectionResult Fetch(const std::string& type, TClipboardClock::time_point deadline, TOfferBytes& data,
                           TSelectionName which = TSelectionName::Clipboard, bool check = false,
                           TOfferStart* verdict = nullptr, uint32_t time = 0);
    // The window that owns the clipboard now (0: nobody); a change of owner is a new clipboard.
    uint32_t Owner(TSelectionName which = TSelectionName::Clipboard);

    // A paste that waits longer than a moment calls `showBusy(true)`, and `showBusy(false)` at
    // EndPaste if it did.
    void BeginPaste(std::function<void(bool)> showBusy);
    void EndPaste();

    ~TXSelection();
    TXSelection(const TXSelection&) = delete;
    TXSelection& operator=(const TXSelection&) = delete;

private:
    TXSelection() = default;
    struct State;
    State* s_ = nullptr;
};
