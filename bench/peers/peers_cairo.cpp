// cairo's side, without anti-aliasing (one-pixel lines on pixel centres): fills, copies,
// transparent draws, lines, the ellipse, flip and mirror through a matrix, gradients, text.
#include <cairo.h>
#include <vector>
#include "bench/peers/PeerRows.h"
#include "bench/peers/PeerWork.h"

namespace peers {

namespace {

// A surface over its own pixels with a context on it.
struct Surface {
    // Members are built in declaration order, so the pixels exist before the surface that points
    // into them; resizing the vector later would leave cairo with a dangling pointer. A given
    // picture is copied, so drawing never changes it. The stride W * 4 holds for formats of four
    // bytes a pixel.
    explicit Surface(cairo_format_t format = CAIRO_FORMAT_RGB24, const std::vector<uint32_t>* from = nullptr)
        : pixels(from ? *from : std::vector<uint32_t>(kPixels, 0xFFFFFFFFu)),
          surface(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()), format, W,
                                                      H, W * 4)),
          cr(cairo_create(surface)) {
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    }
    // The vector is freed after this body has run, so the memory outlasts the context and the
    // surface that use it.
    ~Surface() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    // A copy would share the two cairo pointers and destroy them twice.
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    std::vector<uint32_t> pixels;
    cairo_surface_t* surface;
    cairo_t* cr;
};

// The alpha byte is dropped: the source becomes opaque, with each channel scaled from 0..255 to
// 0..1.
void SetColour(cairo_t* cr, uint32_t argb) {
    cairo_set_source_rgb(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0);
}

// Operator and source are set before the loop, so a round times the paint alone. SOURCE replaces
// the destination's pixels; OVER blends by the source's alpha and leaves the destination where
// that is 0.
void Paint(benchmark::State& state, Surface& dst, cairo_surface_t* src, cairo_operator_t op) {
    cairo_set_operator(dst.cr, op);
    cairo_set_source_surface(dst.cr, src, 0, 0);
    for (auto _ : state) {
        cairo_paint(dst.cr);
        benchmark::ClobberMemory();
    }
}

