// A console reporter of Google Benchmark that also keeps each benchmark's
// real time per iteration, so that a benchmark program can print ratios
// between its benchmarks after the run.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace luma::test {

class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run> &runs) override {
    for (const Run &run : runs) {
      if (run.error_occurred || run.iterations == 0) continue;
      const double us =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e6;
      const std::string name = run.run_name.str();
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        medians_[name] = us;
      } else if (run.run_type == Run::RT_Iteration) {
        single_[name] = us;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // Real time per iteration in microseconds: the median of the repetitions
  // when they were asked for, else the one run; negative when the
  // benchmark did not run.
  double of(const std::string &name) const {
    for (const auto *table : {&medians_, &single_}) {
      if (auto it = table->find(name); it != table->end()) return it->second;
    }
    return -1;
  }

 private:
  std::map<std::string, double> medians_, single_;
};

}  // namespace luma::test
