// The rows of the peers benchmark: each row is one piece of work, run by the canvas and by
// every peer that can do it, each run registered as the Google Benchmark "row/who".
#pragma once
#include <benchmark/benchmark.h>
#include <functional>
#include <string>
#include <vector>

namespace peers {

// What a row's times are divided by: memset or memcpy of the drawing's bytes, or nothing (the
// row is quoted in microseconds and as how many times faster than a peer).
enum class Base { Memset, Memcpy, Micros };

// A goal of a row beside the aim of every row (ahead of every peer): at most `limit` times
// the base; at least `limit` times faster than the peer `than`; or at most `limit` times the
// canvas's time of the row `than` (a floor, or another row doing the same pixels).
struct Goal {
    enum Kind { AtMost, FasterThan, WithinRow } kind;
    double limit;
    const char* than = "";
};

struct Row {
    const char* key;
    const char* title;
    Base base;
    std::vector<Goal> goals;  // every row has at least one
};

// A floor row's ways are registered as "key/way"; its time is the fastest of them (and, for
// `alsoBase`, of the base itself).
struct Floor {
    const char* key;
    const char* title;
    Base base;
    bool alsoBase;
};

// The floors, printed after the rows.
const std::vector<Floor>& Floors();

// Every row, in the order printed.
const std::vector<Row>& Rows();

// The peers, in the order printed; "canvas" is ours.
const std::vector<std::string>& Peers();

// Registers `run` as the work of `who` for the row `key`.
void Add(const std::string& key, const std::string& who, std::function<void(benchmark::State&)> run);

// Each side registers its runs.
void AddBaselines();
void AddFloors();
void AddCanvas();
void AddPixman();
void AddCairo();
void AddQt();

}  // namespace peers
