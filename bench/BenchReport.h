#pragma once
// The closing line of a benchmark program. Tools read the last line each
// program prints, so a program runs its benchmarks through BenchReport::RunAll,
// which keeps every run's time per iteration by name and hands them to the
// program's own line.
#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

class BenchReport : public benchmark::ConsoleReporter {
 public:
  // Plain tables by default: no colour codes ahead of the last line.
  explicit BenchReport(OutputOptions options = OO_Tabular) : ConsoleReporter(options) {}

  // Runs the benchmarks the command line picks, then `lastLine(report)`, which
  // prints the program's last line and returns the exit code.
  template <class LastLine>
  static int RunAll(int argc, char** argv, LastLine lastLine, OutputOptions options = OO_Tabular) {
    benchmark::Initialize(&argc, argv);
    BenchReport report(options);
    benchmark::RunSpecifiedBenchmarks(&report);
    benchmark::Shutdown();
    return lastLine(static_cast<const BenchReport&>(report));
  }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) {
        failed = true;  // its times are zero: nothing to keep
        continue;
      }
      const double perSecond = benchmark::GetTimeUnitMultiplier(run.time_unit);
      realSeconds[run.benchmark_name()] = run.GetAdjustedRealTime() / perSecond;
      cpuSeconds[run.benchmark_name()] = run.GetAdjustedCPUTime() / perSecond;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Seconds per iteration of the latest run of that name ("BM_Frame",
  // "BM_CaptureNth/10/iterations:150/repeats:5_median"); 0 when none ran.
  double RealSeconds(const std::string& name) const { return Find(realSeconds, name); }
  double CpuSeconds(const std::string& name) const { return Find(cpuSeconds, name); }

  // The median real seconds per iteration of a repeated benchmark's case with
  // that argument ("BM_CaptureNth", "10"), or nothing when it did not run.
  std::optional<double> MedianRealSeconds(const std::string& benchmark,
                                          const std::string& arg) const {
    const std::string head = benchmark + "/" + arg + "/", tail = "_median";
    for (const auto& [name, seconds] : realSeconds)
      if (name.starts_with(head) && name.ends_with(tail)) return seconds;
    return std::nullopt;
  }

  std::map<std::string, double> realSeconds;
  std::map<std::string, double> cpuSeconds;
  bool failed = false;  // some run stopped with an error

 private:
  static double Find(const std::map<std::string, double>& times, const std::string& name) {
    auto it = times.find(name);
    return it == times.end() ? 0.0 : it->second;
  }
};
