// What each drawing method commits to the drawing when its gesture ends (the records in
// EaselMethods.h name these). The XOR feedback is gone by then; the mouse-up handler repaints
// the surface and forgets the marquee or the points after the commit.
#include <string>
#include "easel/F_Easel.h"
#include "toolkit/ZubCommon.h"

namespace {
TCanvas& DrawingOf(TfrmEasel& form) { return form.bmpDrawing->Canvas(); }

// The segment the feedback showed: the last two points. They are entries 0 and 1 unless the
// press extended points left by PolyLine or Polygon. False when there is none.
bool LastSegment(const TfrmEasel& form, TPoint& from, TPoint& to) {
    const std::vector<TPoint>& points = form.arrPoints;
    if (points.size() < 2) return false;
    from = points[points.size() - 2];
    to = points.back();
    return true;
}

// The memo's text at the marquee's top-left corner, as one line or as an aligned block. Drawn
// without a background while "(Transparent)" is ticked; the brush is put back on every way
// out, so a failed draw cannot leave the drawing with a clear brush.
void CommitText(TfrmEasel& form, bool block) {
    TCanvas& drawing = DrawingOf(form);
    struct BrushGuard {
        TCanvas& canvas;
        TBrush saved;
        bool active = false;
        ~BrushGuard() {
            if (active) canvas.Brush.Assign(saved);
        }
    } guard{drawing, {}};
    if (form.PenBrushFont->ckbFontTransparent->Checked()) {
        guard.saved.Assign(drawing.Brush);
        guard.active = true;
        drawing.Brush.SetStyle(bsClear);
    }
    const std::string text = form.mmoTextToDisplay->Text();
    const TRect& at = form.rctMarquee;
    if (!block) {
        drawing.TextOut(at.Left, at.Top, text);
        return;
    }
    int alignment = ZubAlignLeft;
    switch (form.PenBrushFont->rdoTextAlignment->ItemIndex()) {
        case 1: alignment = ZubAlignCentre; break;
        case 2: alignment = ZubAlignRight; break;
        default: break;
    }
    DrawTextBlock(drawing, at.Left, at.Top, text, alignment);
}
}  // namespace

namespace easel_commits {

// The pointer drops a pasted picture where the button went up; without one, the marquee stays
// on the screen as the selection.
void DropPickUp(TfrmEasel& form, TPoint release) {
    if (!form.bmpPickup) return;
    DrawingOf(form).Draw(release.X, release.Y, *form.bmpPickup);
    form.bmpPickup.reset();
}

void Segment(TfrmEasel& form, TPoint) {
    TPoint from, to;
    if (!LastSegment(form, from, to)) return;
    TCanvas& drawing = DrawingOf(form);
    drawing.MoveTo(from.X, from.Y);
    drawing.LineTo(to.X, to.Y);
}

// The chains commit on the right button, every vertex collected.
void Polyline(TfrmEasel& form, TPoint) {
    if (!form.arrPoints.empty()) DrawingOf(form).Polyline(form.arrPoints);
}
void Polygon(TfrmEasel& form, TPoint) {
    if (!form.arrPoints.empty()) DrawingOf(form).Polygon(form.arrPoints);
}

void Rectangle(TfrmEasel& form, TPoint) { DrawingOf(form).Rectangle(form.rctMarquee); }

void RoundRect(TfrmEasel& form, TPoint) {
    const TRect& r = form.rctMarquee;
    DrawingOf(form).RoundRect(r.Left, r.Top, r.Right, r.Bottom, form.spinRoundRectX->Value(),
                              form.spinRoundRectY->Value());
}

void Ellipse(TfrmEasel& form, TPoint) { DrawingOf(form).Ellipse(form.rctMarquee); }

// A release outside the drawing reads no colour there and fills nothing.
void FloodFill(TfrmEasel& form, TPoint release) {
    TCanvas& drawing = DrawingOf(form);
    drawing.FloodFill(release.X, release.Y, drawing.Pixel(release.X, release.Y), fsSurface);
}

void TextLine(TfrmEasel& form, TPoint) { CommitText(form, false); }
void TextBlock(TfrmEasel& form, TPoint) { CommitText(form, true); }

// As for MoveTo/LineTo: the segment the feedback showed, with the ends the boxes ask for.
void SegmentWithEnds(TfrmEasel& form, TPoint) {
    TPoint from, to;
    if (!LastSegment(form, from, to)) return;
    LineWithEnds(DrawingOf(form), from, to, form.ckbLineDot->Checked(), form.ckbLineArrow->Checked(),
                 form.ckbLineArrowSolid->Checked());
}

void ZubBorder(TfrmEasel& form, TPoint) { ::ZubBorder(DrawingOf(form), form.rctMarquee); }

// Entry 0 the centre, entry 1 the point on the rim.
void Circle(TfrmEasel& form, TPoint) {
    if (form.arrPoints.size() >= 2) DrawCircle(DrawingOf(form), form.arrPoints[0], form.arrPoints[1]);
}

}  // namespace easel_commits
