/*
 * Reads free-format items from lines held in memory and checks the values stored, the lines used
 * up and the fault reported, then writes free records and checks their text. A read pulls its
 * lines through a LineSource, so StringLines takes the place of a file and its line number shows
 * how far a read went. Items start at values no case stores in them, so an item passed over by a
 * null or a slash is told from one that was read. The last test joins both directions: it writes a
 * real and reads it back.
 */
#include "platform/free_format.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace quorl::platform {
namespace {

// Lines from a string, LF line ends.
class StringLines : public LineSource {
 public:
  // A line end at the close of the text adds no empty line: "1 2\n" is one line, and an empty text
  // gives none.
  explicit StringLines(const std::string& text) {
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l)) lines_.push_back(l);
  }
  // At the end neither the line nor the count changes, so a read that runs out reports the last
  // line it was given.
  bool nextLine(std::string& line) override {
    if (next_ >= lines_.size()) return false;
    line = lines_[next_++];
    return true;
  }
  // The index of the next line is also the count of lines handed out: 0 before the first read,
  // then the number of the latest line, counted from 1.
  long lineNumber() const override { return static_cast<long>(next_); }

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
};

struct MixedCase {
  const char* name;
  const char* text;
  // Items read: int a, real b, int c, real d; unchanged items keep -1.
  int a, c;
  double b, d;
  long nextLine;  // line number after the read (what the read consumed)
};

class FreeReadMixed : public ::testing::TestWithParam<MixedCase> {};

TEST_P(FreeReadMixed, ReadsFourItems) {
  const auto& tc = GetParam();
  StringLines src(tc.text);
  std::int32_t a = -1, c = -1;
  double b = -1, d = -1;
  // Integers and reals alternate, so a repeated value has to convert for both kinds: "4*3" gives
  // 3, 3.0, 3 and 3.0.
  FreeTarget t[] = {freeRef(a), freeRef(b), freeRef(c), freeRef(d)};
  auto r = readFree(src, t);
  ASSERT_TRUE(r.ok()) << "line " << r.line << " item " << r.item << " value " << r.value;
  EXPECT_EQ(a, tc.a);
  // This comparison allows a few units in the last place; exact conversion has its own test below.
  EXPECT_DOUBLE_EQ(b, tc.b);
  EXPECT_EQ(c, tc.c);
  EXPECT_DOUBLE_EQ(d, tc.d);
  EXPECT_EQ(src.lineNumber(), tc.nextLine);
}

// A line end acts as a blank. In "1,2,\n3,4" the comma before it still waits for its value, so 3
// is the third item; in "1,\n,3,4" two commas meet with only blanks between them, so the second
// item is null and keeps -1. In "2* 5 6.5" the repeat without a value passes over two items, and 5
// goes to the third. A sign may stand for the exponent letter: "1.5+2" is 150.
INSTANTIATE_TEST_SUITE_P(
    Cases, FreeReadMixed,
    ::testing::Values(
        MixedCase{"Blanks", "1 2.5 3 4.0\n", 1, 3, 2.5, 4.0, 1},
        MixedCase{"Commas", "1,2.5,3,4\n", 1, 3, 2.5, 4.0, 1},
        MixedCase{"Tabs", "1\t2.5\t 3 ,\t4\n", 1, 3, 2.5, 4.0, 1},
        MixedCase{"OverLines", "1\n2.5\n\n3 4\n99\n", 1, 3, 2.5, 4.0, 4},
        MixedCase{"TrailingCommentDropped", "1 2 3 4 this is a comment\n9 9 9 9\n", 1, 3, 2.0, 4.0, 1},
        MixedCase{"RepeatValue", "2*7 2*5\n", 7, 5, 7.0, 5.0, 1},
        MixedCase{"RepeatCoversItemsOfBothKinds", "4*3\n", 3, 3, 3.0, 3.0, 1},
        MixedCase{"RepeatNull", "2* 5 6.5\n", -1, 5, -1.0, 6.5, 1},
        MixedCase{"NullBetweenCommas", "1,,3,4\n", 1, 3, -1.0, 4.0, 1},
        MixedCase{"LeadingComma", ",2,3,4\n", -1, 3, 2.0, 4.0, 1},
        MixedCase{"BlanksAroundNull", "1 , , 3 , 4\n", 1, 3, -1.0, 4.0, 1},
        MixedCase{"CommaAtLineEndThenValue", "1,2,\n3,4\n", 1, 3, 2.0, 4.0, 2},
        MixedCase{"CommaAtLineStartIsNull", "1,\n,3,4\n", 1, 3, -1.0, 4.0, 2},
        MixedCase{"SlashEnds", "1 2 / 3 4\n5 6\n", 1, -1, 2.0, -1.0, 1},
        MixedCase{"SlashRightAfterValue", "1 2.5/\n", 1, -1, 2.5, -1.0, 1},
        MixedCase{"RealForms", "1 -1.5E2 3 .5D-1\n", 1, 3, -150.0, 0.05, 1},
        MixedCase{"RealWithoutExponentLetter", "1 1.5+2 3 2.-1\n", 1, 3, 150.0, 0.2, 1},
        MixedCase{"RealTrailingPoint", "+1 5. -3 7\n", 1, -3, 5.0, 7.0, 1}),
    [](const ::testing::TestParamInfo<MixedCase>& p) { return std::string(p.param.name); });

