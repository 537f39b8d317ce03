/*
 * Shows finished groups of canvas calls as a tree and, for the selected row, a picture of the
 * canvas with the changed pixels marked. GroupDone only queues a group and starts a timer;
 * ShowWaiting then turns the queue into rows through Show, and Trim drops the oldest runs. Lines
 * are formatted when first needed, and nested rows may wait until their item is opened. Items
 * carry a serial and a line number, by which Expanded and ShowStep find the run in runs_. The tree
 * owns the items and headings_ points to them, so both must change together.
 */
#include "platform/calls/CallsWindow.h"
#include "platform/calls/CallsWindowPlacement.h"
#include <QClipboard>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>
#include "platform/calls/CallReplay.h"

namespace {
// What an item stands for: the run (by its group's serial; 0 for the folder of earlier runs)
// and the line of the run (0 its heading).
constexpr int kSerialRole = Qt::UserRole + 1;
constexpr int kLineRole = Qt::UserRole + 2;
// Its children are made when it is first opened.
constexpr int kUnfilledRole = Qt::UserRole + 3;
constexpr size_t kNoRecord = static_cast<size_t>(-1);
// The colour the changed pixels are tinted with and framed in.
constexpr QRgb kMark = 0xFFFF00FF;

void Mark(QTreeWidgetItem* item, uint64_t serial, size_t line) {
    item->setData(0, kSerialRole, QVariant::fromValue<qulonglong>(serial));
    item->setData(0, kLineRole, static_cast<int>(line));
}
void MarkUnfilled(QTreeWidgetItem* item) {
    item->setData(0, kUnfilledRole, true);
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}
QString EarlierText(size_t runs) {
    return QString::fromStdString(std::to_string(runs) + (runs == 1 ? " earlier run" : " earlier runs"));
}
std::string HandlerOf(const TCallGroup& g) { return g.handler ? g.handler : ""; }
}  // namespace

TCallsWindow::TCallsWindow(const QString& programTitle) : QWidget(nullptr, Qt::Window) {
    setWindowTitle(QStringLiteral("Canvas calls - ") + programTitle);
    // Shown and updated without taking the focus from the program's window (a window manager
    // gives none to a window that does not accept it); a click into the list makes it accept
    // the focus and takes it, so that the arrow keys step through the calls, until it is hidden.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    setFocusPolicy(Qt::NoFocus);

    tree_ = new QTreeWidget(this);
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    tree_->setUniformRowHeights(true);
    tree_->setFocusPolicy(Qt::ClickFocus);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The column is widened as longer lines come, never measured over the whole list.
    tree_->header()->setSectionResizeMode(QHeaderView::Interactive);
    tree_->header()->setStretchLastSection(false);
    tree_->viewport()->installEventFilter(this);
    QObject::connect(tree_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { Expanded(item); });
    QObject::connect(tree_, &QTreeWidget::currentItemChanged, this, [this] { ShowStep(); });

    clear_ = new QPushButton(QStringLiteral("Clear"), this);
    copy_ = new QPushButton(QStringLiteral("Copy"), this);
    clear_->setFocusPolicy(Qt::NoFocus);
    copy_->setFocusPolicy(Qt::NoFocus);
    QObject::connect(clear_, &QPushButton::clicked, this, [this] { Clear(); });
    QObject::connect(copy_, &QPushButton::clicked, this, [this] { Copy(); });
    auto* saveProgram = new QPushButton(QStringLiteral("Save as program\u2026"), this);
    saveProgram->setObjectName(QStringLiteral("saveProgram"));
    saveProgram->setFocusPolicy(Qt::NoFocus);
    QObject::connect(saveProgram, &QPushButton::clicked, this, [this] {
        if (OnSaveProgram) OnSaveProgram();
    });

    caption_ = new QLabel(QStringLiteral("Select a call to see the canvas after it."), this);
    caption_->setWordWrap(true);
    picture_ = new QLabel;
    picture_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pictureArea_ = new QScrollArea(this);
    pictureArea_->setWidget(picture_);
    pictureArea_->setWidgetResizable(false);
    pictureArea_->setFocusPolicy(Qt::NoFocus);
    auto* side = new QWidget(this);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->addWidget(caption_);
    sideLayout->addWidget(pictureArea_, 1);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(tree_);
    splitter->addWidget(side);
    splitter->setSizes({440, 520});

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(clear_);
    buttons->addWidget(copy_);
    buttons->addWidget(saveProgram);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(buttons);
    layout->addWidget(splitter, 1);
    resize(960, 741);

    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    timer_->setInterval(kUpdateDelayMs);
    QObject::connect(timer_, &QTimer::timeout, this, [this] { ShowWaiting(true); });
    rowsTimer_ = new QTimer(this);
    rowsTimer_->setSingleShot(true);
    QObject::connect(rowsTimer_, &QTimer::timeout, this, [this] { RefreshRows(); });
}

