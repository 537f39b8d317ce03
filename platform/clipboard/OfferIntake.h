// The bounds every paste from another program keeps, whichever window system brings it: the
// bytes of a transfer held in memory reserved up front and never past the most the transfer may
// hold, its first bytes judged as they arrive (OfferStart.h), and waits that end at a deadline
// and show the busy cursor once a paste has waited a moment.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include "platform/clipboard/OfferStart.h"

using TClipboardClock = std::chrono::steady_clock;

// A list of types longer than this is no clipboard's (a million types).
constexpr size_t kMaxTypeListBytes = size_t{4} << 20;

enum class TSelectionResult {
    Ok,
    NoOwner,   // nobody owns the clipboard
    Refused,   // the owner has no data of that type
    TimedOut,  // the owner did not answer in time
    TooLarge,  // more than the size limit: refused as it arrived
    Failed,    // the transfer broke off
    Stopped,   // the check of its first bytes ended it (see the verdict)
};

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

// One transfer as it arrives into `out` (emptied first): never more than out.Capacity(), and
// with a `type` to judge, never more than its first bytes allow.
class TOfferIntake {
public:
    TOfferIntake(TOfferBytes& out, const std::string* type = nullptr);
    // Whether `n` more bytes would pass the most the transfer may hold now.
    bool Exceeds(size_t n) const { return n > maxBytes_ - out_.Size(); }
    // Appends `n` bytes and judges the start. Ok: the transfer goes on. TooLarge or Stopped: it
    // must end (and `out` is emptied).
    TSelectionResult Add(const uint8_t* bytes, size_t n);
    // All of it has arrived: Ok, or the start's last judgement (TooLarge, Stopped).
    TSelectionResult Complete();
    // What the check of the start said (NeedMore when there was none or too few bytes).
    const TOfferStart& Verdict() const { return verdict_; }

private:
    TSelectionResult Judge(bool complete);
    TOfferBytes& out_;
    const std::string* type_;
    size_t maxBytes_;
    TOfferStart verdict_;
    bool decided_ = false;
};

// The waiting of one paste: until a descriptor can be read or the deadline passes, with the busy
// cursor shown once the paste has waited kBusyAfter.
class TPasteWait {
public:
    static constexpr auto kBusyAfter = std::chrono::milliseconds(150);
    void Begin(std::function<void(bool)> showBusy);
    void End();
    // Waits once for `fd` to become readable (or hung up), for the deadline, or for the moment
    // the busy cursor is due, whichever comes first; true when `fd` is ready.
    bool Poll(int fd, TClipboardClock::time_point deadline);

private:
    void ShowBusy(bool on);
    std::function<void(bool)> showBusy_;
    bool busyShown_ = false;
    TClipboardClock::time_point started_;
};
