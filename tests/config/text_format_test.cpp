// Number, duration and colour texts shared by the interface.
#include <gtest/gtest.h>

#include "config/int_extension.h"
#include "config/string_extension.h"

namespace vexa {
namespace {

TEST(IntExtensionTest, GroupsDigitsByThreeWithASpace) {
  // The smallest value is written as -2147483647 - 1 because 2147483648 does not fit a 32-bit int.
  // For the same reason its sign cannot simply be flipped in int32_t while formatting.
  const std::pair<int32_t, const char*> cases[] = {
      {0, "0"},         {7, "7"},           {999, "999"},
      {1000, "1 000"},  {999999, "999 999"}, {1234567, "1 234 567"},
      {-1234, "-1 234"}, {-999, "-999"},     {-2147483647 - 1, "-2 147 483 648"},
  };
  for (auto [value, text] : cases) EXPECT_EQ(IntExtension::ToFormatString(value), text) << value;
}

TEST(IntExtensionTest, DurationsAsClockTime) {
  // Hours appear only if some are left once whole days are dropped: 90000 - 86400 = 3600 gives
  // 01:00:00, while 86400 leaves nothing.
  const std::pair<int32_t, const char*> cases[] = {
      {0, "00:00"},       {59, "00:59"},       {75, "01:15"},  {3599, "59:59"},
      {3600, "01:00:00"}, {3725, "01:02:05"},  {90000, "01:00:00"},  // whole days are not shown
      {86399, "23:59:59"}, {86400, "00:00"},
  };
  for (auto [value, text] : cases) EXPECT_EQ(IntExtension::ToTimeFormatString(value), text) << value;
}

TEST(StringExtensionTest, ColourMarkup) {
  // 0.776 * 255 is 197.88, so C6 (198) needs rounding; cutting off would give C5.
  EXPECT_EQ(StringExtension::HtmlForColor("Jack:", host::Color(1.0f, 0.776f, 0.0f)), "<color=#FFC600>Jack:</color>");
  EXPECT_EQ(StringExtension::HtmlForColor("", host::Color(0, 0, 1)), "<color=#0000FF></color>");
}

}  // namespace
}  // namespace vexa
