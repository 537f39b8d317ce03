/*
 * Makes recorded canvas calls again on bitmaps held by name, so that drawings can be rebuilt
 * record by record. Take stores a copy of a canvas; ReplayRecord finds the copy a record names and
 * passes the record, by its kind, to the function that reads its arguments through Args and
 * repeats the call. Pen, brush, font, pen position and clip stay in the copies between records, so
 * records must be replayed in order. Names, texts and pictures are stored in a record as indexes
 * into its group's lists.
 */
#include "platform/calls/CallReplay.h"
#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

void TReplayCanvases::Take(const std::string& name, const TCanvas& canvas, const TBitmap* bitmap) {
    auto copy = std::make_unique<TBitmap>();
    if (const TSurface* s = canvas.Surface(); s && !s->Empty()) {
        // The copy gets the same stride as well as the same size because memcpy moves whole rows
        // at once; with another stride the rows would land shifted.
        copy->Surface().Resize(s->Width(), s->Height(), 0, s->Stride());
        std::memcpy(copy->Surface().Data(), s->Data(), s->StrideBytes() * static_cast<size_t>(s->Height()));
    }
    TCanvas& c = copy->Canvas();
    c.Pen = canvas.Pen;
    c.Brush = canvas.Brush;
    c.Font = canvas.Font;
    c.PenPos = canvas.PenPos;
    const TRect clip = canvas.ClipRect();
    // Only a clip that differs from the whole surface is set on the copy.
    if (clip != copy->Surface().Bounds()) c.SetClipRect(clip);
    // Without a bitmap, the copy keeps a new bitmap's pixel format and transparency. The
    // transparent colour is carried over only in tmFixed mode.
    if (bitmap) {
        copy->SetPixelFormat(bitmap->PixelFormat());
        copy->SetTransparent(bitmap->Transparent());
        if (bitmap->TransparentMode() == tmFixed) copy->SetTransparentColor(bitmap->TransparentColor());
    }
    // A copy already held under this name is destroyed here, so pointers that Find returned for it
    // must not be used afterwards.
    canvases_[name] = std::move(copy);
}

TBitmap* TReplayCanvases::Find(const std::string& name) const {
    const auto it = canvases_.find(name);
    return it == canvases_.end() ? nullptr : it->second.get();
}

TReplayCanvases TReplayCanvases::Clone() const {
    TReplayCanvases out;
    // Going through Take copies the pixels too, so replaying on the clone leaves the pixels of the
    // original alone.
    for (const auto& [name, bitmap] : canvases_) out.Take(name, bitmap->Canvas(), bitmap.get());
    return out;
}

size_t TReplayCanvases::Bytes() const {
    size_t n = 0;
    for (const auto& [name, bitmap] : canvases_) n += bitmap->Surface().StrideBytes() * static_cast<size_t>(bitmap->Height());
    return n;
}

namespace {

// The arguments of one record, read in order.
class Args {
public:
    Args(const TCallGroup& g, const TCallRecord& r) : g_(g), i_(r.firstArg), end_(r.firstArg + r.argCount) {}

