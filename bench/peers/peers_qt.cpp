// QPainter's side on a QImage of the drawing's size, without anti-aliasing: fills, copies,
// transparent draws (premultiplied alpha), lines (dotted ones with an opaque background, XOR
// through the raster operation), the ellipse, flip into a copy, mirror in place, gradients,
// text.
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <cstring>
#include "bench/peers/PeerRows.h"
#include "bench/peers/PeerWork.h"

namespace peers {

namespace {

// Going through scanLine for each row avoids assuming how QImage spaces its rows. The bytes are
// copied without conversion, so px must already be in the layout that format names, at four bytes
// a pixel.
QImage Picture(const std::vector<uint32_t>& px, QImage::Format format) {
    QImage img(W, H, format);
    for (int y = 0; y < H; ++y) std::memcpy(img.scanLine(y), px.data() + static_cast<size_t>(y) * W, W * 4);
    return img;
}

// A new QImage has undefined pixels until it is filled.
QImage White() {
    QImage img(W, H, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// The callers pass a temporary picture, which lives until this call returns. Source mode
// overwrites the destination; SourceOver blends by alpha.
void Blit(benchmark::State& state, const QImage& src, QPainter::CompositionMode mode) {
    QImage dst = White();
    // Declared after its image, the painter is destroyed before it, as Qt requires of a paint
    // device; the other functions here keep the same order.
    QPainter p(&dst);
    p.setCompositionMode(mode);
    for (auto _ : state) {
        p.drawImage(0, 0, src);
        benchmark::ClobberMemory();
    }
}

enum class LineKind { Solid, Dotted, DottedClear, Xor };

void Lines(benchmark::State& state, LineKind kind) {
    QImage dst = White();
    QPainter p(&dst);
    QPen pen{QColor::fromRgb(kPenPixel), 1};
    // Qt's default square cap would lengthen each dash by half a pen width at both ends and narrow
    // the gaps.
    pen.setCapStyle(Qt::FlatCap);
    // Dash lengths count in pen widths; at width 1 this is 3 pixels on and 3 off, as on the cairo
    // side.
    if (kind == LineKind::Dotted || kind == LineKind::DottedClear) pen.setDashPattern({3, 3});
    if (kind == LineKind::Dotted) {
        // In opaque mode the painter fills the gaps with the background itself, so one drawLine
        // does both colours; for DottedClear the default transparent mode leaves the gaps
        // untouched.
        p.setBackgroundMode(Qt::OpaqueMode);
        p.setBackground(QColor::fromRgb(kGapPixel));
    }
    if (kind == LineKind::Xor) p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // The painter takes a copy of the pen, so this comes after the cap and dashes are set.
    p.setPen(pen);
    for (auto _ : state) {
        for (const Segment& g : RandomSegments()) p.drawLine(g.x0, g.y0, g.x1, g.y1);
        benchmark::ClobberMemory();
    }
}

void Mirror(benchmark::State& state) {
    QImage img = Picture(NoisePicture(), QImage::Format_RGB32);
    for (auto _ : state) {
        // The arguments are horizontal, then vertical. The image is changed in place, so each
        // round mirrors the result of the last.
        img.mirror(true, false);
        benchmark::ClobberMemory();
    }
}

void Gradient(benchmark::State& state, bool alongX) {
    QImage dst = White();
    QPainter p(&dst);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    QLinearGradient g(0, 0, alongX ? W : 0, alongX ? 0 : H);
    g.setColorAt(0, QColor::fromRgb(kFromPixel));
    g.setColorAt(1, QColor::fromRgb(kToPixel));
    for (auto _ : state) {
        // The gradient is converted to a brush in this call, so that small cost is part of every
        // round.
        p.fillRect(QRect(0, 0, W, H), g);
        benchmark::ClobberMemory();
    }
}

}  // namespace

void AddQt() {
    Add("fill", "qt", [](benchmark::State& state) {
        QImage dst = White();
        QPainter p(&dst);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        for (auto _ : state) {
            p.fillRect(QRect(0, 0, W, H), QColor::fromRgb(kFillPixel));
            benchmark::ClobberMemory();
        }
    });
    Add("copy", "qt", [](benchmark::State& state) {
        Blit(state, Picture(NoisePicture(), QImage::Format_RGB32), QPainter::CompositionMode_Source);
    });
    Add("key_blocky", "qt", [](benchmark::State& state) {
        // The format tells Qt that the colours are already multiplied by their alpha; plain ARGB32
        // would have them multiplied once more while blending.
        Blit(state, Picture(AlphaPicture(false), QImage::Format_ARGB32_Premultiplied), QPainter::CompositionMode_SourceOver);
    });
    Add("key_noisy", "qt", [](benchmark::State& state) {
        Blit(state, Picture(AlphaPicture(true), QImage::Format_ARGB32_Premultiplied), QPainter::CompositionMode_SourceOver);
    });
    Add("lines", "qt", [](benchmark::State& state) { Lines(state, LineKind::Solid); });
    Add("dotted", "qt", [](benchmark::State& state) { Lines(state, LineKind::Dotted); });
    Add("dotted_clear", "qt", [](benchmark::State& state) { Lines(state, LineKind::DottedClear); });
    Add("xor_lines", "qt", [](benchmark::State& state) { Lines(state, LineKind::Xor); });
    Add("far_line", "qt", [](benchmark::State& state) {
        QImage dst = White();
        QPainter p(&dst);
        p.setPen(QPen{QColor::fromRgb(kPenPixel), 1});
        for (auto _ : state) {
            p.drawLine(-999999, -999999, 999999, 999999);
            benchmark::ClobberMemory();
        }
    });
    Add("ellipse", "qt", [](benchmark::State& state) {
        QImage dst = White();
        QPainter p(&dst);
        p.setPen(QPen{Qt::black, 1});
        p.setBrush(QColor::fromRgb(kFillPixel));
        for (auto _ : state) {
            // With a one-pixel pen, Qt's outline reaches one pixel past the rectangle on the right
            // and at the bottom. A width of 99 would cover columns 0 to 99, so W - 1 by H - 1
            // fills the drawing exactly.
            p.drawEllipse(QRect(0, 0, W - 1, H - 1));
            benchmark::ClobberMemory();
        }
    });
    // Qt's mirrored copy: its flip in place is about three times slower.
    Add("flip", "qt", [](benchmark::State& state) {
        QImage img = Picture(NoisePicture(), QImage::Format_RGB32);
        for (auto _ : state) {
            // The source stays as it is, so every round flips the same picture; allocating and
            // freeing the copy is part of the time.
            QImage out = img.mirrored(false, true);
            // Marks the result as used, so the compiler cannot discard the work.
            benchmark::DoNotOptimize(out.constBits());
        }
    });
    Add("mirror", "qt", [](benchmark::State& state) { Mirror(state); });
    Add("gradient_x", "qt", [](benchmark::State& state) { Gradient(state, true); });
    Add("gradient_y", "qt", [](benchmark::State& state) { Gradient(state, false); });
    Add("copyrect", "qt", [](benchmark::State& state) {
        const QImage src = Picture(NoisePicture(), QImage::Format_RGB32);
        QImage dst = White();
        QPainter p(&dst);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        for (auto _ : state) {
            p.drawImage(QRect(0, 0, W, H), src, QRect(0, 0, W, H));
            benchmark::ClobberMemory();
        }
    });
    Add("text", "qt", [](benchmark::State& state) {
        QImage dst = White();
        QPainter p(&dst);
        QFont font("Liberation Sans");
        // A size in pixels does not depend on the screen's resolution, and it is the one the cairo
        // row uses.
        font.setPixelSize(kTextPixels);
        // Smoothing of text is chosen in the font, so it is switched off here.
        font.setStyleStrategy(QFont::NoAntialias);
        p.setFont(font);
        p.setPen(Qt::black);
        p.setBackgroundMode(Qt::OpaqueMode);
        p.setBackground(Qt::white);
        const QString line = QString::fromStdString(kTextLine);
        // Read after setFont, so it belongs to this font. drawText takes the baseline, and adding
        // the ascent puts the top of the line at y = 10.
        const int ascent = p.fontMetrics().ascent();
        for (auto _ : state) {
            p.drawText(10, 10 + ascent, line);
            benchmark::ClobberMemory();
        }
    });
}

}  // namespace peers
