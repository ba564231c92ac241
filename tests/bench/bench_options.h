// What the benchmark program runs beyond Google Benchmark's own flags: the scenes that the scene benchmarks drive
// (--scene NAME, repeatable: a build-list name or a scene file) and, for exact instruction counts under callgrind,
// a fixed number of iterations (--iterations N).
#pragma once

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace airtime::bench {

struct Options {
  std::vector<std::string> scenes;
  long long iterations = 0;  // 0: as many as the library decides
};

// The benchmark with the options' iteration count, if one is given.
benchmark::internal::Benchmark* withOptions(benchmark::internal::Benchmark* benchmark, const Options& options);

void registerPhysicsBenchmarks(const Options& options);
void registerSceneBenchmarks(const Options& options);
void registerRenderBenchmarks(const Options& options);

}  // namespace airtime::bench
