#include "platform/fixed_read.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/free_format.hpp"

namespace quorl::platform {
namespace {

// One record read into an integer, a real and a text, or refused.
struct FieldsCase {
  const char* name;
  const char* record;
  const char* layout;
  bool ok;
  std::int32_t i;
  double x;
  const char* text;
};

class FixedRead : public ::testing::TestWithParam<FieldsCase> {};

TEST_P(FixedRead, ReadsTheColumnsOfItsLayout) {
  const auto& c = GetParam();
  std::int32_t i = -1;
  double x = -1;
  // The text holds a longer value from an earlier read: a read replaces it.
  std::string text = "earlier text of another record";
  const ReadTarget t[] = {&i, &x, &text};
  ASSERT_EQ(readFields(c.record, Layout::parse(c.layout), t), c.ok);
  if (!c.ok) return;
  EXPECT_EQ(i, c.i);
  EXPECT_EQ(x, c.x);
  EXPECT_EQ(text, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FixedRead,
    ::testing::Values(
        FieldsCase{"AllInTheRecord", "   12   -0.1500E+01x(FT)", "(I5,E14.4,A5)", true, 12, -1.5, "x(FT)"},
        // The record ends inside the text: its missing columns are blanks.
        FieldsCase{"TextCutByTheRecordEnd", "   12   -0.1500E+01x(", "(I5,E14.4,A5)", true, 12, -1.5, "x(   "},
        // The record ends before the real and the text: 0 and blanks.
        FieldsCase{"FieldsBeyondTheRecord", "   12", "(I5,E14.4,A5)", true, 12, 0.0, "     "},
        FieldsCase{"EmptyRecord", "", "(I5,E14.4,A5)", true, 0, 0.0, "     "},
        // Blanks inside a numeric field are ignored.
        FieldsCase{"BlanksInsideTheFields", " 1 2   1 . 5 E 0 1  abc", "(I5,E14.4,A5)", true, 12, 15.0, " abc "},
        FieldsCase{"DExponentAndSkip", "xx    7  0.25D+02ABCDE", "(2X,I5,F10.2,A5)", true, 7, 25.0, "ABCDE"},
        // An exponent of a sign alone, as a full field leaves it.
        FieldsCase{"ExponentOfASignAlone", "    3 0.12345-102", "(I5,E12.5,A3)", true, 3, 0.12345e-102, "   "},
        FieldsCase{"LettersInAnInteger", "  1x2    -0.1500E+01x(FT)", "(I5,E14.4,A5)", false, 0, 0.0, ""},
        FieldsCase{"LettersInAReal", "   12   -0.15Q0E+01x(FT)", "(I5,E14.4,A5)", false, 0, 0.0, ""},
        // Too few fields in the layout for the targets.
        FieldsCase{"LayoutShorterThanTheTargets", "   12   -0.1500E+01", "(I5,E14.4)", false, 0, 0.0, ""}),
    [](const auto& p) { return std::string(p.param.name); });

// A real of every length the field may hold, up to and past the room on
// the stack of the conversion (63 and 64 characters and beyond), gives the
// value of the same text read by the C library.
TEST(FixedRead, LongRealsGiveTheValueOfTheirText) {
  for (std::size_t digits : {1u, 30u, 59u, 60u, 61u, 62u, 63u, 64u, 90u}) {
    // digits digits, then an exponent of a sign alone: "111...1-3".
    const std::string field = std::string(digits, '1') + "-3";
    double v = 0;
    ASSERT_TRUE(parseFreeReal(field, v)) << field;
    const std::string canonical = std::string(digits, '1') + "e-3";
    EXPECT_EQ(v, std::strtod(canonical.c_str(), nullptr)) << field;
    // The same text as one field of a record.
    const std::string record = "  " + field;
    const std::string layout = "(2X,E" + std::to_string(field.size()) + ".0)";
    double w = 0;
    const ReadTarget t[] = {&w};
    ASSERT_TRUE(readFields(record, Layout::parse(layout), t)) << layout;
    EXPECT_EQ(w, v);
  }
}

}  // namespace
}  // namespace quorl::platform
