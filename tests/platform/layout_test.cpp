// Compiled layouts: the constant form against the run-time form, malformed
// layouts, and records appended to a caller's buffer.  The records of every
// descriptor are checked against gfortran in edit_format_reference_test.cpp.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/edit_format.hpp"

namespace quorl::platform {
namespace {

// A layout compiled by the compiler, with its text.
struct Constant {
  // Stays valid for the whole run, since the constructor takes only constant text such as a
  // literal.
  std::string_view text;
  Layout layout;
  // Because it must run during compilation, a text that cannot be compiled into a layout stops the
  // build. It is not explicit, so the table can give a plain literal.
  consteval Constant(const char* t) : text(t), layout(t) {}
};

// The number of items need not match one pass of the layout: "(1P,1X,2(G15.8,2X))" gets three
// reals for two descriptors, and "(5(I3,:,','))" three integers for five.
struct SameRecordsCase {
  Constant layout;
  std::vector<FmtItem> items;
};

// Layouts of the engine's reports, and layouts that use every operation.
const SameRecordsCase kSameRecords[] = {
    {"(1P,2(1X,G15.8))", {0.0, -1234.5678, 3.0e-7, 12.5}},
    {"(1P,1X,2(G15.8,2X))", {1.0, 2.0, 3.0}},
    {"(5X,I5,3F12.4,2E14.5)", {7, 1.5, -2.25, 1.0e6, 6.02e23, -1.0e-300}},
    {R"f((///,5X,"**** FATAL ERROR ****",/,5X,"THE PILE LENGTH, ",E10.2,"(",A3,")",", EXTENDS BELOW THE",/,5X,"BOTTOM OF THE DEEPEST LAYER."))f",
     {30.0, std::string_view(" IN")}},
    {R"((15X,"Date:  ",A,"  ",I2.2,", ",I4,5X,"Time:  ",I2.2,":",I2.2,":",I2.2))",
     {std::string_view("March"), 5, 2024, 9, 7, 0}},
    {"('h',I3,/,(I3,F6.1))", {1, 2, 3.5, 4, 5.5, 6}},
    {"(I2,2(I1,3(I3)),'e')", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    {"(5(I3,:,','))", {1, 2, 3}},
    {"(2(E10.3,1P,E10.3))", {1.0, 2.0, 3.0, 4.0, 5.0}},
    {"(-2P,E12.4,3P,F10.1,0P,D12.4)", {1.5, 2.5, 3.5}},
    {R"(('It''s',1X,"a ""cap"" beam",3('ab'),0'never',I3))", {4}},
    {"(3('<',I2,'>'),2/,20A4,:,' tail')", {1, 2, 3, std::string_view("ABCD"), std::string_view("EF")}},
    {"(F8.3,3X,\\)", {-0.0625}},
    {"(10X,A,0I5,5X)", {std::string_view("x")}},
};

// Whether the last line stays open is compared apart from the records, because a closing backslash
// shows only there.
TEST(Layout, ConstantAndParsedLayoutsWriteTheSameRecords) {
  for (const auto& c : kSameRecords) {
    const FormattedOutput constant = formatRecords(c.layout.layout, c.items);
    const FormattedOutput parsed = formatRecords(Layout::parse(c.layout.text), c.items);
    EXPECT_EQ(constant.records, parsed.records) << c.layout.text;
    EXPECT_EQ(constant.leaveOpen, parsed.leaveOpen) << c.layout.text;
  }
}

// The layout is a std::string because one case is built at run time from Layout::kCapacity.
struct MalformedCase {
  std::string layout;
  const char* fault;
};

TEST(Layout, ParseRejectsMalformedLayouts) {
  const MalformedCase cases[] = {
      {"(I3,'abc)", "unterminated text"},
      {"(I3,(F6.2)", "missing closing parenthesis"},
      {"(I3))", "unbalanced parenthesis"},
      {"(Q5)", "unknown descriptor"},
      {"(2X,F)", "descriptor without a width"},
      {"(F8)", "real descriptor without decimals"},
      {"(E12.)", "missing digits after the point"},
      {"(-2X)", "sign before a descriptor other than P"},
      {"(-)", "sign without a number"},
      {"(P,F6.2)", "scale factor without a number"},
      {"(200P,F6.2)", "scale factor beyond 127"},
      {"I3,2", "count without a descriptor"},
      {"(I0)", "zero width"},
      {"(I70000)", "number larger than 65535"},
      {"(F8.255)", "more than 254 digits after the point"},
      {"(1(1(1(1(1(1(1(1(1(I1))))))))))", "groups nested deeper than Layout::kMaxDepth"},  // 9 levels
      {"(" + std::string(2 * Layout::kCapacity, 'X') + ")", "layout longer than Layout::kCapacity operations"},
  };
  // Only the part that names the fault is looked for, as the message also carries the layout and
  // the column. A layout that parses is noted as a failure and the loop goes on with the next
  // case.
  for (const auto& c : cases) {
    try {
      (void)Layout::parse(c.layout);
      ADD_FAILURE() << c.layout << ": parsed";
    } catch (const FormatError& e) {
      EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << c.layout << ": " << e.what();
    }
  }
  try {
    (void)Layout::parse("(I3, Q5)");
    ADD_FAILURE() << "parsed";
  } catch (const FormatError& e) {
    // Columns count from 1 with blanks included: in "(I3, Q5)" the Q stands in column 6.
    EXPECT_STREQ(e.what(), "layout (I3, Q5): unknown descriptor at column 6");
  }
}

// The accepted side of the two limits that the malformed table goes past.
TEST(Layout, DeepestGroupsAndLongestLayoutAreAccepted) {
  std::string deepest = "(";
  // Each "1(" opens one more level inside the outer parenthesis, so kMaxDepth + 1 closing ones are
  // needed at the end. The innermost level writes 1 and then 'ab' twice.
  for (int k = 0; k < Layout::kMaxDepth; ++k) deepest += "1(";
  deepest += "I1,2'ab'" + std::string(Layout::kMaxDepth + 1, ')');
  const FmtItem one[] = {1};
  EXPECT_EQ(formatRecords(deepest, one).records, std::vector<std::string>{"1abab"});
  std::string longest = "(";
  // kCapacity texts of one character each, the last one 'b', so the record shows that the final
  // operation was kept and carried out.
  for (std::size_t k = 0; k < Layout::kCapacity; ++k) longest += k + 1 < Layout::kCapacity ? "'a'," : "'b')";
  EXPECT_EQ(formatRecords(longest, {}).records,
            std::vector<std::string>{std::string(Layout::kCapacity - 1, 'a') + "b"});
}

struct AppendCase {
  Layout layout;
  std::vector<FmtItem> items;
  std::string before;
  std::string after;
  // The value appendRecords returns: true when the last line was left without its newline.
  bool open;
};

// A backslash counts only where the output stops. "(I3,\\)" with two items ends the first record
// and leaves the second open, while in "('a',\\,I2)" the 5 still follows and the record ends as
// usual. In "(I2,(I3))" the third item starts a new record at the inner group, so it is written
// with I3.
TEST(AppendRecords, RecordsEndWithNewlinesExceptAnOpenLast) {
  const AppendCase cases[] = {
      {"(I3)", {7}, "", "  7\n", false},
      {"(I3,/,'x')", {7}, "kept\n", "kept\n  7\nx\n", false},
      {"(I3,/)", {1}, "", "  1\n\n", false},
      {"()", {}, "", "\n", false},
      {"('a',\\)", {}, "x\n", "x\na", true},
      {"(2X,A,2X\\)", {std::string_view("b")}, "", "  b  ", true},
      {"(I3,\\)", {1, 2}, "", "  1\n  2", true},
      {"(I2,(I3))", {1, 2, 3}, "", " 1  2\n  3\n", false},
      {"('a',\\,I2)", {5}, "", "a 5\n", false},
  };
  for (const auto& c : cases) {
    std::string out = c.before;
    const bool open = appendRecords(out, c.layout, c.items);
    EXPECT_EQ(out, c.after) << c.layout.text();
    EXPECT_EQ(open, c.open) << c.layout.text();
  }
}

// In both layouts the faulty item comes after output that is already valid, in the first even
// after a whole record, so none of that may stay behind in the buffer.
TEST(AppendRecords, FaultLeavesTheBufferAsItWas) {
  std::string out = "kept\n";
  const FmtItem items[] = {1, 2};  // the second is not a real
  EXPECT_THROW(appendRecords(out, "(I3,/,'x',F6.2)", items), FormatError);
  EXPECT_EQ(out, "kept\n");
  const FmtItem texts[] = {std::string_view("a"), std::string_view("b")};  // the second is not an integer
  EXPECT_THROW(appendRecords(out, "(2X,A,I3,\\)", texts), FormatError);
  EXPECT_EQ(out, "kept\n");
}

}  // namespace
}  // namespace quorl::platform
