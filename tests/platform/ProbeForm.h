// A small form for the platform tests: a paint box inside a bevelled panel, recording what
// reaches it.
#pragma once
#include <string>
#include <vector>
#include "tests/support/FormTest.h"

struct TMouseRecord {
    std::string What;  // "down", "move", "up", "click", "dblclick"
    TMouseButton Button = mbLeft;
    TShiftState Shift = 0;
    int X = 0, Y = 0;
};

class TProbeForm : public TForm {
public:
    explicit TProbeForm(TComponent* owner) : TForm(owner) {
        SetClientSize(400, 300);
        panel = new TPanel(this);
        panel->SetParent(this);
        panel->SetBounds(50, 50, 208, 108);
        panel->SetBevelInner(bvLowered);
        panel->SetBevelWidth(2);
        box = new TPaintBox(this);
        box->SetParent(panel);
        box->SetAlign(alClient);
        box->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState s, int x, int y) { events.push_back({"down", b, s, x, y}); };
        box->OnMouseMove = [this](TObject*, TShiftState s, int x, int y) { events.push_back({"move", mbLeft, s, x, y}); };
        box->OnMouseUp = [this](TObject*, TMouseButton b, TShiftState s, int x, int y) { events.push_back({"up", b, s, x, y}); };
        box->OnClick = [this](TObject*) { events.push_back({"click"}); };
        box->OnDblClick = [this](TObject*) { events.push_back({"dblclick"}); };
        box->OnPaint = [this](TObject*) { ++paints; };
    }
    // The kinds of the recorded events, in order, as one string ("down move up").
    std::string Kinds() const {
        std::string s;
        for (const auto& e : events) s += (s.empty() ? "" : " ") + e.What;
        return s;
    }
    TPanel* panel;
    TPaintBox* box;
    std::vector<TMouseRecord> events;
    int paints = 0;
};
