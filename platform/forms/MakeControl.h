// Creating a control the way every window builds its controls: owned by a component (the
// form, which frees it with itself), shown on a parent, and placed.
#pragma once
#include <string>
#include "platform/forms/WinControl.h"

// A new C owned by `owner` and shown on `parent`; the caller places it (aligned controls, or
// ones whose other properties must be set before their bounds).
template <class C>
C* MakeControl(TComponent* owner, TWinControl* parent) {
    C* c = new C(owner);
    c->SetParent(parent);
    return c;
}

// The same at (left, top) with the given size.
template <class C>
C* MakeControl(TComponent* owner, TWinControl* parent, int left, int top, int width, int height) {
    C* c = MakeControl<C>(owner, parent);
    c->SetBounds(left, top, width, height);
    return c;
}

// The same with a caption. The caption comes before the bounds, so a control that sizes itself
// to its caption (a label) still takes the size given.
template <class C>
C* MakeControl(TComponent* owner, TWinControl* parent, int left, int top, int width, int height,
               const std::string& caption) {
    C* c = MakeControl<C>(owner, parent);
    c->SetCaption(caption);
    c->SetBounds(left, top, width, height);
    return c;
}