TCallsWindow::~TCallsWindow() = default;

// Makes no rows itself: a burst of groups becomes one update when timer_ fires. The pictures take
// the group at once, before any row exists for it.
void TCallsWindow::GroupDone(const TCallGroup& group) {
    // One copy, shared by the queue, the run it becomes and the pictures.
    auto shared = std::make_shared<const TCallGroup>(group);
    pictures_.GroupDone(shared);
    pending_.push_back(std::move(shared));
    pendingRecords_ += group.records.size();
    // What waits beyond the lines the window keeps would be dropped when shown anyway.
    while (pending_.size() > 1 && pendingRecords_ - pending_.front()->records.size() > kMaxLines) {
        // The oldest group goes only while those after it exceed the limit by themselves. With a
        // limit of 100 and groups of 60, 70 and 50 records, the first goes (120 are left) and the
        // second stays (50 would be left).
        pendingRecords_ -= pending_.front()->records.size();
        pending_.erase(pending_.begin());
    }
    // Further runs of one handler may wait longer. A different group shortens a long wait but
    // never restarts a short one, so a steady stream of groups cannot put the update off for ever.
    const bool anotherRun = HandlerOf(group) == newestHandler_ && group.serial == newestSerial_ + 1;
    newestHandler_ = HandlerOf(group);
    newestSerial_ = group.serial;
    if (!timer_->isActive()) timer_->start(anotherRun ? kRunUpdateDelayMs : kUpdateDelayMs);
    else if (!anotherRun && timer_->remainingTime() > kUpdateDelayMs) timer_->start(kUpdateDelayMs);
}

void TCallsWindow::Flush() {
    ShowWaiting(false);
    RefreshRows();
}

// Retells the newest heading's rows when Show has put that off. Only the last heading can be
// stale, since Show calls this before it adds another.
void TCallsWindow::RefreshRows() {
    rowsTimer_->stop();
    if (!rowsStale_ || headings_.empty()) return;
    rowsStale_ = false;
    rowsShown_.start();
    QScrollBar* bar = tree_->verticalScrollBar();
    // Read before the rows change, since they move the maximum: the list follows the newest rows
    // only if it already stood at its end.
    const bool following = bar->value() >= bar->maximum();
    Heading& h = headings_.back();
    bool currentChanged = false;
    for (const QTreeWidgetItem* i = tree_->currentItem(); i; i = i->parent())
        if (i == h.item) currentChanged = true;
    UpdateEarlier(h);
    ShowLastRun(h);
    if (following) tree_->scrollToBottom();
    // A row retold in place stays the current one, so Qt sends no currentItemChanged and the
    // picture has to be renewed here.
    if (currentChanged && tree_->currentItem()) ShowStep();
}

void TCallsWindow::ShowWaiting(bool sparing) {
    timer_->stop();
    sparing_ = sparing;
    if (pending_.empty()) return;
    QScrollBar* bar = tree_->verticalScrollBar();
    const bool following = bar->value() >= bar->maximum();
    // A selected line of the newest heading may come to stand for another run's call (only
    // that heading's rows are retold; the rows a new heading brings are new).
    const QTreeWidgetItem* newest = headings_.empty() ? nullptr : headings_.back().item;
    bool currentChanged = false;
    for (const QTreeWidgetItem* i = tree_->currentItem(); i && newest; i = i->parent())
        if (i == newest) currentChanged = true;
    for (size_t k = 0; k < pending_.size(); ++k) {
        const auto& g = pending_[k];
        // Of the runs of a drag that waited together, only the last one's rows are shown.
        const bool folded = k + 1 < pending_.size() && HandlerOf(*pending_[k + 1]) == HandlerOf(*g) &&
                            pending_[k + 1]->serial == g->serial + 1;
        Show(g, !folded);
    }
    pending_.clear();
    pendingRecords_ = 0;
    Trim();
    if (following) tree_->scrollToBottom();
    if (currentChanged && tree_->currentItem()) ShowStep();
}

