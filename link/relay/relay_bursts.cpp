#include "link/relay/relay_bursts.h"

#include <algorithm>
#include <vector>

#include "platform/clock/clock.h"

bool RelayBursts::Opens(const std::string &source) {
  const double now = Timer();
  auto it = bursts_.find(source);
  if (it != bursts_.end() && now - it->second.last < kRelayBurstGapSeconds) {
    it->second.last = now;
    ++it->second.unlogged;
    return false;
  }
  EndOver(now);
  if (bursts_.size() >= kMaxSources) {
    auto oldest = std::min_element(
        bursts_.begin(), bursts_.end(),
        [](const auto &a, const auto &b) { return a.second.last < b.second.last; });
    End(oldest->first);
  }
  bursts_[source] = Burst{now, 0};
  return true;
}

void RelayBursts::End(const std::string &source) {
  auto it = bursts_.find(source);
  if (it == bursts_.end()) return;
  // source may be the key being erased (EndAll, the oldest of a full table).
  const std::string name = it->first;
  const int unlogged = it->second.unlogged;
  bursts_.erase(it);
  if (unlogged > 0) report_(name, unlogged);
}

void RelayBursts::EndAll() {
  while (!bursts_.empty()) End(bursts_.begin()->first);
}

void RelayBursts::EndOver(double now) {
  std::vector<std::string> over;
  for (const auto &[source, burst] : bursts_) {
    if (now - burst.last >= kRelayBurstGapSeconds) over.push_back(source);
  }
  for (const std::string &source : over) End(source);
}
