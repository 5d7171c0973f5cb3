// A benchmark that times its work and a reference in turns, so that a busy machine slows both.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

namespace bench_support {

// Sums the time of work and of reference, each timed on its own, taken in turns.
class Turns {
 public:
  template <typename Run>
  void Work(Run run) {
    work_ += Timed(run);
  }
  template <typename Run>
  void Reference(Run run) {
    reference_ += Timed(run);
  }
  double WorkSeconds() const { return work_.count(); }
  double Ratio() const { return work_ / reference_; }

 private:
  using Clock = std::chrono::steady_clock;
  template <typename Run>
  static std::chrono::duration<double> Timed(Run run) {
    const auto start = Clock::now();
    run();
    benchmark::ClobberMemory();
    return Clock::now() - start;
  }

  std::chrono::duration<double> work_{};
  std::chrono::duration<double> reference_{};
};

// Each iteration runs `work` once and then `reference` once, timing each. The iteration's time
// is the work's divided by `units` (calls in a batch, say); `counter` is the ratio of the
// work's time to the reference's over the whole run. Register with UseManualTime().
template <typename Work, typename Reference>
void RunInTurns(benchmark::State& state, const char* counter, double units, Work work,
                Reference reference) {
  Turns turns;
  for (auto _ : state) {
    const double before = turns.WorkSeconds();
    turns.Work(work);
    turns.Reference(reference);
    state.SetIterationTime((turns.WorkSeconds() - before) / units);
  }
  state.counters[counter] = turns.Ratio();
}

}  // namespace bench_support
