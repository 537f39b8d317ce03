// Rubber-band feedback: a marquee, a segment and a chain of segments drawn on a surface in XOR,
// so that drawing a piece of feedback a second time at the same place removes it and leaves
// every pixel as it was. The caller keeps the state (the marquee, the chain's points) and sets
// the canvas up for feedback once: an XOR pen for the segments (the marquee's focus rectangle
// inverts whatever the pen).
#pragma once
#include <vector>
#include "toolkit/canvas/Canvas.h"
#include "toolkit/canvas/Types.h"

// ---- The marquee ----
// A rectangle whose Left and Top are the anchor (where the press was) and whose Right and
// Bottom follow the pointer, on either side of the anchor: a marquee dragged up or left of its
// anchor has its Right or Bottom before its Left or Top.

// The rectangle the marquee frames: between the anchor and the pointer, whichever way the
// pointer lies from the anchor.
TRect MarqueeFrame(const TRect& marquee);

// Whether the marquee shows a frame: it spans at least one pixel across and down.
bool MarqueeShows(const TRect& marquee);

// Draws the marquee's focus rectangle: shows it, or removes it when it is shown. A marquee
// that shows no frame draws nothing.
void XorMarquee(TCanvas& feedback, const TRect& marquee);

// Removes the frame of `marquee`, then shows the frame of `next`, which becomes the marquee.
void MoveMarquee(TCanvas& feedback, TRect& marquee, const TRect& next);

// The marquee's pointer corner moves to (x, y); the anchor stays.
void FollowMarquee(TCanvas& feedback, TRect& marquee, int x, int y);

// ---- Segments and chains ----
// Lines in the canvas's pen (an XOR pen), removed by drawing them again.

// The segment from `from` to `to`.
void XorSegment(TCanvas& feedback, TPoint from, TPoint to);

// A chain whose last point floats with the pointer: removes the segment to the last point,
// moves that point to `to` and shows the segment again. A chain of fewer than two points has no
// segment to follow and is left alone.
void FollowChain(TCanvas& feedback, std::vector<TPoint>& points, TPoint to);
