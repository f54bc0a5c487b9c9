#include "tests/support/meter_map.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <array>
#include <bit>
#include <cstdio>
#include <map>
#include <string>

namespace {

using Store = std::map<int, std::uint16_t>;

std::array<Store, 2> LoadStores() {
  const std::string command = std::string(ZORVEK_PYTHON) +
                              " -c \"import sys, json; sys.path.insert(0, '" + ZORVEK_SOURCE_DIR +
                              "/tests/peers'); import zorvek1_register_map as m; "
                              "print(json.dumps(m.build_stores()))\"";
  std::string output;
  if (FILE *pipe = popen(command.c_str(), "r")) {
    char chunk[4096];
    while (std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, n);
    pclose(pipe);
  }
  const QJsonObject spaces = QJsonDocument::fromJson(QByteArray::fromStdString(output)).object();
  std::array<Store, 2> stores;
  const char *names[2] = {"holding", "input"};
  for (int s = 0; s < 2; ++s) {
    const QJsonObject space = spaces.value(names[s]).toObject();
    for (auto it = space.begin(); it != space.end(); ++it)
      stores[static_cast<std::size_t>(s)][it.key().toInt()] =
          static_cast<std::uint16_t>(it.value().toInt());
  }
  return stores;
}

const Store &StoreOf(Space space) {
  static const std::array<Store, 2> stores = LoadStores();
  return stores[space == Space::kHolding ? 0 : 1];
}

std::uint32_t U32(Space space, int first) {
  return (static_cast<std::uint32_t>(MapRegister(space, first)) << 16) |
         MapRegister(space, first + 1);
}

}  // namespace

std::uint16_t MapRegister(Space space, int address) {
  const Store &store = StoreOf(space);
  auto it = store.find(address);
  return it == store.end() ? 0 : it->second;
}

std::int16_t MapS16(Space space, int address) {
  return std::bit_cast<std::int16_t>(MapRegister(space, address));
}

std::int32_t MapS32(Space space, int first) {
  return std::bit_cast<std::int32_t>(U32(space, first));
}

float MapFloat(Space space, int first) { return std::bit_cast<float>(U32(space, first)); }

bool MapLoaded() { return !StoreOf(Space::kHolding).empty() && !StoreOf(Space::kInput).empty(); }
