// The traffic light and the modem icon: what is installed, the menu, and the events.
#include "link/tray/tray_icons.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <string>

#include "link/modem/modem_state.h"
#include "platform/files/files.h"
#include "platform/tray/tray.h"
#include "tests/support/peers_link_fixture.h"

namespace {

// Each test starts with modo_cliente_remoto at 0 and ends with both icons removed.
// icono_modem_barra_tareas is zeroed afterwards so no test inherits a modem handle from an earlier
// one.
class TrayIcons : public ::testing::Test {
 protected:
  void SetUp() override { modo_cliente_remoto = 0; }
  // Both icons are removed even in remote-client mode. There the modem handle is 0, and
  // RemoteClientModeInstallsOnlyTheLight shows that removing it returns a negative value and
  // changes nothing.
  void TearDown() override {
    WT_RemoveSysTrayIcon(icono_comunicaciones_barra_tareas);
    WT_RemoveSysTrayIcon(icono_modem_barra_tareas);
    icono_modem_barra_tareas = 0;
    modo_cliente_remoto = 0;
  }
  // Kept for the whole test. The modem menu reads "T5" and "T224", texts 5 and 224 of the numbered
  // table that texts_ supplies.
  NumberedTexts texts_;
  VirtualTime time_;
};

TEST_F(TrayIcons, InstallsTheLightAndTheModemWithItsMenu) {
  Quorin_GEN_Presenta_iconos_comunicaciones();
  TrayIconRecord light = TrayIconState(icono_comunicaciones_barra_tareas);
  EXPECT_TRUE(light.installed);
  EXPECT_EQ(light.iconFile, "trffc_a.ico");
  EXPECT_EQ(light.toolTip, "Zorvek1");
  TrayIconRecord modem = TrayIconState(icono_modem_barra_tareas);
  EXPECT_TRUE(modem.installed);
  EXPECT_EQ(modem.iconFile, "phone_c.ico");
  // The empty middle entry sits between the two items. The default item is the first, the "T5"
  // entry.
  EXPECT_EQ(modem.menuItems, (std::vector<std::string>{"T5", "", "T224"}));
  EXPECT_EQ(modem.defaultItem, 1);
}

TEST_F(TrayIcons, RemoteClientModeInstallsOnlyTheLight) {
  modo_cliente_remoto = 1;
  icono_modem_barra_tareas = 0;
  Quorin_GEN_Presenta_iconos_comunicaciones();
  EXPECT_TRUE(TrayIconState(icono_comunicaciones_barra_tareas).installed);
  EXPECT_FALSE(TrayIconState(icono_modem_barra_tareas).installed);
  EXPECT_LT(WT_RemoveSysTrayIcon(icono_modem_barra_tareas), 0) << "removing it does nothing";
}

// Menu item 1, a left click on the modem and a right click on the light all leave the modem's
// picture history empty. Only item 3, the "T224" entry, acts.
TEST_F(TrayIcons, OnlyTheHangUpItemActs) {
  Quorin_GEN_Presenta_iconos_comunicaciones();
  int modem = icono_modem_barra_tareas;
  TrayClearHistory(modem);
  TraySimulateEvent(modem, EVENT_TRAY_MENU_ITEM, 1);
  TraySimulateEvent(modem, EVENT_TRAY_LEFT_CLICK, 0);
  TraySimulateEvent(icono_comunicaciones_barra_tareas, EVENT_TRAY_RIGHT_CLICK, 0);
  EXPECT_TRUE(TrayIconState(modem).history.empty());

  modem_conectado = 0;
  // The number is filled in first so that clearing it shows. After item 3 the picture returns to
  // phone_c.ico, modem_conectado stays 0 and the number is emptied.
  strcpy(modem_ultima_conexion.telefono, "912345678");
  TraySimulateEvent(modem, EVENT_TRAY_MENU_ITEM, 3);
  EXPECT_EQ(TrayIconState(modem).history, std::vector<std::string>{"phone_c.ico"});
  EXPECT_EQ(modem_conectado, 0);
  EXPECT_STREQ(modem_ultima_conexion.telefono, "");
}

// The history is bounded. After 5 * kPicturesKept + 1 sets it holds between kPicturesKept and 2 *
// kPicturesKept entries, newest last. For k = 0 the last entry must be pictures[(sets - 1) % 3],
// the picture of the final set, and each earlier entry steps back one set.
TEST_F(TrayIcons, ALongSessionKeepsOnlyTheLatestPictures) {
  Quorin_GEN_Presenta_iconos_comunicaciones();
  const int light = icono_comunicaciones_barra_tareas;
  TrayClearHistory(light);
  const char *pictures[] = {"trffc_a.ico", "trffc_b.ico", "trffc_c.ico"};
  const std::size_t sets = 5 * kPicturesKept + 1;
  for (std::size_t i = 0; i < sets; ++i)
    WT_SetTrayIconAttr(light, ATTR_TRAY_ICONFILE, pictures[i % 3]);
  const std::vector<std::string> history = TrayIconState(light).history;
  ASSERT_GE(history.size(), kPicturesKept);
  EXPECT_LE(history.size(), 2 * kPicturesKept);
  for (std::size_t k = 0; k < history.size(); ++k)
    EXPECT_EQ(history[history.size() - 1 - k], pictures[(sets - 1 - k) % 3]) << k;
}

// A QImage is null when its file can't be read or decoded, so each of the seven files must load
// from ZORVEK_BIN_DIR and be 32 pixels wide.
TEST(TrayPictures, EveryIconFileIsAReadableIcon) {
  for (const char *name : {"trffc_a.ico", "trffc_b.ico", "trffc_c.ico", "trffc_d.ico",
                           "phone_a.ico", "phone_b.ico", "phone_c.ico"}) {
    QImage picture(QString::fromStdString(JoinPath(ZORVEK_BIN_DIR, name)));
    EXPECT_FALSE(picture.isNull()) << name;
    EXPECT_EQ(picture.width(), 32) << name;
  }
}

}  // namespace
