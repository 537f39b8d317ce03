#include "platform/calls/CallsWindow.h"
#include "platform/calls/CallsWindowPlacement.h"
#include <QClipboard>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Each item keeps the number of lines it stands for (itself and all beneath it).
constexpr int kLinesRole = Qt::UserRole + 1;

int LinesOf(const QTreeWidgetItem* item) { return item->data(0, kLinesRole).toInt(); }
}  // namespace

TCallsWindow::TCallsWindow(const QString& programTitle) : QWidget(nullptr, Qt::Window) {
    setWindowTitle(QStringLiteral("Canvas calls - ") + programTitle);
    // Shown and updated without ever taking the focus from the program's window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    setFocusPolicy(Qt::NoFocus);

    tree_ = new QTreeWidget(this);
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    tree_->setUniformRowHeights(true);
    tree_->setFocusPolicy(Qt::NoFocus);
    tree_->setSelectionMode(QAbstractItemView::NoSelection);
    tree_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    tree_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tree_->header()->setStretchLastSection(false);

    clear_ = new QPushButton(QStringLiteral("Clear"), this);
    copy_ = new QPushButton(QStringLiteral("Copy"), this);
    clear_->setFocusPolicy(Qt::NoFocus);
    copy_->setFocusPolicy(Qt::NoFocus);
    QObject::connect(clear_, &QPushButton::clicked, this, [this] { Clear(); });
    QObject::connect(copy_, &QPushButton::clicked, this, [this] { Copy(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(clear_);
    buttons->addWidget(copy_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(buttons);
    layout->addWidget(tree_);
    resize(480, 741);

    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    timer_->setInterval(kUpdateDelayMs);
    QObject::connect(timer_, &QTimer::timeout, this, [this] { Flush(); });
}

TCallsWindow::~TCallsWindow() = default;

void TCallsWindow::GroupDone(const TCallGroup& group) {
    const std::string handler = group.handler ? group.handler : "";
    if (!pending_.empty() && handler == (pending_.back().group.handler ? pending_.back().group.handler : "")) {
        // Another run of the same handler: only its calls are shown.
        pendingRecords_ -= pending_.back().group.records.size();
        pending_.back().group = group;
        ++pending_.back().runs;
    } else {
        pending_.push_back({group, 1});
    }
    pendingRecords_ += group.records.size();
    // What waits beyond the lines the window keeps would be dropped when shown anyway.
    while (pending_.size() > 1 && pendingRecords_ - pending_.front().group.records.size() > kMaxLines) {
        pendingRecords_ -= pending_.front().group.records.size();
        pending_.erase(pending_.begin());
    }
    if (!timer_->isActive()) timer_->start();
}

void TCallsWindow::Flush() {
    timer_->stop();
    if (pending_.empty()) return;
    QScrollBar* bar = tree_->verticalScrollBar();
    const bool following = bar->value() >= bar->maximum();
    tree_->setUpdatesEnabled(false);
    for (const Pending& p : pending_) Show(p);
    pending_.clear();
    pendingRecords_ = 0;
    Trim();
    tree_->setUpdatesEnabled(true);
    if (following) tree_->scrollToBottom();
}

void TCallsWindow::Show(const Pending& p) {
    const std::string handler = p.group.handler ? p.group.handler : "";
    const int count = tree_->topLevelItemCount();
    QTreeWidgetItem* heading = nullptr;
    int runs = p.runs;
    if (count > 0 && lastRuns_ > 0 && handler == lastHandler_) {
        // The same handler as the newest heading: it takes this run's calls.
        heading = tree_->topLevelItem(count - 1);
        lines_ -= LinesOf(heading);
        delete heading;
        runs += lastRuns_;
    }
    lastHandler_ = handler;
    lastRuns_ = runs;

    const std::vector<TCallLine> lines = FormatCallGroup(p.group, runs);
    heading = new QTreeWidgetItem(QStringList(QString::fromStdString(lines.front().text)));
    QFont bold = tree_->font();
    bold.setBold(true);
    heading->setFont(0, bold);
    // The open scopes, innermost last: lines one deeper than the last go beneath it.
    std::vector<QTreeWidgetItem*> parents{heading};
    std::vector<QTreeWidgetItem*> all{heading};
    // One group longer than the window keeps shows its first lines and how many more it has.
    const size_t shown = std::min(lines.size(), static_cast<size_t>(kMaxLines - 1));
    for (size_t i = 1; i < shown; ++i) {
        const TCallLine& l = lines[i];
        parents.resize(std::min(parents.size(), static_cast<size_t>(l.depth)));
        auto* item = new QTreeWidgetItem(parents.back(), QStringList(QString::fromStdString(l.text)));
        item->setData(0, kLinesRole, 1);
        all.push_back(item);
        if (l.scope) parents.push_back(item);
    }
    if (shown < lines.size()) {
        auto* more = new QTreeWidgetItem(heading, QStringList(QString::fromStdString(
            "\u2026 " + std::to_string(lines.size() - shown) + " more")));
        all.push_back(more);
    }
    heading->setData(0, kLinesRole, static_cast<int>(all.size()));
    tree_->addTopLevelItem(heading);
    lines_ += static_cast<int>(all.size());
    // Headings and nested handlers open, routines folded.
    heading->setExpanded(true);
    for (size_t i = 1; i < shown; ++i)
        if (lines[i].scope && !lines[i].routine) all[i]->setExpanded(true);
}

void TCallsWindow::Trim() {
    while (lines_ > kMaxLines && tree_->topLevelItemCount() > 1) {
        QTreeWidgetItem* oldest = tree_->takeTopLevelItem(0);
        lines_ -= LinesOf(oldest);
        delete oldest;
    }
}

void TCallsWindow::Clear() {
    pending_.clear();
    pendingRecords_ = 0;
    tree_->clear();
    lines_ = 0;
    lastHandler_.clear();
    lastRuns_ = 0;
}

QString TCallsWindow::Text() const {
    QString out;
    std::function<void(const QTreeWidgetItem*, int)> walk = [&](const QTreeWidgetItem* item, int depth) {
        out += QString(2 * depth, QLatin1Char(' ')) + item->text(0) + QLatin1Char('\n');
        for (int i = 0; i < item->childCount(); ++i) walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) walk(tree_->topLevelItem(i), 0);
    return out;
}

void TCallsWindow::Copy() {
    Flush();
    QGuiApplication::clipboard()->setText(Text());
}

void TCallsWindow::ShowBeside(QWidget* main, QWidget* surface) { ShowCallsWindowBeside(this, main, surface); }

void TCallsWindow::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    if (OnClosed) OnClosed();
}
