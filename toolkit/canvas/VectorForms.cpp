#include "toolkit/canvas/VectorForms.h"
#include <cstdlib>
#include <cstring>

bool ProcessorHasWideVectors() {
#if defined(__x86_64__)
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

bool UseWideVectors() {
    static const bool wide = [] {
        const char* forms = std::getenv("CANVAS_FORMS");
        const bool baseline = forms && (std::strcmp(forms, "baseline") == 0 || std::strcmp(forms, "plain") == 0);
        return ProcessorHasWideVectors() && !baseline;
    }();
    return wide;
}
