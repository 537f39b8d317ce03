// The thirteen drawing methods, one record each: the item the method has in rdoMethods and
// the kind of gesture that draws it. The radio group's items and the mouse handlers' groups
// come from here; a new method is its enum value, its record and its commit in the mouse-up
// handler.
#pragma once
#include <cstddef>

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

struct TEaselMethodRecord {
    TEaselMethod method;
    const char* item;
    TEaselGesture gesture;
};

// In the order of the radio group's items (and of the enum).
inline constexpr TEaselMethodRecord kEaselMethods[] = {
    {dmPointer, "(nothing, ie pointer)", TEaselGesture::Rectangle},
    {dmMoveToLineTo, "MoveTo/LineTo", TEaselGesture::Points},
    {dmPolyLine, "PolyLine", TEaselGesture::Chain},
    {dmRectangle, "Rectangle", TEaselGesture::Rectangle},
    {dmRoundRect, "RoundRect", TEaselGesture::Rectangle},
    {dmEllipse, "Ellipse", TEaselGesture::Rectangle},
    {dmPolygon, "Polygon", TEaselGesture::Chain},
    {dmFloodFill, "Floodfill", TEaselGesture::Fill},
    {dmTextOut, "TextOut", TEaselGesture::Text},
    {dmMultiLineText, "(MultiLnTxt)", TEaselGesture::Text},
    {dmLineWithEnds, "(LineWithEnds)", TEaselGesture::Points},
    {dmZubBorder, "(ZUB Border)", TEaselGesture::Rectangle},
    {dmCircle, "(Circle)", TEaselGesture::Circle},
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
static_assert(kEaselMethods[kEaselMethodCount - 1].method == dmCircle,
              "the last method's record ends the table: a method added to TEaselMethod needs its record");

// The gesture of item m; none (nothing happens) for an item outside the table.
inline bool EaselGestureOf(int m, TEaselGesture& gesture) {
    if (m < 0 || static_cast<size_t>(m) >= kEaselMethodCount) return false;
    gesture = kEaselMethods[m].gesture;
    return true;
}
inline bool HasEaselGesture(int m, TEaselGesture g) {
    TEaselGesture is;
    return EaselGestureOf(m, is) && is == g;
}
