// Font resolution (fontconfig), glyph rendering (FreeType, monochrome) and the caches.
#include "toolkit/canvas/internal/FontEngine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <list>
#include <mutex>
#include <unordered_map>
#include <utility>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

namespace fontengine {

namespace {

// Beyond this a glyph bitmap alone would take megabytes; larger requests draw at this size.
constexpr int kMaxPixelSize = 2000;
constexpr size_t kMaxCachedFaces = 32;

// One lock for the FreeType library, the face cache and every face's glyph cache.
std::mutex g_mutex;
FT_Library g_library = nullptr;
bool g_libraryFailed = false;

FT_Library Library() {
    if (!g_library && !g_libraryFailed) {
        if (FT_Init_FreeType(&g_library) != 0) {
            g_library = nullptr;
            g_libraryFailed = true;
        }
    }
    return g_library;
}

struct SymbolEntry {
    unsigned char ch;
    char32_t picture;
};

// The symbol font's characters that the programs show, and the Unicode picture of each.
constexpr SymbolEntry kSymbolMap[] = {
    {0x6C, U'\u25CF'},  // 'l': a filled dot
    {0xCB, U'\u25A3'},  // a square within a square: the pyramid fill
    {0xE0, U'\u2192'},  // an arrow to the right
    {0xE8, U'\u27A1'},  // a solid arrow to the right
    {0xF0, U'\u21E8'},  // a broad horizontal arrow
    {0xF2, U'\u21E9'},  // a broad vertical arrow
    {0xF3, U'\u2B04'},  // a broad left-right arrow
    {0xF4, U'\u21F3'},  // a broad up-down arrow
};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // Trim surrounding blanks: a name typed with a stray space still finds its family.
    const auto first = out.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const auto last = out.find_last_not_of(' ');
    return out.substr(first, last - first + 1);
}

bool IsControl(char32_t ch) { return ch < 0x20 || ch == 0x7F || (ch >= 0x80 && ch < 0xA0); }

int RoundToInt(double v) { return static_cast<int>(std::lround(v)); }

struct Key {
    std::string name;  // lower case
    RequestedSize size;
    bool bold = false;
    bool italic = false;
    bool symbol = false;
    friend bool operator==(const Key&, const Key&) = default;
};

Key KeyOf(const TFont& font) {
    Key k;
    k.symbol = IsSymbolFont(font);
    k.name = k.symbol ? std::string() : Lower(font.Name());
    k.size = RequestedSizeOf(font);
    k.bold = (font.Style() & fsBold) != 0;
    k.italic = (font.Style() & fsItalic) != 0;
    return k;
}

std::list<std::pair<Key, std::shared_ptr<Face>>> g_cache;  // most recently used first

// The families to ask fontconfig for, best first. Every list ends in the generic sans-serif,
// so an unknown name still gets a plain font.
std::vector<std::string> FamiliesFor(const Key& key) {
    if (key.symbol) return {"DejaVu Sans", "sans-serif"};
    if (key.name.empty() || key.name == "ms sans serif")
        return {"Liberation Sans", "DejaVu Sans", "sans-serif"};
    return {key.name, "sans-serif"};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Characters

std::u32string SymbolCharToUnicode(unsigned char c) {
    for (const SymbolEntry& e : kSymbolMap)
        if (e.ch == c) return std::u32string(1, e.picture);
    return std::u32string(1, static_cast<char32_t>(c));
}

bool IsSymbolFont(const TFont& font) {
    return font.Charset() == SYMBOL_CHARSET || Lower(font.Name()) == "wingdings";
}

std::u32string DecodeText(std::string_view text, bool symbol) {
    std::u32string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    auto cont = [&](size_t at, unsigned lo = 0x80, unsigned hi = 0xBF) {
        return at < n && s[at] >= lo && s[at] <= hi;
    };
    while (i < n) {
        const unsigned b = s[i];
        if (symbol || b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        // A well-formed sequence: no overlong forms, no surrogates, nothing past U+10FFFF.
        size_t len = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            if (cont(i + 1)) len = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            const unsigned lo = b == 0xE0 ? 0xA0 : 0x80;
            const unsigned hi = b == 0xED ? 0x9F : 0xBF;
            if (cont(i + 1, lo, hi) && cont(i + 2)) len = 3;
        } else if (b >= 0xF0 && b <= 0xF4) {
            const unsigned lo = b == 0xF0 ? 0x90 : 0x80;
            const unsigned hi = b == 0xF4 ? 0x8F : 0xBF;
            if (cont(i + 1, lo, hi) && cont(i + 2) && cont(i + 3)) len = 4;
        }
        if (len == 0) {  // not UTF-8: the byte is a Latin-1 character
            out.push_back(b);
            ++i;
            continue;
        }
        char32_t cp = len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        out.push_back(cp);
        i += len;
    }
    return out;
}

RequestedSize RequestedSizeOf(const TFont& font) {
    const int64_t h = font.Height();
    RequestedSize r;
    if (h == 0) {
        r.pixels = 11;  // the default 8-point font
    } else {
        r.cellHeight = h > 0;
        const int64_t px = h > 0 ? h : -h;
        r.pixels = static_cast<int>(std::min<int64_t>(px, kMaxPixelSize));
    }
    return r;
}

// ---------------------------------------------------------------------------------------------
// Faces

struct Face::Impl {
    FT_Face face = nullptr;
    std::array<const Glyph*, 256> latin{};
    std::unordered_map<char32_t, std::unique_ptr<Glyph>> glyphs;
};

Face::~Face() {
    if (!impl_) return;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (impl_->face) FT_Done_Face(impl_->face);
    }
    delete impl_;
}

namespace {

// Font-unit ascent and descent of the text cell: the face's window metrics where it has them,
// else its typographic ascender and descender.
std::pair<long, long> CellUnits(FT_Face face) {
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFFu && os2->usWinAscent + os2->usWinDescent > 0)
        return {os2->usWinAscent, os2->usWinDescent};
    return {face->ascender, -static_cast<long>(face->descender)};
}

// Sets the face to the requested size; false when it cannot be drawn at any size.
bool SetSize(FT_Face face, const RequestedSize& req, int& ppem) {
    if (FT_IS_SCALABLE(face)) {
        ppem = req.pixels;
        if (req.cellHeight) {
            const auto [asc, desc] = CellUnits(face);
            if (asc + desc > 0)
                ppem = RoundToInt(static_cast<double>(req.pixels) * face->units_per_EM /
                                  static_cast<double>(asc + desc));
        }
        ppem = std::clamp(ppem, 1, kMaxPixelSize);
        return FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(ppem)) == 0;
    }
    // A bitmap-only face: the strike closest in height.
    if (face->num_fixed_sizes <= 0) return false;
    int best = 0;
    for (int i = 1; i < face->num_fixed_sizes; ++i)
        if (std::abs(face->available_sizes[i].height - req.pixels) <
            std::abs(face->available_sizes[best].height - req.pixels))
            best = i;
    if (FT_Select_Size(face, best) != 0) return false;
    ppem = std::max(1, static_cast<int>((face->size->metrics.y_ppem)));
    return true;
}

