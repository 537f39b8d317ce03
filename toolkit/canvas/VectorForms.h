// Which forms of the drawing loops run. Every primitive with fast cases keeps one plain form,
// the definition, and its fast forms in a table that says when each applies (see
// internal/FormTable.h); the level in force here limits every table at once:
//
//   Wide      everything, with the 256-bit vector forms where the processor has them;
//   Baseline  the fast forms for the baseline x86-64 processor (128-bit vectors), no wider;
//   Plain     the plain forms alone, pixel by pixel.
//
// The environment variable CANVAS_FORMS ("baseline" or "plain") lowers the level for the
// whole program, so that the lower forms are tested and measured on any machine.
#pragma once
#include <cstdint>

enum class TCanvasForms : uint8_t { Plain = 0, Baseline = 1, Wide = 2 };

namespace canvas_forms {
// The level in force: read once per drawing call, so kept where reading costs one load.
// Before the program's start-up sets it, it is Plain (the forms that are always right).
extern TCanvasForms level;
}  // namespace canvas_forms

inline TCanvasForms CanvasForms() { return canvas_forms::level; }

// The highest level this processor runs (whatever CANVAS_FORMS says).
TCanvasForms ProcessorForms();

// Sets the level, held to what the processor runs, and returns the one it replaced: tests
// draw the same thing at each level and compare.
TCanvasForms SetCanvasForms(TCanvasForms level);

// Whether the 256-bit forms run.
inline bool UseWideVectors() { return CanvasForms() == TCanvasForms::Wide; }

// Whether only the plain forms run.
inline bool UsePlainForms() { return CanvasForms() == TCanvasForms::Plain; }

// Whether this processor has the 256-bit forms' instructions (whatever CANVAS_FORMS says).
bool ProcessorHasWideVectors();