    bool More() const { return i_ < end_; }
    const TCallArg& Next() {
        // Reading past the record's last argument gives zeros instead of running into the next
        // record's arguments. It is static because a reference to it is returned.
        static const TCallArg none{TCallArgKind::Int, {0, 0, 0, 0}};
        return i_ < end_ && i_ < g_.args.size() ? g_.args[i_++] : none;
    }
    int Int() { return Next().v[0]; }
    TPoint Point() {
        const TCallArg& a = Next();
        return {a.v[0], a.v[1]};
    }
    TRect Rect() {
        const TCallArg& a = Next();
        return {a.v[0], a.v[1], a.v[2], a.v[3]};
    }
    std::string Text() {
        const int32_t s = Next().v[0];
        return s >= 0 && static_cast<size_t>(s) < g_.strings.size() ? g_.strings[static_cast<size_t>(s)] : std::string();
    }
    // A canvas or bitmap argument: its copy, or null.
    TBitmap* Copy(const TReplayCanvases& canvases) {
        const int32_t s = Next().v[0];
        if (s < 0 || static_cast<size_t>(s) >= g_.strings.size()) return nullptr;
        return canvases.Find(g_.strings[static_cast<size_t>(s)]);
    }
    std::vector<TPoint> Points() {
        // The count comes first, then one argument per point: three points take four arguments. A
        // negative count gives an empty list.
        std::vector<TPoint> points(static_cast<size_t>(std::max(0, Int())));
        for (TPoint& p : points) p = Point();
        return points;
    }

private:
    const TCallGroup& g_;
    uint32_t i_, end_;
};

// Repeats one drawing call; a name that is not listed changes nothing.
void Call(std::string_view name, Args& a, TBitmap& target, const TReplayCanvases& canvases) {
    TCanvas& c = target.Canvas();
    if (name == "MoveTo") {
        // x is read in a statement of its own because C++ does not fix the order in which function
        // arguments are evaluated; two reads inside the call could swap x and y.
        const int x = a.Int();
        c.MoveTo(x, a.Int());
    } else if (name == "LineTo") {
        const int x = a.Int();
        c.LineTo(x, a.Int());
    } else if (name == "Polyline" || name == "Polygon") {
        const std::vector<TPoint> points = a.Points();
        if (points.empty()) return;
        if (name == "Polyline") c.Polyline(points);
        else c.Polygon(points);
    } else if (name == "Rectangle" || name == "Ellipse") {
        int v[4];
        for (int& x : v) x = a.Int();
        if (name == "Rectangle") c.Rectangle(v[0], v[1], v[2], v[3]);
        else c.Ellipse(v[0], v[1], v[2], v[3]);
    } else if (name == "RoundRect") {
        int v[6];
        for (int& x : v) x = a.Int();
        c.RoundRect(v[0], v[1], v[2], v[3], v[4], v[5]);
    } else if (name == "Arc") {
        int v[8];
        for (int& x : v) x = a.Int();
        c.Arc(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
    } else if (name == "FillRect") {
        c.FillRect(a.Rect());
    } else if (name == "DrawFocusRect") {
        c.DrawFocusRect(a.Rect());
    } else if (name == "FloodFill") {
        const int x = a.Int(), y = a.Int();
        const TColor colour = a.Int();
        c.FloodFill(x, y, colour, a.Int() == fsBorder ? fsBorder : fsSurface);
    } else if (name == "TextOut") {
        const int x = a.Int(), y = a.Int();
        c.TextOut(x, y, a.Text());
    } else if (name == "Draw") {
        const int x = a.Int(), y = a.Int();
        if (TBitmap* source = a.Copy(canvases)) c.Draw(x, y, *source);
    } else if (name == "CopyRect") {
        // Read in the recorded order: destination, source, source rectangle. If no copy of the
        // source is held, the call is skipped.
        const TRect dest = a.Rect();
        TBitmap* source = a.Copy(canvases);
        const TRect from = a.Rect();
        if (source) c.CopyRect(dest, source->Canvas(), from);
    }
    // Pixels[x, y] and TextExtent read; they change nothing.
}

void Property(std::string_view name, Args& a, TBitmap& target, const TReplayCanvases& canvases) {
    TCanvas& c = target.Canvas();
    // Enumerations were recorded as their numbers and are cast back. Each property takes one
    // argument, except Pixels, which takes x, y and the colour.
    if (name == "Pen.Color") c.Pen.SetColor(a.Int());
    else if (name == "Pen.Width") c.Pen.SetWidth(a.Int());
    else if (name == "Pen.Style") c.Pen.SetStyle(static_cast<TPenStyle>(a.Int()));
    else if (name == "Pen.Mode") c.Pen.SetMode(static_cast<TPenMode>(a.Int()));
    else if (name == "Brush.Color") c.Brush.SetColor(a.Int());
    else if (name == "Brush.Style") c.Brush.SetStyle(static_cast<TBrushStyle>(a.Int()));
    else if (name == "Brush.Bitmap") c.Brush.SetBitmap(a.Copy(canvases));
    else if (name == "Font.Name") c.Font.SetName(a.Text());
    else if (name == "Font.Size") c.Font.SetSize(a.Int());
    else if (name == "Font.Height") c.Font.SetHeight(a.Int());
    else if (name == "Font.Style") c.Font.SetStyle(static_cast<TFontStyles>(a.Int()));
    else if (name == "Font.Color") c.Font.SetColor(a.Int());
    else if (name == "Font.Charset") c.Font.SetCharset(static_cast<uint8_t>(a.Int()));
    else if (name == "ClipRect") c.SetClipRect(a.Rect());
    else if (name == "Pixels") {
        const int x = a.Int(), y = a.Int();
        c.SetPixel(x, y, a.Int());
    }
}

bool IsScope(TCallKind k) { return k == TCallKind::Routine || k == TCallKind::Handler || k == TCallKind::Paint; }

// The picture a record carries as its result (a file read, the clipboard's pixels), or null.
const TCallPicture* ResultPicture(const TCallGroup& g, const TCallRecord& r) {
    // The picture counts only directly after a Result argument: in (Text, Result, Picture) the
    // pair is found at the second place. The first such pair settles it, and an index outside the
    // group's pictures gives null.
    for (uint32_t i = r.firstArg; i + 1 < r.firstArg + r.argCount && i + 1 < g.args.size(); ++i)
        if (g.args[i].kind == TCallArgKind::Result && g.args[i + 1].kind == TCallArgKind::Picture) {
            const int32_t p = g.args[i + 1].v[0];
            return p >= 0 && static_cast<size_t>(p) < g.pictures.size() ? &g.pictures[static_cast<size_t>(p)] : nullptr;
        }
    return nullptr;
}

void BitmapCall(const TCallGroup& g, const TCallRecord& r, Args& a, TBitmap& target, const TReplayCanvases& canvases) {
    const std::string_view name = r.name;
    // This comes before the names: where the record carries the resulting pixels, they are put on
    // the surface and the call itself is not repeated, so no file or clipboard is needed.
    if (const TCallPicture* picture = ResultPicture(g, r)) {
        picture->To(target.Surface());
    } else if (name == "Create") {
        // The held bitmap is reset in place instead of replaced, so pointers to it stay valid. The
        // font is taken from a temporary new bitmap, which gives the one a bitmap's canvas starts
        // with.
        target.Surface().Resize(0, 0, 0);
        target.Canvas().Pen = TPen();
        target.Canvas().Brush = TBrush();
        target.Canvas().Font = TBitmap().Canvas().Font;
        target.Canvas().PenPos = {0, 0};
        target.SetTransparent(false);
        target.SetTransparentMode(tmAuto);
    } else if (name == "SetSize") {
        const int w = a.Int(), h = a.Int();
        // A control's canvas gives the colour of its new pixels; a bitmap's are white.
        const TColor fill = a.More() ? a.Int() : clWhite;
        // A negative size counts as 0. ColorToRGB comes first so that PixelOf gets a plain RGB
        // value.
        target.Surface().Resize(std::max(w, 0), std::max(h, 0), PixelOf(ColorToRGB(fill)));
    } else if (name == "Assign") {
        // Skipped when the source is not held or is the target itself.
        if (TBitmap* source = a.Copy(canvases); source && source != &target) target.Assign(*source);
    }
}

void BitmapProperty(const TCallGroup& g, std::string_view name, Args& a, TBitmap& target) {
    // The mode is recorded as text, unlike the pen and brush enumerations; any text but "tmFixed"
    // means tmAuto.
    if (name == "Width") target.SetWidth(a.Int());
    else if (name == "Height") target.SetHeight(a.Int());
    else if (name == "Transparent") target.SetTransparent(a.Int() != 0);
    else if (name == "TransparentColor") target.SetTransparentColor(a.Int());
    else if (name == "TransparentMode") target.SetTransparentMode(a.Text() == "tmFixed" ? tmFixed : tmAuto);
    else if (name == "Picture") {
        const int32_t p = a.Next().v[0];
        if (p >= 0 && static_cast<size_t>(p) < g.pictures.size()) g.pictures[static_cast<size_t>(p)].To(target.Surface());
    }
}

}  // namespace

// Replays one record on the copy it names. It does not open or skip blocks: the caller passes the
// records inside a block one by one, with its End as well, since the End lifts a paint's clip.
void ReplayRecord(const TCallGroup& group, size_t index, TReplayCanvases& canvases) {
    if (index >= group.records.size()) return;
    const TCallRecord& r = group.records[index];
    if (r.kind == TCallKind::End) {
        // The end of a paint: its canvas is no longer clipped.
        int depth = 0;
        // Walks back to the record that opened this End, with depth counting the inner blocks
        // still to be passed. In Routine, Paint, End, End the last End meets the inner End (depth
        // 1), then Paint (back to 0), then its own Routine.
        for (size_t i = index; i-- > 0;) {
            const TCallRecord& open = group.records[i];
            if (open.kind == TCallKind::End) ++depth;
            else if (IsScope(open.kind) && depth-- == 0) {
                if (open.kind != TCallKind::Paint || open.canvas < 0) return;
                if (TBitmap* t = canvases.Find(group.strings[static_cast<size_t>(open.canvas)])) t->Canvas().ResetClipRect();
                return;
            }
        }
        return;
    }
    if (r.kind == TCallKind::Routine || r.kind == TCallKind::Handler || r.kind == TCallKind::Clipboard) return;
    if (r.canvas < 0 || static_cast<size_t>(r.canvas) >= group.strings.size()) return;
    TBitmap* target = canvases.Find(group.strings[static_cast<size_t>(r.canvas)]);
    // No copy is ever added here, not even for Create: records for a name that Take has not stored
    // do nothing.
    if (!target) return;
    Args a(group, r);
    switch (r.kind) {
        case TCallKind::Call: Call(r.name, a, *target, canvases); break;
        case TCallKind::Property: Property(r.name, a, *target, canvases); break;
        case TCallKind::Bitmap: BitmapCall(group, r, a, *target, canvases); break;
        case TCallKind::BitmapProperty: BitmapProperty(group, r.name, a, *target); break;
        // The clip holds for the records that follow, until the matching End resets it.
        case TCallKind::Paint: target->Canvas().SetClipRect(a.Rect()); break;
        case TCallKind::Procedure: {
            // FillSurface(canvas, rect, colour): the platform's own fill, outside pen, brush and clip.
            (void)a.Next();
            // The pixels are written straight into the rows, so the rectangle must first be cut to
            // the surface: on one 10 wide, Left -5 and Right 20 become 0 and 10. The skipped
            // argument is the canvas, already found as target.
            const TRect rect = IntersectRect(a.Rect(), target->Surface().Bounds());
            const uint32_t px = PixelOf(ColorToRGB(a.Int()));
            for (int y = rect.Top; y < rect.Bottom; ++y) std::fill(target->ScanLine(y) + rect.Left, target->ScanLine(y) + rect.Right, px);
            break;
        }
        default: break;
    }
}

// Gives the index just after the record, or after the End that closes the block it opens. In
// Routine, Paint, End, End index 0 gives 4 and index 1 gives 3. For a valid index the result is
// always larger, so a loop stepping with it moves on.
size_t RecordEnd(const TCallGroup& group, size_t index) {
    if (index >= group.records.size()) return group.records.size();
    if (!IsScope(group.records[index].kind)) return index + 1;
    int depth = 0;
    for (size_t i = index; i < group.records.size(); ++i) {
        const TCallKind ki = group.records[i].kind;
        if (IsScope(ki)) ++depth;
        else if (ki == TCallKind::End && --depth == 0) return i + 1;
    }
    // A block without its End reaches to the end of the group.
    return group.records.size();
}
