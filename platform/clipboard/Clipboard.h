// The desktop's clipboard, for bitmaps.
//
// A bitmap put here is offered as image/png and image/bmp (the encoded files), so any program
// of the desktop can paste it; a bitmap another program put here as PNG, BMP or another image
// type the platform decodes can be taken back. Foreign data is checked before it is decoded
// (ImageDecode.h): an image whose header claims more than the one image limit allows
// (ImageLimit.h), or data that is not a valid image, is refused with an error and nothing is
// allocated for it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class TBitmap;

// Clipboard formats the programs ask about.
constexpr unsigned CF_BITMAP = 2;

class TClipboard {
public:
    // Whether the clipboard holds a bitmap (CF_BITMAP): an image in a format we can decode.
    // Other formats are never reported as present.
    bool HasFormat(unsigned format) const;
    // Empties the clipboard and puts a copy of the bitmap there. An empty bitmap leaves the
    // clipboard empty.
    void Assign(const TBitmap& bitmap);
    // Replaces `bitmap` by the clipboard's bitmap (pixel format pf32bit; an image with
    // transparency is shown over white). `bitmap` is unchanged when this fails.
    // Errors: "Bitmap image is not valid" (EInvalidGraphic) for no image or a damaged one,
    // EOutOfResources ("The image of W x H pixels is too large") for an image past the limit.
    void AssignTo(TBitmap& bitmap) const;
    // Empties the clipboard.
    void Clear();
};

// Text another program offers on the clipboard (or, with `primary`, as its selection, pasted
// with the middle button), for a paste into a text control: read within the same bounds as a
// paste of a picture (about two seconds of waiting, and never more than `maxBytes` held), as
// UTF-8.
enum class TClipboardText {
    Read,        // `utf8` holds it
    None,        // nothing to paste: no text offered, or the owner did not answer in time
    TooLong,     // longer than `maxBytes`: refused as it arrived
    NotForeign,  // this program's own, no reader, or a compositor kept it from ours: ask Qt's clipboard
};
TClipboardText ReadForeignClipboardText(size_t maxBytes, std::string& utf8, bool primary = false);

// The clipboard object. Every operation raises "Cannot open clipboard" (EClipboardException)
// when the clipboard cannot be reached: no graphical application exists yet, or the call is
// not made on the user-interface thread.
TClipboard* Clipboard();
