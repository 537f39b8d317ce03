// The font dialog: family, style, size and effects (underline, strike-out, colour) of a font.
#pragma once
#include <functional>
#include <string>
#include "toolkit/canvas/Font.h"

enum TFontDialogOption : unsigned {
    fdEffects = 1u << 0,  // show underline, strike-out and colour
};
using TFontDialogOptions = unsigned;  // a set of TFontDialogOption bits

// Sizes the dialog accepts, in points.
constexpr int kFontDialogMinSize = 1;
constexpr int kFontDialogMaxSize = 999;

class TFontDialog {
public:
    TFontDialog() = default;
    TFontDialog(const TFontDialog&) = delete;
    TFontDialog& operator=(const TFontDialog&) = delete;

    // The font shown when the dialog opens; after a confirmed Execute, the chosen one: the
    // chosen family's name, size, style bits and colour (the character set stays unless the
    // family changed, which gives the default set).
    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& f) { font_.Assign(f); }

    TFontDialogOptions Options() const { return options_; }
    void SetOptions(TFontDialogOptions o) { options_ = o; }

    // Shows the dialog modally. True when the user pressed OK; false when the user cancelled,
    // and then Font is exactly as before. Without fdEffects the underline, strike-out and
    // colour are not shown and stay as they were.
    bool Execute();

private:
    TFont font_;
    TFontDialogOptions options_ = fdEffects;
};

// The family the dialog shows selected for a font: the installed family of the font's name, in
// the spelling of the installed one, or else the font's name itself, listed first ("MS Sans
// Serif", which the canvas draws with a plain sans-serif face such as Liberation Sans), so
// that the dialog opens on the font as its caller names it and OK without a change keeps it.
std::string FontDialogFamilyFor(const TFont& font);

// Test seam: while a hook is set, Execute calls it instead of showing the dialog. The hook sees
// the dialog with its font and options, changes Font as a user would and returns whether the
// user pressed OK; a cancelled run leaves Font as it was, as the real dialog does. An empty
// function restores the real dialog.
using TFontDialogHook = std::function<bool(TFontDialog&)>;
void SetFontDialogHook(TFontDialogHook hook);
