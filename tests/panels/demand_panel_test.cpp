// The maximum-demand panel: its values and settings from the meter, the settings written
// back to the registers they come from and shown again by the next tick, and an operator's
// edit of a setting that the refresh leaves alone.
#include <gtest/gtest.h>

#include <bit>

#include "platform/ui/ui_editing.h"
#include "platform/ui/ui_test_editing.h"
#include "tests/panels/reading_panel_fixture.h"

namespace {

class PanelDemanda : public PanelLectura {
 protected:
  void SetUp() override {
    PanelLectura::SetUp();
    panel_ = Abrir(PRINCIPAL_BOTON_DEMANDA, PANEL_DEMANDA);
  }
  bool Tick() { return PanelLectura::Tick(panel_, DEMANDA_TIMER); }
  int Entero(int control) {
    int v = -1;
    EXPECT_EQ(GetCtrlVal(panel_, control, &v), 0);
    return v;
  }

  int panel_ = 0;
};

// Setting control -> register, and item of the settings block.
struct Ajuste {
  int control;
  int registro;
};
constexpr Ajuste kAjustes[] = {{28, 2073}, {24, 2074}, {23, 2075}};

TEST_F(PanelDemanda, ValuesAndSettingsLandInTheirControls) {
  // Item of the maximum-demand record -> control; items 6, 7, 14 and 15 are not shown.
  const int valores[][2] = {{0, 8},   {1, 7},   {2, 6},   {3, 5},   {4, 4},   {5, 3},
                            {8, 20},  {9, 19},  {10, 18}, {11, 17}, {12, 16}, {13, 15},
                            {16, 14}, {17, 13}, {18, 12}, {19, 11}, {20, 10}, {21, 9}};
  Poner(kH, 2073, 40000);  // unsigned: no sign may show
  ASSERT_TRUE(Tick());
  for (const auto &v : valores)
    EXPECT_EQ(Valor(panel_, v[1]), static_cast<double>(MapFloat(kH, 238 + 2 * v[0])))
        << "item " << v[0];
  for (int oculto : {6, 7, 14, 15}) {
    const double v = MapFloat(kH, 238 + 2 * oculto);
    for (const auto &c : valores) EXPECT_NE(Valor(panel_, c[1]), v) << "item " << oculto;
  }
  EXPECT_EQ(Entero(28), 40000);
  for (const Ajuste &a : kAjustes)
    if (a.registro != 2073) {
      EXPECT_EQ(Entero(a.control), MapRegister(kH, a.registro));
    }
  EXPECT_EQ(Encendido(panel_, DEMANDA_TIMER), 1);
}

TEST_F(PanelDemanda, FailedSettingsReadKeepsTheNewValuesAndTheOldSettings) {
  ASSERT_TRUE(Tick());
  Poner(kH, 238, 0x4120);  // a new value 10.0
  Poner(kH, 239, 0);
  Poner(kH, 2074, 321);  // and a new setting
  Fallar(1, 1);          // the values read answers, the settings read does not
  ASSERT_TRUE(Tick());
  EXPECT_EQ(Valor(panel_, 8), static_cast<double>(std::bit_cast<float>(0x41200000u)));
  EXPECT_EQ(Entero(24), MapRegister(kH, 2074));
  EXPECT_EQ(Encendido(panel_, DEMANDA_TIMER), 0);
}

TEST_F(PanelDemanda, ValidateWritesTheSettingsWhereTheyAreReadAndTheNextTickShowsThem) {
  ASSERT_TRUE(Tick());
  const int escritos[] = {40000, 30, 7};
  for (int k = 0; k < 3; ++k)
    ASSERT_EQ(UiTest_CommitValue(panel_, kAjustes[k].control, escritos[k]), 0);
  ASSERT_EQ(UiTest_Commit(panel_, DEMANDA_VALIDAR), 0);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(Leer(kH, kAjustes[k].registro), escritos[k]);
  EXPECT_EQ(Leer(kH, 2072), MapRegister(kH, 2072)) << "the unused word is not written";
  EXPECT_EQ(Encendido(panel_, DEMANDA_TIMER), 1) << "the refresh goes on after a validate";

  Poner(kH, 2075, 9);  // the meter keeps its own mind about one of them
  ASSERT_TRUE(Tick());
  EXPECT_EQ(Entero(28), 40000);
  EXPECT_EQ(Entero(24), 30);
  EXPECT_EQ(Entero(23), 9) << "the tick after a validate shows what the meter holds";
}

TEST_F(PanelDemanda, ASettingBeingTypedSurvivesTheTicks) {
  ASSERT_TRUE(Tick());
  ASSERT_EQ(UiTest_TypeInCtrl(panel_, 24, "321"), 0);
  EXPECT_EQ(IsCtrlBeingEdited(panel_, 24), 1);
  Poner(kH, 2073, 44);  // the other settings still follow the meter
  ASSERT_TRUE(Tick());
  EXPECT_EQ(Entero(28), 44);
  ASSERT_EQ(UiTest_EnterInCtrl(panel_, 24), 0);
  EXPECT_EQ(Entero(24), 321) << "the typed text was not replaced by the tick";

  ASSERT_TRUE(Tick());  // changed and not validated yet
  EXPECT_EQ(Entero(24), 321);
  EXPECT_EQ(Leer(kH, 2074), MapRegister(kH, 2074));

  ASSERT_EQ(UiTest_Commit(panel_, DEMANDA_VALIDAR), 0);
  EXPECT_EQ(Leer(kH, 2074), 321);
  EXPECT_EQ(IsCtrlBeingEdited(panel_, 24), 0);
  Poner(kH, 2074, 12);
  ASSERT_TRUE(Tick());
  EXPECT_EQ(Entero(24), 12) << "once validated the setting follows the meter again";
}

TEST_F(PanelDemanda, AnAbandonedEditShowsTheMetersSettingAgain) {
  ASSERT_TRUE(Tick());
  const int delMedidor = MapRegister(kH, 2075);
  ASSERT_EQ(UiTest_TypeInCtrl(panel_, 23, "55"), 0);
  ASSERT_TRUE(Tick());
  ASSERT_EQ(UiTest_EscapeInCtrl(panel_, 23), 0);
  EXPECT_EQ(IsCtrlBeingEdited(panel_, 23), 0);
  ASSERT_TRUE(Tick());
  EXPECT_EQ(Entero(23), delMedidor);

  // Focus alone is an edit; leaving the field untouched ends it.
  ASSERT_EQ(UiTest_FocusCtrl(panel_, 28), 0);
  EXPECT_EQ(IsCtrlBeingEdited(panel_, 28), 1);
  Poner(kH, 2073, 77);
  ASSERT_TRUE(Tick());
  EXPECT_EQ(Entero(28), MapRegister(kH, 2073));
  ASSERT_EQ(UiTest_LeaveCtrl(panel_, 28), 0);
  EXPECT_EQ(IsCtrlBeingEdited(panel_, 28), 0);
  ASSERT_TRUE(Tick());
  EXPECT_EQ(Entero(28), 77);
}

TEST_F(PanelDemanda, AFreshPanelFillsEverySettingAtItsFirstTick) {
  // The focus the window gives its first field when shown is no operator edit.
  for (const Ajuste &a : kAjustes) EXPECT_EQ(IsCtrlBeingEdited(panel_, a.control), 0);
  ASSERT_TRUE(Tick());
  for (const Ajuste &a : kAjustes) EXPECT_EQ(Entero(a.control), MapRegister(kH, a.registro));
}

}  // namespace
