// The object model under every control: objects, owned components, events and input states.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>
#include "toolkit/canvas/CanvasRecorder.h"

// The root of every object the forms hand to event handlers as their Sender.
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

using WORD = uint16_t;

// Which mouse button an event is about.
enum TMouseButton { mbLeft, mbRight, mbMiddle };

// The keys and buttons held during an input event, as a bit set: test with `Shift & ssLeft`.
enum TShiftStateFlag : unsigned {
    ssShift = 1u << 0,
    ssAlt = 1u << 1,
    ssCtrl = 1u << 2,
    ssLeft = 1u << 3,
    ssRight = 1u << 4,
    ssMiddle = 1u << 5,
    ssDouble = 1u << 6,
};
using TShiftState = unsigned;

// An event: the handler bound to it and the handler's name as the code names it. A handler
// is bound with its name, `btnLine->OnClick = {"btnLineClick", [this](TObject* s) { ... }};`,
// so that while canvas calls are recorded each run of it is a group of that name
// (CanvasRecorder.h); one bound without a name runs the same, unrecorded.
template <class Signature>
class TEvent;
template <class... A>
class TEvent<void(A...)> {
public:
    TEvent() = default;
    TEvent(std::nullptr_t) {}
    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, TEvent> && std::is_invocable_v<F&, A...>)
    TEvent(F handler) : handler_(std::move(handler)) {}
    template <class F>
        requires std::is_invocable_v<F&, A...>
    TEvent(const char* name, F handler) : handler_(std::move(handler)), name_(name) {}

    explicit operator bool() const { return static_cast<bool>(handler_); }
    const char* Name() const { return name_; }

    void operator()(A... args) const {
        if (name_ && TCanvasRecorder::Active()) [[unlikely]] {
            const TCallGroupScope group(name_);
            handler_(std::forward<A>(args)...);
            return;
        }
        handler_(std::forward<A>(args)...);
    }

private:
    std::function<void(A...)> handler_;
    const char* name_ = nullptr;
};

// Event signatures. Handlers run through the application's dispatch point, which reports
// whatever they throw.
using TNotifyEvent = TEvent<void(TObject* Sender)>;
using TMouseEvent = TEvent<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = TEvent<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
// Setting Key to 0 keeps the key from the controls that would see it next.
using TKeyEvent = TEvent<void(TObject* Sender, WORD& Key, TShiftState Shift)>;

// Virtual-key codes of the keys that have no character of their own. Letters are their
// upper-case ASCII codes ('A' .. 'Z'), digits their ASCII codes ('0' .. '9').
constexpr WORD VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10,
               VK_CONTROL = 0x11, VK_MENU = 0x12, VK_ESCAPE = 0x1B, VK_SPACE = 0x20,
               VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25,
               VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_INSERT = 0x2D,
               VK_DELETE = 0x2E, VK_APPS = 0x5D, VK_F1 = 0x70;

// A list of texts (the items of a radio group, the lines of a memo). The control that shows
// the list sets OnChange to follow every change.
class TStrings {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    const std::string& Strings(int index) const { return items_.at(static_cast<size_t>(index)); }
    const std::string& operator[](int index) const { return Strings(index); }
    void Add(const std::string& s) { items_.push_back(s); Changed(); }
    void Clear() { items_.clear(); Changed(); }
    void Assign(const std::vector<std::string>& items) { items_ = items; Changed(); }
    const std::vector<std::string>& Items() const { return items_; }
    std::function<void()> OnChange;

private:
    void Changed() { if (OnChange) OnChange(); }
    std::vector<std::string> items_;
};

// An object that owns other components: they are destroyed with it, the last inserted first.
// A component destroyed on its own leaves its owner's list.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* Owner);
    ~TComponent() override;

    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const { return components_.at(static_cast<size_t>(index)); }

    const std::string& Name() const { return name_; }
    // A control that has a canvas gives the canvas its name too (CanvasRecorder.h).
    virtual void SetName(const std::string& name) { name_ = name; }

    // True while the owning form is being built from its description: property changes made
    // then fire no events.
    bool Loading() const;

protected:
    // Destroys the owned components now, the last inserted first.
    void DestroyComponents();
    void SetLoading(bool loading) { loading_ = loading; }

private:
    TComponent* owner_;
    std::vector<TComponent*> components_;
    std::string name_;
    bool loading_ = false;
};
