// The peers benchmark: the same work on the canvas, pixman, cairo and Qt's QPainter in one
// process, beside memset and memcpy of the same bytes, then one table of the medians: each
// row as a ratio to its base, the fastest peer, the row's goal and the aim of every row, to be
// ahead of every peer.
//
// Every run is timed in wall-clock time; by default seven repetitions of each, interleaved at
// random so that a busy moment of a shared machine does not fall on one row. Google
// Benchmark's own flags (--benchmark_filter, --benchmark_repetitions ...) pass through.
#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>
#include "bench/peers/PeerRows.h"

namespace peers {

// Built once on the first call and kept for the life of the program, so the returned reference
// stays valid. Each key must equal the one passed to Add, because PrintTable finds the times by
// the name "key/who". A goal's `than` is a peer's name for FasterThan, and the key of another row
// or of a floor for WithinRow. A misspelt name raises no error: the goal shows "-" and "NOT met".
const std::vector<Row>& Rows() {
    using G = Goal;
    static const std::vector<Row> rows = {
        {"fill", "solid fill of the drawing", Base::Memset, {{G::AtMost, 1.05}}},
        {"copy", "copy of a picture", Base::Memcpy, {{G::WithinRow, 1.05, "row_copies"}}},
        {"key_blocky", "key-colour draw, blocky picture", Base::Memcpy, {{G::AtMost, 1.1}}},
        {"key_noisy", "key-colour draw, noisy picture", Base::Memcpy, {{G::AtMost, 1.9}}},
        {"lines", "1000 random one-pixel lines", Base::Micros, {{G::FasterThan, 10, "cairo"}}},
        // A dotted line with painted gaps sets the pixels the solid one sets.
        {"dotted", "1000 dotted lines, opaque gaps", Base::Micros,
         {{G::FasterThan, 20, "qt"}, {G::WithinRow, 1.5, "lines"}}},
        {"dotted_clear", "1000 dotted lines, clear gaps", Base::Micros, {{G::FasterThan, 20, "qt"}}},
        {"xor_lines", "1000 XOR lines", Base::Micros, {{G::FasterThan, 100, "qt"}, {G::WithinRow, 2.5, "lines"}}},
        {"far_line", "line (-999999,-999999)-(999999,999999)", Base::Micros, {{G::FasterThan, 5, "qt"}}},
        {"ellipse", "filled ellipse with its outline, drawing's size", Base::Memset, {{G::AtMost, 1.5}}},
        {"flood", "flood fill around 2000 pixels", Base::Memset, {{G::AtMost, 10}}},
        {"flip", "vertical flip (ours in place)", Base::Memcpy, {{G::AtMost, 1.05}}},
        {"mirror", "horizontal mirror", Base::Memcpy, {{G::AtMost, 1.0}}},
        {"gradient_x", "gradient, colour along x", Base::Memset, {{G::AtMost, 1.8}}},
        {"gradient_y", "gradient, colour along y", Base::Memset, {{G::WithinRow, 1.05, "row_fills"}}},
        {"pyramid", "pyramid gradient", Base::Memset, {{G::AtMost, 2.0}}},
        {"copyrect", "same-size CopyRect", Base::Memcpy, {{G::WithinRow, 1.05, "row_copies"}}},
        {"text", "one line of text, 43 characters", Base::Micros, {{G::FasterThan, 2, "cairo"}}},
    };
    return rows;
}

const std::vector<Floor>& Floors() {
    // The last field lets the plain base compete with the floor's own ways, so when the base ran,
    // the ratio printed for row_copies cannot exceed 1.00.
    static const std::vector<Floor> floors = {
        {"row_fills", "floor: row by row fill, a colour a row", Base::Memset, false},
        {"row_copies", "floor: fastest copy of the picture's rows", Base::Memcpy, true},
    };
    return floors;
}

const std::vector<std::string>& Peers() {
    // The names must match the `who` given to Add, and their order must match the column headings
    // in PrintTable, which places the cells by index. The canvas is not in the list, so it never
    // competes with itself for the fastest peer.
    static const std::vector<std::string> peers = {"pixman", "cairo", "qt"};
    return peers;
}

// The name built here is the key by which Collector stores the times and the table looks them up.
// `run` is captured by copy because the benchmark is executed long after this call has returned.
void Add(const std::string& key, const std::string& who, std::function<void(benchmark::State&)> run) {
    benchmark::RegisterBenchmark((key + "/" + who).c_str(), [run](benchmark::State& state) { run(state); })
        ->UseRealTime();
}

namespace {

// The console output as usual (aggregates only when there are repetitions), and every
// repetition's time per iteration, in nanoseconds, kept by run name.
class Collector : public benchmark::ConsoleReporter {
public:
    // Takes the times out of each batch before the base class prints it. With repetitions the
    // single runs are kept for the table but hidden from the console, where only their aggregates
    // appear.
    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> shown;
        for (const Run& r : runs) {
            // A failed run has no usable time, so it goes neither into the medians nor to the
            // console.
            if (r.error_occurred) continue;
            // The adjusted time is per iteration and in the run's own unit; dividing by the unit's
            // multiplier gives seconds first. For example 25 in microseconds becomes 25 * 1e9 /
            // 1e6 = 25000 ns.
            const double ns = r.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(r.time_unit);
            // function_name is the bare "key/who" as registered. The full benchmark name would
            // also carry suffixes such as "/real_time" and would not match the lookups.
            if (r.run_type == Run::RT_Iteration) times_[r.run_name.function_name].push_back(ns);
            else if (r.aggregate_name == "median") medians_[r.run_name.function_name] = ns;
            if (r.run_type == Run::RT_Aggregate || r.repetitions <= 1) shown.push_back(r);
        }
        if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
    }

