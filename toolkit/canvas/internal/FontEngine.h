// The font engine: turns a TFont into an installed face (found through fontconfig, rendered
// through FreeType) and caches faces and rendered glyphs.
//
// Glyphs are rendered monochrome: every pixel of a glyph is either set or not, so drawn text is
// exactly the font colour and XOR and flood fills over text behave as over any other figure.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include "toolkit/canvas/Font.h"
#include "toolkit/canvas/FontFaces.h"

namespace fontengine {

// The pixel size a font asks for: the character (em) height, or, for a positive Height, the
// whole cell height. Height 0 means the default 8-point font.
struct RequestedSize {
    int pixels = 11;
    bool cellHeight = false;
    friend bool operator==(const RequestedSize&, const RequestedSize&) = default;
};
RequestedSize RequestedSizeOf(const TFont& font);

// One horizontal run [x0, x1) of set pixels on row y, relative to the glyph's origin: the pen
// position on the baseline (negative y above the baseline).
struct GlyphSpan {
    int32_t y;
    int32_t x0;
    int32_t x1;
};

struct Glyph {
    int advance = 0;                 // pixels the pen moves on
    std::vector<GlyphSpan> spans;    // rows top to bottom, runs left to right
    // Ink box relative to the origin (Right and Bottom exclusive); all zero without ink.
    int inkLeft = 0, inkTop = 0, inkRight = 0, inkBottom = 0;
    bool HasInk() const { return !spans.empty(); }
};

// An installed face at one pixel size and style. Metrics are whole pixels.
class Face {
public:
    ~Face();
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    int Ascent() const { return ascent_; }
    int Descent() const { return descent_; }
    // The text cell's height: ascent plus descent.
    int LineHeight() const { return ascent_ + descent_; }
    int PixelSize() const { return ppem_; }
    // Underline and strike-out strokes: the top row relative to the baseline and the thickness.
    int UnderlineTop() const { return underlineTop_; }
    int UnderlineThickness() const { return underlineThickness_; }
    int StrikeTop() const { return strikeTop_; }
    int StrikeThickness() const { return strikeThickness_; }
    const std::string& Family() const { return family_; }
    const std::string& File() const { return file_; }
    bool SyntheticBold() const { return emboldenPx_ > 0; }
    bool SyntheticItalic() const { return oblique_; }

    // The glyph for a character of the text (already decoded; the symbol map is applied here).
    // Control characters show the face's missing-character glyph. The reference stays valid
    // as long as the face.
    const Glyph& GlyphOf(char32_t ch);
    int Advance(char32_t ch) { return GlyphOf(ch).advance; }
    // The glyphs of a whole line at once (one lookup under one lock).
    void GlyphsOf(std::u32string_view chars, std::vector<const Glyph*>& out);
    // Sum of the advances, no kerning.
    int64_t Width(std::u32string_view chars);

private:
    friend std::shared_ptr<Face> FaceFor(const TFont& font);
    Face() = default;
    const Glyph& Render(char32_t ch);
    const Glyph& Lookup(char32_t ch);  // with the engine's lock held
    struct Impl;
    Impl* impl_ = nullptr;
    int ascent_ = 0, descent_ = 0, ppem_ = 0;
    int underlineTop_ = 1, underlineThickness_ = 1, strikeTop_ = -3, strikeThickness_ = 1;
    int emboldenPx_ = 0;
    bool oblique_ = false;
    bool symbol_ = false;
    std::string family_, file_;
};

// The cached face that draws `font` (never null: with no usable font installed the face draws
// nothing but still has metrics). Name, size, bold, italic and the symbol mapping decide the
// face; underline, strike-out and colour are drawn by the caller.
std::shared_ptr<Face> FaceFor(const TFont& font);

// Drops every cached face and glyph (faces still held by callers stay valid).
void ClearCache();

}  // namespace fontengine
