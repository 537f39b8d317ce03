#include "platform/forms/qt/Accessible.h"
#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QRadioButton>
#include <QWidget>
#include <QWindow>
#include "platform/forms/ColorGrid.h"
#include "platform/forms/Form.h"
#include "platform/forms/GroupBox.h"
#include "platform/forms/Label.h"
#include "platform/forms/PaintBox.h"
#include "platform/forms/qt/Bridge.h"

namespace {

QString Trimmed(const std::string& s) { return QString::fromStdString(s).trimmed(); }

// A widget with a role of ours; its name is the accessible name set on it, or `fallback`.
class TRoleAccessible : public QAccessibleWidget {
public:
    TRoleAccessible(QWidget* w, QAccessible::Role role, std::function<QString()> fallback)
        : QAccessibleWidget(w, role), fallback_(std::move(fallback)) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            const QString set = widget()->accessibleName();
            return set.isEmpty() && fallback_ ? fallback_() : set;
        }
        return QAccessibleWidget::text(t);
    }

private:
    std::function<QString()> fallback_;
};

// An item of a radio group.
class TRadioItemAccessible : public QAccessibleWidget {
public:
    explicit TRadioItemAccessible(QRadioButton* b) : QAccessibleWidget(b, QAccessible::RadioButton) {}
    QRadioButton* Button() const { return static_cast<QRadioButton*>(widget()); }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return widget()->accessibleName().isEmpty() ? Button()->text() : widget()->accessibleName();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = Button()->isChecked();
        return s;
    }
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& action) override {
        if (action == pressAction()) Button()->click();
        else QAccessibleWidget::doAction(action);
    }
};

// A square of a colour grid: a plain object under the grid's widget, so that it goes with the
// grid and Qt's cache of interfaces forgets its interface then.
class TGridCell : public QObject {
public:
    TGridCell(QWidget* grid, int at) : QObject(grid), index(at) {}
    const int index;
};

TColorGrid* GridOf(QWidget* w) { return dynamic_cast<TColorGrid*>(ControlOf(w)); }

std::vector<TGridCell*> CellsOf(QWidget* grid) {
    std::vector<TGridCell*> cells(16, nullptr);
    for (QObject* o : grid->children())
        if (auto* c = dynamic_cast<TGridCell*>(o)) cells[static_cast<size_t>(c->index)] = c;
    for (int i = 0; i < 16; ++i)
        if (!cells[static_cast<size_t>(i)]) cells[static_cast<size_t>(i)] = new TGridCell(grid, i);
    return cells;
}

class TGridAccessible : public TRoleAccessible {
public:
    explicit TGridAccessible(QWidget* w) : TRoleAccessible(w, QAccessible::Table, nullptr), cells_(CellsOf(w)) {}
    int childCount() const override { return 16; }
    QAccessibleInterface* child(int i) const override {
        return i >= 0 && i < 16 ? QAccessible::queryAccessibleInterface(cells_[static_cast<size_t>(i)]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* c) const override {
        auto* cell = c ? dynamic_cast<TGridCell*>(c->object()) : nullptr;
        return cell && cell->parent() == widget() ? cell->index : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        TColorGrid* g = GridOf(widget());
        const QPoint p = widget()->mapFromGlobal(QPoint(x, y));
        const int i = g ? g->SquareAt(p.x(), p.y()) : -1;
        return i >= 0 ? child(i) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        TColorGrid* g = GridOf(widget());
        return g && widget()->hasFocus() ? child(g->FocusCell()) : nullptr;
    }

private:
    std::vector<TGridCell*> cells_;
};

class TGridCellAccessible : public QAccessibleObject {
public:
    explicit TGridCellAccessible(TGridCell* c) : QAccessibleObject(c) {}
    TGridCell* Cell() const { return static_cast<TGridCell*>(object()); }
    QWidget* GridWidget() const { return static_cast<QWidget*>(Cell()->parent()); }
    QWindow* window() const override {
        QWidget* top = GridWidget()->window();
        return top ? top->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(GridWidget()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) return {};
        return QString::fromLatin1(ColorGridColorNames[static_cast<size_t>(Cell()->index)]);
    }
    QRect rect() const override {
        TColorGrid* g = GridOf(GridWidget());
        if (!g) return {};
        return ToQRect(g->SquareRect(Cell()->index)).translated(GridWidget()->mapToGlobal(QPoint(0, 0)));
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State s;
        TColorGrid* g = GridOf(GridWidget());
        if (!g) return s;
        const int i = Cell()->index;
        s.selectable = true;
        s.selected = (g->ForegroundEnabled() && g->ForegroundIndex() == i) ||
                     (g->BackgroundEnabled() && g->BackgroundIndex() == i);
        s.focusable = true;
        s.focused = GridWidget()->hasFocus() && g->FocusCell() == i;
        s.invisible = !GridWidget()->isVisible();
        return s;
    }
};

QAccessibleInterface* Interfaces(const QString&, QObject* o) {
    if (auto* cell = dynamic_cast<TGridCell*>(o)) return new TGridCellAccessible(cell);
    auto* w = qobject_cast<QWidget*>(o);
    if (!w) return nullptr;
    if (auto* item = qobject_cast<QRadioButton*>(w)) return new TRadioItemAccessible(item);
    TControl* c = ControlOf(w);
    if (!c) return nullptr;
    auto caption = [c] { return Trimmed(c->Caption()); };
    if (dynamic_cast<TColorGrid*>(c)) return new TGridAccessible(w);
    if (dynamic_cast<TPaintBox*>(c)) return new TRoleAccessible(w, QAccessible::Graphic, nullptr);
    if (auto* l = dynamic_cast<TLabel*>(c))
        return new TRoleAccessible(w, l->TabStop() ? QAccessible::Button : QAccessible::StaticText, caption);
    // Another graphic control (a shape, a swatch) is a picture, or a push button when Enter
    // and Space activate it.
    if (auto* g = dynamic_cast<TGraphicControl*>(c))
        return new TRoleAccessible(w, g->TabStop() ? QAccessible::Button : QAccessible::Graphic, caption);
    if (dynamic_cast<TGroupBox*>(c)) return new TRoleAccessible(w, QAccessible::Grouping, caption);
    if (dynamic_cast<TForm*>(c)) return new TRoleAccessible(w, QAccessible::Window, caption);
    return nullptr;
}

}  // namespace

void InstallAccessibleInterfaces() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(Interfaces);
}

void NotifyGridCellPicked(QWidget* grid, int cell) {
    if (!QAccessible::isActive() || cell < 0 || cell > 15) return;
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent e(CellsOf(grid)[static_cast<size_t>(cell)], changed);
    QAccessible::updateAccessibility(&e);
}

void NotifyGridFocusCell(QWidget* grid, int cell) {
    if (!QAccessible::isActive() || !grid->hasFocus() || cell < 0 || cell > 15) return;
    QAccessibleEvent e(CellsOf(grid)[static_cast<size_t>(cell)], QAccessible::Focus);
    QAccessible::updateAccessibility(&e);
}