// Ascent, descent and the underline and strike-out strokes in whole pixels.
void SetMetrics(FT_Face face, const RequestedSize& req, int ppem, int& ascent, int& descent,
                int& ulTop, int& ulThick, int& stTop, int& stThick) {
    if (FT_IS_SCALABLE(face)) {
        const double scale = static_cast<double>(ppem) / face->units_per_EM;
        const auto [asc, desc] = CellUnits(face);
        if (req.cellHeight && asc + desc > 0) {
            // The cell is exactly the height asked for.
            ascent = RoundToInt(static_cast<double>(req.pixels) * asc / static_cast<double>(asc + desc));
            descent = req.pixels - ascent;
        } else {
            // Rounded up, so hinted ascenders and descenders stay inside the cell.
            ascent = static_cast<int>(std::ceil(asc * scale - 1e-6));
            descent = static_cast<int>(std::ceil(desc * scale - 1e-6));
        }
        if (face->underline_thickness > 0) {
            ulThick = std::max(1, RoundToInt(face->underline_thickness * scale));
            ulTop = RoundToInt(-face->underline_position * scale - ulThick / 2.0);
        } else {
            ulThick = std::max(1, RoundToInt(ppem / 14.0));
            ulTop = std::max(1, RoundToInt(ppem / 10.0));
        }
        auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        if (os2 && os2->version != 0xFFFFu && os2->yStrikeoutSize > 0) {
            stThick = std::max(1, RoundToInt(os2->yStrikeoutSize * scale));
            stTop = -RoundToInt(os2->yStrikeoutPosition * scale);
        } else {
            stThick = ulThick;
            stTop = -std::max(1, RoundToInt(ppem * 0.26));
        }
    } else {
        ascent = static_cast<int>(face->size->metrics.ascender >> 6);
        descent = static_cast<int>(-(face->size->metrics.descender >> 6));
        ulThick = 1;
        ulTop = 1;
        stThick = 1;
        stTop = -std::max(1, ascent / 3);
    }
    ascent = std::max(ascent, 1);
    descent = std::max(descent, 0);
    // Keep the strokes inside the cell where the cell has room for them, the underline one row
    // clear of the baseline when it can be.
    ulTop = std::clamp(ulTop, descent - ulThick >= 1 ? 1 : 0, std::max(0, descent - ulThick));
    stTop = std::clamp(stTop, -ascent, -1);
}

