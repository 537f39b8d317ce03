#include "platform/forms/Classes.h"
#include <algorithm>

TComponent::TComponent(TComponent* Owner) : owner_(Owner) {
    if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
    DestroyComponents();
    if (owner_) {
        auto& list = owner_->components_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

void TComponent::DestroyComponents() {
    // Each destructor removes its component from the list, so always take the last one.
    while (!components_.empty()) delete components_.back();
}

bool TComponent::Loading() const {
    for (const TComponent* c = this; c; c = c->owner_)
        if (c->loading_) return true;
    return false;
}
