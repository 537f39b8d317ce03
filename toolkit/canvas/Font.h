// The font: name, size, style set, colour and character set of drawn text.
#pragma once
#include <string>
#include "toolkit/canvas/CallLink.h"
#include "toolkit/canvas/Types.h"

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;  // a set of TFontStyle bits

constexpr int ScreenPixelsPerInch = 96;
constexpr uint8_t DEFAULT_CHARSET = 1;
constexpr uint8_t SYMBOL_CHARSET = 2;

// Size is in points at 96 pixels an inch. Height is in pixels: negative for the character
// height (what Size converts to), positive for the whole cell height.
class TFont {
public:
    const std::string& Name() const { return name_; }
    void SetName(const std::string& n) {
        if (link_.recorder) [[unlikely]] RecordProperty(link_, "Font.Name", n);
        name_ = n;
    }
    int Size() const;
    void SetSize(int points);
    int Height() const { return height_; }
    void SetHeight(int pixels) {
        if (link_.recorder) [[unlikely]] RecordProperty(link_, "Font.Height", TCallArgKind::Int, pixels);
        height_ = pixels;
    }
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles s) {
        if (link_.recorder) [[unlikely]]
            RecordProperty(link_, "Font.Style", TCallArgKind::FontStyles, static_cast<int32_t>(s));
        style_ = s;
    }
    TColor Color() const { return color_; }
    void SetColor(TColor c) {
        if (link_.recorder) [[unlikely]] RecordProperty(link_, "Font.Color", TCallArgKind::Colour, c);
        color_ = c;
    }
    uint8_t Charset() const { return charset_; }
    void SetCharset(uint8_t c) {
        if (link_.recorder) [[unlikely]] RecordProperty(link_, "Font.Charset", TCallArgKind::Charset, c);
        charset_ = c;
    }
    // Copies every attribute. A watched canvas records the attributes that change.
    void Assign(const TFont& other) {
        if (link_.recorder) [[unlikely]] RecordAssign(other);
        *this = other;
    }
    friend bool operator==(const TFont&, const TFont&) = default;

    // Set by the canvas that holds the font while a recorder watches it.
    TCallLink& CallLink() { return link_; }

private:
    void RecordAssign(const TFont& other);
    TCallLink link_;
    std::string name_ = "MS Sans Serif";
    int height_ = -11;  // 8 points
    TFontStyles style_ = 0;
    TColor color_ = clWindowText;
    uint8_t charset_ = DEFAULT_CHARSET;
};
