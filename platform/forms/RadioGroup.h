// A captioned group of mutually exclusive items. OnClick fires whenever the selected item
// changes: by the user, or from code (at once, inside the caller, also from inside OnClick).
// It is a group box: the same etched frame with the caption over its top line, the items inside.
//
// Keys: the group is one Tab stop, on the selected item (the first when none is selected). On a
// focused item Up and Left select the item before it, Down and Right the one after it (wrapping
// round at the ends), Home the first and End the last: the focus goes to that item and the
// group selects it as a click on it does, so OnClick runs when the selection changes.
#pragma once
#include <vector>
#include "platform/forms/GroupBox.h"

class QRadioButton;

class TRadioGroup : public TGroupBox {
public:
    explicit TRadioGroup(TComponent* owner);

    TStrings Items;
    // -1 when no item is selected. Values below -1 select nothing, values past the last item
    // select the last one.
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);
    int Columns() const { return columns_; }
    void SetColumns(int c);

    // Item `index`'s place in the group's coordinates: the caption's line on top, the items in
    // equal rows over the rest of the height, column by column.
    TRect ItemRect(int index) const;

protected:
    void BoundsChanged() override { ArrangeButtons(); }
    void FontChanged() override;

private:
    void ItemsChanged();
    void ArrangeButtons();
    void PlaceTabStop();
    // The item a movement key leads to from item `from`, or -1 for a key that does not move.
    int ItemAfterKey(int from, int key) const;
    bool MoveKey(int fromItem, int key);
    std::vector<QRadioButton*> buttons_;
    int itemIndex_ = -1;
    int columns_ = 1;
};
