// The recorded canvas calls of a session as a program: one self-contained C++ source file
// that makes every canvas of the session, runs every recorded call in order on them and
// saves each canvas as OWNER.bmp in the current folder. It is built against the canvas and
// the toolkit routines only (scripts/calls-program builds and runs it).
//
// Each canvas is a bitmap named by its owner, as the trace names it; a control's canvas is a
// bitmap of the control's size. A toolkit routine is one call of the routine (its own calls
// are the routine's business); a paint the platform ran keeps its clip and the parts it left
// alone; pixels that came from outside the calls (a file, the clipboard, a canvas as it was
// when recording began) are in the file as data.
#pragma once
#include <ostream>
#include <string>
#include <vector>
#include "toolkit/canvas/CanvasRecorder.h"

// Writes the program of `groups` (in the order they ran) to `out`. `program` names the program
// that recorded them, for the file's heading.
void WriteCallProgram(std::ostream& out, const std::vector<TCallGroup>& groups, const std::string& program);

// A name fit for a C++ identifier: letters, digits and '_' kept, anything else '_'.
std::string CallProgramIdentifier(const std::string& name);
