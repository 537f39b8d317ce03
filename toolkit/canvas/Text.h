// The text routine: measures and draws multi-line text with alignment and prefix rules.
#pragma once
#include <string>
#include "toolkit/canvas/Canvas.h"

constexpr unsigned DT_LEFT = 0x0000;
constexpr unsigned DT_CENTER = 0x0001;
constexpr unsigned DT_RIGHT = 0x0002;
constexpr unsigned DT_SINGLELINE = 0x0020;
constexpr unsigned DT_NOCLIP = 0x0100;
constexpr unsigned DT_CALCRECT = 0x0400;
constexpr unsigned DT_NOPREFIX = 0x0800;

// Draws `text` into `rect` with the canvas's font, opaque in the brush colour when the brush is
// solid. Lines break at CR LF (or a lone CR or LF) unless DT_SINGLELINE; "&" underlines the
// next character and "&&" draws one "&" unless DT_NOPREFIX; tabs are not expanded. With
// DT_CALCRECT nothing is drawn and rect's Right and Bottom are set to fit the text (the widest
// line, and the number of lines times the line height). Returns the text height.
int DrawText(TCanvas& canvas, const std::string& text, TRect& rect, unsigned format);