// Counts the run's lines without formatting them, so that runs never opened count too: a routine
// with two calls and its End is four records but three lines, four with the heading. The cap is
// the one Formatted applies.
std::shared_ptr<TCallsWindow::Run> TCallsWindow::MakeRun(const std::shared_ptr<const TCallGroup>& group, int number) const {
    int lines = 1 + (group->dropped ? 1 : 0);
    for (const TCallRecord& r : group->records) lines += r.kind != TCallKind::End;
    return std::make_shared<Run>(Run{group, number, std::min(lines, kMaxLines), {}, {}});
}

// Formats the run on first use and keeps the result in it; lines that are not empty mark it as
// done. The two lists stay parallel: records[i] is the index of the record that line i tells of,
// or kNoRecord.
const TCallsWindow::Run& TCallsWindow::Formatted(const Run& run) {
    if (!run.lines.empty()) return run;
    run.lines = FormatCallGroup(*run.group, run.number);
    run.records.reserve(run.lines.size());
    run.records.push_back(kNoRecord);
    for (size_t i = 0; i < run.group->records.size(); ++i)
        if (run.group->records[i].kind != TCallKind::End) run.records.push_back(i);
    run.records.resize(run.lines.size(), kNoRecord);  // the line of calls not recorded
    // One run longer than the window keeps shows its first lines and how many more it has.
    if (run.lines.size() > static_cast<size_t>(kMaxLines)) {
        // The last line is given up for the count: with a limit of 5, a run of 8 lines keeps 4 and
        // ends with "4 more".
        const size_t more = run.lines.size() - (kMaxLines - 1);
        run.lines.resize(kMaxLines - 1);
        run.records.resize(kMaxLines - 1);
        run.lines.push_back({1, false, false, "\u2026 " + std::to_string(more) + " more"});
        run.records.push_back(kNoRecord);
    }
    return run;
}

void TCallsWindow::Widen(const QString& text) {
    // The list's font has one width for every character: no line needs measuring.
    if (charWidth_ == 0) charWidth_ = std::max(1, tree_->fontMetrics().horizontalAdvance(QLatin1Char('M')));
    // Adds room for eight levels of indentation. With characters 8 wide and an indentation of 20,
    // a line of 50 characters needs 560; the column becomes 760, and lines of up to 75 characters
    // then fit without another resize.
    const int w = static_cast<int>(text.size()) * charWidth_ + 8 * tree_->indentation();
    if (w <= columnWidth_) return;
    columnWidth_ = w + 200;
    tree_->header()->resizeSection(0, columnWidth_);
}

// Makes rows under the parent for the lines at exactly this depth, stopping at the first shallower
// line, where the parent's part ends. Deeper lines are passed over: they belong to the row before
// them, which gets them by the recursion below or, for a routine, from Expanded.
void TCallsWindow::AddLines(QTreeWidgetItem* parent, const Run& run, size_t first, int depth) {
    Formatted(run);
    std::vector<QTreeWidgetItem*> open;
    for (size_t i = first; i < run.lines.size() && run.lines[i].depth >= depth; ++i) {
        const TCallLine& l = run.lines[i];
        if (l.depth != depth) continue;
        const QString text = QString::fromStdString(l.text);
        auto* item = new QTreeWidgetItem(parent, QStringList(text));
        Mark(item, run.group->serial, i);
        Widen(text);
        if (!l.scope) continue;
        if (l.routine) {
            MarkUnfilled(item);
        } else {
            // A handler run from inside another: its calls shown open.
            AddLines(item, run, i + 1, depth + 1);
            open.push_back(item);
        }
    }
    for (QTreeWidgetItem* item : open) item->setExpanded(true);
}

QTreeWidgetItem* TCallsWindow::RunItem(const Run& run) const {
    auto* item = new QTreeWidgetItem(QStringList(QString::fromStdString(CallHeading(run.group->handler, run.number))));
    Mark(item, run.group->serial, 0);
    MarkUnfilled(item);
    return item;
}

