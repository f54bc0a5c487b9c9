/*
 * Plays a Hayes modem on the master side of a pseudo-terminal, driven by virtual time: each
 * ModemClock::Sleep advances the clock, notes the dial popup's status line and calls Step. Step
 * first notices a closed port as a hang-up. It then reads the commands the program wrote, splits
 * them at carriage returns and queues each echo and scripted answer at a virtual time. Finally it
 * writes whatever is due and waits in real time until the serial layer holds it. A due "CONNECT"
 * hands the master to a LineServer thread that answers as the meter, and Step stays idle until the
 * port closes.
 */
#include "tests/support/fake_modem.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "link/modem/modem_dialler.h"
#include "platform/serial/serial.h"
#include "platform/ui/ui.h"

namespace {

constexpr double kRealWaitLimit = 2.0;  // seconds of real time for bytes to cross the pty
// Tolerance so a piece due exactly at now, as computed through now + after, is still sent despite
// rounding.
constexpr double kSlack = 1e-9;

using SteadyClock = std::chrono::steady_clock;

SteadyClock::time_point RealDeadline(double seconds) {
  return SteadyClock::now() +
         std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(seconds));
}

bool HoldsConnect(const ModemScript &script) {
  std::string text;
  for (const ModemPiece &piece : script) text += piece.text;
  return text.find("CONNECT") != std::string::npos;
}

}  // namespace

const ModemScript kModemOk = {{0, "\r\nOK\r\n"}};

ModemScript ModemConnect(int rate) { return {{0, "\r\nCONNECT " + std::to_string(rate) + "\r\n"}}; }

FakeModem::FakeModem(ModemScript atAnswer, std::vector<ModemScript> dialAnswers,
                     LineServer::Answerer meter)
    : atAnswer_(std::move(atAnswer)),
      dialAnswers_(std::move(dialAnswers)),
      meter_(std::move(meter)) {
  // One empty script keeps the last-index fallback in Answer valid, so every dial then gets only
  // its echo.
  if (dialAnswers_.empty()) dialAnswers_.push_back({});
  // The default meter returns nullopt for every byte, so nothing on line is answered.
  if (!meter_) meter_ = [](const std::string &) -> std::optional<std::string> { return {}; };
}

FakeModem::~FakeModem() { meterLine_.reset(); }

std::vector<std::string> FakeModem::MeterRequests() const {
  std::vector<std::string> all = earlierRequests_;
  if (meterLine_) {
    for (std::string &request : meterLine_->Requests()) all.push_back(std::move(request));
  }
  return all;
}

void FakeModem::Step(double now, int port) {
  if (!ComIsOpen(port)) {
    if (portSeenOpen_) LineDropped();
    return;  // nobody on the program's side reads
  }
  portSeenOpen_ = true;
  if (meterLine_) return;  // the meter has the line
  // Only while opening commands are still expected does Step block for one; otherwise it takes
  // just what is already waiting.
  TakeCommands(now, expected_ > 0);
  if (expected_ > 0) --expected_;
  SendDue(now, port);
}

void FakeModem::TakeCommands(double now, bool waitForOne) {
  const auto deadline = RealDeadline(kRealWaitLimit);
  bool gotLine = false;
  for (;;) {
    char bytes[256];
    const ssize_t n = read(pty_.Master(), bytes, sizeof bytes);
    if (n > 0) {
      received_.append(bytes, static_cast<std::size_t>(n));
      gotLine = SplitCommands(now) || gotLine;
      continue;
    }
    // Gives up after one command line, when not waiting, or after kRealWaitLimit of real time,
    // polling in 10 ms steps.
    if (!waitForOne || gotLine || SteadyClock::now() >= deadline) return;
    pollfd watch{pty_.Master(), POLLIN, 0};
    poll(&watch, 1, 10);
  }
}

bool FakeModem::SplitCommands(double now) {
  bool any = false;
  while (consumed_ < received_.size()) {
    // A command ends at '\r'; an unfinished tail stays in received_ until a later read completes
    // it.
    const std::size_t end = received_.find('\r', consumed_);
    if (end == std::string::npos) break;
    const std::string command = received_.substr(consumed_, end - consumed_);
    consumed_ = end + 1;
    Answer(command, now);
    any = true;
  }
  return any;
}

