#pragma once
// A main for benchmark programs whose figures only mean something beside a
// reference measured in the same run (the machine's load moves every absolute
// figure). After the usual table it prints, for each benchmark that names a
// reference, how many times faster than the reference it is: the reference's
// CPU time over its own, from the medians when the run has repetitions
// (--benchmark_repetitions=5), else from the single runs. A ratio of 1.0 or
// more means at least as fast as the reference. Benchmarks with a time budget
// (a display frame, the seconds of sound a mix lasts) also print the share of
// that budget their CPU time takes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// (benchmark, its reference), by the names the table shows.
using RatioPairs = std::vector<std::pair<std::string, std::string>>;

// A benchmark, the seconds one iteration may take, and what those seconds are.
struct Budget {
  std::string name;
  double seconds;
  std::string what;
};
using Budgets = std::vector<Budget>;

// One display frame at 60 frames per second.
inline constexpr double kFrameSeconds = 1.0 / 60;

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      const std::string name = r.run_name.str();
      const double seconds = r.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
      if (r.run_type == Run::RT_Aggregate) {
        if (r.aggregate_name == "median") medians_[name] = seconds;
      } else {
        singles_[name] = seconds;
      }
    }
  }

  // The CPU seconds of one iteration of a benchmark, or a negative value.
  double Time(const std::string& name) const {
    if (auto m = medians_.find(name); m != medians_.end()) return m->second;
    if (auto s = singles_.find(name); s != singles_.end()) return s->second;
    return -1;
  }

  void PrintRatios(const RatioPairs& pairs) const {
    std::printf("\nSpeed against the reference (reference time / own time; >= 1.0 is as fast or faster):\n");
    for (const auto& [own, ref] : pairs) {
      const double t = Time(own), r = Time(ref);
      if (t <= 0 || r <= 0) continue;
      std::printf("  %-40s %8.3gx  %s\n", own.c_str(), r / t, ref.c_str());
    }
  }

  void PrintBudgets(const Budgets& budgets) const {
    if (budgets.empty()) return;
    std::printf("\nShare of the time budget (CPU time / budget):\n");
    for (const Budget& b : budgets) {
      const double t = Time(b.name);
      if (t <= 0) continue;
      std::printf("  %-40s %7.2f%%  of %s\n", b.name.c_str(), 100 * t / b.seconds, b.what.c_str());
    }
  }

 private:
  std::map<std::string, double> medians_;
  std::map<std::string, double> singles_;
};

// Runs every registered benchmark with the ratio and budget tables after it.
inline int RunWithRatios(int argc, char** argv, const RatioPairs& pairs, const Budgets& budgets = {}) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (!pairs.empty()) reporter.PrintRatios(pairs);
  reporter.PrintBudgets(budgets);
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
