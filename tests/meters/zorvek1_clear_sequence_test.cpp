// The clear sequence every clearing panel runs: the meter's password is read, the operator
// types it in a masked prompt, and only a matching entry sends command 14. The scripted
// peer records every command 14 it receives, so "nothing sent" is seen on the wire.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "link/errors/error_popup.h"
#include "meters/zorvek1/commands/clear_commands.h"
#include "panels/navigation/clear_sequence.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test.h"
#include "tests/meters/zorvek1_scripted_peer.h"
#include "tests/support/peers_link_fixture.h"

namespace {

using namespace zorvek1_test;

constexpr std::uint16_t kPassword = 1234;  // 04 D2

class SecuenciaBorrado : public EnlaceGuionado {
 protected:
  void SetUp() override {
    UiTest_ClearPopups();
    panel_ = NewPanel(0, "clear", 10, 10, 200, 300);
    temporizador_ = NewCtrl(panel_, CTRL_TIMER, "", 0, 0);
    SetCtrlAttribute(panel_, temporizador_, ATTR_ENABLED, 1);
    Conectar([this](const Bytes &p) {
      if (p[1] == 0x0E) {
        borrados_.push_back(p);
        return rechazarBorrado_ ? Excepcion(p) : p;  // the meter's reply without its CRC
      }
      if (Primero(p) == 2050 && fallaPassword_) return Excepcion(p);
      return Lectura(p, [](int r) { return r == 2050 ? kPassword : std::uint16_t{0}; });
    });
  }
  void TearDown() override {
    DiscardPanel(panel_);
    UiTest_ClearPopups();
    EnlaceGuionado::TearDown();
  }
  int Borrar(ComandoBorrado comando = Quorin_Zorvek1_BorrarContadoresEnergia) {
    return Zorvek1_Secuencia_Borrado(panel_, temporizador_, "Energy", "Go on?", comando);
  }
  int TemporizadorEncendido() {
    int on = -1;
    GetCtrlAttribute(panel_, temporizador_, ATTR_ENABLED, &on);
    return on;
  }
  int Popups(const char *kind) {
    int n = 0;
    for (const RecordedPopup &p : UiTest_Popups()) n += p.kind == kind;
    return n;
  }
  int Prompts() { return Popups("prompt"); }

