/*
 * Sets the drawing level at start-up from CANVAS_FORMS and lets SetCanvasForms change it later,
 * both capping the request at ProcessorForms.
 */
#include "toolkit/canvas/VectorForms.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>

bool ProcessorHasWideVectors() {
#if defined(__x86_64__)
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

TCanvasForms ProcessorForms() {
#if defined(__x86_64__)
    return ProcessorHasWideVectors() ? TCanvasForms::Wide : TCanvasForms::Baseline;
#else
    return TCanvasForms::Baseline;
#endif
}

namespace {

TCanvasForms FormsOfEnvironment() {
    const char* forms = std::getenv("CANVAS_FORMS");
    // An unset or unrecognised value keeps this request, which lowers nothing.
    TCanvasForms wanted = TCanvasForms::Wide;
    if (forms && std::strcmp(forms, "baseline") == 0) wanted = TCanvasForms::Baseline;
    if (forms && std::strcmp(forms, "plain") == 0) wanted = TCanvasForms::Plain;
    // The minimum relies on the enumerators rising from Plain to Wide: Wide (2) wanted without
    // AVX2 gives Baseline (1).
    return std::min(wanted, ProcessorForms());
}

}  // namespace

TCanvasForms canvas_forms::level = FormsOfEnvironment();

TCanvasForms SetCanvasForms(TCanvasForms level) {
    const TCanvasForms before = canvas_forms::level;
    canvas_forms::level = std::min(level, ProcessorForms());
    return before;
}
