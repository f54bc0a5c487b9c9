/*
 * Groups refusals by source into bursts held in a map, with one shared burst once kMaxSources
 * sources are held. Each Opens first ends every burst idle for the gap, so a burst lasts while its
 * refusals keep coming less than 5 s apart. Closing a burst reports its unlogged count through
 * report_.
 */
#include "link/relay/relay_bursts.h"

#include "platform/clock/clock.h"

void RelayBursts::Count(Burst &burst, double now) {
  burst.last = now;
  ++burst.unlogged;
}

bool RelayBursts::Opens(const std::string &source) {
  const double now = Timer();
  // Whatever burst is left after this is still running.
  EndOver(now);
  if (auto it = bursts_.find(source); it != bursts_.end()) {
    Count(it->second, now);
    return false;
  }
  // With 256 sources held, a new source opens the shared burst and is logged when none runs; later
  // newcomers only raise its count.
  if (bursts_.size() < kMaxSources) {
    bursts_[source] = Burst{now, 0};
    return true;
  }
  if (shared_) {
    Count(*shared_, now);
    return false;
  }
  shared_ = Burst{now, 0};
  return true;
}

RelayBursts::Table::iterator RelayBursts::Close(Table::iterator burst) {
  // The caller's source may be this very key: report from copies.
  const std::string name = burst->first;
  const int unlogged = burst->second.unlogged;
  auto next = bursts_.erase(burst);
  if (unlogged > 0) report_(name, unlogged);
  return next;
}

void RelayBursts::End(const std::string &source) {
  if (auto it = bursts_.find(source); it != bursts_.end()) Close(it);
}

void RelayBursts::EndShared() {
  if (!shared_) return;
  const int unlogged = shared_->unlogged;
  shared_.reset();
  if (unlogged > 0) report_(others_, unlogged);
}

void RelayBursts::EndAll() {
  while (!bursts_.empty()) Close(bursts_.begin());
  EndShared();
}

void RelayBursts::EndOver(double now) {
  for (auto it = bursts_.begin(); it != bursts_.end();) {
    it = now - it->second.last >= kRelayBurstGapSeconds ? Close(it) : std::next(it);
  }
  if (shared_ && now - shared_->last >= kRelayBurstGapSeconds) EndShared();
}
