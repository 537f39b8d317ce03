#include "toolkit/RubberBand.h"
#include <algorithm>

TRect MarqueeFrame(const TRect& marquee) {
    return {std::min(marquee.Left, marquee.Right), std::min(marquee.Top, marquee.Bottom),
            std::max(marquee.Left, marquee.Right), std::max(marquee.Top, marquee.Bottom)};
}

bool MarqueeShows(const TRect& marquee) { return !IsRectEmpty(MarqueeFrame(marquee)); }

// The focus rectangle of an inverted rectangle draws nothing, so the frame is drawn about the
// rectangle the marquee spans; drawn once more about the same rectangle, it is gone.
void XorMarquee(TCanvas& feedback, const TRect& marquee) {
    if (MarqueeShows(marquee)) feedback.DrawFocusRect(MarqueeFrame(marquee));
}

void MoveMarquee(TCanvas& feedback, TRect& marquee, const TRect& next) {
    XorMarquee(feedback, marquee);
    marquee = next;
    XorMarquee(feedback, marquee);
}

void FollowMarquee(TCanvas& feedback, TRect& marquee, int x, int y) {
    MoveMarquee(feedback, marquee, {marquee.Left, marquee.Top, x, y});
}

void XorSegment(TCanvas& feedback, TPoint from, TPoint to) { feedback.Polyline({from, to}); }

void FollowChain(TCanvas& feedback, std::vector<TPoint>& points, TPoint to) {
    const size_t n = points.size();
    if (n < 2) return;
    XorSegment(feedback, points[n - 2], points[n - 1]);
    points[n - 1] = to;
    XorSegment(feedback, points[n - 2], points[n - 1]);
}
