// The tie of a pen, brush or font to the canvas it belongs to while a recorder watches that
// canvas (see CanvasRecorder.h). A copy of the object does not take the tie: a pen saved aside
// and assigned back records nothing of its own.
#pragma once
#include <cstdint>
#include <string>

class TBitmap;
class TCanvas;
class TCanvasRecorder;

// How a recorded argument is written out.
enum class TCallArgKind : uint8_t {
    Int,
    Bool,
    Colour,
    Point,
    Rect,
    Canvas,      // a canvas by its owner's name
    Bitmap,      // a bitmap by its name; nil when it has none
    Text,        // a string of the record's group
    PenStyle,
    PenMode,
    BrushStyle,
    FillStyle,
    FontStyles,
    Charset,
    TextFormat,  // DT_ flags of DrawText
    Points,      // the count of the Point arguments that follow
    Rects,       // the count of the Rect arguments that follow
    Alignment,   // the alignment of a text block (taLeftJustify, taRightJustify, taCenter)
    Size,        // a width and a height: (12, 13)
    Word,        // a string of the record's group written as it is (a name: Clipboard)
    Picture,     // a picture of the group (TCallGroup::pictures) by its index
    Result,      // what follows is the call's result, written beside it: "= (12, 13)"
};

struct TCallLink {
    TCanvasRecorder* recorder = nullptr;
    const TCanvas* canvas = nullptr;

    TCallLink() = default;
    TCallLink(const TCallLink&) {}
    TCallLink& operator=(const TCallLink&) { return *this; }
    friend bool operator==(const TCallLink&, const TCallLink&) { return true; }
};

// Records "property := value" on the linked canvas (CanvasRecorder.cpp). Called only while
// link.recorder is set.
void RecordProperty(const TCallLink& link, const char* property, TCallArgKind kind, int32_t value);
void RecordProperty(const TCallLink& link, const char* property, const std::string& value);
void RecordProperty(const TCallLink& link, const char* property, const TBitmap* value);
