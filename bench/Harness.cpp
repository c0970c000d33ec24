/*
 * Times benchmark cases in interleaved rounds and collects the samples as one JSON document. Run
 * builds a matching group, warms and sizes its cases through Time, measures the rounds, then
 * destroys the cases before it writes their figures. Time alone calls a case's functions. Progress
 * goes to stderr, which leaves stdout to the JSON when no path is given.
 */
#include "Harness.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

namespace bench {

namespace {
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char ch : s) {
    if (ch == '"' || ch == '\\') out += '\\';
    out += ch;
  }
  return out + "\"";
}

// JSON has no NaN or infinity, so those become null. Other values keep nine significant digits.
std::string Number(double x) {
  if (!std::isfinite(x)) return "null";
  std::ostringstream s;
  s.precision(9);
  s << x;
  return s.str();
}
} // namespace

// Timed takes precedence over Prepare, and Prepare over the plain loop. The iteration count is a
// divisor and must be positive.
double Time(const TCase& c, long iterations) {
  if (c.Timed) return c.Timed(iterations);
  if (c.Prepare) {
    // The clock is read around each operation to leave Prepare out, so the sum carries some clock
    // overhead per operation; the plain loop below spreads it over the batch.
    Clock::duration total{};
    for (long i = 0; i < iterations; ++i) {
      c.Prepare();
      const auto start = Clock::now();
      c.Step();
      total += Clock::now() - start;
    }
    return Seconds(total) / double(iterations);
  }
  const auto start = Clock::now();
  for (long i = 0; i < iterations; ++i)
    c.Step();
  return Seconds(Clock::now() - start) / double(iterations);
}

void Run(const std::vector<TGroup>& groups, const TOptions& options, const std::string& filter,
         const std::string& jsonPath,
         const std::function<std::map<std::string, std::string>()>& context) {
  // The expression is searched for, not matched whole, and a malformed one throws before any group
  // is built.
  const std::regex pattern(filter);
  std::ostringstream json;
  json << "{\n  \"groups\": [";
  const char* sep = "";
  const char* groupSep = "\n";
  for (const TGroup& group : groups) {
    if (!std::regex_search(group.Name, pattern)) continue;
    std::fprintf(stderr, "%-52s", group.Name.c_str());
    std::fflush(stderr);
    const auto groupStart = Clock::now();
    std::map<std::string, double> counters;
    std::vector<TCase> cases = group.Build(counters);
    if (!options.Cases.empty()) {
      const std::regex only(options.Cases);
      std::erase_if(cases, [&](const TCase& c) { return !std::regex_search(c.Name, only); });
    }

    // One untimed run each (first use: caches, pages), then a timed one to size the batches.
    std::vector<long> iterations(cases.size(), 1);
    double round = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
      Time(cases[i], 1);
      // The floor of one nanosecond keeps the division below finite. With 0.02 s per batch, a step
      // of 0.003 s gets 7 iterations and one of 0.05 s gets 1.
      const double once = std::max(Time(cases[i], 1), 1e-9);
      if (!options.Smoke)
        iterations[i] = std::max(1L, long(std::ceil(options.BatchSeconds / once)));
      round += once * double(iterations[i]);
    }
    int rounds = options.Smoke ? 1 : options.Rounds;
    // With the defaults, rounds of 5 s would take 55 s, so 8 are run; rounds of 10 s would allow
    // 4, which is raised to 5.
    if (!options.Smoke && round * rounds > options.GroupSeconds)
      rounds = std::max(5, int(options.GroupSeconds / std::max(round, 1e-9)));

    std::vector<std::vector<double>> times(cases.size());
    for (int r = 0; r < rounds; ++r) {
      // Each round starts with another case, so that none is always first after a pause.
      for (std::size_t k = 0; k < cases.size(); ++k) {
        const std::size_t i = (k + std::size_t(r)) % cases.size();
        // Samples are filed by case, not by turn, so entry r of every case comes from the same
        // round.
        times[i].push_back(Time(cases[i], iterations[i]) * 1e9);
      }
      // Pending Qt events are handled between rounds, outside the timed sections.
      QCoreApplication::processEvents();
    }

    // The names are copied because the cases are gone by the time the JSON is written.
    std::vector<std::string> names;
    for (const TCase& c : cases)
      names.push_back(c.Name);
    cases.clear(); // the state goes before the next group is built, and may leave counters
    json << groupSep << "    {\"name\": " << Quoted(group.Name) << ", \"rounds\": " << rounds
         << ",\n     \"counters\": {";
    sep = "";
    for (const auto& [key, value] : counters) {
      json << sep << Quoted(key) << ": " << Number(value);
      sep = ", ";
    }
    json << "},\n     \"cases\": {";
    sep = "\n";
    for (std::size_t i = 0; i < names.size(); ++i) {
      json << sep << "       " << Quoted(names[i]) << ": [";
      for (std::size_t r = 0; r < times[i].size(); ++r)
        json << (r ? ", " : "") << Number(times[i][r]);
      json << "]";
      sep = ",\n";
    }
    json << "}}";
    groupSep = ",\n";
    std::fprintf(stderr, " %2d rounds %6.1f s\n", rounds, Seconds(Clock::now() - groupStart));
  }
  json << "\n  ],\n  \"context\": {";
  sep = "";
  for (const auto& [key, value] : context()) {
    json << sep << Quoted(key) << ": " << Quoted(value);
    sep = ", ";
  }
  json << "}\n}\n";
  if (jsonPath.empty()) {
    std::fputs(json.str().c_str(), stdout);
  } else {
    std::ofstream out(jsonPath);
    out << json.str();
  }
}

} // namespace bench
