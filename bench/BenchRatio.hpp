#pragma once
// A main for benchmark programs whose figures only mean something beside a
// reference measured in the same run (the machine's load moves every absolute
// figure). After the usual table it prints, for each benchmark that names a
// reference, how many times faster than the reference it is: the reference's
// CPU time over its own, from the medians when the run has repetitions
// (--benchmark_repetitions=5), else from the single runs. A ratio of 1.0 or
// more means at least as fast as the reference.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// (benchmark, its reference), by the names the table shows.
using RatioPairs = std::vector<std::pair<std::string, std::string>>;

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      const std::string name = r.run_name.str();
      if (r.run_type == Run::RT_Aggregate) {
        if (r.aggregate_name == "median") medians_[name] = r.GetAdjustedCPUTime();
      } else {
        singles_[name] = r.GetAdjustedCPUTime();
      }
    }
  }

  // The CPU time of one benchmark in the reporter's unit, or a negative value.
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
      std::printf("  %-40s %6.2fx  %s\n", own.c_str(), r / t, ref.c_str());
    }
  }

 private:
  std::map<std::string, double> medians_;
  std::map<std::string, double> singles_;
};

// Runs every registered benchmark with the ratio table after it.
inline int RunWithRatios(int argc, char** argv, const RatioPairs& pairs) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios(pairs);
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
