// The "Canvas calls" window (platform-internal: only platform sources and tests include it).
// A top-level window beside the main one that lists, for each run of a handler that touched a
// canvas, a heading with the handler's name and the calls beneath it, and beside the list the
// canvas a selected call drew on as it was after that call, the pixels the call changed
// marked. The arrow keys step from call to call, within a group and on into the next.
//
// A toolkit routine's calls fold beneath its line, collapsed, and are laid out when it is
// opened. Runs of one handler with nothing else between them (the moves of a drag) share one
// heading with their count and show the calls of the last run; the earlier runs are beneath
// it, each one can be opened. The window keeps the last 10,000 lines (every kept run's),
// follows the newest group unless the list was scrolled back, and never takes the focus when
// it shows or changes; clicking into its list does.
//
// Finished groups are queued and shown together a moment later, so a fast drag costs the
// window one update for many moves, not one per move; a drag's moves update the rows they
// change in place.
#pragma once
#include <QElapsedTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>
#include "platform/calls/StepPictures.h"
#include "toolkit/canvas/CallFormat.h"
#include "toolkit/canvas/CanvasRecorder.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

class TCallsWindow : public QWidget, public TCallSink {
public:
    static constexpr int kMaxLines = 10000;
    // How long finished groups wait to be shown together; while they are runs of the newest
    // heading's handler (a drag going on), longer: the heading then changes only its count and
    // its last run's rows, and a person follows that just as well twice a second.
    static constexpr int kUpdateDelayMs = 50;
    static constexpr int kRunUpdateDelayMs = 500;
    // The rows of the run shown last are told again at most this often while the runs go on
    // (its heading's count every time): they are all the rows a drag changes.
    static constexpr int kRunRowsDelayMs = 1000;

    explicit TCallsWindow(const QString& programTitle);
    ~TCallsWindow() override;

    void GroupDone(const TCallGroup& group) override;
    // Shows what is queued now, every row up to date.
    void Flush();
    // Shows the window beside `main` when the screen has room, else where it covers the least
    // of main and of its drawing surface (see CallsWindowPlacement.h).
    void ShowBeside(QWidget* main, QWidget* surface = nullptr);

    // Empties the list; the next run starts a new heading.
    void Clear();
    // Every kept run as the trace writes it, routines whole; Copy puts it on the clipboard.
    QString Text() const;
    void Copy();

    // The lines kept now, headings included (the folded runs' and routines' too).
    int LineCount() const { return lines_; }
    QTreeWidget* Tree() const { return tree_; }
    QPushButton* ClearButton() const { return clear_; }
    QPushButton* CopyButton() const { return copy_; }
    // The picture of the selected call (empty when none is shown) and the line above it.
    QLabel* Picture() const { return picture_; }
    QLabel* PictureCaption() const { return caption_; }

    // The step the picture shows now; null when it shows none.
    const TStepPictures::TStep* ShownStep() const { return stepShown_ ? &step_ : nullptr; }

    // What the recorder tells of each canvas a group first uses (CanvasRecorder.h).
    TStepPictures& Pictures() { return pictures_; }

    // Runs when the user closes the window.
    std::function<void()> OnClosed;
    // Runs on "Save as program…".
    std::function<void()> OnSaveProgram;

protected:
    void closeEvent(QCloseEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // One run of a handler: its calls, their lines, and which record each line stands for.
    // The lines are written when first needed: most runs of a drag are never shown.
    struct Run {
        std::shared_ptr<const TCallGroup> group;
        int number;     // its count among the runs in a row
        int lineCount;  // its lines, the heading included
        mutable std::vector<TCallLine> lines;
        mutable std::vector<size_t> records;  // per line: the record it stands for (the heading: none)
    };
    // Writes the lines of `run` if they are not yet.
    static const Run& Formatted(const Run& run);
    // A heading: consecutive runs of one handler, the newest last.
    struct Heading {
        QTreeWidgetItem* item = nullptr;
        QTreeWidgetItem* earlier = nullptr;  // the folder of the runs before the last
        bool earlierFilled = false;
        std::deque<std::shared_ptr<Run>> runs;
    };

    // Shows a group: a heading of its own, or the next run of the newest heading (whose rows
    // are brought up to date only when `display`).
    void Show(const std::shared_ptr<const TCallGroup>& group, bool display);
    void Trim();
    // Shows what is queued; `sparing` (the update a moment after the groups came) leaves a
    // drag's rows to RefreshRows when they were told less than kRunRowsDelayMs ago.
    void ShowWaiting(bool sparing);
    // Tells the newest heading's rows again when they wait to be.
    void RefreshRows();
    int LinesOf(const Run& run) const { return run.lineCount; }
    std::shared_ptr<Run> MakeRun(const std::shared_ptr<const TCallGroup>& group, int number) const;
    // Items for the lines of `run` from `first` up to the end of the scope at `depth - 1`,
    // beneath `parent`: nested handlers open, routines to be filled when opened.
    void AddLines(QTreeWidgetItem* parent, const Run& run, size_t first, int depth);
    // The last run's lines beneath the heading, reusing the rows there when they fit.
    void ShowLastRun(Heading& h);
    void UpdateEarlier(Heading& h);
    QTreeWidgetItem* RunItem(const Run& run) const;
    void Expanded(QTreeWidgetItem* item);
    void Widen(const QString& text);
    // The picture for the current item.
    void ShowStep();

    QTreeWidget* tree_;
    QPushButton* clear_;
    QPushButton* copy_;
    QLabel* caption_;
    QLabel* picture_;
    QScrollArea* pictureArea_;
    QTimer* timer_;
    QTimer* rowsTimer_;
    bool sparing_ = false;
    // The newest heading's rows stand for an older run than its last; when they were told.
    bool rowsStale_ = false;
    QElapsedTimer rowsShown_;
    std::vector<std::shared_ptr<const TCallGroup>> pending_;
    size_t pendingRecords_ = 0;
    // The newest group received, shown or waiting.
    std::string newestHandler_;
    uint64_t newestSerial_ = 0;
    std::deque<Heading> headings_;
    std::unordered_map<uint64_t, std::shared_ptr<Run>> runs_;
    TStepPictures pictures_;
    TStepPictures::TStep step_;
    bool stepShown_ = false;
    int lines_ = 0;
    int columnWidth_ = 0;
    int charWidth_ = 0;
};