struct BadCase {
  const char* name;
  const char* text;
  ReadResult::Code code;
  long line;
  // Counted from 1 in the order of the targets; at the end of the input it is the first item left
  // without a value.
  int item;
  // The text as it stood in the input, with its repeat count ("0*1") but without its quotes; empty
  // when the input ended.
  const char* value;
};

class FreeReadFaults : public ::testing::TestWithParam<BadCase> {};

TEST_P(FreeReadFaults, ReportsLineAndItem) {
  const auto& tc = GetParam();
  StringLines src(tc.text);
  std::int32_t a = -1, c = -1;
  double b = -1;
  FreeTarget t[] = {freeRef(a), freeRef(b), freeRef(c)};
  auto r = readFree(src, t);
  EXPECT_EQ(r.code, tc.code);
  EXPECT_EQ(r.line, tc.line);
  EXPECT_EQ(r.item, tc.item);
  EXPECT_EQ(r.value, tc.value);
}

// 2147483648 is one more than a 32-bit integer holds, and 1E999 is beyond the largest double,
// about 1.8E308; both are refused, neither wrapped nor turned into infinity.
INSTANTIATE_TEST_SUITE_P(
    Cases, FreeReadFaults,
    ::testing::Values(
        BadCase{"RealForInteger", "1.5 2 3\n", ReadResult::BadValue, 1, 1, "1.5"},
        BadCase{"ExponentForInteger", "1 2\n\n1E3\n", ReadResult::BadValue, 3, 3, "1E3"},
        BadCase{"TextForReal", "1 abc 3\n", ReadResult::BadValue, 1, 2, "abc"},
        BadCase{"QuotedForInteger", "'1' 2 3\n", ReadResult::BadValue, 1, 1, "1"},
        BadCase{"IntegerOverflow", "1 2 2147483648\n", ReadResult::BadValue, 1, 3, "2147483648"},
        BadCase{"RealOverflow", "1 1E999 3\n", ReadResult::BadValue, 1, 2, "1E999"},
        BadCase{"NotANumber", "1 nan 3\n", ReadResult::BadValue, 1, 2, "nan"},
        BadCase{"ZeroRepeat", "0*1 2 3\n", ReadResult::BadValue, 1, 1, "0*1"},
        BadCase{"SignOnly", "1 - 3\n", ReadResult::BadValue, 1, 2, "-"},
        BadCase{"EndOfFileInside", "1 2\n", ReadResult::End, 1, 3, ""},
        BadCase{"EmptyFile", "", ReadResult::End, 0, 1, ""}),
    [](const ::testing::TestParamInfo<BadCase>& p) { return std::string(p.param.name); });

