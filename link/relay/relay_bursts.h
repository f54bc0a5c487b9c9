// Refusals that come from one source (a connection, an address) less than the gap
// apart are one burst: the first is logged, the rest are counted, and the count is reported
// when the burst ends.
#pragma once

#include <cstddef>
#include <map>
#include <string>

inline constexpr double kRelayBurstGapSeconds = 5.0;

class RelayBursts {
 public:
  // Logs the count of a burst that has ended with refusals left unlogged.
  using Report = void (*)(const std::string &source, int unlogged);
  explicit RelayBursts(Report report) : report_(report) {}

  // Whether this refusal opens a burst, and so is logged. Bursts of other sources that are
  // over by now end here too, so the count of one that stops is not held back for ever.
  bool Opens(const std::string &source);
  void End(const std::string &source);
  void EndAll();

 private:
  struct Burst {
    double last = 0;
    int unlogged = 0;
  };
  void EndOver(double now);

  // Sources that refuse at once are few unless someone makes them many: past this, the
  // oldest burst ends to make room.
  static constexpr std::size_t kMaxSources = 256;
  Report report_;
  std::map<std::string, Burst> bursts_;
};
