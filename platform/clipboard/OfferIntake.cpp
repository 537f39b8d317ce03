/*
 * Bounds a paste in bytes and in time. Add checks each piece against the current limit, appends it
 * and has Judge examine everything so far until the start is decided; Complete puts the question a
 * last time with no more bytes to come. Results other than Ok empty the buffer. Separately, Begin,
 * repeated Poll calls and End bracket one paste's waiting, timed from Begin.
 */
#include "platform/clipboard/OfferIntake.h"
#include <poll.h>
#include <sys/mman.h>
#include <algorithm>
#include <cstring>

TOfferBytes::TOfferBytes(size_t capacity) : capacity_(capacity) {
    if (capacity == 0) return;
    void* p = ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) {
        // With no capacity, Append refuses any bytes instead of writing through null.
        capacity_ = 0;
        return;
    }
    data_ = static_cast<uint8_t*>(p);
}

TOfferBytes::~TOfferBytes() {
    if (data_ != nullptr) ::munmap(data_, capacity_);
}

bool TOfferBytes::Append(const uint8_t* bytes, size_t n) {
    // Subtracting cannot wrap, since size_ never passes capacity_; size_ + n could.
    if (n > capacity_ - size_) return false;
    if (n > 0) std::memcpy(data_ + size_, bytes, n);
    size_ += n;
    return true;
}

TOfferIntake::TOfferIntake(TOfferBytes& out, const std::string* type)
    : out_(out), type_(type), maxBytes_(out.Capacity()) {
    out_.Clear();
}

TSelectionResult TOfferIntake::Judge(bool complete) {
    if (type_ == nullptr || decided_) return TSelectionResult::Ok;
    verdict_ = CheckOfferStart(*type_, out_.Data(), out_.Size(), complete, maxBytes_);
    if (verdict_.verdict == TOfferStart::NeedMore) return TSelectionResult::Ok;
    decided_ = true;
    if (verdict_.verdict != TOfferStart::Plausible) return TSelectionResult::Stopped;
    // Only ever lowers the limit: 100 bytes held against a new limit of 80 gives TooLarge, and the
    // caller's Clear keeps the subtraction in Exceeds from wrapping.
    maxBytes_ = std::min(maxBytes_, verdict_.maxBytes);
    return out_.Size() <= maxBytes_ ? TSelectionResult::Ok : TSelectionResult::TooLarge;
}

TSelectionResult TOfferIntake::Add(const uint8_t* bytes, size_t n) {
    TSelectionResult r = TSelectionResult::TooLarge;
    if (!Exceeds(n) && out_.Append(bytes, n)) r = Judge(false);
    if (r != TSelectionResult::Ok) out_.Clear();
    return r;
}

TSelectionResult TOfferIntake::Complete() {
    const TSelectionResult r = Judge(true);
    if (r != TSelectionResult::Ok) out_.Clear();
    return r;
}

void TPasteWait::Begin(std::function<void(bool)> showBusy) {
    showBusy_ = std::move(showBusy);
    busyShown_ = false;
    started_ = TClipboardClock::now();
}

void TPasteWait::End() {
    // Must precede dropping the callback, without which ShowBusy does nothing and the cursor would
    // stay busy.
    ShowBusy(false);
    showBusy_ = nullptr;
}

void TPasteWait::ShowBusy(bool on) {
    if (!showBusy_ || busyShown_ == on) return;
    busyShown_ = on;
    showBusy_(on);
}

bool TPasteWait::Poll(int fd, TClipboardClock::time_point deadline) {
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    const auto now = TClipboardClock::now();
    if (!busyShown_ && showBusy_ && now - started_ >= kBusyAfter) ShowBusy(true);
    if (now >= deadline) return false;
    auto until = deadline;
    if (!busyShown_ && showBusy_) until = std::min(until, started_ + kBusyAfter);
    // The cast truncates, so 0.4 ms left becomes 0 + 1 = 1 ms rather than a poll that returns at
    // once.
    const long long wait = std::max<long long>(duration_cast<milliseconds>(until - now).count() + 1, 1);
    pollfd p{fd, POLLIN, 0};
    // Capped at a minute to fit an int, so false may come before the deadline.
    return ::poll(&p, 1, static_cast<int>(std::min<long long>(wait, 60000))) > 0;
}
