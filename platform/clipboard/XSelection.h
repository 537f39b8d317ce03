// The X clipboard read straight from the X server, on a connection of our own, so that every
// wait has a deadline and every transfer a size limit. Qt's clipboard waits up to five seconds
// for each type it asks for, looks up the name of every type offered, and buffers a transfer
// whole before anyone can refuse it; a paste from a slow, silent or hostile owner froze the
// program for minutes. Here a paste asks for the list of types once, picks from it without
// looking names up, and counts a transfer as it arrives (also one that comes in pieces).
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "platform/clipboard/SelectionReader.h"

class TXSelection final : public TSelectionReader {
public:
    // The reader, or null when the program does not run on an X server we can reach.
    static TXSelection* Get();

    TSelectionResult Offered(const std::vector<std::string>& wanted, TClipboardClock::time_point deadline,
                             std::vector<std::string>& offered, TSelectionName which = TSelectionName::Clipboard,
                             uint32_t time = 0) override;
    TSelectionResult Fetch(const std::string& type, TClipboardClock::time_point deadline, TOfferBytes& data,
                           TSelectionName which = TSelectionName::Clipboard, bool check = false,
                           TOfferStart* verdict = nullptr, uint32_t time = 0) override;
    // The window that owns the selection now (0: nobody); a change of owner is a new clipboard.
    uint32_t Owner(TSelectionName which = TSelectionName::Clipboard) override;

    ~TXSelection() override;
    TXSelection(const TXSelection&) = delete;
    TXSelection& operator=(const TXSelection&) = delete;

private:
    TXSelection() = default;
    struct State;
    State* s_ = nullptr;
};
