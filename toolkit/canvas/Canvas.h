// The canvas: a surface with a pen, a brush, a font, a pen position and a clip rectangle,
// and the drawing operations the programs use.
#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>
#include "toolkit/canvas/Brush.h"
#include "toolkit/canvas/CanvasRecorder.h"
#include "toolkit/canvas/ChangeRegion.h"
#include "toolkit/canvas/Font.h"
#include "toolkit/canvas/Pen.h"
#include "toolkit/canvas/Surface.h"
#include "toolkit/canvas/Types.h"

class TBitmap;

enum TFillStyle { fsSurface, fsBorder };

class TCanvas {
public:
    explicit TCanvas(TSurface* surface = nullptr) : surface_(surface) {}
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;
    ~TCanvas();

    TPen Pen;
    TBrush Brush;
    TFont Font;
    TPoint PenPos;

    TSurface* Surface() { return surface_; }
    const TSurface* Surface() const { return surface_; }
    void Bind(TSurface* surface) { surface_ = surface; }

    // The name the record of canvas calls shows the canvas by: its owner's ("bmpDrawing",
    // "pntOnScreen", the form's). Only named canvases are recorded (CanvasRecorder.h).
    const std::string& Name() const { return name_; }
    void SetName(const std::string& name);
    // The recorder watching the canvas; null while nothing records.
    TCanvasRecorder* Recorder() const { return recorder_; }

    // Drawing is limited to the clip rectangle (and always to the surface).
    void SetClipRect(const TRect& r) { clip_ = r; clipped_ = true; }
    void ResetClipRect() { clipped_ = false; }
    // The rectangle drawing can reach now: the clip rectangle within the surface.
    TRect ClipRect() const;

    // Called once by each operation that changed something, with the region it may have
    // changed (within the clip; see TChangeRegion for how closely); screen controls use it to
    // show the change.
    std::function<void(const TChangeRegion&)> OnChange;
    // Whether anyone listens: operations gather a close region only then.
    bool ReportsChanges() const { return static_cast<bool>(OnChange); }

    // Lines. The last point's pixel is not set.
    void MoveTo(int x, int y) {
        if (recorder_) [[unlikely]] recorder_->Call(*this, "MoveTo", x, y);
        PenPos = {x, y};
    }
    void LineTo(int x, int y);
    // Joins points[0..lastIndex] with the pen. The dash pattern runs on across the joints.
    void Polyline(const TPoint* points, int lastIndex);
    void Polyline(std::initializer_list<TPoint> points) { Polyline(points.begin(), static_cast<int>(points.size()) - 1); }
    void Polyline(const std::vector<TPoint>& points) { Polyline(points.data(), static_cast<int>(points.size()) - 1); }

    // Closed figures: outlined with the pen, filled with the brush. Right and bottom excluded;
    // inverted corners draw the same figure as normalised ones.
    void Polygon(const TPoint* points, int lastIndex);
    void Polygon(std::initializer_list<TPoint> points) { Polygon(points.begin(), static_cast<int>(points.size()) - 1); }
    void Polygon(const std::vector<TPoint>& points) { Polygon(points.data(), static_cast<int>(points.size()) - 1); }
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void Ellipse(int x1, int y1, int x2, int y2);
    void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    // cornerWidth and cornerHeight are the diameters of the corner ellipse.
    void RoundRect(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight);
    // Pen only: the part of the ellipse in (x1, y1)-(x2, y2) running counterclockwise from
    // the ray through (x3, y3) to the ray through (x4, y4), both from the centre.
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);

    // Brush only, always copied: the pen's raster mode applies to the pen and to the fill of
    // closed figures, not to these.
    void FillRect(const TRect& r);
    // fsSurface: fills the 4-connected area of pixels of exactly `color` holding (x, y).
    // fsBorder: fills outward from (x, y) up to pixels of `color`.
    void FloodFill(int x, int y, TColor color, TFillStyle style);

    // Pixels outside the surface read as -1 and ignore writes.
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

    // A dotted frame drawn by XOR inside r; drawing it again restores every pixel.
    void DrawFocusRect(const TRect& r);

    // One line of text with the font, top-left at (x, y); opaque in the brush colour when the
    // brush is solid. Line breaks and tabs are drawn as glyphs, not interpreted.
    void TextOut(int x, int y, const std::string& text);
    TSize TextExtent(const std::string& text) const;
    int TextWidth(const std::string& text) const { return TextExtent(text).cx; }
    int TextHeight(const std::string& text) const { return TextExtent(text).cy; }

    // The bitmap at its own size, top-left at (x, y); a transparent bitmap leaves out pixels
    // of its transparent colour.
    void Draw(int x, int y, const TBitmap& bitmap);
    // Copies source pixels to dest, stretching (nearest pixel) when the sizes differ.
    void CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect);

    // Reports a change of r, or of a region, (clipped) to OnChange.
    void Changed(const TRect& r);
    void Changed(TChangeRegion region);

    // The bitmap that holds the canvas; null for a control's canvas.
    const TBitmap* Bitmap() const { return bitmap_; }

private:
    friend class TCanvasRecorder;
    friend class TBitmap;
    // Attaches the recorder (or none) to the canvas and to its pen, brush and font.
    void Watch(TCanvasRecorder* recorder);

    TSurface* surface_;
    TRect clip_{};
    bool clipped_ = false;
    std::string name_;
    TCanvasRecorder* recorder_ = nullptr;
    const TBitmap* bitmap_ = nullptr;
    bool named_ = false;
};

template <class... A>
TCallScope::TCallScope(const TCanvas& canvas, const char* name, const A&... args) {
    if (TCanvasRecorder* r = canvas.Recorder()) [[unlikely]]
        if (r->BeginRoutine(canvas, name, args...)) recorder_ = r;
}