void TCallsWindow::Expanded(QTreeWidgetItem* item) {
    if (!item->data(0, kUnfilledRole).toBool()) return;
    // Cleared before filling, so that closing and opening the item again adds no second set of
    // rows.
    item->setData(0, kUnfilledRole, false);
    const uint64_t serial = item->data(0, kSerialRole).toULongLong();
    if (serial == 0) {
        // The folder of earlier runs: one item each, their calls made when opened.
        for (Heading& h : headings_) {
            if (h.earlier != item) continue;
            // The newest run is left out, as its rows stand under the heading itself. Once the
            // folder is filled, UpdateEarlier adds later runs to it.
            for (size_t i = 0; i + 1 < h.runs.size(); ++i) item->addChild(RunItem(*h.runs[i]));
            h.earlierFilled = true;
        }
        return;
    }
    const auto it = runs_.find(serial);
    if (it == runs_.end()) return;
    const Run& run = Formatted(*it->second);
    const size_t line = static_cast<size_t>(item->data(0, kLineRole).toInt());
    if (line >= run.lines.size()) return;
    AddLines(item, run, line + 1, line == 0 ? 1 : run.lines[line].depth + 1);
}

// Turns the heading's rows into those of its newest run, reusing the items when it can and
// building them anew otherwise. UpdateEarlier has to run first: the folder, when there is one, is
// child 0 and decides where the rows begin.
void TCallsWindow::ShowLastRun(Heading& h) {
    const Run& run = Formatted(*h.runs.back());
    const int first = h.earlier ? 1 : 0;
    // The drag's usual case: as many plain lines as before, retold in place, so that only
    // the rows that changed are drawn again.
    std::vector<size_t> own;
    bool plain = true;
    for (size_t i = 1; i < run.lines.size(); ++i) {
        if (run.lines[i].depth != 1) continue;
        own.push_back(i);
        plain = plain && !run.lines[i].scope;
    }
    // A heading with the folder and 3 rows has 4 children; a run of 3 plain lines gives 4 - 1 == 3
    // and is written over them. A row with children rules this out, as they would stay from the
    // old run.
    bool fits = plain && h.item->childCount() - first == static_cast<int>(own.size());
    for (int c = first; fits && c < h.item->childCount(); ++c) fits = h.item->child(c)->childCount() == 0;
    if (fits) {
        for (size_t k = 0; k < own.size(); ++k) {
            QTreeWidgetItem* item = h.item->child(first + static_cast<int>(k));
            const QString text = QString::fromStdString(run.lines[own[k]].text);
            if (item->text(0) != text) item->setText(0, text);
            Mark(item, run.group->serial, own[k]);
            Widen(text);
        }
        return;
    }
    while (h.item->childCount() > first) delete h.item->takeChild(h.item->childCount() - 1);
    AddLines(h.item, run, 1, 1);
}

// Keeps the folder in step with all runs but the newest. Child i of an opened folder stands for
// runs[i]; Trim removes the first of both together to hold that.
void TCallsWindow::UpdateEarlier(Heading& h) {
    const size_t earlier = h.runs.size() - 1;
    if (earlier == 0) {
        delete h.earlier;
        h.earlier = nullptr;
        h.earlierFilled = false;
        return;
    }
    if (!h.earlier) {
        h.earlier = new QTreeWidgetItem(QStringList(EarlierText(earlier)));
        Mark(h.earlier, 0, 0);
        MarkUnfilled(h.earlier);
        h.item->insertChild(0, h.earlier);
        return;
    }
    // With 4 runs and 2 items in an opened folder, earlier is 3 and one item is added, for
    // runs[2]. An unopened folder changes only its text.
    h.earlier->setText(0, EarlierText(earlier));
    // An opened folder holds an item for each earlier run, oldest first.
    while (h.earlierFilled && h.earlier->childCount() < static_cast<int>(earlier))
        h.earlier->addChild(RunItem(*h.runs[static_cast<size_t>(h.earlier->childCount())]));
}

