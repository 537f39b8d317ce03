// Checks the "Canvas calls" window's step pictures for a gesture: the window records beside a
// copy of every canvas that this check takes itself as each group first uses it; after the
// gesture every line of the newest run (its routines opened) is selected in turn, and the
// picture shown must be the canvas that line drew on after replaying lines 1..k of the run from
// those copies, with exactly the pixels line k changed marked. The last line's picture must be
// the real canvas after the gesture.
#pragma once
#include <gtest/gtest.h>
#include <QTest>
#include <QTreeWidget>
#include <map>
#include <string>
#include <vector>
#include "platform/calls/CallReplay.h"
#include "platform/calls/CallsWindow.h"
#include "toolkit/canvas/CanvasRecorder.h"

namespace steptest {

class StepCheck : public TCallWatcher, public TCallSink {
public:
    explicit StepCheck(TCanvasRecorder& recorder) : recorder_(recorder) {
        recorder.AddSink(&window);
        recorder.AddSink(this);
        recorder.SetWatcher(this);
    }
    ~StepCheck() override {
        recorder_.RemoveSink(&window);
        recorder_.RemoveSink(this);
        recorder_.SetWatcher(nullptr);
    }

    void CanvasUsed(const TCallGroup& g, int32_t name, const TCanvas& canvas, const TBitmap* bitmap) override {
        window.Pictures().CanvasUsed(g, name, canvas, bitmap);
        TReplayCanvases& copies = starts_[g.serial];
        const std::string& key = g.strings[static_cast<size_t>(name)];
        if (!copies.Find(key)) copies.Take(key, canvas, bitmap);
    }
    void GroupDone(const TCallGroup& g) override { last_ = g; }

    // The check above for the newest group; `real` holds the canvases it may have drawn on
    // last, as they are now. Returns the lines checked.
    int CheckNewestRun(std::vector<const TCanvas*> real) {
        window.Flush();
        QTreeWidget* tree = window.Tree();
        if (tree->topLevelItemCount() == 0) {
            ADD_FAILURE() << "nothing shown";
            return 0;
        }
        QTreeWidgetItem* heading = tree->topLevelItem(tree->topLevelItemCount() - 1);
        // The run's lines in order: the heading's own children after the earlier runs' folder,
        // every routine opened.
        std::vector<QTreeWidgetItem*> items;
        const int first = heading->childCount() > 0 && heading->child(0)->text(0).endsWith(QStringLiteral("earlier runs")) ? 1 : 0;
        const int oneEarlier = heading->childCount() > 0 && heading->child(0)->text(0) == QStringLiteral("1 earlier run") ? 1 : 0;
        std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
            items.push_back(item);
            item->setExpanded(true);
            for (int i = 0; i < item->childCount(); ++i) walk(item->child(i));
        };
        for (int i = std::max(first, oneEarlier); i < heading->childCount(); ++i) walk(heading->child(i));
        std::vector<size_t> records;
        for (size_t i = 0; i < last_.records.size(); ++i)
            if (last_.records[i].kind != TCallKind::End) records.push_back(i);
        EXPECT_EQ(items.size(), records.size()) << "one line per record";
        const TReplayCanvases& start = starts_[last_.serial];

        int checked = 0;
        for (size_t k = 0; k <= items.size() && k <= records.size(); ++k) {
            // k == items.size(): the heading, the whole group.
            const bool whole = k == items.size();
            tree->setCurrentItem(whole ? heading : items[k]);
            const size_t from = whole ? 0 : records[k], to = whole ? last_.records.size() : RecordEnd(last_, from);
            const TStepPictures::TStep* shown = window.ShownStep();
            const std::string what = whole ? "the heading" : "line " + std::to_string(k + 1) + " " + items[k]->text(0).toStdString();
            if (!shown) {
                // A nested handler's line names no canvas when it drew nothing.
                ADD_FAILURE() << what << ": no picture";
                continue;
            }
            TReplayCanvases replay = start.Clone();
            for (size_t i = 0; i < from; ++i) ReplayRecord(last_, i, replay);
            const TBitmap* at = replay.Find(shown->canvas);
            if (!at) {
                ADD_FAILURE() << what << ": the window shows " << shown->canvas << ", which the group did not use";
                continue;
            }
            TReplayCanvases before;
            before.Take(shown->canvas, at->Canvas(), at);
            for (size_t i = from; i < to; ++i) ReplayRecord(last_, i, replay);
            const TBitmap& after = *replay.Find(shown->canvas);
            const TBitmap& was = *before.Find(shown->canvas);
            EXPECT_TRUE(SamePixels(*shown->picture, after)) << what << ": the picture is not the replay of lines 1.." << k + 1;
            size_t wrongMarks = 0;
            for (int y = 0; y < after.Height(); ++y)
                for (int x = 0; x < after.Width(); ++x) {
                    const bool changed = after.ScanLine(y)[x] != was.ScanLine(y)[x];
                    wrongMarks += shown->changed[static_cast<size_t>(y) * static_cast<size_t>(after.Width()) +
                                                 static_cast<size_t>(x)] != changed;
                }
            EXPECT_EQ(wrongMarks, 0u) << what << ": pixels marked changed that did not change, or the other way";
            if (whole) {
                const TCanvas* canvas = nullptr;
                for (const TCanvas* c : real)
                    if (c->Name() == shown->canvas) canvas = c;
                if (!canvas) ADD_FAILURE() << "the group drew last on " << shown->canvas << ", not given";
                else EXPECT_TRUE(SamePixels(after, *canvas)) << "the replay of the whole group is not the real " << shown->canvas;
            }
            ++checked;
        }
        // The arrow keys step from line to line.
        tree->setCurrentItem(items.empty() ? heading : items.front());
        QTest::keyClick(tree, Qt::Key_Up);
        EXPECT_EQ(tree->currentItem(), items.empty() ? nullptr : (first || oneEarlier ? heading->child(0) : heading));
        return checked;
    }

    TCallsWindow window{QStringLiteral("Probe")};

private:
    static bool SamePixels(const TBitmap& a, const TBitmap& b) {
        if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
                if ((a.ScanLine(y)[x] & 0xFFFFFF) != (b.ScanLine(y)[x] & 0xFFFFFF)) return false;
        return true;
    }
    static bool SamePixels(const TBitmap& a, const TCanvas& b) {
        const TSurface* s = b.Surface();
        if (!s || a.Width() != s->Width() || a.Height() != s->Height()) return false;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
                if ((a.ScanLine(y)[x] & 0xFFFFFF) != (s->ScanLine(y)[x] & 0xFFFFFF)) return false;
        return true;
    }

    TCanvasRecorder& recorder_;
    std::map<uint64_t, TReplayCanvases> starts_;
    TCallGroup last_;
};

}  // namespace steptest
