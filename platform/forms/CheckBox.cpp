#include "platform/forms/CheckBox.h"
#include <QCheckBox>
#include <QStyleOptionButton>
#include <QStylePainter>
#include "platform/forms/Application.h"
#include "platform/forms/SymbolFont.h"
#include "platform/forms/qt/Bridge.h"

namespace {
// The check box's Qt side. Its state is the control's to set: a click only asks the control to
// change it. The whole control is its click area, and with the caption on the left the box
// sits at the right edge.
class TCheckBoxWidget : public TBridgeWidget<QCheckBox> {
public:
    bool boxOnRight = false;

protected:
    void nextCheckState() override {}
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    void paintEvent(QPaintEvent* e) override {
        if (!boxOnRight) {
            TBridgeWidget<QCheckBox>::paintEvent(e);
            return;
        }
        QStylePainter painter(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        // The style places the box on the left: mirror it to the right edge.
        QRect box = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, this);
        const QRect contents = style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, this);
        const int gap = std::max(contents.left() - box.right() - 1, 0);
        box.moveRight(rect().right() - box.left());
        QStyleOptionButton boxOpt = opt;
        boxOpt.rect = box;
        painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, boxOpt);
        QStyleOptionButton labelOpt = opt;
        labelOpt.rect = QRect(0, 0, std::max(box.left() - gap, 0), height());
        painter.drawControl(QStyle::CE_CheckBoxLabel, labelOpt);
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = style()->itemTextRect(fontMetrics(), labelOpt.rect, Qt::AlignLeft | Qt::AlignVCenter,
                                               isEnabled(), text());
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }
};
}  // namespace

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner, new TCheckBoxWidget, false) {
    // The Qt check box reports its own clicks (mouse and Space).
    clickOnRelease_ = false;
    SetTabStop(true);
    auto* box = static_cast<QCheckBox*>(Widget());
    QObject::connect(box, &QAbstractButton::clicked, box, [this] { Application->Dispatch([this] { SetChecked(!checked_); }); });
    SetBounds(0, 0, 97, 17);
    GreyWhenDisabled(box);
    ShowCaption();
}

void TCheckBox::SetChecked(bool c) {
    if (c == checked_) return;
    checked_ = c;
    static_cast<QCheckBox*>(Widget())->setChecked(c);
    if (!Loading()) Click();
}

void TCheckBox::SetAlignment(TAlignment a) {
    alignment_ = a;
    static_cast<TCheckBoxWidget*>(Widget())->boxOnRight = a == taLeftJustify;
    Widget()->update();
}

void TCheckBox::CaptionChanged() { ShowCaption(); }

void TCheckBox::ColorChanged() {
    TWinControl::ColorChanged();
    GreyWhenDisabled(Widget());
}

void TCheckBox::FontChanged() {
    TWinControl::FontChanged();
    GreyWhenDisabled(Widget());
    ShowCaption();
}

void TCheckBox::ShowCaption() {
    auto* box = static_cast<QCheckBox*>(Widget());
    box->setFont(CaptionFont(Font()));
    box->setText(CaptionText(Font(), Caption()));
}
