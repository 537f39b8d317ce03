// A shape: a rectangle, square, rounded rectangle or ellipse drawn with its own pen and brush
// over its parent's background. It repaints itself whenever its pen or brush changes.
#pragma once
#include "platform/forms/GraphicControl.h"

enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

class TShape;

// The shape's brush. The setters are the brush's own (with the brush rules) and repaint the
// shape; reach them through TShape::Brush(): `shp->Brush()->SetColor(clRed)`.
class TShapeBrush : public TBrush {
public:
    TShapeBrush(const TShapeBrush&) = delete;
    TShapeBrush& operator=(const TShapeBrush&) = delete;
    void SetColor(TColor c);
    void SetStyle(TBrushStyle s);
    void SetBitmap(const TBitmap* b);
    void Assign(const TBrush& other);

private:
    friend class TShape;
    explicit TShapeBrush(TShape* owner) : owner_(owner) {}
    TShape* owner_;
};

// The shape's pen; its setters repaint the shape.
class TShapePen : public TPen {
public:
    TShapePen(const TShapePen&) = delete;
    TShapePen& operator=(const TShapePen&) = delete;
    void SetColor(TColor c);
    void SetWidth(int w);
    void SetStyle(TPenStyle s);
    void SetMode(TPenMode m);
    void Assign(const TPen& other);

private:
    friend class TShape;
    explicit TShapePen(TShape* owner) : owner_(owner) {}
    TShape* owner_;
};

class TShape : public TGraphicControl {
public:
    explicit TShape(TComponent* owner);

    TShapeType Shape() const { return shape_; }
    void SetShape(TShapeType s);

    // Starts white and solid (the brush) and black, solid, one pixel wide (the pen).
    TShapeBrush* Brush() { return &brush_; }
    const TShapeBrush* Brush() const { return &brush_; }
    TShapePen* Pen() { return &pen_; }
    const TShapePen* Pen() const { return &pen_; }
    void SetBrushColor(TColor c) { brush_.SetColor(c); }

    // Runs after the shape is drawn, on every platform paint.
    TNotifyEvent OnPaint;

protected:
    void Paint() override;

private:
    friend class TShapeBrush;
    friend class TShapePen;
    void StyleChanged() { Invalidate(); }
    TShapeType shape_ = stRectangle;
    TShapeBrush brush_{this};
    TShapePen pen_{this};
};
