#include "platform/forms/Form.h"
#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <QScreen>
#include <QWindow>
#include "platform/forms/Application.h"
#include "platform/forms/PaintBox.h"
#include "platform/forms/qt/Bridge.h"

namespace {
// A window whose frame sticks out of the screen's area for windows is moved the least that
// brings it inside (as far as it fits). Its frame is known only once the window manager has
// framed it: a window centred by its client size alone would lose its bottom edge to the
// title bar on a screen about as high as it is.
void KeepFrameOnScreen(QWidget* w) {
    const QScreen* screen = w->screen();
    if (!screen) return;
    const QRect area = screen->availableGeometry(), frame = w->frameGeometry();
    if (area.isEmpty() || area.contains(frame)) return;
    const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
    const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
    if (x != frame.left() || y != frame.top()) w->move(x, y);
}

// Sees the events of a form's window before its widgets do.
class TFormWindowFilter : public QObject {
public:
    TFormWindowFilter(TForm* form, QObject* parent) : QObject(parent), form_(form) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (!exposed_ && e->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            exposed_ = true;
            KeepFrameOnScreen(form_->Widget());
        }
        return TPlatformBridge::WindowEvent(form_, e);
    }

private:
    TForm* form_;
    bool exposed_ = false;
};
}  // namespace

TForm::TForm(TComponent* owner) : TWinControl(owner, new TCanvasWidget, true) {
    SetLoading(true);
    visible_ = false;
    parentColor_ = false;
    parentFont_ = false;
    SetClientSize(1016, 741);
}

// OnDestroy cannot run here: the derived form is gone already. Application::DestroyForm runs
// it first.
TForm::~TForm() = default;

void TForm::SetClientSize(int width, int height) { SetBounds(Left(), Top(), width, height); }

void TForm::AfterConstruction() {
    SetLoading(false);
    if (created_) return;
    created_ = true;
    if (OnCreate) Application->Dispatch([this] { OnCreate(this); });
}

void TForm::BeforeDestruction() {
    if (destroyed_) return;
    destroyed_ = true;
    if (OnDestroy) Application->Dispatch([this] { OnDestroy(this); });
}

void TForm::Show() {
    QWidget* w = Widget();
    if (!placed_) {
        placed_ = true;
        w->setWindowTitle(QString::fromStdString(Caption()));
        if (position_ == poScreenCenter) {
            if (QScreen* screen = QGuiApplication::primaryScreen()) {
                const QRect area = screen->availableGeometry();
                w->move(area.center() - QPoint(Width() / 2, Height() / 2));
            }
        }
        (void)w->winId();  // creates the window, so its events can be watched
        w->windowHandle()->installEventFilter(new TFormWindowFilter(this, w));
        // The first control in Tab order has the focus when the window comes up, as the
        // window's own choice: no keyboard focus mark shows until a key is used.
        if (!w->focusWidget()) {
            for (QWidget* next = w->nextInFocusChain(); next && next != w; next = next->nextInFocusChain()) {
                if ((next->focusPolicy() & Qt::TabFocus) && next->isEnabled() && next->isVisibleTo(w) && !next->focusProxy()) {
                    next->setFocus(Qt::ActiveWindowFocusReason);
                    break;
                }
            }
        }
    }
    visible_ = true;
    w->show();
}

void TForm::Close() { Widget()->close(); }

void TForm::Resize() {
    if (exposedWidth_ >= 0) {
        // A window on the screen is painted anew, all of it, when its size changes; the
        // exposure that follows the change adds nothing (see TPlatformBridge::WindowEvent).
        TPlatformBridge::InvalidateTree(this);
        // Those paints run before the handler, so they cannot wipe what it draws. Without a
        // handler they run in the paint events, as any other.
        if (OnResize) TPlatformBridge::FlushPaints(this);
    }
    TWinControl::Resize();
}

void TForm::CaptionChanged() { Widget()->setWindowTitle(QString::fromStdString(Caption())); }

const char* TForm::PaintName() const { return OnPaint.Name() ? OnPaint.Name() : TControl::PaintName(); }

void TForm::PaintControl(const TRect& clip) {
    TControl::PaintControl(clip);
    if (OnPaint) OnPaint(this);
}

namespace {
QWidget* LargestPaintBox(const TWinControl* parent, long long& bestArea) {
    QWidget* best = nullptr;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        if (auto* wc = dynamic_cast<TWinControl*>(c)) {
            if (QWidget* inner = LargestPaintBox(wc, bestArea)) best = inner;
        } else if (dynamic_cast<TPaintBox*>(c)) {
            const long long area = static_cast<long long>(c->Widget()->width()) * c->Widget()->height();
            if (area > bestArea) {
                best = c->Widget();
                bestArea = area;
            }
        }
    }
    return best;
}
}  // namespace

QWidget* TForm::DrawingSurfaceWidget() const {
    long long area = 0;
    return LargestPaintBox(this, area);
}
