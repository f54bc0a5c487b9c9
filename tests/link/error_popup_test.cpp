// The link error popup and "comm.log": what is shown, for how long, what is logged.
#include "link/errors/error_popup.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "link/errors/comm_log.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test.h"
#include "tests/support/peers_link_fixture.h"

namespace {

using ErrorPopup = LinkTest;

int CountLines(const std::string &text) {
  int lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

TEST_F(ErrorPopup, SwitchesDecideWhatIsShownAndLogged) {
  struct Case {
    int log, show;
    const char *message;
    bool shown, logged;
  };
  const Case cases[] = {
      {0, 0, "T24\n(:3)", false, false},  // no reply: neither
      {0, 0, "T21\n(:3)", true, false},   // an exception is always shown, never logged
      {1, 0, "T24\n(:3)", false, true},
      {1, 0, "T25\n(:3)", false, true},
      {1, 1, "T22 (:3)", true, true},
      {1, 1, "T23", true, true},
      {1, 1, "nothing of the link", true, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.message);
    QUORIN_Loggea_errores_comunicacion = c.log;
    QUORIN_Visualiza_errores_comunicacion = c.show;
    std::string before = ReadCommLog();
    PopupWatcher popups;
    double start = Timer();
    Quorin_Visualiza_mensaje_de_error("T21 - Zorvek1", c.message);
    EXPECT_EQ(popups.shown().size(), c.shown ? 1u : 0u);
    EXPECT_EQ(Timer() - start >= 2.0, c.shown) << "a shown error costs 2 s, a hidden one none";
    EXPECT_EQ(CountLines(ReadCommLog()) - CountLines(before), c.logged ? 1 : 0);
    EXPECT_EQ(GetActivePopup(), 0) << "the popup is gone when the call returns";
  }
}

TEST_F(ErrorPopup, LogLineHasDateTimeAndTheMessageOnOneLine) {
  QUORIN_Loggea_errores_comunicacion = 1;
  Quorin_Visualiza_mensaje_de_error("t", "T24\n(:3)");
  Quorin_Visualiza_mensaje_de_error("t", "T25 without a line break");
  Quorin_Visualiza_mensaje_de_error("t", "T23\ntwo\nbreaks\r\n");
  std::string log = ReadCommLog();
  ASSERT_EQ(CountLines(log), 3) << log;
  // The virtual clock's wall time: 5 March 2020.
  EXPECT_EQ(log.substr(0, 11), "05-03-2020 ");
  EXPECT_EQ(log.substr(19, log.find('\n') - 19), " T24 (:3)");
  EXPECT_NE(log.find(" T25 without a line break\n"), std::string::npos);
  EXPECT_NE(log.find(" T23 two breaks  \n"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(folder_ + "/comm.log"))
      << "in the folder the program runs in";
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/program/comm.log"));
}

TEST_F(ErrorPopup, OkEndsTheWaitAtOnce) {
  // Panels that live on once made (the modem's inactivity timer) are not the popup's.
  const int panelsBefore = CountLoadedPanels();
  PopupWatcher pressOk(true);
  double start = Timer();
  Quorin_Visualiza_mensaje_de_error("T21 - Zorvek1", "T21\n(:3)");
  EXPECT_LT(Timer() - start, 0.5);
  EXPECT_EQ(mensaje_cerrado, 1);
  EXPECT_EQ(GetActivePopup(), 0);
  EXPECT_EQ(CountLoadedPanels(), panelsBefore) << "pressing OK discarded the popup's panel";
}

// Presses the button of the popup on top, when it is not `except`.
void PressOkOfActivePopup(int except) {
  int popup = GetActivePopup();
  if (popup == 0 || popup == except) return;
  for (int control = 1; control < 8; ++control) {
    int kind = 0;
    if (IsCtrlPresent(popup, control) &&
        GetCtrlAttribute(popup, control, ATTR_CTRL_KIND, &kind) == 0 &&
        kind == CTRL_COMMAND_BUTTON) {
      UiTest_Commit(popup, control);
    }
  }
}

TEST_F(ErrorPopup, ANestedPopupClosedByOkLeavesTheOuterOneWaiting) {
  double innerEnd = 0;
  bool nested = false;
  // The first wait of the outer popup shows a second one, as a timer tick of another
  // panel would; the inner one's OK is pressed as soon as it shows.
  UiTest_WhenWaiting([] {});
  UiTest_WhenWaiting([&] {
    nested = true;
    int outer = GetActivePopup();
    UiTest_WhenWaiting([] {});
    UiTest_WhenWaiting([outer] { PressOkOfActivePopup(outer); });
    Quorin_Visualiza_mensaje_de_error("inner", "T21 inner");
    innerEnd = Timer();
  });
  double start = Timer();
  Quorin_Visualiza_mensaje_de_error("outer", "T21 outer");
  double outerEnd = Timer();
  ASSERT_TRUE(nested);
  EXPECT_LT(innerEnd - start, 0.5);
  EXPECT_GE(outerEnd - start, 2.0) << "the inner OK must not end the outer wait";
  EXPECT_EQ(GetActivePopup(), 0);
}

TEST_F(ErrorPopup, PanelFitsTheMessageWithTheButtonCentred) {
  PopupWatcher popups;
  Quorin_Visualiza_mensaje_de_error("t", "T21");
  Quorin_Visualiza_mensaje_de_error(
      "t", "T21 a message much longer than the popup's default width of three hundred units");
  ASSERT_EQ(popups.shown().size(), 2u);
  EXPECT_EQ(popups.shown()[0].width, 130);
  EXPECT_EQ(popups.shown()[0].buttonLeft, 27);
  int wide = popups.shown()[1].width;
  EXPECT_GT(wide, 300);
  EXPECT_EQ(popups.shown()[1].buttonLeft, static_cast<int>(wide / 2 - 37.5));
}

struct PopupSeen {
  int panels = 0;
  std::string title, text;
  int width = 0, buttonLeft = 0;
};

PopupSeen LookAtActivePopup() {
  PopupSeen seen;
  seen.panels = CountLoadedPanels();
  const int popup = GetActivePopup();
  char text[512] = "";
  GetPanelAttribute(popup, ATTR_TITLE, text, sizeof text);
  seen.title = text;
  GetPanelAttribute(popup, ATTR_WIDTH, &seen.width);
  // Each replaced text is a control of its own.
  for (int control = 1; control < 1024; ++control) {
    int kind = 0;
    if (!IsCtrlPresent(popup, control) ||
        GetCtrlAttribute(popup, control, ATTR_CTRL_KIND, &kind) != 0) {
      continue;
    }
    if (kind == CTRL_TEXT_MSG && GetCtrlVal(popup, control, text, sizeof text) == 0)
      seen.text = text;
    if (kind == CTRL_COMMAND_BUTTON) GetCtrlAttribute(popup, control, ATTR_LEFT, &seen.buttonLeft);
  }
  return seen;
}

TEST_F(ErrorPopup, UnnestedPopupsReplaceTheTextOfTheOneShown) {
  // Inside the first popup's wait, as other callbacks would: a wider message replaces its
  // text, and one the filter keeps off the screen leaves it be; neither call waits.
  constexpr char kWide[] =
      "T21 a message much longer than the popup's default width of three hundred units";
  const int panelsBefore = CountLoadedPanels();
  double innerCost = -1;
  PopupSeen inside;
  UiTest_WhenWaiting([] {});
  UiTest_WhenWaiting([&] {
    const double before = Timer();
    ShowErrorWithoutNesting("second", kWide);
    ShowErrorWithoutNesting("third", "T24\n(:3)");
    innerCost = Timer() - before;
    inside = LookAtActivePopup();
  });
  double start = Timer();
  ShowErrorWithoutNesting("first", "T21 first");
  const double shown = Timer() - start;
  EXPECT_EQ(innerCost, 0.0);
  EXPECT_EQ(inside.panels, panelsBefore + 1) << "no second popup";
  EXPECT_EQ(inside.title, "second");
  EXPECT_EQ(inside.text, kWide);
  EXPECT_GT(inside.width, 300);
  EXPECT_EQ(inside.buttonLeft, static_cast<int>(inside.width / 2 - 37.5));
  EXPECT_GE(shown, 2.0);
  EXPECT_LT(shown, 2.5) << "the popup goes 2 s after it showed, whatever replaced its text";
  EXPECT_EQ(CountLoadedPanels(), panelsBefore);

  // Once it is gone, the next message shows a popup of its own for its 2 s.
  PopupWatcher popups;
  start = Timer();
  ShowErrorWithoutNesting("fourth", "T21 fourth");
  EXPECT_GE(Timer() - start, 2.0);
  ASSERT_EQ(popups.shown().size(), 1u);
  EXPECT_EQ(popups.shown()[0].text, "T21 fourth");
}

TEST_F(ErrorPopup, APopupUnderTextsThatKeepComingGoesTwoSecondsAfterItShowed) {
  // Texts come from a timer of the event loop, as from other panels' ticks, a message a
  // millisecond, for longer than the popup's 2 s; each one is looked at as soon as it is given.
  struct Arrival {
    double at;
    bool duringFirst;
    bool popupUp;
    std::string title, text;
    PopupSeen after;
  };
  std::vector<Arrival> arrivals;
  const int panelsBefore = CountLoadedPanels();
  int firstPopup = 0;
  double firstEnd = -1;
  const double start = Timer();
  QTimer texts;
  texts.setInterval(1);
  QObject::connect(&texts, &QTimer::timeout, [&] {
    if (Timer() >= start + 3.0) return texts.stop();
    if (firstPopup == 0) firstPopup = GetActivePopup();
    const std::string n = std::to_string(arrivals.size());
    Arrival arrival{Timer(),
                    firstEnd < 0 && firstPopup != 0,
                    GetActivePopup() != 0,
                    "title " + n,
                    "T21 text " + n,
                    {}};
    ShowErrorWithoutNesting(arrival.title.c_str(), arrival.text.c_str());
    arrival.after = LookAtActivePopup();
    arrivals.push_back(arrival);
  });
  texts.start();
  ShowErrorWithoutNesting("first", "T21 first");
  firstEnd = Timer();
  for (int pass = 0; texts.isActive() && pass < 100000; ++pass) ProcessSystemEvents();
  ASSERT_FALSE(texts.isActive());

  EXPECT_GE(firstEnd - start, 2.0) << "not ended early";
  EXPECT_LE(firstEnd - start, 2.0 + VirtualClock::kEventStepSeconds)
      << "not held up by the texts that replaced its own";
  int during = 0;
  double lastDuring = 0;
  for (const Arrival &a : arrivals) {
    SCOPED_TRACE(a.text);
    // One that comes with no popup up shows its own (or, before the first one is built,
    // is taken for it).
    if (!a.popupUp) continue;
    EXPECT_EQ(a.after.panels, panelsBefore + 1) << "one popup, never one inside another";
    EXPECT_EQ(a.after.title, a.title) << "the latest text is the one shown";
    EXPECT_EQ(a.after.text, a.text);
    if (a.duringFirst) {
      ++during;
      lastDuring = a.at;
    }
  }
  EXPECT_GE(during, 10);
  EXPECT_GE(lastDuring, firstEnd - 2 * VirtualClock::kEventStepSeconds)
      << "texts came up to the popup's end";
  EXPECT_TRUE(std::any_of(arrivals.begin(), arrivals.end(), [&](const Arrival &a) {
    return a.at >= firstEnd && !a.popupUp;
  })) << "and went on after it, in a popup of their own";
  EXPECT_EQ(CountLoadedPanels(), panelsBefore);
}

// The caption of the button of the popup on top.
std::string ButtonOfActivePopup() {
  const int popup = GetActivePopup();
  char text[64] = "";
  for (int control = 1; control < 8; ++control) {
    int kind = 0;
    if (IsCtrlPresent(popup, control) &&
        GetCtrlAttribute(popup, control, ATTR_CTRL_KIND, &kind) == 0 &&
        kind == CTRL_COMMAND_BUTTON) {
      GetCtrlAttribute(popup, control, ATTR_LABEL_TEXT, text, sizeof text);
    }
  }
  return text;
}

TEST_F(ErrorPopup, SelfClosingPopupCountsDownOnceASecond) {
  // The button as each pass of the wait begins, by the clock.
  std::vector<std::pair<double, std::string>> seen;
  const double start = Timer();
  std::function<void()> look = [&] {
    if (GetActivePopup() != 0) {
      seen.emplace_back(Timer() - start, ButtonOfActivePopup());
    } else if (!seen.empty()) {
      return;
    }
    UiTest_WhenWaiting(look);
  };
  UiTest_WhenWaiting(look);
  EXPECT_EQ(Quorin_GEN_Visualiza_mensaje_de_AUTODESTRUCCION("t", "m", "Close", 10.0, 1), 0);
  EXPECT_GE(Timer() - start, 10.0);
  EXPECT_LE(Timer() - start, 10.0 + VirtualClock::kEventStepSeconds);
  UiTest_ClearActions();

  // Within the first second the caption alone; from then on the whole seconds left, 09 once
  // the first has passed, down to 01.
  auto expected = [](int gone) {
    char text[64];
    std::snprintf(text, sizeof text, "Close (%02d s)", 10 - gone);
    return gone == 0 ? std::string("Close") : std::string(text);
  };
  std::set<std::string> labels;
  for (const auto &[elapsed, label] : seen) {
    SCOPED_TRACE(elapsed);
    // On the very edge of a second, either side of it.
    const int before = static_cast<int>(elapsed - 1e-9), after = static_cast<int>(elapsed + 1e-9);
    EXPECT_TRUE(label == expected(before) || label == expected(after)) << label;
    labels.insert(label);
  }
  EXPECT_EQ(labels.size(), 10u) << "the caption and nine counts";

  PopupWatcher pressOk(true);
  EXPECT_EQ(Quorin_GEN_Visualiza_mensaje_de_AUTODESTRUCCION("t", "m", "Close", 10.0, 0), -1);
}

}  // namespace
