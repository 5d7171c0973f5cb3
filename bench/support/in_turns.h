// A benchmark that times its work and a reference in turns, so that a busy machine slows both.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

namespace bench_support {

// Each iteration runs `work` once and then `reference` once, timing each. The iteration's time
// is the work's divided by `units` (frames of a schedule, say); `counter` is the ratio of the
// work's time to the reference's over the whole run. Register with UseManualTime().
template <typename Work, typename Reference>
void RunInTurns(benchmark::State& state, const char* counter, double units, Work work,
                Reference reference) {
  using Clock = std::chrono::steady_clock;
  std::chrono::duration<double> work_total{};
  std::chrono::duration<double> reference_total{};
  for (auto _ : state) {
    const auto start = Clock::now();
    work();
    benchmark::ClobberMemory();
    const auto work_done = Clock::now();
    reference();
    benchmark::ClobberMemory();
    const auto reference_done = Clock::now();
    work_total += work_done - start;
    reference_total += reference_done - work_done;
    state.SetIterationTime(std::chrono::duration<double>(work_done - start).count() / units);
  }
  state.counters[counter] = work_total / reference_total;
}

}  // namespace bench_support
