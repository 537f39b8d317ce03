// Test helpers for the shared drawing routines: a recording of the strokes a canvas reports.
#pragma once
#include <ostream>
#include <vector>
#include "toolkit/canvas/Canvas.h"

// One reported change: the pixels' bounds and the pen colour at that moment.
struct ZubStroke {
    TRect box;
    TColor pen;
    friend bool operator==(const ZubStroke&, const ZubStroke&) = default;
};

inline std::ostream& operator<<(std::ostream& o, const ZubStroke& s) {
    return o << "{(" << s.box.Left << "," << s.box.Top << ")-(" << s.box.Right << "," << s.box.Bottom
             << ") pen " << std::hex << s.pen << std::dec << "}";
}

// Records every change the canvas reports, in order, with the pen colour of that moment.
class ZubStrokeRecorder {
public:
    explicit ZubStrokeRecorder(TCanvas& canvas) : canvas_(canvas) {
        canvas_.OnChange = [this](const TRect& r) { strokes.push_back({r, canvas_.Pen.Color()}); };
    }
    ~ZubStrokeRecorder() { canvas_.OnChange = nullptr; }
    ZubStrokeRecorder(const ZubStrokeRecorder&) = delete;
    ZubStrokeRecorder& operator=(const ZubStrokeRecorder&) = delete;
    std::vector<ZubStroke> strokes;

private:
    TCanvas& canvas_;
};

// Pens and brushes compared by what Assign copies.
inline bool SamePen(const TPen& a, const TPen& b) {
    return a.Color() == b.Color() && a.Width() == b.Width() && a.Style() == b.Style() && a.Mode() == b.Mode();
}
inline bool SameBrush(const TBrush& a, const TBrush& b) {
    return a.Color() == b.Color() && a.Style() == b.Style() && a.Bitmap() == b.Bitmap();
}