  NumberedTexts textos_;  // "T211" for the password's caption, "T430" for a wrong entry
  int panel_ = 0;
  int temporizador_ = 0;
  bool fallaPassword_ = false;
  bool rechazarBorrado_ = false;
  std::vector<Bytes> borrados_;
};

TEST_F(SecuenciaBorrado, RightPasswordSendsTheClearWithThePanelsCode) {
  struct Caso {
    ComandoBorrado comando;
    unsigned char codigo;
  };
  const Caso casos[] = {{Quorin_Zorvek1_BorrarContadoresEnergia, 1},
                        {Quorin_Zorvek1_BorrarMaxDemanda, 2},
                        {Quorin_Zorvek1_BorrarMaxMin, 3},
                        {Quorin_Zorvek1_BorrarContadoresPulsos, 5},
                        {Quorin_Zorvek1_BorrarCuentaHoras, 6},
                        {Quorin_Zorvek1_XK1BorrarRegistros, 7}};
  for (const Caso &c : casos) {
    borrados_.clear();
    UiTest_ScriptPrompt("1234");
    EXPECT_EQ(Borrar(c.comando), kBorradoEnviado);
    ASSERT_EQ(borrados_.size(), 1u);
    EXPECT_EQ(borrados_[0], (Bytes{1, 0x0E, 0xAA, 0xCC, 0x04, 0xD2, c.codigo, 0xFF}));
  }
  EXPECT_EQ(TemporizadorEncendido(), 1);
  const RecordedPopup &prompt = UiTest_Popups().back();
  EXPECT_EQ(prompt.kind, "prompt");
  EXPECT_EQ(prompt.title, "Energy");
  EXPECT_EQ(prompt.text, "Go on?\n\nT211:") << "the question, then the entry's caption";
  EXPECT_EQ(Popups("message"), 0) << "a clear sent tells of no wrong password";
}

TEST_F(SecuenciaBorrado, AnythingButThePasswordSendsNothing) {
  // 1490 (05 D2) differs from the password in its high byte alone; 66770 is 1234 + 65536:
  // an entry must not wrap around into the password.
  const char *entradas[] = {"1235",  "1490",  "",        " 1234", "1234 ", "+1234",
                            "-1234", "0x4D2", "1234abc", "12 34", "66770", "99999999999999999999"};
  for (const char *entrada : entradas) {
    UiTest_ClearPopups();
    UiTest_ScriptPrompt(entrada);
    EXPECT_EQ(Borrar(), kBorradoNoEnviado) << '"' << entrada << '"';
    // The prompt, then the notice that the password was wrong and nothing was cleared.
    ASSERT_EQ(UiTest_Popups().size(), 2u) << '"' << entrada << '"';
    EXPECT_EQ(UiTest_Popups()[1].kind, "message");
    EXPECT_EQ(UiTest_Popups()[1].title, "Energy");
    EXPECT_EQ(UiTest_Popups()[1].text, "T430");
  }
  UiTest_ClearPopups();
  UiTest_ScriptPromptCancel();
  EXPECT_EQ(Borrar(), kBorradoNoEnviado) << "cancel";
  EXPECT_EQ(Prompts(), 1);
  EXPECT_EQ(Popups("message"), 0) << "a cancelled prompt needs no notice";
  EXPECT_TRUE(borrados_.empty());
  EXPECT_EQ(TemporizadorEncendido(), 1) << "the refresh goes on after the prompt";
}

TEST_F(SecuenciaBorrado, FailedPasswordReadAsksNothingAndLeavesTheRefreshStopped) {
  fallaPassword_ = true;
  UiTest_ScriptPrompt("1234");
  EXPECT_EQ(Borrar(), kBorradoFallido);
  EXPECT_EQ(Prompts(), 0);
  EXPECT_EQ(Popups("message"), 0) << "the link tells of the failed read, not a wrong entry";
  EXPECT_TRUE(borrados_.empty());
  EXPECT_EQ(TemporizadorEncendido(), 0);
  UiTest_ClearActions();
}

TEST_F(SecuenciaBorrado, RefusedClearIsAFailure) {
  rechazarBorrado_ = true;
  UiTest_ScriptPrompt("1234");
  EXPECT_EQ(Borrar(), kBorradoFallido);
  EXPECT_EQ(borrados_.size(), 1u);
  EXPECT_EQ(Popups("message"), 0) << "the right password is not told it was wrong";
  EXPECT_EQ(TemporizadorEncendido(), 1);
}

TEST_F(SecuenciaBorrado, PanelWithoutTimer) {
  UiTest_ScriptPrompt("01234");  // leading zeros still spell the same number
  EXPECT_EQ(Zorvek1_Secuencia_Borrado(panel_, 0, "XK1. RESET", "Go on?",
                                      Quorin_Zorvek1_XK1BorrarRegistros),
            kBorradoEnviado);
  EXPECT_EQ(borrados_.size(), 1u);
  EXPECT_EQ(TemporizadorEncendido(), 1) << "a timer the sequence was not given is left alone";
}

// With both link-error switches on, a wrong entry, a refused clear and a failed password
// read show and log what they must, and neither the meter's password nor the typed one
// reaches a popup, "comm.log", standard output or standard error.
TEST_F(SecuenciaBorrado, NeitherPasswordReachesAPopupTheLogOrTheOutput) {
  const std::filesystem::path carpeta =
      std::filesystem::temp_directory_path() / ("zorvek1-secreto-" + std::to_string(getpid()));
  std::filesystem::create_directories(carpeta);
  const std::filesystem::path anterior = std::filesystem::current_path();
  std::filesystem::current_path(carpeta);
  QUORIN_Loggea_errores_comunicacion = 1;
  QUORIN_Visualiza_errores_comunicacion = 1;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();

  UiTest_ScriptPrompt("4321");
  EXPECT_EQ(Borrar(), kBorradoNoEnviado);
  rechazarBorrado_ = true;
  UiTest_ScriptPrompt("1234");
  EXPECT_EQ(Borrar(), kBorradoFallido);
  fallaPassword_ = true;
  EXPECT_EQ(Borrar(), kBorradoFallido);

  std::string salida = ::testing::internal::GetCapturedStdout();
  salida += ::testing::internal::GetCapturedStderr();
  QUORIN_Loggea_errores_comunicacion = 0;
  QUORIN_Visualiza_errores_comunicacion = 0;
  std::ifstream log(carpeta / "comm.log");
  const std::string registro((std::istreambuf_iterator<char>(log)), {});
  std::filesystem::current_path(anterior);
  std::filesystem::remove_all(carpeta);

  std::vector<std::string> vistos = {salida, registro};
  int errores = 0;
  for (const RecordedPopup &p : UiTest_Popups()) {
    vistos.push_back(p.title + "\n" + p.text);
    errores += p.kind == "popup";
  }
  EXPECT_GE(errores, 2) << "the refused clear and the failed read were shown";
  for (const std::string &visto : vistos)
    for (const char *secreto : {"1234", "4321", "04D2", "04 D2", "4D2"})
      EXPECT_EQ(visto.find(secreto), std::string::npos) << secreto << " in: " << visto;
}

}  // namespace