// The candidates fontconfig offers for the key, best first: (file, index, family, weight, slant,
// embolden).
struct Candidate {
    std::string file;
    int index = 0;
    std::string family;
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    bool embolden = false;
};

std::vector<Candidate> Candidates(const Key& key, int maxCount) {
    std::vector<Candidate> out;
    FcPattern* pat = FcPatternCreate();
    if (!pat) return out;
    for (const std::string& fam : FamiliesFor(key))
        FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(fam.c_str()));
    FcPatternAddInteger(pat, FC_WEIGHT, key.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, key.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddDouble(pat, FC_PIXEL_SIZE, key.size.pixels);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcCharSet* cs = nullptr;
    if (key.symbol) {
        cs = FcCharSetCreate();
        for (const SymbolEntry& e : kSymbolMap) FcCharSetAddChar(cs, e.picture);
        FcPatternAddCharSet(pat, FC_CHARSET, cs);
    }
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcFontSet* set = FcFontSort(nullptr, pat, FcFalse, nullptr, &result);
    if (set) {
        for (int i = 0; i < set->nfont && static_cast<int>(out.size()) < maxCount; ++i) {
            FcPattern* font = FcFontRenderPrepare(nullptr, pat, set->fonts[i]);
            if (!font) continue;
            Candidate c;
            FcChar8* s = nullptr;
            if (FcPatternGetString(font, FC_FILE, 0, &s) == FcResultMatch && s) {
                c.file = reinterpret_cast<const char*>(s);
                if (FcPatternGetString(font, FC_FAMILY, 0, &s) == FcResultMatch && s)
                    c.family = reinterpret_cast<const char*>(s);
                FcPatternGetInteger(font, FC_INDEX, 0, &c.index);
                // The installed font's own weight and slant (the prepared pattern may carry
                // the synthesised ones).
                FcPatternGetInteger(set->fonts[i], FC_WEIGHT, 0, &c.weight);
                FcPatternGetInteger(set->fonts[i], FC_SLANT, 0, &c.slant);
                FcBool emb = FcFalse;
                if (FcPatternGetBool(font, FC_EMBOLDEN, 0, &emb) == FcResultMatch) c.embolden = emb;
                out.push_back(std::move(c));
            }
            FcPatternDestroy(font);
        }
        FcFontSetDestroy(set);
    }
    if (cs) FcCharSetDestroy(cs);
    FcPatternDestroy(pat);
    return out;
}

}  // namespace

std::shared_ptr<Face> FaceFor(const TFont& font) {
    const Key key = KeyOf(font);
    // A face dropped from the cache is released after the lock (its destructor takes it).
    std::shared_ptr<Face> evicted;
    std::lock_guard<std::mutex> lock(g_mutex);
    for (auto it = g_cache.begin(); it != g_cache.end(); ++it) {
        if (it->first == key) {
            if (it != g_cache.begin()) g_cache.splice(g_cache.begin(), g_cache, it);
            return g_cache.front().second;
        }
    }
    std::shared_ptr<Face> face(new Face());
    face->impl_ = new Face::Impl();
    face->symbol_ = key.symbol;

    FT_Library lib = Library();
    const std::vector<Candidate> cands = lib ? Candidates(key, 8) : std::vector<Candidate>{};
    for (const Candidate& c : cands) {
        FT_Face ft = nullptr;
        if (FT_New_Face(lib, c.file.c_str(), c.index, &ft) != 0) continue;
        int ppem = 0;
        if (!SetSize(ft, key.size, ppem)) {
            FT_Done_Face(ft);
            continue;
        }
        face->impl_->face = ft;
        face->ppem_ = ppem;
        face->family_ = c.family;
        face->file_ = c.file;
        SetMetrics(ft, key.size, ppem, face->ascent_, face->descent_, face->underlineTop_,
                   face->underlineThickness_, face->strikeTop_, face->strikeThickness_);
        // Styles the installed face lacks are made up: a thickened outline, a slanted one.
        if (FT_IS_SCALABLE(ft)) {
            if (key.bold && (c.weight < FC_WEIGHT_DEMIBOLD || c.embolden))
                face->emboldenPx_ = std::max(1, RoundToInt(ppem / 24.0));
            face->oblique_ = key.italic && c.slant == FC_SLANT_ROMAN;
        }
        break;
    }
    if (!face->impl_->face) {
        // Nothing installed can draw: keep plausible metrics so layout still works.
        face->ppem_ = key.size.pixels;
        face->ascent_ = std::max(1, RoundToInt(key.size.pixels * (key.size.cellHeight ? 0.8 : 0.9)));
        face->descent_ = std::max(0, RoundToInt(key.size.pixels * 0.2));
    }
    g_cache.emplace_front(key, face);
    if (g_cache.size() > kMaxCachedFaces) {
        evicted = std::move(g_cache.back().second);
        g_cache.pop_back();
    }
    return face;
}