// Adds a group as a further run of the newest heading or under a heading of its own. The run is
// stored and counted whatever display says; display only decides whether a further run touches the
// tree.
void TCallsWindow::Show(const std::shared_ptr<const TCallGroup>& shared, bool display) {
    const TCallGroup& group = *shared;
    const std::string handler = HandlerOf(group);
    if (!headings_.empty()) {
        Heading& h = headings_.back();
        const Run& last = *h.runs.back();
        // Another run of the newest heading's handler, nothing else having run between.
        if (HandlerOf(*last.group) == handler && last.group->serial + 1 == group.serial) {
            // Numbered from the last run and not from the size of the list, so that the numbers go
            // on rising after Trim has removed the oldest runs.
            auto run = MakeRun(shared, last.number + 1);
            runs_[group.serial] = run;
            h.runs.push_back(run);
            lines_ += LinesOf(*run);
            if (!display) return;
            h.item->setText(0, QString::fromStdString(CallHeading(group.handler, run->number)));
            Mark(h.item, group.serial, 0);
            // While a drag goes on its rows are told again once a second; its count as it comes.
            if (sparing_ && rowsShown_.isValid() && rowsShown_.elapsed() < kRunRowsDelayMs) {
                rowsStale_ = true;
                // Only the rest of the pause is waited: 300 ms after the last retelling, the timer
                // gets kRunRowsDelayMs - 300.
                if (!rowsTimer_->isActive()) rowsTimer_->start(kRunRowsDelayMs - static_cast<int>(rowsShown_.elapsed()));
                return;
            }
            rowsStale_ = false;
            rowsShown_.start();
            UpdateEarlier(h);
            ShowLastRun(h);
            return;
        }
    }
    // The heading before this one shows its last run before another starts.
    RefreshRows();
    // With the clock invalid, the new heading's second run shows its rows at once instead of
    // waiting out a pause begun under the previous heading. This must follow RefreshRows, which
    // may start the clock.
    rowsShown_.invalidate();
    auto run = MakeRun(shared, 1);
    runs_[group.serial] = run;
    lines_ += LinesOf(*run);
    Heading h;
    h.item = new QTreeWidgetItem(QStringList(QString::fromStdString(CallHeading(group.handler, 1))));
    Mark(h.item, group.serial, 0);
    QFont bold = tree_->font();
    bold.setBold(true);
    h.item->setFont(0, bold);
    h.runs.push_back(run);
    // Put in the tree before its rows are made: AddLines opens nested items, and setExpanded has
    // no effect on an item outside a tree.
    tree_->addTopLevelItem(h.item);
    AddLines(h.item, *run, 1, 1);
    h.item->setExpanded(true);
    headings_.push_back(std::move(h));
}

// Drops whole runs, oldest first, until the lines fit; a heading goes with its last run. The only
// run of the only heading is never dropped, so Show can rely on a heading having a newest run.
void TCallsWindow::Trim() {
    while (lines_ > kMaxLines && !headings_.empty() && (headings_.size() > 1 || headings_.front().runs.size() > 1)) {
        Heading& h = headings_.front();
        if (h.runs.size() > 1) {
            // The heading's oldest run goes; the heading stays.
            lines_ -= LinesOf(*h.runs.front());
            runs_.erase(h.runs.front()->group->serial);
            h.runs.pop_front();
            if (h.earlierFilled && h.earlier->childCount() > 0) delete h.earlier->takeChild(0);
            UpdateEarlier(h);
            continue;
        }
        lines_ -= LinesOf(*h.runs.front());
        runs_.erase(h.runs.front()->group->serial);
        delete tree_->takeTopLevelItem(tree_->indexOfTopLevelItem(h.item));
        headings_.pop_front();
    }
}

void TCallsWindow::Clear() {
    rowsTimer_->stop();
    rowsStale_ = false;
    pending_.clear();
    pendingRecords_ = 0;
    tree_->clear();
    headings_.clear();
    runs_.clear();
    pictures_.Clear();
    newestHandler_.clear();
    newestSerial_ = 0;
    lines_ = 0;
    ShowStep();
}

// Covers every run in headings_, formatting those not opened yet. Groups still waiting are not in
// it, which is why Copy flushes first.
QString TCallsWindow::Text() const {
    std::string out;
    for (const Heading& h : headings_)
        for (const auto& run : h.runs) out += TraceText(Formatted(*run).lines, static_cast<size_t>(-1));
    return QString::fromStdString(out);
}

void TCallsWindow::Copy() {
    Flush();
    QGuiApplication::clipboard()->setText(Text());
}

