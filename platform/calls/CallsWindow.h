// The "Canvas calls" window (platform-internal: only platform sources and tests include it).
// A top-level window beside the main one that lists, for each run of a handler that touched a
// canvas, a heading with the handler's name and the calls beneath it; a toolkit routine's own
// calls fold beneath its line, collapsed. Runs of one handler in a row share one heading with
// their count and show the calls of the last run. It keeps the last 10,000 lines, follows the
// newest group unless the list was scrolled back, and never takes the focus.
//
// Finished groups are queued and shown together a moment later, so a fast drag costs the
// window one update for many moves, not one per move.
#pragma once
#include <QWidget>
#include <functional>
#include <vector>
#include "toolkit/canvas/CallFormat.h"
#include "toolkit/canvas/CanvasRecorder.h"

class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

class TCallsWindow : public QWidget, public TCallSink {
public:
    static constexpr int kMaxLines = 10000;
    // How long finished groups wait to be shown together.
    static constexpr int kUpdateDelayMs = 30;

    explicit TCallsWindow(const QString& programTitle);
    ~TCallsWindow() override;

    void GroupDone(const TCallGroup& group) override;
    // Shows what is queued now.
    void Flush();
    // Shows the window beside `main` when the screen has room, else where it covers the least
    // of main and of its drawing surface (see CallsWindowPlacement.h).
    void ShowBeside(QWidget* main, QWidget* surface = nullptr);

    // Empties the list; the next run starts a new heading.
    void Clear();
    // The whole list as text, two spaces of indent a level; Copy puts it on the clipboard.
    QString Text() const;
    void Copy();

    // The lines kept now, headings included.
    int LineCount() const { return lines_; }
    QTreeWidget* Tree() const { return tree_; }
    QPushButton* ClearButton() const { return clear_; }
    QPushButton* CopyButton() const { return copy_; }

    // Runs when the user closes the window.
    std::function<void()> OnClosed;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    struct Pending {
        TCallGroup group;
        int runs;
    };
    void Show(const Pending& p);
    void Trim();

    QTreeWidget* tree_;
    QPushButton* clear_;
    QPushButton* copy_;
    QTimer* timer_;
    std::vector<Pending> pending_;
    size_t pendingRecords_ = 0;
    // The handler of the newest heading, and its runs in a row so far.
    std::string lastHandler_;
    int lastRuns_ = 0;
    int lines_ = 0;
};
