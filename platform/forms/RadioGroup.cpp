/*
 * Keeps one radio button per string in Items and mirrors itemIndex_ in their check marks. A click
 * on a button is dispatched to SetItemIndex, the same path code uses, so the old mark, the new
 * mark and Click are handled in one place. ItemsChanged brings the buttons in line with the list,
 * and ArrangeButtons places them from ItemRect after a change of items, columns, font or bounds.
 */
#include "platform/forms/RadioGroup.h"
#include <algorithm>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QRadioButton>
#include "platform/forms/Application.h"
#include "platform/forms/qt/Bridge.h"

namespace {
// An item of the group. Its check state is the group's to set: a click only asks the group
// to select it.
class TGroupButton : public QRadioButton {
public:
    // With auto-exclusive on, Qt refuses to uncheck the checked button, and SetItemIndex has to do
    // that when it clears the selection.
    explicit TGroupButton(QWidget* parent) : QRadioButton(parent) { setAutoExclusive(false); }

protected:
    void nextCheckState() override {}
};

// The group itself takes no keys: the focus given to it goes on to the selected item (the
// first one when none is selected), where arrows and Space work.
class TFocusToItem : public QObject {
public:
    explicit TFocusToItem(QWidget* group) : QObject(group), group_(group) {}

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == group_ && e->type() == QEvent::FocusIn) {
            const auto items = group_->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
            QRadioButton* target = items.isEmpty() ? nullptr : items.front();
            for (QRadioButton* b : items)
                if (b->isChecked()) target = b;
            if (target) target->setFocus(static_cast<QFocusEvent*>(e)->reason());
        }
        // The event is not consumed, so the group still handles its own focus-in.
        return false;
    }

private:
    QWidget* group_;
};
}  // namespace

TRadioGroup::TRadioGroup(TComponent* owner) : TGroupBox(owner) {
    clickOnRelease_ = false;
    Widget()->installEventFilter(new TFocusToItem(Widget()));
    Items.OnChange = [this] { ItemsChanged(); };
    SetBounds(0, 0, 185, 105);
}

void TRadioGroup::SetItemIndex(int index) {
    if (Loading()) {
        // While the form is built the items may not be there yet: keep the value as given.
        itemIndex_ = index;
        // Loading also keeps ItemsChanged from limiting the index, and this path runs no Click.
        ItemsChanged();
        return;
    }
    // With no items both bounds are -1, so any index becomes -1.
    index = std::clamp(index, -1, Items.Count() - 1);
    if (index == itemIndex_) return;
    // The old index is checked against the buttons because one stored during loading may lie past
    // the last of them.
    if (itemIndex_ >= 0 && itemIndex_ < static_cast<int>(buttons_.size())) buttons_[itemIndex_]->setChecked(false);
    // Stored before Click, so a handler reads the new index and may itself select another item.
    itemIndex_ = index;
    if (index < 0) return;
    buttons_[index]->setChecked(true);
    Click();
}

void TRadioGroup::SetColumns(int c) {
    columns_ = std::clamp(c, 1, 16);
    ArrangeButtons();
}

void TRadioGroup::ItemsChanged() {
    // A shortened list pulls the selection to its last item, or to -1 when it is empty, without a
    // Click.
    if (!Loading() && itemIndex_ >= Items.Count()) itemIndex_ = Items.Count() - 1;
    auto* group = Widget();
    while (static_cast<int>(buttons_.size()) > Items.Count()) {
        delete buttons_.back();
        buttons_.pop_back();
    }
    while (static_cast<int>(buttons_.size()) < Items.Count()) {
        auto* b = new TGroupButton(group);
        const int i = static_cast<int>(buttons_.size());
        // Buttons are added and removed only at the end, so the captured i stays this button's
        // index for its whole life.
        QObject::connect(b, &QAbstractButton::clicked, group, [this, i] {
            Application->Dispatch([this, i] { SetItemIndex(i); });
        });
        b->show();
        buttons_.push_back(b);
    }
    for (int i = 0; i < Items.Count(); ++i) {
        buttons_[i]->setText(QString::fromStdString(Items[i]));
        buttons_[i]->setChecked(i == itemIndex_);
    }
    ArrangeButtons();
}

TRect TRadioGroup::ItemRect(int index) const {
    const int count = Items.Count();
    if (index < 0 || index >= count) return {};
    const int textHeight = QFontMetrics(ToQFont(Font())).height();
    // Rounded up, so 5 items in 2 columns make 3 rows and item 3 starts the second column. At 185
    // by 105 with a text height of 15, each cell is 87 wide and 28 high (85 / 3, remainder 1), and
    // item 4 lands at left 95, top 44.
    const int perColumn = (count + columns_ - 1) / columns_;
    const int buttonWidth = (Width() - 10) / columns_;
    const int rest = Height() - textHeight - 5;
    const int buttonHeight = rest / perColumn;
    const int topMargin = textHeight + 1 + (rest % perColumn) / 2;
    const int left = (index / perColumn) * buttonWidth + 8;
    const int top = (index % perColumn) * buttonHeight + topMargin;
    return {left, top, left + buttonWidth, top + buttonHeight};
}

void TRadioGroup::ArrangeButtons() {
    for (int i = 0; i < static_cast<int>(buttons_.size()); ++i) buttons_[i]->setGeometry(ToQRect(ItemRect(i)));
}

void TRadioGroup::FontChanged() {
    TGroupBox::FontChanged();
    ArrangeButtons();
}
