// Draws the same thing once with the plain forms alone and once at each faster level this
// processor has, on fresh bitmaps of the same start, and holds the faster to the plain: the
// same pixels and the same change reports in the same order. Some fast forms apply only when
// no one listens for the changes: those are drawn with TListen::Nobody.
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/ChangeRegion.h"
#include "toolkit/canvas/VectorForms.h"

struct TDrawnForm {
    std::vector<uint32_t> pixels;
    std::vector<TRect> changes;
};

enum class TListen { Changes, Nobody };

inline TDrawnForm DrawAt(TCanvasForms level, int w, int h, const std::function<void(TBitmap&)>& start,
                         const std::function<void(TBitmap&)>& draw, TListen listen = TListen::Changes) {
    const TCanvasForms before = SetCanvasForms(level);
    TBitmap bmp;
    bmp.SetSize(w, h);
    start(bmp);
    TDrawnForm out;
    if (listen == TListen::Changes)
        bmp.Canvas().OnChange = [&](const TChangeRegion& r) {
            for (const TRect& rect : r) out.changes.push_back(rect);
        };
    draw(bmp);
    bmp.Canvas().OnChange = nullptr;
    for (int y = 0; y < h; ++y) out.pixels.insert(out.pixels.end(), bmp.ScanLine(y), bmp.ScanLine(y) + w);
    SetCanvasForms(before);
    return out;
}

inline bool SameRects(const std::vector<TRect>& a, const std::vector<TRect>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i], &b[i], sizeof(TRect)) != 0) return false;
    return true;
}

// Fails the test (naming `what`) where a faster level draws or reports otherwise than the plain.
inline void ExpectEveryLevelDrawsAsPlain(const std::string& what, int w, int h, const std::function<void(TBitmap&)>& start,
                                         const std::function<void(TBitmap&)>& draw, TListen listen = TListen::Changes) {
    const TDrawnForm plain = DrawAt(TCanvasForms::Plain, w, h, start, draw, listen);
    for (const TCanvasForms level : {TCanvasForms::Baseline, TCanvasForms::Wide}) {
        if (level > ProcessorForms()) continue;
        const TDrawnForm fast = DrawAt(level, w, h, start, draw, listen);
        ASSERT_EQ(fast.pixels, plain.pixels) << what << ", level " << int(level);
        ASSERT_TRUE(SameRects(fast.changes, plain.changes)) << what << ", level " << int(level) << ": the reports differ";
    }
}
