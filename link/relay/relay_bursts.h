// Refusals that come from one source (a connection, an address) less than the gap
// apart are one burst: the first is logged, the rest are counted, and the count is reported
// when the burst ends.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>

inline constexpr double kRelayBurstGapSeconds = 5.0;

class RelayBursts {
 public:
  // Logs the count of a burst that has ended with refusals left unlogged.
  using Report = void (*)(const std::string &source, int unlogged);
  // others names, in the reports, the one burst shared by the sources the table has no
  // room for.
  RelayBursts(Report report, std::string others) : report_(report), others_(std::move(others)) {}

  // Whether this refusal opens a burst, and so is logged. Bursts that are over by now end
  // here too, so the count of one that stops is not held back for ever.
  bool Opens(const std::string &source);
  void End(const std::string &source);
  void EndAll();

  // Past this many sources at once, refusals of the sources without a burst of their own
  // share one, so the log stays bounded however many sources there are.
  static constexpr std::size_t kMaxSources = 256;

 private:
  struct Burst {
    double last = 0;
    int unlogged = 0;
  };
  using Table = std::map<std::string, Burst>;
  static void Count(Burst &burst, double now);
  // Ends a burst of the table; returns the entry after it.
  Table::iterator Close(Table::iterator burst);
  void EndOver(double now);
  void EndShared();

  Report report_;
  Table bursts_;
  std::string others_;
  std::optional<Burst> shared_;
};
