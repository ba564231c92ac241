// The benchmark program: Google Benchmark's flags, and --scene and --iterations (bench_options.h).
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "bench_options.h"

namespace airtime::bench {

// Splits the command line into the program's own options and the rest, which Google Benchmark
// parses. Registration follows parsing because it takes the finished options, and precedes the
// run, which covers only registered benchmarks.
benchmark::internal::Benchmark* withOptions(benchmark::internal::Benchmark* benchmark, const Options& options) {
  return options.iterations > 0 ? benchmark->Iterations(options.iterations) : benchmark;
}

}  // namespace airtime::bench

int main(int argc, char** argv) {
  airtime::bench::Options options;
  std::vector<char*> rest = {argv[0]};
  for (int i = 1; i < argc; ++i) {
    // A flag in last place has no value, so it drops into rest and ends as an unrecognized
    // argument with exit code 2.
    bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--scene") == 0 && hasValue) {
      options.scenes.emplace_back(argv[++i]);
    } else if (std::strcmp(argv[i], "--iterations") == 0 && hasValue) {
      // Text that is not a number reads as 0 and is refused below.
      options.iterations = std::atoll(argv[++i]);
      if (options.iterations <= 0) {
        std::cerr << "--iterations wants a positive number\n";
        return 2;
      }
    } else {
      rest.push_back(argv[i]);
    }
  }
  if (options.scenes.empty()) options.scenes.emplace_back("Proving Ground");

  int restCount = static_cast<int>(rest.size());
  // Initialize removes the flags it knows and lowers restCount, so anything left after the program
  // name is unrecognized.
  benchmark::Initialize(&restCount, rest.data());
  if (benchmark::ReportUnrecognizedArguments(restCount, rest.data())) return 2;
  airtime::bench::registerPhysicsBenchmarks(options);
  airtime::bench::registerSceneBenchmarks(options);
  airtime::bench::registerRenderBenchmarks(options);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
