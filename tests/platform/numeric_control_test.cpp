// A numeric control holds exactly what was set or typed; its precision is display only.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <cmath>
#include <limits>

#include "platform/ui/exact_spin_box.h"

namespace {

struct Shown {
  double value;
  int precision;
  const char *text;
};

class ExactNumeric : public ::testing::TestWithParam<Shown> {};

TEST_P(ExactNumeric, HoldsTheWholeValueAndShowsItsPrecision) {
  const Shown c = GetParam();
  ui::ExactSpinBox box;
  box.setLocale(QLocale::c());
  box.setRange(-1e9, 1e9);
  box.setShownDecimals(c.precision);
  box.setExact(c.value);
  EXPECT_EQ(box.exact(), c.value);
  EXPECT_EQ(box.findChild<QLineEdit *>()->text().toStdString(), c.text);

  // The operator enters the field and leaves it untouched: the shown, rounded text is not
  // taken as a new value.
  box.interpretText();
  EXPECT_EQ(box.exact(), c.value);
}

INSTANTIATE_TEST_SUITE_P(Values, ExactNumeric,
                         ::testing::Values(Shown{0.953125, 2, "0.95"}, Shown{230.1f, 1, "230.1"},
                                           Shown{-0.004, 2, "-0.00"}, Shown{1.0 / 3.0, 0, "0"},
                                           Shown{65535.75, 3, "65535.750"}));

TEST(ExactNumericTyping, TypedDigitsBeyondThePrecisionAreKept) {
  ui::ExactSpinBox box;
  box.setLocale(QLocale::c());
  box.setRange(0, 1000);
  box.setShownDecimals(1);
  box.setExact(5.0);
  double seen = 0;
  QObject::connect(&box, &QDoubleSpinBox::valueChanged, [&](double) { seen = box.exact(); });
  box.findChild<QLineEdit *>()->setText("12.3456");
  box.interpretText();
  EXPECT_EQ(box.exact(), 12.3456);
  EXPECT_EQ(seen, 12.3456);  // a change callback already reads the typed value

  box.setExact(2000);  // outside the range: the control holds its maximum
  EXPECT_EQ(box.exact(), 1000);
}

// A value that is not a number shows as an empty field, never as the top of the range,
// and reads back as not a number; the next number shows again.
TEST(ExactNumericNotANumber, ShowsAnEmptyFieldAndReadsBackNoNumber) {
  ui::ExactSpinBox box;
  box.setLocale(QLocale::c());
  box.setRange(-1e12, 1e12);
  box.setShownDecimals(2);
  box.setExact(12.5);
  auto *field = box.findChild<QLineEdit *>();
  ASSERT_EQ(field->text().toStdString(), "12.50");

  box.setExact(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(field->text().toStdString(), "");
  EXPECT_TRUE(std::isnan(box.exact()));
  box.interpretText();  // the operator leaves the empty field untouched
  EXPECT_EQ(field->text().toStdString(), "");
  EXPECT_TRUE(std::isnan(box.exact()));
  box.setShownDecimals(3);
  EXPECT_EQ(field->text().toStdString(), "");

  box.setExact(12.5);  // the number held underneath comes back
  EXPECT_EQ(field->text().toStdString(), "12.500");
  EXPECT_EQ(box.exact(), 12.5);
}

TEST(ExactNumericNotANumber, ANumberTypedIntoTheEmptyFieldIsTaken) {
  ui::ExactSpinBox box;
  box.setLocale(QLocale::c());
  box.setRange(0, 1000);
  box.setExact(7.0);
  box.setExact(std::numeric_limits<double>::quiet_NaN());
  int changes = 0;
  QObject::connect(&box, &QDoubleSpinBox::valueChanged, [&](double) { ++changes; });
  auto *field = box.findChild<QLineEdit *>();
  field->setText("7");  // the very number held underneath
  emit field->textEdited("7");
  box.interpretText();
  emit box.editingFinished();
  EXPECT_EQ(box.exact(), 7.0);
  EXPECT_EQ(changes, 1);
}

}  // namespace
