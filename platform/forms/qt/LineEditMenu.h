// The context menu of a one-line edit field, built here rather than by Qt: Qt's own menu reads
// the clipboard's whole text before it opens (to grey out Paste), and another program's
// clipboard read through Qt may keep the program waiting five seconds for each type it lists.
// The entries, their texts and their states are Qt's own; Paste runs `paste`, the field's own
// bounded paste, and is offered whenever the field takes typing and the clipboard is another
// program's (what it holds is asked only by the paste itself) or this program's and holds text.
#pragma once
#include <functional>

class QLineEdit;
class QMenu;

QMenu* CreateLineEditMenu(QLineEdit* edit, std::function<void()> paste);
