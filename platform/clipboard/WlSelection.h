// A Wayland compositor's clipboard (and primary selection, where it offers one) read by the
// program itself, so that a paste from another program waits at most until its deadline and
// holds no more than its size limit (OfferIntake.h), as on X (XSelection.h). Qt's Wayland
// clipboard reads a whole offer through a pipe, with no size bound and a second of waiting for
// each piece; a hostile owner froze the program or filled its memory.
//
// A compositor tells a client of the selection only as one of its surfaces gains the keyboard,
// and serves a client's requests only for the offer it made last, which within Qt's connection is
// always Qt's own. So the reader has a connection of its own, as the X reader does: for one paste
// it shows a window of a single transparent pixel, which the compositor gives the keyboard and
// with it the selection's offer and its types; it asks for the chosen type into a pipe of its own,
// read with poll under the paste's deadline and counted as it arrives; at the paste's end the
// window goes and the compositor gives the keyboard back to the program's window.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "platform/clipboard/SelectionReader.h"

class TWlSelection final : public TSelectionReader {
public:
    // The reader, or null when the program does not run on a Wayland compositor that has a
    // clipboard and windows.
    static TWlSelection* Get();

    TSelectionResult Offered(const std::vector<std::string>& wanted, TClipboardClock::time_point deadline,
                             std::vector<std::string>& offered, TSelectionName which = TSelectionName::Clipboard,
                             uint32_t time = 0) override;
    TSelectionResult Fetch(const std::string& type, TClipboardClock::time_point deadline, TOfferBytes& data,
                           TSelectionName which = TSelectionName::Clipboard, bool check = false,
                           TOfferStart* verdict = nullptr, uint32_t time = 0) override;
    // A number of the selection's offer this paste sees (0: none, or the keyboard did not come
    // in time); the first call of a paste shows the reader's window and waits for the offer.
    uint32_t Owner(TSelectionName which = TSelectionName::Clipboard) override;
    // The primary selection only where the compositor offers it; never a drag's data (a drop
    // arrives through Qt's own data device).
    bool Reads(TSelectionName which) const override;
    // Whether this paste's wait for the keyboard ran out (or the reader's connection broke).
    bool Unreached() const override { return unreached_; }
    // Ends the paste: the reader's window goes.
    void EndPaste() override;

    ~TWlSelection() override;
    TWlSelection(const TWlSelection&) = delete;
    TWlSelection& operator=(const TWlSelection&) = delete;

    struct State;  // WlSelection.cpp's

private:
    TWlSelection() = default;
    State* s_ = nullptr;
    bool unreached_ = false;  // until the paste ends: its later calls do not wait again
};