std::string FamilyFor(const TFont& font) { return FaceFor(font)->Family(); }

void ClearCache() {
    std::list<std::pair<Key, std::shared_ptr<Face>>> old;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        old.swap(g_cache);
    }
    // Faces are released here, outside the lock (their destructor takes it).
}

// ---------------------------------------------------------------------------------------------
// Glyphs

namespace {

// Appends the runs of set pixels of a rendered bitmap, `top` rows above the baseline and `left`
// pixels right of the origin.
void CollectSpans(const FT_Bitmap& bm, int left, int top, Glyph& g) {
    const int rows = static_cast<int>(bm.rows);
    const int width = static_cast<int>(bm.width);
    const int pitch = bm.pitch < 0 ? -bm.pitch : bm.pitch;
    auto isSet = [&](const unsigned char* row, int x) -> bool {
        switch (bm.pixel_mode) {
            case FT_PIXEL_MODE_MONO: return (row[x >> 3] >> (7 - (x & 7))) & 1;
            case FT_PIXEL_MODE_GRAY: return row[x] >= 128;
            case FT_PIXEL_MODE_BGRA: return row[x * 4 + 3] >= 128;
            default: return false;
        }
    };
    for (int r = 0; r < rows; ++r) {
        const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(bm.pitch < 0 ? rows - 1 - r : r) * pitch;
        int x = 0;
        while (x < width) {
            while (x < width && !isSet(row, x)) ++x;
            if (x >= width) break;
            const int x0 = x;
            while (x < width && isSet(row, x)) ++x;
            g.spans.push_back({r - top, left + x0, left + x});
        }
    }
    if (!g.spans.empty()) {
        g.inkTop = g.spans.front().y;
        g.inkBottom = g.spans.back().y + 1;
        g.inkLeft = g.spans.front().x0;
        g.inkRight = g.spans.front().x1;
        for (const GlyphSpan& s : g.spans) {
            g.inkLeft = std::min(g.inkLeft, s.x0);
            g.inkRight = std::max(g.inkRight, s.x1);
        }
    }
}

}  // namespace

const Glyph& Face::Render(char32_t ch) {
    auto glyph = std::make_unique<Glyph>();
    FT_Face ft = impl_->face;
    if (!ft) {
        glyph->advance = std::max(1, ppem_ / 2);
    } else {
        FT_UInt index = 0;  // the missing-character glyph
        if (!IsControl(ch)) {
            const char32_t cp = (symbol_ && ch < 0x100) ? SymbolCharToUnicode(static_cast<unsigned char>(ch))[0] : ch;
            index = FT_Get_Char_Index(ft, cp);
        }
        if (FT_Load_Glyph(ft, index, FT_LOAD_TARGET_MONO) == 0) {
            FT_GlyphSlot slot = ft->glyph;
            int advance = static_cast<int>((slot->advance.x + 32) >> 6);
            if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
                if (oblique_) {
                    FT_Matrix shear{0x10000, 0x3333, 0, 0x10000};  // x += 0.2 y
                    FT_Outline_Transform(&slot->outline, &shear);
                }
                if (emboldenPx_ > 0) {
                    FT_Outline_EmboldenXY(&slot->outline, emboldenPx_ * 64, 0);
                    advance += emboldenPx_;
                }
            }
            if (slot->format == FT_GLYPH_FORMAT_BITMAP || FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) == 0)
                CollectSpans(slot->bitmap, slot->bitmap_left, slot->bitmap_top, *glyph);
            glyph->advance = std::max(0, advance);
        }
    }
    const Glyph& ref = *glyph;
    impl_->glyphs[ch] = std::move(glyph);
    if (ch < impl_->latin.size()) impl_->latin[ch] = &ref;
    return ref;
}

const Glyph& Face::Lookup(char32_t ch) {
    if (ch < impl_->latin.size() && impl_->latin[ch]) return *impl_->latin[ch];
    auto it = impl_->glyphs.find(ch);
    if (it != impl_->glyphs.end()) return *it->second;
    return Render(ch);
}

const Glyph& Face::GlyphOf(char32_t ch) {
    std::lock_guard<std::mutex> lock(g_mutex);
    return Lookup(ch);
}

void Face::GlyphsOf(std::u32string_view chars, std::vector<const Glyph*>& out) {
    out.clear();
    out.reserve(chars.size());
    std::lock_guard<std::mutex> lock(g_mutex);
    for (char32_t ch : chars) out.push_back(&Lookup(ch));
}

int64_t Face::Width(std::u32string_view chars) {
    std::lock_guard<std::mutex> lock(g_mutex);
    int64_t w = 0;
    for (char32_t ch : chars) w += Lookup(ch).advance;
    return w;
}

}  // namespace fontengine