void FakeModem::Answer(const std::string &command, double now) {
  // The echo is due at once, ahead of the scripted pieces.
  due_.push_back({now, command + "\r"});
  const ModemScript *script = &kModemOk;
  if (command == "AT") {
    script = &atAnswer_;
    for (const ModemPiece &piece : atAnswer_) {
      // okAt_ ends up at the time of the last piece holding "OK".
      if (piece.text.find("OK") != std::string::npos) okAt_ = now + piece.after;
    }
  } else if (command.starts_with("ATD")) {
    // With two dial answers, dial 1 takes [0], dial 2 takes [1], and dial 3 and later also take
    // [1].
    const std::size_t turn =
        dials_.size() < dialAnswers_.size() ? dials_.size() : dialAnswers_.size() - 1;
    script = &dialAnswers_[turn];
    dials_.push_back(command);
    dialSeenAt_ = now;
    if (HoldsConnect(*script)) {
      // connectAt_ becomes the latest piece time, so the whole script goes out before the line
      // passes to the meter.
      connectAt_ = now;
      for (const ModemPiece &piece : *script) {
        if (now + piece.after > connectAt_) connectAt_ = now + piece.after;
      }
    }
  }
  for (const ModemPiece &piece : *script) due_.push_back({now + piece.after, piece.text});
}

void FakeModem::SendDue(double now, int port) {
  std::string out;
  for (auto it = due_.begin(); it != due_.end();) {
    if (it->at <= now + kSlack) {
      out += it->text;
      it = due_.erase(it);
    } else {
      ++it;
    }
  }
  // The "OK" to "AT" makes the dialler send its dial command before it sleeps again.
  if (okAt_ >= 0 && okAt_ <= now + kSlack) {
    okAt_ = -1;
    // The next Step then blocks for the dial command.
    expected_ = 1;
  }
  if (!out.empty()) {
    const int queuedBefore = GetInQLen(port);
    // On a short write the wait and the connect check are skipped for this step.
    if (write(pty_.Master(), out.data(), out.size()) != static_cast<ssize_t>(out.size())) return;
    // The dialler reads right after its sleep: wait until the bytes are on its side.
    const auto deadline = RealDeadline(kRealWaitLimit);
    // Done once the input queue has grown by what was written; a negative length ends the wait at
    // once.
    while (GetInQLen(port) >= 0 && GetInQLen(port) < queuedBefore + static_cast<int>(out.size()) &&
           SteadyClock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  if (connectAt_ >= 0 && connectAt_ <= now + kSlack) GoOnLine();
}

void FakeModem::GoOnLine() {
  connectAt_ = -1;
  ++calls_;
  // From here the LineServer reads the master, and Step returns early until the port closes.
  meterLine_ = std::make_unique<LineServer>(pty_.Master(), meter_);
}

void FakeModem::LineDropped() {
  if (meterLine_) {
    for (std::string &request : meterLine_->Requests())
      earlierRequests_.push_back(std::move(request));
    meterLine_.reset();
    ++hangUps_;
  }
  // Back in command mode: whatever was still to come of the last dialogue is dropped.
  due_.clear();
  // Any partial command left from before the hang-up is discarded.
  consumed_ = received_.size();
  okAt_ = -1;
  connectAt_ = -1;
  // The next port open is expected to bring the opening commands again.
  expected_ = kOpeningCommands;
  portSeenOpen_ = false;
}

void ModemClock::Sleep(double seconds) {
  VirtualClock::Sleep(seconds);
  NoteStatus();
  modem_.Step(Now(), port_);
}

void ModemClock::NoteStatus() {
  const ModemDialPopup popup = ModemDialPopupNow();
  // A panel of 0 or less means no dial popup is showing.
  if (popup.panel <= 0) return;
  char line[200] = "";
  GetCtrlVal(popup.panel, popup.status, line, sizeof line);
  // Only changes are kept, so repeated sleeps on one status add it once.
  if (statuses_.empty() || statuses_.back() != line) statuses_.push_back(line);
}
