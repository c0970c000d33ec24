#pragma once
// An interleaved benchmark: the cases of a group (the project, its floors and peers on one scene)
// run round by round, each round timing every case once in turn, so that load on the machine
// falls on all of them alike. The ratios are then taken round by round and their median reported.
#include <QImage>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace bench {

struct TCase {
  TCase(std::string name, std::function<void()> step, std::function<void()> prepare = {})
      : Name(std::move(name)), Step(std::move(step)), Prepare(std::move(prepare)) {}
  std::string Name;
  // One operation, timed.
  std::function<void()> Step;
  // When set, run before each operation without being timed.
  std::function<void()> Prepare;
  // When set, the picture the operation draws.
  std::function<const QImage&()> Output;
  // When set, runs the operation that many times elsewhere (another process) and answers the
  // seconds per operation it took there; Step is then not used.
  std::function<double(long iterations)> Timed;
};

// What a group's cases are built from.
struct TOptions {
  bool Smoke = false;         // one short round of a reduced set, to keep the code running
  int Rounds = 11;            // rounds per group (fewer when a round is slow, never under 5)
  double BatchSeconds = 0.02; // at least this long per case and round
  double GroupSeconds = 40;   // rounds are cut to keep a group within this, if they can
  std::string Cases;          // when set, only the cases whose name it matches (for profiling)
};

struct TGroup {
  std::string Name;
  // Builds the cases; the state they need is held by their functions and freed after the group.
  // Figures that are not times (memory, counts) go into the counters.
  std::function<std::vector<TCase>(std::map<std::string, double>& counters)> Build;
};

// Runs the case `iterations` times; seconds per operation.
double Time(const TCase& c, long iterations);

// Runs the groups whose name matches the filter (a regular expression, searched for) and writes
// the times (nanoseconds per operation, per case and round) as JSON, and then the context (read
// when the groups have run: they may fill it in).
void Run(const std::vector<TGroup>& groups, const TOptions& options, const std::string& filter,
         const std::string& jsonPath,
         const std::function<std::map<std::string, std::string>()>& context);

} // namespace bench
