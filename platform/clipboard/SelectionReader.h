// What a paste from another program needs of the window system's clipboard, whichever it is: the
// X selections (XSelection.h) or a Wayland compositor's (WlSelection.h). Both read other
// programs' offers themselves, outside Qt's clipboard, so that every wait has a deadline and
// every transfer a size limit (OfferIntake.h holds the limits and the waits they share).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "platform/clipboard/OfferIntake.h"

// Which selection: the clipboard (Ctrl+C, Ctrl+V), the primary selection (what is selected,
// pasted with the middle button), or the data of a drag from another program being dropped here
// (on X the drag-and-drop protocol's XdndSelection, owned by the drag's source).
enum class TSelectionName { Clipboard, Primary, Drag };

class TSelectionReader {
public:
    virtual ~TSelectionReader() = default;

    // Of `wanted` (type names), those the owner offers, in the order of `wanted`, each spelled
    // as the owner spells it. Names are compared exactly, and also without regard to case for
    // the first types offered. `time` is the window system's time the request is made for (on X
    // a drop's own, as the drag protocol asks), else 0, the current time.
    virtual TSelectionResult Offered(const std::vector<std::string>& wanted, TClipboardClock::time_point deadline,
                                     std::vector<std::string>& offered, TSelectionName which = TSelectionName::Clipboard,
                                     uint32_t time = 0) = 0;
    // The data of `type`, at most data.Capacity() bytes of it. With `check`, its first bytes
    // are judged as soon as CheckOfferStart can tell (OfferStart.h): an implausible start ends
    // the transfer at once (Stopped, the verdict in *verdict), a plausible one may lower the
    // most it may hold.
    virtual TSelectionResult Fetch(const std::string& type, TClipboardClock::time_point deadline, TOfferBytes& data,
                                   TSelectionName which = TSelectionName::Clipboard, bool check = false,
                                   TOfferStart* verdict = nullptr, uint32_t time = 0) = 0;
    // Who offers the selection now (0: nobody); another number is another offer.
    virtual uint32_t Owner(TSelectionName which = TSelectionName::Clipboard) = 0;
    // Whether this reader can read `which` at all (a compositor may offer no primary selection).
    virtual bool Reads(TSelectionName) const { return true; }
    // Whether the window system kept the selection from this reader during the paste under way
    // (a compositor that did not give the reader's window the keyboard). The paste then goes
    // through Qt's clipboard, without these bounds, rather than paste nothing.
    virtual bool Unreached() const { return false; }

    // A paste that waits longer than a moment calls `showBusy(true)`, and `showBusy(false)` at
    // EndPaste if it did.
    void BeginPaste(std::function<void(bool)> showBusy) { wait_.Begin(std::move(showBusy)); }
    virtual void EndPaste() { wait_.End(); }

protected:
    TPasteWait wait_;
};

// The reader pastes use in place of the window system's, and for the clipboard whoever holds
// it; null gives the window system's back. For the tests, which have no X server or compositor
// of their own.
void SetSelectionReaderForTests(TSelectionReader* reader);
