/*
 * Drives FileUnits on real files in temporary folders and compares the bytes on disk with the
 * expected text. A file is connected to a unit number by open; after that the unit takes
 * formatted, free, raw or binary records, or gives its lines back as text or items. Output waits
 * in a buffer, and a line left open waits for its end, so what the file holds depends on when
 * flush, close, truncate or a full buffer comes. Refused opens and failed output are asked for
 * afterwards by unit number.
 */
#include "platform/units.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.hpp"

namespace quorl::platform {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;

TEST(FileUnits, OpenKeepsContentUntilTheFirstRecord) {
  TempDir dir;
  auto p = (dir / "a.txt").string();
  writeFile(p, "old line 1\nold line 2\n");
  {
    // Connecting and closing without a record must not touch the file.
    FileUnits io;
    ASSERT_TRUE(io.open(16, p));
    EXPECT_EQ(readFile(p), "old line 1\nold line 2\n");
    ASSERT_TRUE(io.close(16));
  }
  EXPECT_EQ(readFile(p), "old line 1\nold line 2\n");
  {
    // There is no close here: the record reaches the file when io is destroyed at the end of the
    // block.
    FileUnits io;
    ASSERT_TRUE(io.open(16, p));
    ASSERT_TRUE(io.write(16, "(I3)", {7}));
  }
  EXPECT_EQ(readFile(p), "  7\n");
}

// What a unit has written counts its records from the connection or the
// emptying on, those still in its buffer and its open line among them,
// past the size at which the buffer goes to the system.
TEST(FileUnits, WrittenCountsTheRecordsSinceTheConnection) {
  TempDir dir;
  const auto p = (dir / "a.txt").string();
  writeFile(p, "old line\n");
  FileUnits io;
  // A unit that is not connected counts as 0 and is no error; the same holds after the close
  // below.
  EXPECT_EQ(io.written(16), 0u);
  ASSERT_TRUE(io.open(16, p));
  EXPECT_EQ(io.written(16), 0u);
  ASSERT_TRUE(io.write(16, "(I3)", {7}));
  // The record before gave 4 bytes, "  7" and its newline; the open "ab" adds 2, which makes 6.
  ASSERT_TRUE(io.write(16, "(A,\\)", {"ab"}));
  EXPECT_EQ(io.written(16), 6u);
  const std::string big(100000, 'x');
  // The raw text goes on with the open "ab", so just its own bytes and one newline are added, with
  // no newline before it.
  ASSERT_TRUE(io.writeRaw(16, big + "\n"));
  EXPECT_EQ(io.written(16), 6u + big.size() + 1u);
  ASSERT_TRUE(io.truncate(16));
  EXPECT_EQ(io.written(16), 0u);
  ASSERT_TRUE(io.write(16, "(I3)", {8}));
  EXPECT_EQ(io.written(16), 4u);
  ASSERT_TRUE(io.close(16));
  EXPECT_EQ(io.written(16), 0u);
  EXPECT_EQ(readFile(p), "  8\n");
}

TEST(FileUnits, AbsentFileIsCreatedEmptyUnlessItMustExist) {
  TempDir dir;
  auto p = (dir / "new.txt").string();
  FileUnits io;
  // A refused open must not leave an empty file behind, which the next line checks.
  EXPECT_FALSE(io.open(15, p, Form::Formatted, Existing::MustExist));
  EXPECT_FALSE(std::filesystem::exists(p));
  ASSERT_TRUE(io.open(15, p));
  EXPECT_TRUE(io.createdByOpen(15));
  io.close(15);
  EXPECT_TRUE(std::filesystem::exists(p));
  EXPECT_EQ(readFile(p), "");
  // The file made by the first open is now found, so the flag belongs to the latest open and not
  // to the file.
  ASSERT_TRUE(io.open(15, p));
  EXPECT_FALSE(io.createdByOpen(15));
}

TEST(FileUnits, OpenFailuresAreReported) {
  TempDir dir;
  FileUnits io;
  EXPECT_FALSE(io.open(10, (dir / "no-such-dir" / "x.txt").string()));
  EXPECT_FALSE(io.open(10, dir.path().string()));  // a folder
  EXPECT_FALSE(io.open(10, ""));
  // The folder exists and "x" could be created in it, so 0 and 100 are refused for the unit number
  // alone.
  EXPECT_FALSE(io.open(0, (dir / "x").string()));
  EXPECT_FALSE(io.open(100, (dir / "x").string()));
  // None of the failed opens above may leave unit 10 connected.
  EXPECT_FALSE(io.write(10, "(I3)", {1}));  // not connected
  EXPECT_FALSE(io.isOpen(10));
}

TEST(FileUnits, ReopenSameFileIsANoOpAndAnotherFileSwitches) {
  TempDir dir;
  auto a = (dir / "a").string(), b = (dir / "b").string();
  FileUnits io;
  ASSERT_TRUE(io.open(16, a));
  io.write(16, "('one')");
  // Were this a new connection, the next record would replace "one" instead of following it.
  ASSERT_TRUE(io.open(16, a));  // no-op: the record stays and writing goes on
  io.write(16, "('two')");
  // The records still buffered for the first file have to reach it before the unit moves to the
  // other.
  ASSERT_TRUE(io.open(16, b));  // closes a
  io.write(16, "('three')");
  io.closeAll();
  EXPECT_EQ(readFile(a), "one\ntwo\n");
  EXPECT_EQ(readFile(b), "three\n");
}

// The refusal goes by the file itself and not by its name, since two units with separate buffers
// on one file would write over each other.
TEST(FileUnits, OneFileOnTwoUnitsIsRefused) {
  TempDir dir;
  auto a = (dir / "a").string();
  std::filesystem::create_directory(dir / "sub");
  // A symbolic link may be made before its target exists; it leads to the file once the open has
  // created it.
  std::filesystem::create_symlink(a, dir / "link");
  FileUnits io;
  ASSERT_TRUE(io.open(16, a));  // created by the open
  // A hard link needs an existing file, so it comes after the open. It also keeps the held file
  // reachable once its first name is removed.
  std::filesystem::create_hard_link(a, dir / "hard");
  // Every other name of the held file is refused, however it is spelt.
  for (const auto& name : {dir / "." / "a", dir / "sub" / ".." / "a", dir / "link", dir / "hard"}) {
    SCOPED_TRACE(name.string());
    EXPECT_FALSE(io.open(17, name.string()));
    EXPECT_EQ(io.openError(17), EBUSY);
    EXPECT_TRUE(io.open(16, name.string()));  // the same unit: a no-op
  }
  // A file that took the held file's name is another file.
  std::filesystem::remove(a);
  // Removing the name leaves the held file alive under "hard", and this write creates a different
  // file under the old name. Unit 17 may therefore connect to it while unit 16 goes on writing to
  // the one it holds.
  writeFile(a, "new\n");
  EXPECT_TRUE(io.open(17, a));
  io.write(16, "('held')");
  io.closeAll();
  EXPECT_EQ(readFile((dir / "hard").string()), "held\n");
  EXPECT_EQ(readFile(a), "new\n");
}

TEST(FileUnits, CloseOfAnUnconnectedUnitIsANoOp) {
  FileUnits io;
  // Closing with nothing connected counts as success, so a caller may close without asking first.
  EXPECT_TRUE(io.close(12));
  EXPECT_TRUE(io.close(12));
}

TEST(FileUnits, RewrittenAtEveryUseHoldsOnlyTheLatest) {
  TempDir dir;
  auto p = (dir / "progress").string();
  FileUnits io;
  // Each round connects anew, so its first record replaces the step before. The two slashes and
  // the end of the record give three newlines: the step line and two empty lines.
  for (int i = 1; i <= 3; ++i) {
    ASSERT_TRUE(io.open(21, p));
    io.write(21, "('- STEP ',I1,/,/)", {i});
    io.close(21);
  }
  EXPECT_EQ(readFile(p), "- STEP 3\n\n\n");
}

TEST(FileUnits, OpenLineIsContinuedByTheNextWrite) {
  TempDir dir;
  auto p = (dir / "r").string();
  FileUnits io;
  ASSERT_TRUE(io.open(14, p));
  // Five blanks, -3 in five columns and two blanks, with the line left open. The appends add two
  // blanks and X, and I2 then puts " 9" on the same line, which gives "        -3    X 9".
  io.write(14, "(5X,I5,2X,\\)", {-3});
  io.append(14, "  ");
  io.append(14, "X");
  io.write(14, "(I2,/,'next')", {9});  // continues the open line, then a record of its own
  io.append(14, "tail");
  io.endLine(14);
  io.write(14, "('a',\\)");
  // A free record also continues an open line; its opening blank parts the "a" from the 1.
  io.writeFree(14, {1, 2});
  io.write(14, "('b',\\)");
  io.close(14);  // closing ends the open line
  EXPECT_EQ(readFile(p), "        -3    X 9\nnext\ntail\na 1 2\nb\n");
}

TEST(FileUnits, OpenLineAloneEndsTheFileAtItsOpening) {
  TempDir dir;
  auto p = (dir / "r").string();
  writeFile(p, "stale\n");
  FileUnits io;
  ASSERT_TRUE(io.open(14, p));
  // An append counts as the first output as well: the old content goes although no whole record
  // was written.
  io.append(14, "fresh");
  io.close(14);
  EXPECT_EQ(readFile(p), "fresh\n");
}

TEST(FileUnits, ReadsThenWritesEndTheFileAfterTheRecordsRead) {
  TempDir dir;
  auto p = (dir / "f").string();
  writeFile(p, "1\n2\n3\n");
  FileUnits io;
  ASSERT_TRUE(io.open(19, p));
  std::int32_t v = 0;
  ASSERT_TRUE(io.readFree(19, {freeRef(v)}).ok());
  EXPECT_EQ(v, 1);
  io.write(19, "('X')");
  io.close(19);
  EXPECT_EQ(readFile(p), "1\nX\n");
}

// A replacing unit writes its records over the file and ends the file
// after them at its close: the file holds the new records alone, whatever
// it held before, also after reading some of it first; an explicit
// emptying still empties at once.
TEST(FileUnits, AReplacingUnitEndsTheFileAfterItsRecordsAtItsClose) {
  struct Case {
    const char* name;
    // A null pointer means that the file does not exist before the open.
    const char* before;
    bool readFirst;  // one record read before the writing
    const char* after;
  };
  // The new record has 9 bytes. Over the 27 bytes of the first case it would leave a tail if the
  // file were not cut at the close; the other cases make sure that the cut neither shortens an
  // equal file nor hinders a growing one. After a read, the cut falls behind the line read plus
  // the new record, so "1" stays.
  for (const Case& c : {Case{"longer before", "- STEP 1 OF A LONGER LINE\n\n", false, "- STEP 2\n"},
                        Case{"as long", "- STEP 1\n", false, "- STEP 2\n"},
                        Case{"shorter", "-\n", false, "- STEP 2\n"},
                        Case{"absent", nullptr, false, "- STEP 2\n"},
                        Case{"after a read", "1\n2\n3\n", true, "1\n- STEP 2\n"}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto p = (dir / "progress").string();
    if (c.before) writeFile(p, c.before);
    FileUnits io;
    ASSERT_TRUE(io.open(21, p));
    // Set on the connected unit before its first record.
    io.replaceOnClose(21);
    if (c.readFirst) {
      std::int32_t v = 0;
      ASSERT_TRUE(io.readFree(21, {freeRef(v)}).ok());
    }
    ASSERT_TRUE(io.write(21, "('- STEP ',I1)", {2}));
    ASSERT_TRUE(io.close(21));
    EXPECT_EQ(readFile(p), c.after);
  }
  TempDir dir;
  const auto p = (dir / "s").string();
  writeFile(p, "stale summary\n");
  FileUnits io;
  ASSERT_TRUE(io.open(30, p));
  io.replaceOnClose(30);
  // The unit is still open here, so the empty file comes from this call and not from the close.
  ASSERT_TRUE(io.truncate(30));
  EXPECT_EQ(readFile(p), "");
}

TEST(FileUnits, TextRecordsCutOrPadAndStripCarriageReturn) {
  TempDir dir;
  auto p = (dir / "t").string();
  writeFile(p, "abc\r\n0123456789ABCDEF\n\nlast-without-newline");
  FileUnits io;
  ASSERT_TRUE(io.open(31, p));
  std::string s;
  // The carriage return goes before the padding, so "abc" gets three blanks and does not keep a
  // control character among them.
  ASSERT_TRUE(io.readText(31, 6, s).ok());
  EXPECT_EQ(s, "abc   ");
  // The columns beyond the width are dropped with their line; the next read starts on the empty
  // line and not at "CDEF".
  ASSERT_TRUE(io.readText(31, 12, s).ok());
  EXPECT_EQ(s, "0123456789AB");
  ASSERT_TRUE(io.readText(31, 3, s).ok());
  EXPECT_EQ(s, "   ");
  ASSERT_TRUE(io.readText(31, 20, s).ok());
  EXPECT_EQ(s, "last-without-newline");
  EXPECT_EQ(io.lineNumber(31), 4);
  auto r = io.readText(31, 5, s);
  EXPECT_EQ(r.code, ReadResult::End);
  EXPECT_EQ(r.line, 4);
  // At the end the text holds the last record still.
  EXPECT_EQ(s, "last-without-newline");
}

TEST(FileUnits, FreeReadErrorsCarryTheLineNumber) {
  TempDir dir;
  auto p = (dir / "in").string();
  writeFile(p, "title\n1 2\n3 oops\n");
  FileUnits io;
  ASSERT_TRUE(io.open(15, p, Form::Formatted, Existing::MustExist));
  std::string title;
  ASSERT_TRUE(io.readText(15, 80, title).ok());
  std::int32_t a = 0, b = 0;
  ASSERT_TRUE(io.readFree(15, {freeRef(a), freeRef(b)}).ok());
  // Items are stored as they are read: a already holds 3 when "oops" fails as the second item.
  auto r = io.readFree(15, {freeRef(a), freeRef(b)});
  EXPECT_EQ(r.code, ReadResult::BadValue);
  EXPECT_EQ(r.line, 3);
  EXPECT_EQ(r.item, 2);
  EXPECT_EQ(a, 3);
  // The faulty line has been used up, so the next read meets the end of the file instead of the
  // same fault, and the line number stays at 3.
  auto e = io.readFree(15, {freeRef(a)});
  EXPECT_EQ(e.code, ReadResult::End);
  EXPECT_EQ(e.line, 3);
}

TEST(FileUnits, FreeReadOfCrLfLines) {
  TempDir dir;
  auto p = (dir / "in").string();
  // The carriage return must count as part of the line end. Left on the value, it would turn "3"
  // into a text that is no integer. The read also has to go over to the second line for its last
  // item.
  writeFile(p, "1 2\r\n3\r\n");
  FileUnits io;
  ASSERT_TRUE(io.open(15, p));
  std::int32_t a = 0, b = 0, c = 0;
  ASSERT_TRUE(io.readFree(15, {freeRef(a), freeRef(b), freeRef(c)}).ok());
  EXPECT_EQ(a + b + c, 6);
}

TEST(FileUnits, UnformattedRecordsAreFramedByTheirByteCount) {
  TempDir dir;
  auto p = (dir / "g").string();
  FileUnits io;
  ASSERT_TRUE(io.open(28, p, Form::Unformatted));
  EXPECT_FALSE(io.write(28, "(I3)", {1}));  // no formatted records on an unformatted unit
  BinaryRecord r1;
  r1.add(std::int32_t{3}).add(std::int32_t{-2}).add(1.0);
  ASSERT_TRUE(io.writeRecord(28, r1));
  ASSERT_TRUE(io.writeRecord(28, BinaryRecord{}));
  io.close(28);
  // The count 16 stands before and after the data, 4 + 4 + 8 bytes, with the lowest byte first. -2
  // is fe ff ff ff, and 1.0 ends in f0 3f. The empty record is its two zero counts alone, 8 bytes.
  // The lengths are given because a zero byte would otherwise end the literal.
  const std::string want = std::string("\x10\0\0\0", 4) + std::string("\x03\0\0\0", 4) + "\xfe\xff\xff\xff" +
                           std::string("\0\0\0\0\0\0\xf0\x3f", 8) + std::string("\x10\0\0\0", 4) +
                           std::string("\0\0\0\0\0\0\0\0", 8);
  EXPECT_EQ(readFile(p), want);
}

TEST(FileUnits, TruncateEmptiesAtOnce) {
  TempDir dir;
  auto p = (dir / "s").string();
  writeFile(p, "stale summary\n");
  FileUnits io;
  ASSERT_TRUE(io.open(30, p));
  // Unlike open, which leaves the content until the first record, this empties the file without a
  // write, flush or close.
  ASSERT_TRUE(io.truncate(30));
  EXPECT_EQ(readFile(p), "");
  io.write(30, "('new')");
  io.close(30);
  EXPECT_EQ(readFile(p), "new\n");
}

TEST(FileUnits, FlushHandsOutputToTheFile) {
  TempDir dir;
  auto p = (dir / "log").string();
  FileUnits io;
  ASSERT_TRUE(io.open(10, p));
  io.write(10, "('progress')");
  // The file is read while the unit is still connected, so the record is there through the flush
  // and not through a close.
  ASSERT_TRUE(io.flush(10));
  EXPECT_EQ(readFile(p), "progress\n");
}

TEST(FileUnits, ReadOnlyInputCanBeRead) {
  TempDir dir;
  auto p = (dir / "ro").string();
  writeFile(p, "5\n");
  // With write permission gone, the open must still succeed, although no access was asked for.
  std::filesystem::permissions(p, std::filesystem::perms::owner_read);
  FileUnits io;
  ASSERT_TRUE(io.open(15, p, Form::Formatted, Existing::MustExist));
  std::int32_t v = 0;
  ASSERT_TRUE(io.readFree(15, {freeRef(v)}).ok());
  EXPECT_EQ(v, 5);
}

struct RawCase {
  Layout layout;
  std::vector<FmtItem> items;
};

// Records formatted in memory and written with writeRaw land as if written
// by write, before and after a line left open on the unit.
TEST(FileUnits, RawRecordsLandAsIfWrittenDirectly) {
  const RawCase cases[] = {
      {"(I3)", {7}},
      {"(I3,/,'x')", {7}},
      {"(/)", {}},
      {"('a',\\)", {}},
      {"(2X,A,2X\\)", {std::string_view("b")}},
      {"(I3,\\)", {1, 2}},
      {"(1P,2(1X,G15.8))", {1.0, -2.5, 3.0e10}},
  };
  TempDir dir;
  for (const auto& c : cases) {
    // The two names serve every case: the first append of a round replaces what the round before
    // left in them.
    const auto direct = (dir / "direct").string(), raw = (dir / "raw").string();
    FileUnits io;
    ASSERT_TRUE(io.open(16, direct));
    ASSERT_TRUE(io.open(17, raw));
    // The "<" leaves a line open for the records to continue. The ">" afterwards shows how they
    // ended: it joins a line left open by a backslash, and otherwise starts a line of its own.
    io.append(16, "<");
    io.append(17, "<");
    ASSERT_TRUE(io.write(16, c.layout, c.items));
    std::string records;
    appendRecords(records, c.layout, c.items);
    ASSERT_TRUE(io.writeRaw(17, records));
    io.append(16, ">");
    io.append(17, ">");
    io.writeFree(16, {1, 2.5});
    std::string free;
    appendFreeRecord(free, std::vector<FmtItem>{1, 2.5});
    ASSERT_TRUE(io.writeRaw(17, free));
    io.closeAll();
    EXPECT_EQ(readFile(raw), readFile(direct)) << c.layout.text();
  }
  const auto p = (dir / "by-hand").string();
  FileUnits io;
  ASSERT_TRUE(io.open(16, p));
  io.append(16, "ab");
  // The first newline ends the line begun by the append, giving "abc". The empty text then changes
  // nothing, and "open" after the last newline stays open, so "ed" completes it to "opened".
  ASSERT_TRUE(io.writeRaw(16, "c\nd\n"));
  ASSERT_TRUE(io.writeRaw(16, ""));
  ASSERT_TRUE(io.writeRaw(16, "e\nopen"));
  io.append(16, "ed");
  io.close(16);
  EXPECT_EQ(readFile(p), "abc\nd\ne\nopened\n");
  EXPECT_FALSE(io.writeRaw(16, "x\n"));  // not connected
  ASSERT_TRUE(io.open(28, (dir / "g").string(), Form::Unformatted));
  EXPECT_FALSE(io.writeRaw(28, "x\n"));
}

// The use of appendRecords behind parallel loops: each pile formats its
// records into its own buffer, a serial pass writes them in pile order.
TEST(FileUnits, RecordsBufferedByThreadsReplayInOrder) {
  constexpr int kPiles = 64;
  // The closing backslash leaves the line open, so " M" lands on it both through the unit and
  // through the buffer of a pile.
  constexpr Layout kWarning = R"((/,5X,"PILE",I4,": DEPTH",1P,E12.4,\))";
  TempDir dir;
  const auto serial = (dir / "serial").string(), replayed = (dir / "replayed").string();
  FileUnits io;
  ASSERT_TRUE(io.open(16, serial));
  ASSERT_TRUE(io.open(17, replayed));
  for (int p = 1; p <= kPiles; ++p) {
    io.write(16, kWarning, {p, 0.5 * p});
    io.write(16, "(' M')");
  }
  // One string for each pile, sized before the loop, so that no two threads touch the same one and
  // the vector does not change while they run.
  std::vector<std::string> perPile(kPiles);
#pragma omp parallel for num_threads(8) schedule(dynamic)
  for (int p = 1; p <= kPiles; ++p) {
    std::string& out = perPile[static_cast<std::size_t>(p - 1)];
    appendRecords(out, kWarning, std::vector<FmtItem>{p, 0.5 * p});
    appendRecords(out, "(' M')", {});
  }
  // The piles may finish in any order, but their records reach the unit here in index order. Each
  // buffer ends with a finished line, so neighbours do not run together.
  for (const auto& records : perPile) ASSERT_TRUE(io.writeRaw(17, records));
  io.closeAll();
  EXPECT_EQ(readFile(replayed), readFile(serial));
  // Two files that were wrong alike would pass the comparison above, so the last pile is checked
  // by its text: 0.5 * 64 = 32, which 1P,E12.4 writes as 3.2000E+01 in 12 columns.
  EXPECT_NE(readFile(serial).find("\n     PILE  64: DEPTH  3.2000E+01 M\n"), std::string::npos);
}

// Output is handed to the system in blocks of complete records: a line
// left open never reaches the file before it is ended.
TEST(FileUnits, OpenLineStaysOffTheFileWhenTheBufferIsWritten) {
  TempDir dir;
  const auto p = (dir / "long").string();
  FileUnits io;
  ASSERT_TRUE(io.open(16, p));
  std::string expected;
  std::uintmax_t seen = 0;
  int blocks = 0;
  // Each round gives 23 bytes, 18 for the numbered line and 5 for "open" with its newline, so 6000
  // rounds make 138000 bytes, enough to bring the buffer to the file more than once before the
  // close.
  for (int i = 1; i <= 6000; ++i) {
    io.write(16, "(I6,3X,\\)", {i});
    io.write(16, "('of',I6)", {6000});
    char line[32];
    std::snprintf(line, sizeof line, "%6d   of  6000\n", i);
    expected += line;
    // Left open while the size is taken, and added to the expected text only after its end: if it
    // had reached the file, the comparison below would fail.
    io.append(16, "open");
    const auto size = std::filesystem::file_size(p);
    // A changed size means that a block has arrived. It has to be the exact beginning of the
    // expected text and end with a newline, so no record is split between two blocks.
    if (size != seen) {
      seen = size;
      ++blocks;
      const std::string now = readFile(p);
      ASSERT_EQ(now, expected.substr(0, now.size()));
      ASSERT_EQ(now.back(), '\n');
    }
    io.endLine(16);
    expected += "open\n";
  }
  io.close(16);
  // Without at least two blocks before the close, the checks inside the loop might hardly have
  // run.
  EXPECT_GE(blocks, 2);
  EXPECT_EQ(readFile(p), expected);
}

TEST(FileUnits, FlushLeavesTheOpenLineOnTheUnit) {
  TempDir dir;
  const auto p = (dir / "f").string();
  FileUnits io;
  ASSERT_TRUE(io.open(16, p));
  io.write(16, "('done')");
  io.write(16, "('partial',\\)");
  // Only the finished record goes to the file. The open "partial" stays on the unit, so the next
  // write still completes it, and the second flush then hands over the whole line.
  ASSERT_TRUE(io.flush(16));
  EXPECT_EQ(readFile(p), "done\n");
  io.write(16, "(' line')");
  ASSERT_TRUE(io.flush(16));
  EXPECT_EQ(readFile(p), "done\npartial line\n");
}

TEST(FileUnits, FaultyWriteLeavesTheUnitAsItWas) {
  TempDir dir;
  const auto p = (dir / "w").string();
  FileUnits io;
  ASSERT_TRUE(io.open(16, p));
  io.append(16, "ab");
  // The I3 and the slash are valid and would end the line as "ab  1"; the integer 2 then meets
  // F6.2 and throws. Nothing of it may stay on the unit, so "c" joins the open "ab".
  EXPECT_THROW(io.write(16, "(I3,/,F6.2)", {1, 2}), FormatError);
  io.write(16, "('c')");
  io.close(16);
  EXPECT_EQ(readFile(p), "abc\n");
}


// A refused output is never lost: the first failure of each unit stays
// with the file's name and the system's reason, also after the unit is
// closed.
TEST(FileUnits, FailedOutputIsKeptWithTheFileAndTheReason) {
  TempDir dir;
  FileUnits io;
  // Writes to this device fail for want of space. The case runs only where the device exists.
  if (std::filesystem::exists("/dev/full")) {
    ASSERT_TRUE(io.open(16, "/dev/full"));
    EXPECT_TRUE(io.write(16, "(I3)", {1}));  // buffered
    // The refusal comes to light only here, when the buffer is handed over; this is why the result
    // of a close has to be looked at.
    EXPECT_FALSE(io.close(16));
    ASSERT_NE(io.failure(16), nullptr);
    EXPECT_EQ(io.failure(16)->path, "/dev/full");
    EXPECT_EQ(io.failure(16)->error, ENOSPC);
  }
  // A device takes records without an end of file to set.
  ASSERT_TRUE(io.open(17, "/dev/null"));
  EXPECT_TRUE(io.write(17, "(I3)", {1}));
  EXPECT_TRUE(io.close(17));
  EXPECT_EQ(io.failure(17), nullptr);
  // A unit connected for reading only refuses every write.
  const auto p = (dir / "in.txt").string();
  writeFile(p, "1\n");
  ASSERT_TRUE(io.open(15, p, Form::Formatted, Existing::MustExist, Access::ReadOnly));
  // On a read-only unit the write itself reports the refusal and does not leave it to the close,
  // and the file keeps its content.
  EXPECT_FALSE(io.write(15, "(I3)", {2}));
  ASSERT_NE(io.failure(15), nullptr);
  EXPECT_EQ(io.failure(15)->path, p);
  EXPECT_EQ(readFile(p), "1\n");
}

TEST(FileUnits, AWritableOpenSaysWhyItFailed) {
  TempDir dir;
  FileUnits io;
  EXPECT_FALSE(io.open(16, dir.path().string(), Form::Formatted, Existing::CreateIfAbsent, Access::Writable));
  // The reason is kept by unit although nothing was connected, and the next refused open replaces
  // it: a folder gives EISDIR, a missing parent folder ENOENT.
  EXPECT_EQ(io.openError(16), EISDIR);
  EXPECT_FALSE(io.open(16, (dir / "no-such-dir" / "x").string(), Form::Formatted, Existing::CreateIfAbsent,
                       Access::Writable));
  EXPECT_EQ(io.openError(16), ENOENT);
  EXPECT_EQ(io.failure(16), nullptr);  // a refused open is no failed output
}

}  // namespace
}  // namespace quorl::platform
