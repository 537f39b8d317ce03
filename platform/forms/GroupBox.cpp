#include "platform/forms/GroupBox.h"
#include <QFontMetrics>
#include <QPainter>
#include "platform/forms/SymbolFont.h"
#include "platform/forms/qt/Bridge.h"

namespace {
// The classic group frame: an etched rectangle (a shadow line with a light line inside and
// below it) whose top edge runs through the middle of the caption's line, the caption drawn
// over it on the box's colour, 8 pixels from the left.
class TGroupBoxWidget : public TBridgeWidget<QWidget> {
public:
    QString title;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QPalette& pal = palette();
        const QFontMetrics fm(font());
        const int top = fm.height() / 2;
        const int w = width(), h = height();
        if (w >= 2 && h - top >= 2) {
            p.setPen(pal.color(QPalette::Mid));
            p.drawRect(0, top, w - 2, h - top - 2);
            p.setPen(pal.color(QPalette::Light));
            p.drawLine(1, top + 1, w - 3, top + 1);
            p.drawLine(1, top + 1, 1, h - 3);
            p.drawLine(0, h - 1, w - 1, h - 1);
            p.drawLine(w - 1, top, w - 1, h - 1);
        }
        if (title.isEmpty()) return;
        const QRect text(8, 0, fm.horizontalAdvance(title, QTextOption()), fm.height());
        p.fillRect(text, pal.color(QPalette::Window));
        p.setPen(isEnabled() ? pal.color(QPalette::WindowText) : pal.color(QPalette::Disabled, QPalette::WindowText));
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, title);
    }
};
}  // namespace

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner, new TGroupBoxWidget, false) {
    SetBounds(0, 0, 185, 105);
    FontChanged();
}

TRect TGroupBox::AlignRect() const {
    // Inside the two-pixel frame, below the caption's line.
    const int top = std::max(textHeight_, 2);
    return {2, top, std::max(2, Width() - 2), std::max(top, Height() - 2)};
}

void TGroupBox::CaptionChanged() {
    auto* w = static_cast<TGroupBoxWidget*>(Widget());
    w->title = CaptionText(Font(), Caption());
    w->update();
}

void TGroupBox::ColorChanged() {
    TWinControl::ColorChanged();
    GreyWhenDisabled(Widget());
}

void TGroupBox::FontChanged() {
    TWinControl::FontChanged();
    GreyWhenDisabled(Widget());
    textHeight_ = QFontMetrics(ToQFont(Font())).height();
    CaptionChanged();
    Realign();
}
