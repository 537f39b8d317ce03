#include "platform/forms/RadioGroup.h"
#include <algorithm>
#include <functional>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QRadioButton>
#include "platform/forms/Application.h"
#include "platform/forms/qt/Bridge.h"

namespace {
// An item of the group. Its check state is the group's to set: a click only asks the group
// to select it, and so do the keys that move within the group (`moveKey` gets them and says
// whether it took the key).
class TGroupButton : public QRadioButton {
public:
    TGroupButton(QWidget* parent, std::function<bool(int)> moveKey)
        : QRadioButton(parent), moveKey_(std::move(moveKey)) {
        setAutoExclusive(false);
    }

protected:
    void nextCheckState() override {}
    void keyPressEvent(QKeyEvent* e) override {
        // Shift alone is allowed (a held Shift does not stop the arrows); Ctrl and Alt combine
        // into shortcuts, which are not the group's.
        const bool plain = (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
        if (plain && moveKey_(e->key())) {
            e->accept();
            return;
        }
        QRadioButton::keyPressEvent(e);
    }

private:
    std::function<bool(int)> moveKey_;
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
        ItemsChanged();
        return;
    }
    index = std::clamp(index, -1, Items.Count() - 1);
    if (index == itemIndex_) return;
    if (itemIndex_ >= 0 && itemIndex_ < static_cast<int>(buttons_.size())) buttons_[itemIndex_]->setChecked(false);
    itemIndex_ = index;
    PlaceTabStop();
    if (index < 0) return;
    buttons_[index]->setChecked(true);
    Click();
}

void TRadioGroup::PlaceTabStop() {
    // Tab stops on the selected item only (the first when none is selected); a click still
    // focuses any item.
    const int stop = itemIndex_ >= 0 ? itemIndex_ : 0;
    for (int i = 0; i < static_cast<int>(buttons_.size()); ++i)
        buttons_[i]->setFocusPolicy(i == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

int TRadioGroup::ItemAfterKey(int from, int key) const {
    const int count = static_cast<int>(buttons_.size());
    if (count == 0) return -1;
    switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Left: return from <= 0 ? count - 1 : from - 1;
        case Qt::Key_Down:
        case Qt::Key_Right: return from < 0 || from >= count - 1 ? 0 : from + 1;
        case Qt::Key_Home: return 0;
        case Qt::Key_End: return count - 1;
        default: return -1;
    }
}

bool TRadioGroup::MoveKey(int fromItem, int key) {
    const int to = ItemAfterKey(fromItem, key);
    if (to < 0) return false;
    // As a click on the item: the focus goes to it, then the group is asked to select it
    // (selecting the selected item again changes nothing and runs no handler).
    buttons_[static_cast<size_t>(to)]->setFocus(Qt::TabFocusReason);
    Application->Dispatch([this, to] { SetItemIndex(to); });
    return true;
}

void TRadioGroup::SetColumns(int c) {
    columns_ = std::clamp(c, 1, 16);
    ArrangeButtons();
}

void TRadioGroup::ItemsChanged() {
    if (!Loading() && itemIndex_ >= Items.Count()) itemIndex_ = Items.Count() - 1;
    auto* group = Widget();
    while (static_cast<int>(buttons_.size()) > Items.Count()) {
        delete buttons_.back();
        buttons_.pop_back();
    }
    while (static_cast<int>(buttons_.size()) < Items.Count()) {
        const int i = static_cast<int>(buttons_.size());
        auto* b = new TGroupButton(group, [this, i](int key) { return MoveKey(i, key); });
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
    PlaceTabStop();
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
