// A drop of text handed on to a Qt editor's own drop handling (where the text goes, a move out
// of the editor itself) with the text it carries read once already. Qt reads another program's
// drag again at every read, and each read waits on that program (five seconds for each type
// when it never sends): the editors judge the text, then hand on this copy. What the editor
// does with the drop (taken or not, copied or moved) is reported back on `drop`.
#pragma once
#include <functional>

class QDropEvent;
class QString;

void HandOnDrop(QDropEvent* drop, const QString& text, const std::function<void(QDropEvent*)>& handle);
