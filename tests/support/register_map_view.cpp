/*
 * Loads a register map module's start-up values by running Python once in the constructor, and
 * keeps holding and input registers in two maps keyed by address. Register and Image read those
 * maps, and Float, Floats, U16 and S16 decode them as the meter's values are read. Tests thus
 * compare against the same data the simulated meter serves.
 */
#include "tests/support/register_map_view.h"

#include <QJsonObject>
#include <cstdio>

#include "meters/common/big_endian.h"
#include "tests/support/peers_process.h"

namespace {

int Index(MapSpace space) { return space == MapSpace::kHolding ? 0 : 1; }

}  // namespace

RegisterMapView::RegisterMapView(const std::string &module) : module_(module) {
  // build_stores gives {"holding": {address: value}, "input": {...}}; JSON keys are strings, so
  // toInt turns them back into addresses. A failed run leaves the maps empty, which Loaded
  // reports.
  const QJsonObject o = Evaluate("m.build_stores()").object();
  for (MapSpace space : {MapSpace::kHolding, MapSpace::kInput}) {
    const QJsonObject s = o.value(space == MapSpace::kHolding ? "holding" : "input").toObject();
    for (auto it = s.begin(); it != s.end(); ++it)
      stores_[Index(space)][it.key().toInt()] = static_cast<std::uint16_t>(it.value().toInt());
  }
}

const RegisterMapView &RegisterMapView::Zorvek1() {
  // A function-local static, built on the first call and then shared.
  static const RegisterMapView view("zorvek1_register_map");
  return view;
}

QJsonDocument RunPythonJson(const std::string &program) {
  // The program sits inside shell double quotes, so it must use only single quotes.
  const std::string command = std::string(ZORVEK_PYTHON) + " -c \"" + program + "\"";
  std::string output;
  if (FILE *p = popen(command.c_str(), "r")) {
    char chunk[4096];
    while (std::size_t n = std::fread(chunk, 1, sizeof chunk, p)) output.append(chunk, n);
    pclose(p);
  }
  // Empty or invalid output gives a null document.
  return QJsonDocument::fromJson(QByteArray::fromStdString(output));
}

QJsonDocument RegisterMapView::Evaluate(const std::string &expression) const {
  return RunPythonJson("import sys, json; sys.path.insert(0, '" + std::string(ZORVEK_SOURCE_DIR) +
                       "/tests/peers'); import " + module_ + " as m; print(json.dumps(" +
                       expression + "))");
}

std::uint16_t RegisterMapView::Register(MapSpace space, int address) const {
  const auto &store = stores_[Index(space)];
  auto it = store.find(address);
  return it == store.end() ? 0 : it->second;
}

std::vector<unsigned char> RegisterMapView::Image(std::initializer_list<MapRange> ranges) const {
  std::vector<unsigned char> bytes;
  for (const MapRange &r : ranges)
    for (int a = r.first; a < r.first + r.count; ++a) {
      // High byte first: 0x1234 gives 0x12, then 0x34.
      bytes.push_back(static_cast<unsigned char>(Register(r.space, a) >> 8));
      bytes.push_back(static_cast<unsigned char>(Register(r.space, a) & 0xFF));
    }
  return bytes;
}

float RegisterMapView::Float(MapSpace space, int address) const {
  // Two registers make the four bytes of one float.
  return meter_bytes::Float(Image({{space, address, 2}}).data());
}

std::vector<double> RegisterMapView::Floats(MapSpace space, int first, int n) const {
  std::vector<double> v;
  // Each float spans two registers, so the addresses step by 2.
  for (int i = 0; i < n; ++i) v.push_back(Float(space, first + 2 * i));
  return v;
}

std::vector<double> RegisterMapView::U16(MapSpace space, int first, int n, double divisor) const {
  std::vector<double> v;
  // The value passes through float so it matches single-precision readings; 1234 with divisor 10
  // gives 123.4f.
  for (int i = 0; i < n; ++i) v.push_back(static_cast<float>(Register(space, first + i) / divisor));
  return v;
}

std::vector<double> RegisterMapView::S16(MapSpace space, int first, int n, double divisor) const {
  std::vector<double> v;
  for (int i = 0; i < n; ++i)
    v.push_back(
        static_cast<float>(static_cast<std::int16_t>(Register(space, first + i)) / divisor));
  return v;
}

bool StartSimulatedMeterOfModel(PeerProcess &meter, const std::string &model,
                                const std::vector<std::string> &extra) {
  std::vector<std::string> arguments = {"--model", model};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  return StartSimulatedMeter(meter, arguments);
}
