#include "GroupBox.h"
#include <QFontMetrics>
#include <QGroupBox>
#include "SymbolFont.h"
#include "qt/Bridge.h"

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner, new TBridgeWidget<QGroupBox>, false) {
    SetBounds(0, 0, 185, 105);
}

TRect TGroupBox::AlignRect() const {
    // The frame is two pixels wide; the caption's line takes the top.
    const int top = QFontMetrics(ToQFont(Font())).height();
    return {2, top, std::max(2, Width() - 2), std::max(top, Height() - 2)};
}

void TGroupBox::CaptionChanged() { static_cast<QGroupBox*>(Widget())->setTitle(CaptionText(Font(), Caption())); }

void TGroupBox::FontChanged() {
    TWinControl::FontChanged();
    CaptionChanged();
    Realign();
}