    // The median of a run's repetitions, or a negative number when it did not run.
    double Median(const std::string& name) const {
        // The times of single repetitions come first; the library's own median is used only when
        // none were reported, as when just aggregates are asked for. The sort works on a copy, so
        // the stored times keep their order. Seven values give v[3]; four give the mean of v[1]
        // and v[2].
        const auto it = times_.find(name);
        if (it != times_.end() && !it->second.empty()) {
            std::vector<double> v = it->second;
            std::sort(v.begin(), v.end());
            const size_t n = v.size();
            return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
        }
        const auto m = medians_.find(name);
        return m != medians_.end() ? m->second : -1;
    }

    // Every run's name that has times.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& [name, t] : times_) names.push_back(name);
        // Names known only by their reported median are added here, and a name found in both maps
        // is listed once.
        for (const auto& [name, t] : medians_)
            if (!times_.count(name)) names.push_back(name);
        return names;
    }

private:
    // Keyed by "key/who", one entry per repetition in nanoseconds.
    std::map<std::string, std::vector<double>> times_;
    // Medians computed by the library, in nanoseconds, under the same keys.
    std::map<std::string, double> medians_;
};

// A negative value is the mark for "did not run" throughout this table and prints as "-". `format`
// must consume exactly one double, and text beyond 31 characters is cut off.
std::string Cell(double value, const char* format) {
    if (value < 0) return "-";
    char buf[32];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

// The fastest way of a floor row, in nanoseconds, and the way's name; negative when none ran.
double FloorNanos(const Collector& c, const Floor& f, std::string& way) {
    double best = -1;
    // The slash belongs to the prefix so that a key which merely begins with this floor's key is
    // not taken for one of its ways.
    const std::string prefix = std::string(f.key) + "/";
    for (const std::string& name : c.Names()) {
        if (name.rfind(prefix, 0) != 0) continue;
        const double t = c.Median(name);
        if (t >= 0 && (best < 0 || t < best)) {
            best = t;
            way = name.substr(prefix.size());
        }
    }
    // The base is registered under "base/", outside the floor's prefix, so it has to be compared
    // separately. Dropping those five characters turns "base/memcpy" into "memcpy of all". `way`
    // is left untouched when nothing ran.
    if (f.alsoBase) {
        const char* base = f.base == Base::Memset ? "base/memset" : "base/memcpy";
        const double t = c.Median(base);
        if (t >= 0 && (best < 0 || t < best)) {
            best = t;
            way = std::string(base).substr(5) + " of all";
        }
    }
    return best;
}

// The canvas's time of a row, or a floor's time.
double RowNanos(const Collector& c, const std::string& key) {
    // Floors are tried first because their runs are named after their ways and have no "/canvas"
    // entry; any other key is taken as a row of the canvas.
    for (const Floor& f : Floors()) {
        std::string way;
        if (key == f.key) return FloorNanos(c, f, way);
    }
    return c.Median(key + "/canvas");
}

// `ours` and `base` are in nanoseconds, and the caller has already made sure that the canvas ran.
std::string GoalCell(const Collector& c, const Row& row, const Goal& g, double ours, double base) {
    switch (g.kind) {
        case Goal::AtMost: {
            const double r = ours / base;
            return Cell(g.limit, "<= %.2f") + (r <= g.limit ? ": met" : ": NOT met");
        }
        case Goal::FasterThan: {
            const double t = c.Median(std::string(row.key) + "/" + g.than);
            // With cairo at 500 us and the canvas at 40 us this is 12.5, which meets a limit of
            // 10. A peer that did not run gives -1, which is below the limit and so reads "NOT
            // met".
            const double times = t < 0 ? -1 : t / ours;
            return Cell(g.limit, ">= %.0f x ") + g.than + " (" + Cell(times, "%.1f") + ")" +
                   (times >= g.limit ? ": met" : ": NOT met");
        }
        case Goal::WithinRow: {
            const double t = RowNanos(c, g.than);
            const double times = t < 0 ? -1 : ours / t;
            // Here smaller is better, so the -1 of a missing time would pass the limit; the test
            // of t >= 0 prevents that. With the canvas at 200 us and the other row at 100 us the
            // result is 2.00, within a limit of 2.5.
            return Cell(g.limit, "<= %.2f x ") + g.than + " (" + Cell(times, "%.2f") + ")" +
                   (t >= 0 && times <= g.limit ? ": met" : ": NOT met");
        }
    }
    return "-";
}

void PrintTable(const Collector& c) {
    const double memsetNs = c.Median("base/memset"), memcpyNs = c.Median("base/memcpy");
    std::printf("\nMedians, %s; memset of the drawing's bytes %.1f us, memcpy %.1f us.\n",
                "wall-clock time", memsetNs / 1000, memcpyNs / 1000);
    std::printf("Ratio rows: time / base (lower is better). Microsecond rows: time in us, and\n"
                "'canvas / best' is how many times faster the canvas is than the fastest peer.\n\n");
    std::printf("%-48s %-7s %8s %8s %8s %8s  %-14s %-34s %s\n", "row", "base", "canvas", "pixman", "cairo", "qt",
                "canvas / best", "goals", "aim: ahead of every peer");
    // The 1000 for Micros turns nanoseconds into microseconds, so one division by the base serves
    // both kinds of row: 25000 ns prints as 25.0.
    auto baseOf = [&](Base b) { return b == Base::Memset ? memsetNs : b == Base::Memcpy ? memcpyNs : 1000; };
    auto baseName = [](Base b) { return b == Base::Memset ? "memset" : b == Base::Memcpy ? "memcpy" : "us"; };
    for (const Row& row : Rows()) {
        const double ours = c.Median(std::string(row.key) + "/canvas");
        // A row left out by a benchmark filter has no canvas time and is skipped whole, even if
        // peers ran it.
        if (ours < 0) continue;
        const double base = baseOf(row.base);
        const bool ratio = row.base != Base::Micros;
        const char* format = ratio ? "%.2f" : "%.1f";
        // One cell for each entry of Peers(); a longer list needs a larger array here and further
        // columns in the heading and in both row formats.
        std::string cells[3];
        double best = -1;
        for (size_t i = 0; i < Peers().size(); ++i) {
            const double t = c.Median(std::string(row.key) + "/" + Peers()[i]);
            cells[i] = Cell(t < 0 ? -1 : t / base, format);
            if (t >= 0 && (best < 0 || t < best)) best = t;
        }
        std::string vsBest = "no peer";
        // The two kinds of row point in opposite directions: for ratio rows a value below 1 means
        // the canvas is ahead, for microsecond rows a value above 1 does.
        if (best >= 0) vsBest = ratio ? Cell(ours / best, "%.2f") : Cell(best / ours, "%.1f x faster");
        // The comparison is strict, so a tie with the fastest peer counts as "no".
        const char* aim = best < 0 ? "no peer" : ours < best ? "yes" : "no";
        for (size_t i = 0; i < row.goals.size(); ++i) {
            const std::string goal = GoalCell(c, row, row.goals[i], ours, base);
            // The first goal shares the line with the times, and further goals follow on lines
            // that are otherwise blank. A row without goals would not be printed at all.
            if (i == 0) {
                std::printf("%-48s %-7s %8s %8s %8s %8s  %-14s %-34s %s\n", row.title, baseName(row.base),
                            Cell(ours / base, format).c_str(), cells[0].c_str(), cells[1].c_str(), cells[2].c_str(),
                            vsBest.c_str(), goal.c_str(), aim);
            } else {
                std::printf("%-48s %-7s %8s %8s %8s %8s  %-14s %-34s\n", "", "", "", "", "", "", "", goal.c_str());
            }
        }
    }
    for (const Floor& f : Floors()) {
        std::string way;
        const double t = FloorNanos(c, f, way);
        if (t < 0) continue;
        std::printf("%-48s %-7s %8s   fastest way here: %s\n", f.title, baseName(f.base),
                    Cell(t / baseOf(f.base), "%.2f").c_str(), way.c_str());
    }
}

// Matches by prefix, so "--benchmark_repetitions=3" is found by its bare name. The program's own
// name in argv[0] is not examined.
bool HasFlag(int argc, char** argv, const char* flag) {
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).rfind(flag, 0) == 0) return true;
    return false;
}

}  // namespace

}  // namespace peers

