// A simulated meter's register map as the meter starts, read from the map module itself
// (tests/peers/<module>.py) through the Debian Python, so tests take their expected values
// from the same source the meter serves instead of repeating them.
#pragma once

#include <QJsonDocument>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

// Runs `program` under the Debian Python and reads what it prints as JSON (an empty
// document when it fails).
QJsonDocument RunPythonJson(const std::string &program);

// Holding registers (function 3) and input registers (function 4).
enum class MapSpace { kHolding, kInput };

struct MapRange {
  MapSpace space;
  int first;
  int count;
};

class RegisterMapView {
 public:
  explicit RegisterMapView(const std::string &module);
  // The Zorvek1 map, read once for the whole test program.
  static const RegisterMapView &Zorvek1();
  bool Loaded() const { return !stores_[0].empty() && !stores_[1].empty(); }
  // Evaluates `expression` with the module imported as `m` and returns its JSON.
  QJsonDocument Evaluate(const std::string &expression) const;

  // A register the map does not hold reads as 0, as the meter serves it.
  std::uint16_t Register(MapSpace space, int address) const;
  // The registers' bytes, high byte first, in the order given.
  std::vector<unsigned char> Image(std::initializer_list<MapRange> ranges) const;
  float Float(MapSpace space, int address) const;
  std::vector<double> Floats(MapSpace space, int first, int n) const;
  std::vector<double> U16(MapSpace space, int first, int n, double divisor = 1.0) const;
  std::vector<double> S16(MapSpace space, int first, int n, double divisor = 1.0) const;

 private:
  std::string module_;
  std::array<std::map<int, std::uint16_t>, 2> stores_;
};

// The simulated meter on every transport, serving `model`'s map ("zorvek1" or "zorvek3").
class PeerProcess;
bool StartSimulatedMeterOfModel(PeerProcess &meter, const std::string &model,
                                const std::vector<std::string> &extra = {});
