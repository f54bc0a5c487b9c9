// The expansion-module commands against the simulated meter in Zorvek3 mode: each slot
// family over its four slots, the module coils, and modules XK10 to XK13. The meter
// serves other words in every slot and module area, so a member that reads or writes one
// slot too far, or another module's area, fails.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>

#include "meters/common/big_endian.h"
#include "meters/zorvek3/commands/zorvek3_commands.h"
#include "tests/meters/zorvek3/zorvek3_meter_fixture.h"

namespace {

using namespace zorvek3_test;

template <typename Arg>
using Member = int (*)(int, int, Arg, const char *, int, const char *);
#define SLOTS(FAMILY)                                                                         \
  {                                                                                           \
    Quorin_Zorvek3_##FAMILY##_X1, Quorin_Zorvek3_##FAMILY##_X2, Quorin_Zorvek3_##FAMILY##_X3, \
        Quorin_Zorvek3_##FAMILY##_X4                                                          \
  }

// Bit b of a register as the meter serves it, as a state byte.
unsigned char Bit(int address, int b) {
  return static_cast<unsigned char>((Map().Register(kI, address) >> b) & 1);
}

Bytes Join(Bytes a, const Bytes &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class ModulosZorvek3 : public Zorvek3Meter {
 protected:
  struct Family {
    const char *name;
    std::function<int(int slot, unsigned char *out)> read;
    std::function<Bytes(int slot)> expected;
  };
  template <typename Record>
  std::function<int(int, unsigned char *)> Reader(std::array<Member<Record *>, 4> members) {
    return [this, members](int slot, unsigned char *out) {
      return Run(members[static_cast<std::size_t>(slot - 1)], reinterpret_cast<Record *>(out));
    };
  }
  void WriteAndCheck(const char *name, Member<const unsigned char *> write, int first, int count,
                     const unsigned char *data) {
    const std::uint16_t after = Get(first + count);
    const std::uint16_t before = Get(first - 1);
    EXPECT_EQ(Run(write, data), 1) << name;
    for (int i = 0; i < count; ++i)
      EXPECT_EQ(Get(first + i), meter_bytes::U16(data + 2 * i)) << name << " +" << i;
    EXPECT_EQ(Get(first + count), after) << name << ": nothing past the block";
    EXPECT_EQ(Get(first - 1), before) << name << ": nothing before the block";
  }
};

TEST_P(ModulosZorvek3, SlotReadersOverTheFourSlots) {
  const Family families[] = {
      {"XK2", Reader<ModuloXK2>(SLOTS(LeerModuloXK2)),
       [](int n) {
         return Map().Image({{kI, 1296 + 2 * (n - 1), 2}});
       }},
      {"XK3", Reader<ModuloXK3>(SLOTS(LeerConfigModuloXK3)),
       [](int n) {
         return Map().Image({{kI, 1304 + 2 * (n - 1), 2}});
       }},
      {"XK4", Reader<ModuloXK4>(SLOTS(LeerConfigModuloXK4)),
       [](int n) {
         return Map().Image({{kI, 2248 + (n - 1), 1}, {kI, 1312 + 2 * (n - 1), 2}});
       }},
      {"XK5", Reader<ModuloXK5>(SLOTS(LeerConfigModuloXK5)),
       [](int n) {
         return Map().Image({{kI, 2144 + 16 * (n - 1), 16}, {kI, 1288 + 2 * (n - 1), 2}});
       }},
      {"XK6 inputs", Reader<EntradasXK6>(SLOTS(LeerConfigModuloXK6_DI)),
       [](int n) {
         return Join({Bit(1286, 4 * (n - 1)), Bit(1286, 4 * (n - 1) + 1)},
                     Map().Image({{kI, 1320 + 8 * (n - 1), 4}, {kH, 2236 + 2 * (n - 1), 1}}));
       }},
      {"XK6 outputs", Reader<SalidasXK6>(SLOTS(LeerConfigModuloXK6_DO)),
       [](int n) {
         return Join(Map().Image({{kI, 2270 + 18 * (n - 1), 18}}),
                     {Bit(1287, 2 * n), Bit(1287, 2 * n + 1)});
       }},
      {"XK7", Reader<ModuloXK7>(SLOTS(LeerConfigModuloXK7)),
       [](int n) {
         Bytes states;
         for (int b = 0; b < 4; ++b) states.push_back(Bit(1286, 4 * (n - 1) + b));
         return Join(states,
                     Map().Image({{kI, 1320 + 8 * (n - 1), 8}, {kH, 2236 + 2 * (n - 1), 2}}));
       }},
      {"XK9", Reader<ModuloXK9>(SLOTS(LeerConfigModuloXK9)),
       [](int n) {
         return Bytes{Bit(1286, 4 * (n - 1)),
                      static_cast<unsigned char>(Map().Register(kH, 2236 + 2 * (n - 1)) >> 8)};
       }},
  };
  for (const Family &f : families) {
    for (int n = 1; n <= 4; ++n) {
      const Bytes expected = f.expected(n);
      for (int other = 1; other < n; ++other)
        ASSERT_NE(f.expected(other), expected) << f.name << ": the map must tell slots apart";
      Bytes read(expected.size() + 2, 0xEE);
      EXPECT_EQ(f.read(n, read.data()), 1) << f.name << " X" << n;
      EXPECT_EQ(Bytes(read.begin(), read.end() - 2), expected) << f.name << " X" << n;
      EXPECT_EQ(read.back(), 0xEE) << f.name << " X" << n << ": nothing past the record";
    }
  }
}

TEST_P(ModulosZorvek3, SlotWritersOverTheFourSlots) {
  struct Writers {
    const char *name;
    std::array<Member<const unsigned char *>, 4> members;
    int base, step, count;
  };
  const Writers families[] = {
      {"XK4", SLOTS(EscribirConfigModuloXK4), 2248, 1, 1},
      {"XK5", SLOTS(EscribirConfigModuloXK5), 2144, 16, 16},
      {"XK7", SLOTS(EscribirConfigModuloXK7), 2236, 2, 2},
      {"XK8", SLOTS(EscribirConfigModuloXK8), 2270, 18, 18},
      {"XK9", SLOTS(EscribirConfigModuloXK9), 2236, 2, 1},
  };
  for (const Writers &f : families)
    for (int n = 1; n <= 4; ++n) {
      Bytes data;
      for (int i = 0; i < f.count; ++i) {
        data.push_back(static_cast<unsigned char>(0x80 | n));
        data.push_back(static_cast<unsigned char>(i));
      }
      const std::string name = std::string(f.name) + " X" + std::to_string(n);
      WriteAndCheck(name.c_str(), f.members[static_cast<std::size_t>(n - 1)],
                    f.base + f.step * (n - 1), f.count, data.data());
    }
}

TEST_P(ModulosZorvek3, Xk6SetupWritesInputsThenOutputsASecondApart) {
  const Member<const unsigned char *> members[] = SLOTS(EscribirConfigModuloXK6);
  for (int n = 1; n <= 4; ++n) {
    unsigned char data[38];
    for (int i = 0; i < 38; ++i) data[i] = static_cast<unsigned char>(16 * n + i);
    const double slept = time_.clock().TotalSlept();
    EXPECT_EQ(Run(members[n - 1], data), 1) << "X" << n;
    EXPECT_GE(time_.clock().TotalSlept() - slept, 1.0) << "X" << n;
    EXPECT_EQ(Get(kH, 2236 + 2 * (n - 1)), meter_bytes::U16(data)) << "X" << n;
    EXPECT_EQ(Get(kH, 2237 + 2 * (n - 1)), Map().Register(kH, 2237 + 2 * (n - 1))) << "X" << n;
    for (int i = 0; i < 18; ++i)
      EXPECT_EQ(Get(kI, 2270 + 18 * (n - 1) + i), meter_bytes::U16(data + 2 + 2 * i))
          << "X" << n << " output register " << i;
  }
  // A refused first write is still followed by the second, and the result says so.
  unsigned char data[38] = {};
  Fault("exception 4 1");
  const int before = Requests();
  EXPECT_EQ(Run(Quorin_Zorvek3_EscribirConfigModuloXK6_X2, data), -1);
  EXPECT_EQ(Requests() - before, 2);
  EXPECT_EQ(Get(kI, 2288), 0) << "the output setup was written";
}

TEST_P(ModulosZorvek3, ModuleCoilsAreTwoPerSlotAboveTheBaseOutputs) {
  const Member<int> do1[] = SLOTS(Cambia_Estado_DO1);
  const Member<int> do2[] = SLOTS(Cambia_Estado_DO2);
  std::uint16_t states = Map().Register(kI, 1287);
  for (int n = 1; n <= 4; ++n) {
    SalidasXK6 outputs{};
    EXPECT_EQ(Run(do1[n - 1], 1), 1) << "X" << n;
    EXPECT_EQ(Run(do2[n - 1], 0x100), 1) << "X" << n << ": only the low byte counts";
    states = static_cast<std::uint16_t>((states | (1 << (2 * n))) & ~(1 << (2 * n + 1)));
    EXPECT_EQ(Get(kI, 1287), states) << "X" << n << ": coils " << 2 * n << " and " << 2 * n + 1;
    const Member<SalidasXK6 *> read[] = SLOTS(LeerConfigModuloXK6_DO);
    ASSERT_EQ(Run(read[n - 1], &outputs), 1);
    EXPECT_EQ(outputs.bytes[36], 1) << "X" << n;
    EXPECT_EQ(outputs.bytes[37], 0) << "X" << n;
  }
  EXPECT_EQ(Get(kI, 1287) & 3, Map().Register(kI, 1287) & 3) << "the base outputs never moved";
}

TEST_P(ModulosZorvek3, ModulesWithoutASlot) {
  struct Case {
    const char *name;
    std::function<int(unsigned char *)> read;
    Bytes expected;
  };
  const Case cases[] = {
      {"XK10",
       [&](unsigned char *b) {
         return Run(Quorin_Zorvek3_LeerConfigModuloXK10, reinterpret_cast<ModuloXK10 *>(b));
       },
       Map().Image({{kI, 2355, 1}})},
      {"XK11, 26 bytes",
       [&](unsigned char *b) {
         return Run(Quorin_Zorvek3_LeerConfigModuloXK11, reinterpret_cast<ModuloXK11Zorvek3 *>(b));
       },
       Map().Image({{kI, 2342, 13}})},
      {"XK12",
       [&](unsigned char *b) {
         return Run(Quorin_Zorvek3_LeerConfigModuloXK12, reinterpret_cast<ModuloXK12 *>(b));
       },
       Map().Image({{kI, 2355, 85}})},
      {"XK13, 110 registers in one read",
       [&](unsigned char *b) {
         return Run(Quorin_Zorvek3_LeerConfigModuloXK13, reinterpret_cast<ModuloXK13 *>(b));
       },
       Map().Image({{kI, 2440, 20}, {kI, 2460, 110}})},
  };
  for (const Case &c : cases) {
    Bytes read(c.expected.size() + 2, 0xEE);
    const int before = Requests();
    EXPECT_EQ(c.read(read.data()), 1) << c.name;
    EXPECT_EQ(Bytes(read.begin(), read.end() - 2), c.expected) << c.name;
    EXPECT_EQ(read.back(), 0xEE) << c.name << ": nothing past the record";
    EXPECT_LE(Requests() - before, 2) << c.name;
  }

  struct Write {
    const char *name;
    Member<const unsigned char *> write;
    int first, count;
  };
  for (const Write &w :
       {Write{"XK11", Quorin_Zorvek3_EscribirConfigModuloXK11, 2342, 10},
        Write{"XK12 first part", Quorin_Zorvek3_EscribirConfigModuloXK12_1, 2355, 34},
        Write{"XK12 second part", Quorin_Zorvek3_EscribirConfigModuloXK12_2, 2392, 48},
        Write{"XK13 first part", Quorin_Zorvek3_EscribirConfigModuloXK13_1, 2440, 72},
        Write{"XK13 second part", Quorin_Zorvek3_EscribirConfigModuloXK13_2, 2512, 58}}) {
    Bytes data;
    for (int i = 0; i < w.count; ++i) {
      data.push_back(static_cast<unsigned char>(0xC0 + i % 32));
      data.push_back(static_cast<unsigned char>(w.first + i));
    }
    WriteAndCheck(w.name, w.write, w.first, w.count, data.data());
  }
  for (int r = 2389; r <= 2391; ++r) EXPECT_EQ(Get(r), Map().Register(kI, r)) << "never written";
}

ZORVEK3_ON_EVERY_WAY(ModulosZorvek3);

}  // namespace
