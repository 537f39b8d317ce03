// The thirteen drawing methods, one record each: the item the method has in rdoMethods, the
// kind of gesture that draws it and what it commits to the drawing when the gesture ends. The
// radio group's items, the mouse handlers' groups and the mouse-up's commit come from here; a
// new method is its enum value, its record and its commit (F_Easel_Commits.cpp).
#pragma once
#include <cstddef>
#include "toolkit/canvas/Types.h"

class TfrmEasel;

// The drawing methods, by their item in rdoMethods.
enum TEaselMethod : int {
    dmPointer = 0,
    dmMoveToLineTo = 1,
    dmPolyLine = 2,
    dmRectangle = 3,
    dmRoundRect = 4,
    dmEllipse = 5,
    dmPolygon = 6,
    dmFloodFill = 7,
    dmTextOut = 8,
    dmMultiLineText = 9,
    dmLineWithEnds = 10,
    dmZubBorder = 11,
    dmCircle = 12,
    dmMethodCount  // not a method: how many there are (a value added above needs its record)
};

// How a method's press, moves and release go.
enum class TEaselGesture {
    Rectangle,  // a marquee from the press to the pointer
    Text,       // a frame of the text's size follows the pointer; the release places it
    Points,     // a segment from the last point to the pointer; the release adds the point
    Chain,      // Points with the segment shown without a button too; the right button ends it
    Circle,     // a radius from the press and the circle's rim
    Fill,       // nothing until the release, which fills there
};

// What a method draws on the form's drawing when its gesture ends: at the left button's
// release, or for a chain at the right button's (which ends it). `release` is where the button
// went up; the figure itself is in the form's marquee or points, which the mouse-up handler
// clears after the commit.
// A reference, not a pointer: a record cannot be written without one.
using TEaselCommit = void (&)(TfrmEasel& form, TPoint release);

// The commits, one a method (F_Easel_Commits.cpp).
namespace easel_commits {
void DropPickUp(TfrmEasel& form, TPoint release);
void Segment(TfrmEasel& form, TPoint release);
void Polyline(TfrmEasel& form, TPoint release);
void Rectangle(TfrmEasel& form, TPoint release);
void RoundRect(TfrmEasel& form, TPoint release);
void Ellipse(TfrmEasel& form, TPoint release);
void Polygon(TfrmEasel& form, TPoint release);
void FloodFill(TfrmEasel& form, TPoint release);
void TextLine(TfrmEasel& form, TPoint release);
void TextBlock(TfrmEasel& form, TPoint release);
void SegmentWithEnds(TfrmEasel& form, TPoint release);
void ZubBorder(TfrmEasel& form, TPoint release);
void Circle(TfrmEasel& form, TPoint release);
}  // namespace easel_commits

struct TEaselMethodRecord {
    TEaselMethod method;
    const char* item;
    TEaselGesture gesture;
    TEaselCommit commit;
};

// In the order of the radio group's items (and of the enum).
inline constexpr TEaselMethodRecord kEaselMethods[] = {
    {dmPointer, "(nothing, ie pointer)", TEaselGesture::Rectangle, easel_commits::DropPickUp},
    {dmMoveToLineTo, "MoveTo/LineTo", TEaselGesture::Points, easel_commits::Segment},
    {dmPolyLine, "PolyLine", TEaselGesture::Chain, easel_commits::Polyline},
    {dmRectangle, "Rectangle", TEaselGesture::Rectangle, easel_commits::Rectangle},
    {dmRoundRect, "RoundRect", TEaselGesture::Rectangle, easel_commits::RoundRect},
    {dmEllipse, "Ellipse", TEaselGesture::Rectangle, easel_commits::Ellipse},
    {dmPolygon, "Polygon", TEaselGesture::Chain, easel_commits::Polygon},
    {dmFloodFill, "Floodfill", TEaselGesture::Fill, easel_commits::FloodFill},
    {dmTextOut, "TextOut", TEaselGesture::Text, easel_commits::TextLine},
    {dmMultiLineText, "(MultiLnTxt)", TEaselGesture::Text, easel_commits::TextBlock},
    {dmLineWithEnds, "(LineWithEnds)", TEaselGesture::Points, easel_commits::SegmentWithEnds},
    {dmZubBorder, "(ZUB Border)", TEaselGesture::Rectangle, easel_commits::ZubBorder},
    {dmCircle, "(Circle)", TEaselGesture::Circle, easel_commits::Circle},
};
inline constexpr size_t kEaselMethodCount = sizeof(kEaselMethods) / sizeof(kEaselMethods[0]);

namespace easel_methods_detail {
constexpr bool InItemOrder() {
    for (size_t i = 0; i < kEaselMethodCount; ++i)
        if (static_cast<size_t>(kEaselMethods[i].method) != i) return false;
    return true;
}
}  // namespace easel_methods_detail
static_assert(easel_methods_detail::InItemOrder(), "one record a method, in the order of the items");
static_assert(kEaselMethodCount == dmMethodCount, "one record a method: a method added to TEaselMethod needs its record");

// The record of item m; none (nothing happens) for an item outside the table.
inline const TEaselMethodRecord* EaselMethodOf(int m) {
    if (m < 0 || static_cast<size_t>(m) >= kEaselMethodCount) return nullptr;
    return &kEaselMethods[m];
}
inline bool HasEaselGesture(int m, TEaselGesture g) {
    const TEaselMethodRecord* r = EaselMethodOf(m);
    return r != nullptr && r->gesture == g;
}
