// Rectangles, ellipses and rounded rectangles as rows of pixels (internal to the canvas).
//
// All three are one shape: a box with elliptic corners. A rectangle has corners of radius 0,
// an ellipse corners as large as the box. The shape is held in half-pixel units, so that pixel
// centres (x + 0.5) and box edges are both whole numbers; a pixel belongs to the shape when its
// centre lies inside or on the boundary. Rows are computed one at a time, so a figure costs
// only its visible rows, whatever the size of its box.
#pragma once
#include <cstdint>
#include "toolkit/canvas/Canvas.h"

namespace raster {

// Pixels [x0, x1) of one row; empty when x1 <= x0.
struct RowRange {
    int64_t x0 = 0, x1 = 0;
    bool Empty() const { return x1 <= x0; }
};

class RoundShape {
public:
    RoundShape() = default;
    // The pixel box [left, right) x [top, bottom) (normalised) with corner radii rx2, ry2 given
    // in half pixels, i.e. the corner ellipse's diameters in pixels. Radii are clamped to the box.
    RoundShape(int64_t left, int64_t top, int64_t right, int64_t bottom, int64_t rx2, int64_t ry2);

    // The shape grown by d pixels on every side (corners grow by d too; a rectangle grows
    // round corners of radius d + 1/2), or shrunk by d pixels (corners shrink, down to square).
    RoundShape Grown(int64_t d) const;
    RoundShape Shrunk(int64_t d) const;

    bool Empty() const { return x1_ <= x0_ || y1_ <= y0_; }
    int64_t Top() const { return y0_ / 2; }
    int64_t Bottom() const { return y1_ / 2; }
    int64_t Left() const { return x0_ / 2; }
    int64_t Right() const { return x1_ / 2; }
    // The centre in half pixels.
    int64_t CentreX2() const { return (x0_ + x1_) / 2; }
    int64_t CentreY2() const { return (y0_ + y1_) / 2; }
    // The pixels of row y (empty outside the shape).
    RowRange Row(int64_t y) const;

private:
    // The largest offset e (of the parity a pixel centre needs) left of the corner centre
    // that is still inside the corner ellipse dy half pixels away from its centre row.
    int64_t MaxOffset(int64_t dy) const;
    bool Fits(int64_t e, int64_t dy) const;
    void Prepare();  // derives the fields below from the radii

    int64_t x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0;  // edges in half pixels (even)
    int64_t rx_ = 0, ry_ = 0;                    // corner radii in half pixels
    bool exact_ = true;                          // radii small enough for 128-bit products
    bool small_ = true;                          // the 64-bit rule in force (see kRowRules)
    int64_t rx2_ = 0, ry2_ = 0, rxry2_ = 0;      // rx^2, ry^2, rx^2 ry^2 when small_
    double ratio_ = 0;                           // rx / ry when small_
};

// The one-pixel boundary of a shape's row: the pixels of the row that have a 4-neighbour
// outside the shape. `left` and `right` are the two pieces; when the row has no interior the
// whole row is one piece, split at its middle between the two (left gets [x0, mid)).
struct RingRow {
    RowRange row, inner, left, right;
};

// A closed round figure on the canvas: outlined with the pen, filled with the brush, each
// pixel painted once. An empty box draws nothing.
void DrawRoundFigure(TCanvas& c, const RoundShape& shape);

// The angular sector of an arc: from the ray `from` counterclockwise to the ray `to`, both in
// half pixels from the centre with y pointing up. Equal directions make the whole turn.
class ArcSector {
public:
    ArcSector(int64_t fx, int64_t fy, int64_t tx, int64_t ty);
    bool Contains(int64_t vx, int64_t vy) const;
    // Whether a comes strictly before b, counterclockwise from `from`.
    bool Before(int64_t ax, int64_t ay, int64_t bx, int64_t by) const;
    bool Full() const { return full_; }
    int64_t FromX() const { return fx_; }
    int64_t FromY() const { return fy_; }
    int64_t ToX() const { return tx_; }
    int64_t ToY() const { return ty_; }

private:
    int Half(int64_t vx, int64_t vy) const;
    int64_t fx_, fy_, tx_, ty_;
    bool full_;
};

// The part of the shape's outline inside the sector (seen from the shape's centre), pen only.
// A wide pen ends the arc with round caps centred on the outline's middle line.
void DrawRoundArc(TCanvas& c, const RoundShape& shape, const ArcSector& sector);

}  // namespace raster
