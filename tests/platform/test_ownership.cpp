// Components are destroyed with their owner; controls leave their parents cleanly.
#include <gtest/gtest.h>
#include "tests/platform/ProbeForm.h"

using namespace formtest;

namespace {
class TTracked : public TComponent {
public:
    TTracked(TComponent* owner, std::string name, std::vector<std::string>& log)
        : TComponent(owner), name_(std::move(name)), log_(log) {}
    ~TTracked() override { log_.push_back(name_); }

private:
    std::string name_;
    std::vector<std::string>& log_;
};
}  // namespace

TEST(Ownership, OwnerDestroysItsComponentsLastInsertedFirstAndOwnedOnesOfThemToo) {
    std::vector<std::string> log;
    {
        TComponent owner(nullptr);
        auto* a = new TTracked(&owner, "a", log);
        new TTracked(a, "a.child", log);
        new TTracked(&owner, "b", log);
        EXPECT_EQ(owner.ComponentCount(), 2);
        EXPECT_EQ(owner.Components(0), a);
        EXPECT_EQ(a->Owner(), &owner);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "a.child"}));
}

TEST(Ownership, ComponentDestroyedOnItsOwnLeavesItsOwner) {
    std::vector<std::string> log;
    TComponent owner(nullptr);
    auto* a = new TTracked(&owner, "a", log);
    new TTracked(&owner, "b", log);
    delete a;
    ASSERT_EQ(owner.ComponentCount(), 1);
    EXPECT_EQ(log, std::vector<std::string>{"a"});
}

TEST(Ownership, FormDestroysItsControlsWhateverTheirParents) {
    EnsureApplication();
    auto form = CreateForm<TProbeForm>();
    // A control owned by the form but placed on the panel, destroyed after the panel.
    auto* late = new TPaintBox(form.get());
    late->SetParent(form->panel);
    QPointer<QWidget> lateWidget = late->Widget();
    delete form->panel;  // the panel's children stay alive, taken off its widget
    ASSERT_FALSE(lateWidget.isNull());
    EXPECT_EQ(late->Parent(), nullptr);
    EXPECT_EQ(form->ControlCount(), 0);
    QPointer<QWidget> formWidget = form->Widget();
    form.reset();
    EXPECT_TRUE(lateWidget.isNull());
    EXPECT_TRUE(formWidget.isNull());
}
