// The table of a primitive's forms (internal to the canvas).
//
// A primitive's forms are listed fastest first, each with the level it needs (see
// VectorForms.h) and the shortest run it is for; the last is the plain form, which needs
// nothing and is for every run. The choice is made here and nowhere else: for the level in
// force, a run takes the first form that level allows whose shortest run it reaches. Per
// level the table is worked out once into at most two forms (one for long runs, one for the
// rest), so a call costs a load, a comparison and an indirect call.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include "toolkit/canvas/VectorForms.h"

namespace raster {

template <class Fn>
struct TForm {
    const char* name;
    TCanvasForms needs;
    int64_t shortest;  // the shortest run it is for (0: every run)
    Fn fn;
};

template <class Fn>
class TFormTable {
public:
    template <size_t N>
    constexpr explicit TFormTable(const std::array<TForm<Fn>, N>& forms) : forms_(forms.data(), N) {
        for (int level = 0; level < 3; ++level) {
            Choice& c = byLevel_[level];
            for (const TForm<Fn>& f : forms_) {
                if (f.needs > static_cast<TCanvasForms>(level)) continue;
                if (f.shortest == 0) {
                    c.any = f.fn;
                    break;
                }
                if (!c.longFn) {
                    c.longFn = f.fn;
                    c.longFrom = f.shortest;
                }
            }
        }
    }

    // The form for a run of `count` at the level in force.
    Fn For(int64_t count) const {
        const Choice& c = byLevel_[static_cast<int>(CanvasForms())];
        return count >= c.longFrom ? c.longFn : c.any;
    }

    // Every form, fastest first (the plain one last): for the tests.
    constexpr std::span<const TForm<Fn>> Forms() const { return forms_; }
    constexpr Fn Plain() const { return forms_.back().fn; }

private:
    struct Choice {
        Fn any = nullptr;
        Fn longFn = nullptr;
        int64_t longFrom = INT64_MAX;
    };
    std::span<const TForm<Fn>> forms_;
    Choice byLevel_[3];
};

}  // namespace raster

namespace raster {

// The forms of a primitive whose fast cases depend on the call (the pen, the brush, the
// surfaces), listed fastest first, each with the level it needs and when it applies; the last
// is the plain form, which applies to every call. ChooseForm makes the choice, once per call.
template <class Case, class Form>
struct TCaseForm {
    const char* name;
    TCanvasForms needs;
    bool (*applies)(const Case&);
    Form form;
};

template <class Case, class Form, size_t N>
constexpr Form ChooseForm(const TCaseForm<Case, Form> (&forms)[N], const Case& c, TCanvasForms level) {
    for (const TCaseForm<Case, Form>& f : forms)
        if (f.needs <= level && f.applies(c)) return f.form;
    return forms[N - 1].form;
}

template <class Case, class Form, size_t N>
Form ChooseForm(const TCaseForm<Case, Form> (&forms)[N], const Case& c) {
    return ChooseForm(forms, c, CanvasForms());
}

// Whether the plain level runs the plain form alone: the last form is the only one that needs
// nothing. Tables check it where they are defined (static_assert), so that a fast form
// registered without its level cannot slip past CANVAS_FORMS=plain.
template <class Case, class Form, size_t N>
constexpr bool PlainFormLast(const TCaseForm<Case, Form> (&forms)[N]) {
    for (size_t i = 0; i + 1 < N; ++i)
        if (forms[i].needs == TCanvasForms::Plain) return false;
    return forms[N - 1].needs == TCanvasForms::Plain;
}

}  // namespace raster
