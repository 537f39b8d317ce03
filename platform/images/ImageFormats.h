// The image formats the programs know, one record each: the names a file of the format may
// end in, its words in the save dialog and in the errors, how a bitmap is written in it and how
// its bytes are read back, and the types it goes by on the clipboard. The save dialog's filter,
// the choice of format by a saved name's extension, the error for a name no format saves, what
// a copy offers and what a paste takes (and in which order) are all read from the table.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "platform/clipboard/ImageDecode.h"
#include "platform/clipboard/OfferStart.h"

class TBitmap;

struct TImageFormat {
    // In the error for a name no format saves: "JPEG (.jpg, .jpeg)".
    const char* name;
    // In the save dialog's one entry: "JPEGs".
    const char* dialogName;
    // The extensions a file is saved under, lower-case with the dot, the usual one first; none
    // for a format that is only read.
    std::vector<const char*> extensions;
    // The MIME types it goes by on the clipboard, the usual one first (compared without regard
    // to case). A copy offers the first `offered` of them.
    std::vector<const char*> types;
    size_t offered;
    // What the first bytes of an offer say, while the rest is arriving (OfferStart.h): given at
    // least 8 bytes (64 unless that is the whole offer) and the most an offer may hold.
    TOfferStart (*judgeStart)(const uint8_t* data, size_t size, size_t limit);
    // Whether a saved file reads back to exactly the bitmap's pixels.
    bool lossless;
    // How early a paste takes it when several are offered: lower first.
    int pasteRank;
    // The whole file of a bitmap; null for a format that is only read.
    std::vector<uint8_t> (*encode)(const TBitmap&);
    // The bytes a copy offers when they differ from the file's; null: `encode`'s.
    std::vector<uint8_t> (*encodeOffer)(const TBitmap&);
    // Reads the format's bytes into a bitmap (pf32bit); unchanged on failure.
    void (*decode)(const uint8_t*, size_t, TBitmap&);
};

// Every format, in the order the dialog and the errors list them.
const std::vector<TImageFormat>& ImageFormats();

// The format a saved name's extension (the file name's last ".", any case) picks; null for none.
const TImageFormat* ImageFormatOfName(const std::string& fileName);
// The format a clipboard type names, when this platform can read it; null for none.
const TImageFormat* ImageFormatOfType(const std::string& type);

// The save dialog's filter: one entry for every format saved, so that a name typed without an
// extension takes the default whatever the entry shows ("JPEGs, PNGs, Bitmaps|*.jpg;...").
std::string ImageSaveFilter();
// The extension a name without one gets, upper-case without the dot: the first format's first.
std::string ImageSaveDefaultExt();
// The error for a name whose extension no format saves.
std::string UnknownImageExtensionMessage(const std::string& fileName);

// The clipboard types a paste takes from another program, best first.
const std::vector<std::string>& ImagePasteTypes();

// Saves the bitmap under `fileName` in the format its extension picks, encoded in full before
// the file is touched and put in place by WriteFileReplacing. Errors: the format's encoder's,
// WriteFileReplacing's, and UnknownImageExtensionMessage (Exception) for an unknown extension.
void SaveImageFile(const TBitmap& bitmap, const std::string& fileName);
