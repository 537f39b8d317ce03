/*
 * Turns a control's caption and font into the text and face Qt needs; both functions make the same
 * symbol-font test, so that characters and face match.
 */
#include "platform/forms/SymbolFont.h"
#include <QFont>
#include <QPalette>
#include <QString>
#include <QWidget>
#include "toolkit/canvas/FontFaces.h"
#include "platform/forms/qt/Bridge.h"

QString CaptionText(const TFont& font, const std::string& caption) {
    const bool symbol = fontengine::IsSymbolFont(font);
    std::u32string text = fontengine::DecodeText(caption, symbol);
    if (symbol) {
        std::u32string shown;
        // The map returns a string for each code, so the result is built apart from the text being
        // read; codes from 0x100 up pass through unchanged.
        for (char32_t ch : text)
            shown += ch < 0x100 ? fontengine::SymbolCharToUnicode(static_cast<unsigned char>(ch)) : std::u32string(1, ch);
        text = shown;
    }
    return QString::fromStdU32String(text);
}

QFont CaptionFont(const TFont& font) {
    QFont f = ToQFont(font);
    // A symbol font's pictures come from the face the canvas draws them with.
    if (fontengine::IsSymbolFont(font)) f.setFamily(QString::fromStdString(fontengine::FamilyFor(font)));
    return f;
}

void GreyWhenDisabled(QWidget* w) {
    QPalette pal = w->palette();
    const QColor grey = ToQColor(clGrayText);
    // Only the Disabled group changes, so an enabled control keeps its own colours.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        pal.setColor(QPalette::Disabled, role, grey);
    w->setPalette(pal);
}
