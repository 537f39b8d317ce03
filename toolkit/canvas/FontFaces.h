// What screen controls need to offer fonts and show them the way the canvas draws them: the
// installed families, the family of the face that draws a font, and the symbol font's
// characters as Unicode text.
#pragma once
#include <string>
#include <string_view>
#include <vector>
#include "toolkit/canvas/Font.h"

namespace fontengine {

// The symbol font "Wingdings" (or any font with the symbol character set) shows some of its
// characters as pictures: this is the Unicode text for each character the programs use.
// Characters without a picture of their own come back as the same code point.
std::u32string SymbolCharToUnicode(unsigned char c);

// Whether the font is drawn through the symbol map above.
bool IsSymbolFont(const TFont& font);

// The characters of an 8-bit text: UTF-8 where the bytes form valid UTF-8, a byte that does not
// is read as Latin-1. For a symbol font every byte is one character.
std::u32string DecodeText(std::string_view text, bool symbol);

// The family of the installed face that draws `font`, so screen controls can show the same.
std::string FamilyFor(const TFont& font);

// The scalable families installed, each once, in byte order.
std::vector<std::string> ScalableFamilies();

}  // namespace fontengine
