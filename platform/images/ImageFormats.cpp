/*
 * Looks image formats up in one table, by file extension for saving and by MIME type for the
 * clipboard, and works through the function pointers of the record found. A record whose `encode`
 * is null is passed over by the saving side but still counts for pasting. Table order sets the
 * wording of the dialog and the error as well as the default extension; pastes go by `pasteRank`
 * first.
 */
#include "platform/images/ImageFormats.h"
#include <algorithm>
#include <cctype>
#include "platform/clipboard/GifReader.h"
#include "platform/clipboard/JpegReader.h"
#include "platform/clipboard/PngReader.h"
#include "platform/clipboard/PnmReader.h"
#include "platform/files/SafeFile.h"
#include "platform/files/SavePath.h"
#include "platform/jpeg/JPEGImage.h"
#include "platform/png/PNGImage.h"
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/Bmp.h"
#include "toolkit/canvas/Exceptions.h"

namespace {

// Sets no quality, so the one a new TJPEGImage starts with applies.
std::vector<uint8_t> EncodeJpeg(const TBitmap& bitmap) {
    TJPEGImage jpeg;
    jpeg.Assign(bitmap);
    return jpeg.SaveToBytes();
}

// A file keeps the bitmap's own depth.
std::vector<uint8_t> EncodeBmp(const TBitmap& bitmap) { return WriteBmp(bitmap); }

// The clipboard's BMP at 24 bits a pixel: the variant every reader takes, with no fourth byte
// to misread as transparency.
std::vector<uint8_t> EncodeOfferBmp(const TBitmap& bitmap) {
    // Converted on a copy, since the caller's bitmap has to keep its own depth.
    TBitmap copy;
    copy.Assign(bitmap);
    copy.SetPixelFormat(pf24bit);
    return WriteBmp(copy);
}

// Converts after reading because the table promises pf32bit from `decode`; if ReadBmp throws, the
// conversion is not reached.
void DecodeBmp(const uint8_t* data, size_t size, TBitmap& out) {
    ReadBmp(data, size, out);
    out.SetPixelFormat(pf32bit);
}

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// bytes above 127 become where char is signed.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

// Built once and never changed, so the record pointers the lookups return stay valid. With
// `offered` at 2, for example, BMP is offered as the first two of its types, and the third serves
// only for pasting.
const std::vector<TImageFormat>& ImageFormats() {
    static const std::vector<TImageFormat> formats{
        {"JPEG", "JPEGs", {".jpg", ".jpeg"}, {"image/jpeg"}, 0, JpegOfferStart, false, 2, EncodeJpeg, nullptr, ReadJpeg},
        {"PNG", "PNGs", {".png"}, {"image/png"}, 1, PngOfferStart, true, 1, EncodePng, nullptr, ReadPng},
        {"Windows bitmap", "Bitmaps", {".bmp"}, {"image/bmp", "image/x-bmp", "image/x-ms-bmp"}, 2,
         BmpOfferStart, true, 0, EncodeBmp, EncodeOfferBmp, DecodeBmp},
        {"GIF", "GIFs", {}, {"image/gif"}, 0, GifOfferStart, true, 3, nullptr, nullptr, ReadGif},
        {"portable any-map", "Any-maps", {},
         {"image/x-portable-pixmap", "image/x-portable-graymap", "image/x-portable-bitmap", "image/x-portable-anymap"},
         0, PnmOfferStart, true, 3, nullptr, nullptr, ReadPnm},
    };
    return formats;
}

// "a.JPG" gives ".jpg" and so the JPEG record; ".gif" gives null, as GIF lists no extensions.
const TImageFormat* ImageFormatOfName(const std::string& fileName) {
    const std::string ext = Lower(ExtensionOf(fileName));
    if (ext.empty()) return nullptr;
    for (const TImageFormat& f : ImageFormats())
        for (const char* e : f.extensions)
            if (ext == e && f.encode != nullptr) return &f;
    return nullptr;
}

// Does not test `encode`, so formats that are only read are found too. The whole string must
// match: a type with parameters after it gives null.
const TImageFormat* ImageFormatOfType(const std::string& type) {
    const std::string t = Lower(type);
    for (const TImageFormat& f : ImageFormats())
        for (const char* known : f.types)
            if (t == known) return &f;
    return nullptr;
}

// The present table yields "JPEGs, PNGs, Bitmaps|*.jpg;*.jpeg;*.png;*.bmp".
std::string ImageSaveFilter() {
    std::string names, patterns;
    for (const TImageFormat& f : ImageFormats()) {
        if (f.encode == nullptr) continue;
        names += (names.empty() ? "" : ", ") + std::string(f.dialogName);
        for (const char* e : f.extensions) patterns += (patterns.empty() ? "*" : ";*") + std::string(e);
    }
    return names + "|" + patterns;
}

std::string ImageSaveDefaultExt() {
    for (const TImageFormat& f : ImageFormats())
        if (f.encode != nullptr && !f.extensions.empty()) {
            // Adding 1 to the char pointer steps over the dot: ".jpg" becomes "jpg", then "JPG".
            std::string ext = f.extensions.front() + 1;
            for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return ext;
        }
    return {};
}

std::string UnknownImageExtensionMessage(const std::string& fileName) {
    std::vector<std::string> kinds;
    for (const TImageFormat& f : ImageFormats()) {
        if (f.encode == nullptr) continue;
        std::string kind = std::string(f.name) + " (";
        for (size_t i = 0; i < f.extensions.size(); ++i) kind += (i ? ", " : "") + std::string(f.extensions[i]);
        kinds.push_back(kind + ")");
    }
    // The first kind gets no separator and the last gets " or ", giving "JPEG (.jpg, .jpeg), PNG
    // (.png) or Windows bitmap (.bmp)".
    std::string list;
    for (size_t i = 0; i < kinds.size(); ++i)
        list += (i == 0 ? "" : i + 1 == kinds.size() ? " or " : ", ") + kinds[i];
    return "The drawing cannot be saved as \"" + ExtensionOf(fileName) + "\": it can be saved as " + list + ".";
}

const std::vector<std::string>& ImagePasteTypes() {
    static const std::vector<std::string> types = [] {
        std::vector<const TImageFormat*> ranked;
        for (const TImageFormat& f : ImageFormats()) ranked.push_back(&f);
        // Stable, so that equal ranks keep table order: BMP (0), PNG (1), JPEG (2), then GIF
        // before any-map, both 3. Pointers are sorted, which leaves the table itself in dialog
        // order.
        std::stable_sort(ranked.begin(), ranked.end(),
                         [](const TImageFormat* a, const TImageFormat* b) { return a->pasteRank < b->pasteRank; });
        std::vector<std::string> t;
        for (const TImageFormat* f : ranked)
            for (const char* type : f->types)
                t.push_back(type);
        return t;
    }();
    return types;
}

// `encode` needs no null check here, because ImageFormatOfName returns only records that have one.
void SaveImageFile(const TBitmap& bitmap, const std::string& fileName) {
    const TImageFormat* format = ImageFormatOfName(fileName);
    // Writing nothing without a word would leave the user believing the drawing saved.
    if (format == nullptr) throw Exception(UnknownImageExtensionMessage(fileName));
    // Encoded in full before the file is touched.
    WriteFileReplacing(fileName, format->encode(bitmap));
}
