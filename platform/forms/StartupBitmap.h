// The one way the programs read their start-up bitmaps (the logo, the brush pattern).
#pragma once
#include <string>
#include "toolkit/canvas/Bitmap.h"

// Reads `fileName` into `bitmap`: from the current folder when it holds the file (so a user's
// own copy there wins), else from the application's data folder. When neither holds it the
// error is "Cannot open file <fileName>", the name as passed; a file that is found but is no
// bitmap is "Bitmap image is not valid". Only a regular file is read, and only when its length
// is one a bitmap within the image limit can have: a FIFO, a device or a link to one counts as
// a file that cannot be opened (and never blocks), a longer file is not valid, both found out
// before anything is read. An error is shown at once in the standard error box
// and leaves the bitmap empty; the caller goes on, so every later start-up step still runs and
// the handlers find every object they use. True when the bitmap was read.
bool LoadStartupBitmap(TBitmap& bitmap, const std::string& fileName);
