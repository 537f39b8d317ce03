// Which forms of the pixel loops run. Every loop with a form for 256-bit vectors also has one
// for the baseline x86-64 processor, and the choice between them is made here, once, for all
// of them: the wide forms where the processor has them, unless the environment variable
// CANVAS_FORMS is "baseline" (or "plain"), which runs the baseline forms everywhere so that
// they are tested and measured on any machine.
#pragma once

// Whether the 256-bit forms run.
bool UseWideVectors();

// Whether this processor has the 256-bit forms' instructions (whatever CANVAS_FORMS says).
bool ProcessorHasWideVectors();
