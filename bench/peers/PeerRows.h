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

// The goal of a row beside the aim of every row (ahead of every peer): at most `limit` times
// the base, or at least `limit` times faster than the peer `than`.
struct Goal {
    enum Kind { None, AtMost, FasterThan } kind = None;
    double limit = 0;
    const char* than = "";
};

struct Row {
    const char* key;
    const char* title;
    Base base;
    Goal goal;
};

// Every row, in the order printed.
const std::vector<Row>& Rows();

// The peers, in the order printed; "canvas" is ours.
const std::vector<std::string>& Peers();

// Registers `run` as the work of `who` for the row `key`.
void Add(const std::string& key, const std::string& who, std::function<void(benchmark::State&)> run);

// Each side registers its runs.
void AddBaselines();
void AddCanvas();
void AddPixman();
void AddCairo();
void AddQt();

}  // namespace peers