int main(int argc, char** argv) {
    // Qt's text needs a GUI application; no display is needed for painting on images.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::vector<char*> args(argv, argv + argc);
    // These strings must outlive the benchmark setup, since args holds pointers into them, not
    // copies. Each default is added only when the caller gave no such flag.
    std::string reps = "--benchmark_repetitions=7", interleave = "--benchmark_enable_random_interleaving=true";
    std::string minTime = "--benchmark_min_time=0.05";
    if (!peers::HasFlag(argc, argv, "--benchmark_repetitions")) args.push_back(reps.data());
    if (!peers::HasFlag(argc, argv, "--benchmark_enable_random_interleaving")) args.push_back(interleave.data());
    if (!peers::HasFlag(argc, argv, "--benchmark_min_time")) args.push_back(minTime.data());
    // Counted before the closing null pointer is added, because argc does not include the
    // terminator.
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    // Qt receives only the program name, so it never sees the benchmark flags. QGuiApplication
    // keeps references to these two variables, so they must live as long as `app`.
    int qtCount = 1;
    char* qtArgs[] = {argv[0], nullptr};
    QGuiApplication app(qtCount, qtArgs);

    // Registration only stores the runs, and it must be finished before RunSpecifiedBenchmarks,
    // which executes what is registered by then.
    peers::AddBaselines();
    peers::AddFloors();
    peers::AddCanvas();
    peers::AddPixman();
    peers::AddCairo();
    peers::AddQt();
    // Initialize removes the flags it knows from args and lowers count, so whatever remains is
    // unknown and ends the program with status 1 before anything is timed.
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    peers::Collector collector;
    // The collector takes the place of the default console reporter. The call returns after the
    // last run, so the table has every time it needs.
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    peers::PrintTable(collector);
    return 0;
}
