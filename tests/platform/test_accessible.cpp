// What the accessibility interface tells a screen reader of the controls whose Qt widgets would
// say too little or the wrong thing: radio items, colour grids, paint boxes, labels, groups.
#include <gtest/gtest.h>
#include <QAccessible>
#include <QRadioButton>
#include "platform/forms/ColorGrid.h"
#include "platform/forms/Label.h"
#include "tests/support/FormTest.h"

using namespace formtest;

namespace {
// Gives the controls just the state that the tests read back. The expected names, roles and picks
// in both tests depend on the values set in this constructor, so change them together.
class TAccessibleForm : public TForm {
public:
    explicit TAccessibleForm(TComponent* owner) : TForm(owner) {
        SetClientSize(300, 300);
        SetCaption("Window");
        // The caption has a space at both ends, while the name expected of the group is "Kinds"
        // without them.
        group = MakeControl<TRadioGroup>(this, this, 4, 4, 120, 80, " Kinds ");
        group->Items.Assign({"Zero", "One"});
        group->SetItemIndex(1);
        grid = MakeControl<TColorGrid>(this, this, 150, 4, 64, 64);
        grid->SetAccessibleName("Pen colour");
        grid->SetForegroundIndex(9);
        // With the background pick off, square 9 is the one cell expected to be selected; the loop
        // over the cells relies on that.
        grid->SetBackgroundEnabled(false);
        box = MakeControl<TPaintBox>(this, this, 4, 100, 100, 50);
        box->SetAccessibleName("Drawing");
        label = MakeControl<TLabel>(this, this, 150, 100, 60, 15, "Arial");
        opener = MakeControl<TLabel>(this, this, 150, 120, 60, 15, "Arial");
        // The tab stop is what sets this label apart from the one above: same text, but the role
        // expected is Button instead of StaticText.
        opener->SetTabStop(true);
    }
    TRadioGroup* group;
    TColorGrid* grid;
    TPaintBox* box;
    TLabel* label;
    TLabel* opener;
};

// Qt keeps the interface in its own cache, so callers must not delete it. The result is null for
// an object that has no interface.
QAccessibleInterface* Of(QObject* o) { return QAccessible::queryAccessibleInterface(o); }
}  // namespace

TEST(Accessible, EachControlHasItsRoleAndName) {
    auto form = CreateForm<TAccessibleForm>();
    // The cases below take items[0] as "Zero" and items[1] as "One", so they depend on the buttons
    // being found in item order. The name check shows it if that changes.
    const auto items = form->group->Widget()->findChildren<QRadioButton*>();
    ASSERT_EQ(items.size(), 2);
    const struct { QObject* object; QAccessible::Role role; const char* name; } cases[] = {
        {form->Widget(), QAccessible::Window, "Window"},
        {form->group->Widget(), QAccessible::Grouping, "Kinds"},
        {items[0], QAccessible::RadioButton, "Zero"},
        {items[1], QAccessible::RadioButton, "One"},
        {form->grid->Widget(), QAccessible::Table, "Pen colour"},
        {form->box->Widget(), QAccessible::Graphic, "Drawing"},
        {form->label->Widget(), QAccessible::StaticText, "Arial"},
        {form->opener->Widget(), QAccessible::Button, "Arial"},
    };
    for (const auto& c : cases) {
        QAccessibleInterface* i = Of(c.object);
        // Stops the test here, since the next lines dereference the interface.
        ASSERT_NE(i, nullptr) << c.name;
        EXPECT_EQ(i->role(), c.role) << c.name;
        EXPECT_EQ(i->text(QAccessible::Name).toStdString(), c.name);
    }
    EXPECT_FALSE(Of(items[0])->state().checked);
    EXPECT_TRUE(Of(items[1])->state().checked);
    // Moves the pick from "One" to "Zero" after the interfaces were first queried, so the state
    // has to come from the live button and not from a value kept since then.
    form->group->SetItemIndex(0);
    EXPECT_TRUE(Of(items[0])->state().checked);
}

TEST(Accessible, AColourGridIsATableOfItsColoursWithThePicksSelected) {
    auto form = CreateForm<TAccessibleForm>();
    QAccessibleInterface* grid = Of(form->grid->Widget());
    ASSERT_EQ(grid->childCount(), 16);
    for (int i = 0; i < 16; ++i) {
        QAccessibleInterface* cell = grid->child(i);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->role(), QAccessible::Cell);
        EXPECT_EQ(cell->text(QAccessible::Name).toStdString(), ColorGridColorNames[static_cast<size_t>(i)]);
        EXPECT_EQ(cell->state().selected, i == 9) << i;
        EXPECT_EQ(cell->parent(), grid);
        // Checks the way back as well: from cell to grid, and from grid to the index the cell was
        // fetched with.
        EXPECT_EQ(grid->indexOfChild(cell), i);
        // Where the square lies on the screen.
        const TRect r = form->grid->SquareRect(i);
        // SquareRect is relative to the grid's widget, whereas accessibility rectangles are in
        // screen coordinates, so the corner is mapped before comparing.
        EXPECT_EQ(cell->rect().topLeft(), form->grid->Widget()->mapToGlobal(QPoint(r.Left, r.Top)));
    }
    // Ties the selected index to a colour, so a reordered name table is noticed even though the
    // loop compares with that same table.
    EXPECT_EQ(std::string(ColorGridColorNames[9]), "Red");
    // The grid goes with its cells' interfaces.
    form.reset();
}