// Draws the canvas as the selected row leaves it. The item leads to a run and a line, the line to
// a range of records, and pictures_ turns that range into a picture and its changed pixels.
// stepShown_ becomes true only when all of that succeeds; each early return empties the picture.
void TCallsWindow::ShowStep() {
    const QTreeWidgetItem* item = tree_->currentItem();
    stepShown_ = false;
    auto nothing = [&](const QString& why) {
        picture_->setPixmap(QPixmap());
        picture_->resize(0, 0);
        caption_->setText(why);
    };
    if (!item) return nothing(QStringLiteral("Select a call to see the canvas after it."));
    const uint64_t serial = item->data(0, kSerialRole).toULongLong();
    const auto it = runs_.find(serial);
    if (serial == 0 || it == runs_.end()) return nothing(QString());
    const Run& run = Formatted(*it->second);
    const size_t line = static_cast<size_t>(item->data(0, kLineRole).toInt());
    if (line >= run.records.size()) return nothing(QString());
    size_t from = 0, to = run.group->records.size();
    if (line > 0) {
        if (run.records[line] == kNoRecord) return nothing(QString());
        from = run.records[line];
        // A routine's row covers its calls too: with the routine at record 4, two calls and its
        // End at 7, the range is 4 up to but not including 8.
        to = RecordEnd(*run.group, from);
    }
    TStepPictures::TStep& step = step_;
    if (!pictures_.Step(serial, from, to, step))
        return nothing(QStringLiteral("No picture is kept for this call: only the newest groups keep theirs."));
    stepShown_ = true;

    const TBitmap& b = *step.picture;
    QImage image(b.Width(), b.Height(), QImage::Format_RGB32);
    for (int y = 0; y < b.Height(); ++y) {
        const uint32_t* source = b.ScanLine(y);
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < b.Width(); ++x) {
            // Below, the mask clears the lowest bit of each colour channel, so that the shift
            // moves nothing into the channel beside it. A changed pixel 0x204060 gives 0x102030,
            // the mark gives 0x7F007F, and the sum is 0x8F20AF; no channel can overflow.
            QRgb px = source[x];
            // A changed pixel is half its colour, half the mark's.
            if (step.changed[static_cast<size_t>(y) * static_cast<size_t>(b.Width()) + static_cast<size_t>(x)])
                px = 0xFF000000u | (((px & 0xFEFEFEu) >> 1) + ((kMark & 0xFEFEFEu) >> 1));
            row[x] = px;
        }
    }
    size_t count = 0;
    for (bool c : step.changed) count += c;
    if (count) {
        // A frame just outside the changed pixels, so that one changed pixel is seen too.
        QPainter painter(&image);
        painter.setPen(QColor::fromRgb(kMark));
        const TRect& r = step.bounds;
        // With bounds from 10 to 11 the frame starts at 8 and is 4 wide; drawRect puts its far
        // line at 8 + 4 = 12.
        painter.drawRect(QRect(r.Left - 2, r.Top - 2, r.Right - r.Left + 3, r.Bottom - r.Top + 3));
    }
    picture_->setPixmap(QPixmap::fromImage(image));
    picture_->resize(image.size());
    const std::string what = line == 0 ? "after the group" : "after this call";
    caption_->setText(QString::fromStdString(
        step.canvas + " " + what + ": " +
        (count ? std::to_string(count) + (count == 1 ? " pixel" : " pixels") + " changed, framed" : "nothing changed")));
    if (count) {
        const TRect& r = step.bounds;
        pictureArea_->ensureVisible((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2, (r.Right - r.Left) / 2 + 40,
                                    (r.Bottom - r.Top) / 2 + 40);
    }
}

void TCallsWindow::ShowBeside(QWidget* main, QWidget* surface) { ShowCallsWindowBeside(this, main, surface); }

// The press is used only to take the focus and is then passed on, so that the tree still selects
// the row.
bool TCallsWindow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == tree_->viewport() && e->type() == QEvent::MouseButtonPress) {
        if (QWindow* w = windowHandle(); w && w->flags().testFlag(Qt::WindowDoesNotAcceptFocus)) {
            w->setFlag(Qt::WindowDoesNotAcceptFocus, false);
            w->requestActivate();
        }
        tree_->setFocus(Qt::MouseFocusReason);
    }
    return QWidget::eventFilter(watched, e);
}

void TCallsWindow::hideEvent(QHideEvent* e) {
    // Shown again later, it again leaves the focus where it is.
    if (QWindow* w = windowHandle()) w->setFlag(Qt::WindowDoesNotAcceptFocus, true);
    QWidget::hideEvent(e);
}

// Hiding the window does not come through here, so TCallSession::ToggleWindow, which hides it, has
// to detach it without OnClosed.
void TCallsWindow::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    if (OnClosed) OnClosed();
}
