// The forms of a table that this processor can run (all but the 256-bit ones on a processor
// without them), for tests that hold each to the rule.
#pragma once
#include <vector>
#include "toolkit/canvas/internal/FormTable.h"

template <class Fn>
std::vector<raster::TForm<Fn>> RunnableForms(const raster::TFormTable<Fn>& table) {
    std::vector<raster::TForm<Fn>> out;
    for (const raster::TForm<Fn>& f : table.Forms())
        if (f.needs <= ProcessorForms()) out.push_back(f);
    return out;
}

// Runs `body` at each level of forms this processor has, the level restored after.
template <class Body>
void AtEveryLevel(Body body) {
    for (const TCanvasForms level : {TCanvasForms::Plain, TCanvasForms::Baseline, TCanvasForms::Wide}) {
        if (level > ProcessorForms()) continue;
        const TCanvasForms before = SetCanvasForms(level);
        body(level);
        SetCanvasForms(before);
    }
}