// Each line stroked on its own, as a program draws them; dotted lines with painted gaps are a
// solid stroke in the gap colour under the dashes; with clear gaps the dashes alone.
void Lines(benchmark::State& state, bool dotted, bool clearGaps = false) {
    Surface dst;
    cairo_t* cr = dst.cr;
    cairo_set_line_width(cr, 1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // A single length serves for dashes and gaps alike: 3 pixels on, 3 off.
    const double dash[1] = {3};
    if (dotted && clearGaps) cairo_set_dash(cr, dash, 1, 0);
    for (auto _ : state) {
        for (const Segment& g : RandomSegments()) {
            if (dotted && !clearGaps) {
                // The dash setting stays in the context, so the previous segment's dashes must be
                // switched off or the gap colour would be dashed too.
                cairo_set_dash(cr, nullptr, 0, 0);
                SetColour(cr, kGapPixel);
                cairo_move_to(cr, g.x0 + 0.5, g.y0 + 0.5);
                cairo_line_to(cr, g.x1 + 0.5, g.y1 + 0.5);
                cairo_stroke(cr);
                cairo_set_dash(cr, dash, 1, 0);
            }
            SetColour(cr, kPenPixel);
            // The stroke above cleared the path, so the segment is laid down again. The half puts
            // it on pixel centres: a horizontal line at y = 10 runs at 10.5 and covers 10 to 11,
            // one row.
            cairo_move_to(cr, g.x0 + 0.5, g.y0 + 0.5);
            cairo_line_to(cr, g.x1 + 0.5, g.y1 + 0.5);
            cairo_stroke(cr);
        }
        benchmark::ClobberMemory();
    }
}

void Transformed(benchmark::State& state, bool vertical) {
    // Declared first, src is destroyed last, after dst's context has let go of the pattern that
    // reads its pixels.
    Surface src(CAIRO_FORMAT_RGB24, &NoisePicture()), dst;
    cairo_pattern_t* p = cairo_pattern_create_for_surface(src.surface);
    cairo_matrix_t m;
    // A pattern matrix maps destination to source, here y to H - y: the centre of the top row,
    // 0.5, reads H - 0.5, the centre of the bottom row. The other branch does the same with x and
    // W.
    if (vertical) cairo_matrix_init(&m, 1, 0, 0, -1, 0, H);
    else cairo_matrix_init(&m, -1, 0, 0, 1, W, 0);
    cairo_pattern_set_matrix(p, &m);
    cairo_pattern_set_filter(p, CAIRO_FILTER_NEAREST);
    cairo_set_operator(dst.cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source(dst.cr, p);
    for (auto _ : state) {
        cairo_paint(dst.cr);
        benchmark::ClobberMemory();
    }
    cairo_pattern_destroy(p);
}

void Gradient(benchmark::State& state, bool alongX) {
    Surface dst;
    // The axis runs from one edge to the opposite one; the colour is constant across it.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, alongX ? W : 0, alongX ? 0 : H);
    auto stop = [&](double at, uint32_t c) {
        cairo_pattern_add_color_stop_rgb(g, at, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
    };
    stop(0, kFromPixel);
    stop(1, kToPixel);
    cairo_set_operator(dst.cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source(dst.cr, g);
    for (auto _ : state) {
        cairo_paint(dst.cr);
        benchmark::ClobberMemory();
    }
    cairo_pattern_destroy(g);
}

}  // namespace

void AddCairo() {
    Add("fill", "cairo", [](benchmark::State& state) {
        Surface dst;
        cairo_set_operator(dst.cr, CAIRO_OPERATOR_SOURCE);
        SetColour(dst.cr, kFillPixel);
        for (auto _ : state) {
            // cairo_fill clears the path, so each round needs its rectangle anew.
            cairo_rectangle(dst.cr, 0, 0, W, H);
            cairo_fill(dst.cr);
            benchmark::ClobberMemory();
        }
    });
    Add("copy", "cairo", [](benchmark::State& state) {
        Surface src(CAIRO_FORMAT_RGB24, &NoisePicture()), dst;
        Paint(state, dst, src.surface, CAIRO_OPERATOR_SOURCE);
    });
    Add("key_blocky", "cairo", [](benchmark::State& state) {
        // ARGB32 makes cairo read the top byte as alpha, with the colours already multiplied by
        // it; under RGB24 that byte would be ignored and the whole picture drawn opaque.
        Surface src(CAIRO_FORMAT_ARGB32, &AlphaPicture(false)), dst;
        Paint(state, dst, src.surface, CAIRO_OPERATOR_OVER);
    });
    Add("key_noisy", "cairo", [](benchmark::State& state) {
        Surface src(CAIRO_FORMAT_ARGB32, &AlphaPicture(true)), dst;
        Paint(state, dst, src.surface, CAIRO_OPERATOR_OVER);
    });
    Add("lines", "cairo", [](benchmark::State& state) { Lines(state, false); });
    Add("dotted", "cairo", [](benchmark::State& state) { Lines(state, true); });
    Add("dotted_clear", "cairo", [](benchmark::State& state) { Lines(state, true, true); });
    Add("far_line", "cairo", [](benchmark::State& state) {
        Surface dst;
        cairo_set_line_width(dst.cr, 1);
        SetColour(dst.cr, kPenPixel);
        for (auto _ : state) {
            // The diagonal passes through pixel (0, 0), and nearly all of it lies outside the
            // surface, so the row shows what clipping costs.
            cairo_move_to(dst.cr, -999999 + 0.5, -999999 + 0.5);
            cairo_line_to(dst.cr, 999999 + 0.5, 999999 + 0.5);
            cairo_stroke(dst.cr);
            benchmark::ClobberMemory();
        }
    });
    Add("ellipse", "cairo", [](benchmark::State& state) {
        Surface dst;
        cairo_t* cr = dst.cr;
        cairo_set_line_width(cr, 1);
        for (auto _ : state) {
            // The scale holds only while the unit circle is added to the path. Restoring before
            // the stroke keeps the pen one pixel wide instead of stretching it with the circle,
            // and the path keeps its ellipse shape. Colours are set afterwards because the restore
            // would also bring back the old source.
            cairo_save(cr);
            cairo_translate(cr, W / 2.0, H / 2.0);
            // Radii half a pixel short leave room for the outline's outer half inside the surface.
            cairo_scale(cr, W / 2.0 - 0.5, H / 2.0 - 0.5);
            cairo_arc(cr, 0, 0, 1, 0, 6.283185307179586);
            cairo_restore(cr);
            SetColour(cr, kFillPixel);
            // The path is kept for the outline; the stroke then clears it for the next round.
            cairo_fill_preserve(cr);
            SetColour(cr, 0xFF000000u);
            cairo_stroke(cr);
            benchmark::ClobberMemory();
        }
    });
    Add("flip", "cairo", [](benchmark::State& state) { Transformed(state, true); });
    Add("mirror", "cairo", [](benchmark::State& state) { Transformed(state, false); });
    Add("gradient_x", "cairo", [](benchmark::State& state) { Gradient(state, true); });
    Add("gradient_y", "cairo", [](benchmark::State& state) { Gradient(state, false); });
    Add("copyrect", "cairo", [](benchmark::State& state) {
        Surface src(CAIRO_FORMAT_RGB24, &NoisePicture()), dst;
        cairo_set_operator(dst.cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(dst.cr, src.surface, 0, 0);
        for (auto _ : state) {
            cairo_rectangle(dst.cr, 0, 0, W, H);
            cairo_fill(dst.cr);
            benchmark::ClobberMemory();
        }
    });
    // An opaque line: the box of its extents in white, then the glyphs.
    Add("text", "cairo", [](benchmark::State& state) {
        Surface dst;
        cairo_t* cr = dst.cr;
        cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, kTextPixels);
        cairo_font_options_t* options = cairo_font_options_create();
        // Glyphs take their anti-aliasing from the font options, not from the setting made in
        // Surface's constructor.
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
        cairo_set_font_options(cr, options);
        cairo_font_options_destroy(options);
        cairo_font_extents_t fe;
        cairo_font_extents(cr, &fe);
        for (auto _ : state) {
            cairo_text_extents_t te;
            cairo_text_extents(cr, kTextLine.c_str(), &te);
            SetColour(cr, kGapPixel);
            cairo_rectangle(cr, 10, 10, te.x_advance, fe.height);
            cairo_fill(cr);
            SetColour(cr, 0xFF000000u);
            // cairo places text by its baseline, so the ascent is added to bring the top of the
            // line to y = 10, level with the box.
            cairo_move_to(cr, 10, 10 + fe.ascent);
            cairo_show_text(cr, kTextLine.c_str());
            benchmark::ClobberMemory();
        }
    });
}

}  // namespace peers
