// Captions of Qt-drawn controls (buttons, check boxes) in the control's font (platform-internal).
//
// Caption bytes are UTF-8 where they form valid UTF-8 and Latin-1 otherwise, as on the canvas.
// In the symbol font "Wingdings" every byte is one symbol character, shown through the canvas
// text engine's symbol map (an arrow, a dot) in the installed face that holds those pictures.
#pragma once
#include <string>
#include "toolkit/canvas/Font.h"

class QFont;
class QString;

QString CaptionText(const TFont& font, const std::string& caption);
QFont CaptionFont(const TFont& font);

class QWidget;
// A disabled control's caption in the desktop's grey text colour, whatever its font's colour.
void GreyWhenDisabled(QWidget* w);