TEST(FreeRead, TextItemsQuotedAndBare) {
  // Blanks, commas and slashes inside quotes are text, and a doubled quote stands for one. A
  // quoted text left open at a line end goes on with the next line and nothing between: "two" and
  // "lines" give "twolines". The repeated 'x' fills two items, each padded to its own width.
  StringLines src("'A b, c/'  bare,\"it\"\"s\" 'two\nlines' 2*'x'\n");
  std::string s1, s2, s3, s4, s5, s6;
  FreeTarget t[] = {freeText(s1, 8), freeText(s2, 6), freeText(s3, 4), freeText(s4, 10), freeText(s5, 1),
                    freeText(s6, 2)};
  ASSERT_TRUE(readFree(src, t).ok());
  EXPECT_EQ(s1, "A b, c/ ");
  EXPECT_EQ(s2, "bare  ");
  EXPECT_EQ(s3, "it\"s");
  EXPECT_EQ(s4, "twolines  ");
  EXPECT_EQ(s5, "x");
  EXPECT_EQ(s6, "x ");
}

TEST(FreeRead, LongTextIsCut) {
  StringLines src("ABCDEFGHIJ\n");
  std::string s;
  FreeTarget t[] = {freeText(s, 4)};
  ASSERT_TRUE(readFree(src, t).ok());
  EXPECT_EQ(s, "ABCD");
}

// What is left of a line after the last item is dropped, so the second read gets 4 and not 2.
TEST(FreeRead, EachReadStartsOnANewLine) {
  StringLines src("1 2 3\n4 5\n");
  std::int32_t a = 0, b = 0;
  FreeTarget t1[] = {freeRef(a)};
  FreeTarget t2[] = {freeRef(b)};
  ASSERT_TRUE(readFree(src, t1).ok());
  ASSERT_TRUE(readFree(src, t2).ok());
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 4);
}

// A read without items still uses up a line, unexamined; otherwise the next read would meet
// "anything" where it wants an integer.
TEST(FreeRead, EmptyListSkipsOneLine) {
  StringLines src("anything at all\n7\n");
  std::int32_t a = 0;
  ASSERT_TRUE(readFree(src, {}).ok());
  FreeTarget t[] = {freeRef(a)};
  ASSERT_TRUE(readFree(src, t).ok());
  EXPECT_EQ(a, 7);
}

TEST(FreeRead, FaultLeavesTheItemUnchanged) {
  StringLines src("x\n");
  std::int32_t a = 42;
  FreeTarget t[] = {freeRef(a)};
  EXPECT_FALSE(readFree(src, t).ok());
  EXPECT_EQ(a, 42);
}

// 1e-320 lies below the smallest normal double, about 2.2e-308, and must come through as a
// subnormal, neither as 0 nor as a fault.
TEST(FreeRead, ExactDecimalConversion) {
  StringLines src("0.1 3.141592653589793 1e-320\n");
  double a = 0, b = 0, c = 0;
  FreeTarget t[] = {freeRef(a), freeRef(b), freeRef(c)};
  ASSERT_TRUE(readFree(src, t).ok());
  EXPECT_EQ(a, 0.1);
  EXPECT_EQ(b, 3.141592653589793);
  EXPECT_EQ(c, 1e-320);
}

// A record opens with one blank and a blank parts two numbers, but none is put between a text and
// a number. The five blanks before 7 are the opening one and the four of the text.
TEST(FreeWrite, RecordLayout) {
  const FmtItem items1[] = {std::string_view("    "), 7, std::string_view(", UNKNOWN CODE")};
  EXPECT_EQ(freeRecord(items1), "     7, UNKNOWN CODE");
  const FmtItem items2[] = {1, 2.5, -3, 0.1};
  EXPECT_EQ(freeRecord(items2), " 1 2.5 -3 0.1");
  const FmtItem items3[] = {std::string_view("- ANALYSIS STARTED")};
  EXPECT_EQ(freeRecord(items3), " - ANALYSIS STARTED");
  EXPECT_EQ(freeRecord({}), "");
}

TEST(FreeWrite, RealsReadBackExactly) {
  for (double v : {0.1, 1.0 / 3.0, -2.5e-300, 6.02214076e23, 1e21, 123456789.125}) {
    const FmtItem items[] = {v};
    StringLines src(freeRecord(items) + "\n");
    double back = 0;
    FreeTarget t[] = {freeRef(back)};
    ASSERT_TRUE(readFree(src, t).ok()) << freeRecord(items);
    EXPECT_EQ(back, v);
  }
}

}  // namespace
}  // namespace quorl::platform
