// The trace document over a fake trace memory: the row and source texts of a record, the
// record count, the titles and the trace text file.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "TraceFixture.h"
#include "files/SavingFile.h"

namespace {

// The expected rows pin the exact column layout, trailing blanks included. In the PSW case 0xC5 is
// binary 11000101: the top six bits print as the digits 110001 and the low two bits, 01, as the
// single digit 1, giving 1100011. In the W27 cases the third argument picks the data shown: with
// data 0x1234, 0x02 shows 1234, 0x42 the high byte 12, 0x82 the low byte 34 in the right half of
// the column, and 0xC2 blanks.
TEST(TraceRows, RowTextsOfJ5AndW27Records) {
  struct Case {
    const char* name;
    BYTE family;
    CTraceRecord record;
    DWORD index;
    const char* location;
    const char* row;
    DWORD interrupt;
  } cases[] = {
      {"index 5", 4, J5Record(0x1234), 5, " 000005", "0:1234  00 0000000  00:0000  00   00 ", 0},
      {"PSW C5: flag digits 110001, ELEVEL 1", 4, J5Record(0x21234, 0xC5, 0x1F000, 0x5A, 0x3C), 0, " 000000",
       "2:1234  C5 1100011  01:F000  5A   3C ", 0},
      {"W27 word", 5, W27Record(0x100, 0x1234, 0x02, 0, 0xF000), 0, " 000000", "0:0100  00 0000000  00:F000 1234  00 ", 0},
      {"W27 high byte", 5, W27Record(0x100, 0x1234, 0x42), 0, " 000000", "0:0100  00 0000000  00:0000 12    00 ", 0},
      {"W27 low byte", 5, W27Record(0x100, 0x1234, 0x82), 0, " 000000", "0:0100  00 0000000  00:0000 34    00 ", 0},
      {"W27 no data", 5, W27Record(0x100, 0x1234, 0xC2), 0, " 000000", "0:0100  00 0000000  00:0000       00 ", 0},
      {"J5 interrupt cycle", 4, J5Interrupt(0x100), 0, " 000000", "Interrupt cycle", 1},
      {"W27 interrupt cycle", 5, W27Record(0x100, 0, 0x01), 0, " 000000", "Interrupt cycle", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TraceFixture t;
    t.app().m_nCoreFamily = c.family;
    // The record under test is the last one in the memory; index 5 therefore needs six records.
    t.memory.records.assign(c.index + 1, c.record);
    auto doc = t.document();
    CString location, row;
    // 7 is neither expected value, so a call that left the flag unset would fail in the ordinary
    // rows as well as in the interrupt rows.
    DWORD interrupt = 7;
    EXPECT_EQ(doc->FormatRecordRow(c.index, location, row, interrupt, FALSE), 1);
    EXPECT_EQ(location.str(), c.location);
    EXPECT_EQ(row.str(), c.row);
    EXPECT_EQ(interrupt, c.interrupt);
  }
}

// Three refusals that all return 0 but differ in their texts. While the program runs, and when the
// last argument suppresses the row, the memory is not read at all and the row stays empty. A
// record that fails to read still gets its location and a row of dashes.
TEST(TraceRows, RunningSuppressedAndUnreadableRecordsAreNotShown) {
  TraceFixture t;
  t.memory.records = {J5Record(0x100), J5Record(0x104)};
  // Record 1 fails to read while record 0 stays readable, so the first two refusals below are not
  // caused by a bad record.
  t.memory.failing = {1};
  auto doc = t.document();
  CString location, row;
  DWORD interrupt = 0;
  t.app().m_bRunning = 1;
  EXPECT_EQ(doc->FormatRecordRow(0, location, row, interrupt, FALSE), 0);
  EXPECT_EQ(location.str(), "");
  EXPECT_EQ(row.str(), "");
  EXPECT_EQ(doc->GetRecordSourceText(0, FALSE).str(), "");
  EXPECT_EQ(doc->GetRecordCount(), 0u);
  // The running check has to come before any access: the row, source text and count calls above
  // must leave the read counter at 0.
  EXPECT_EQ(t.memory.reads, 0);
  t.app().m_bRunning = 0;
  EXPECT_EQ(doc->FormatRecordRow(0, location, row, interrupt, TRUE), 0);
  EXPECT_EQ(row.str(), "");
  EXPECT_EQ(t.memory.reads, 0);
  // The flags are clear again here, so the read is attempted and its failure gives the dashed row.
  EXPECT_EQ(doc->FormatRecordRow(1, location, row, interrupt, FALSE), 0);
  EXPECT_EQ(location.str(), " 000001");
  EXPECT_EQ(row.str(), "-:----  -- -------  --:----  --   -- ");
}

TEST(TraceRows, SourceColumnTexts) {
  struct Case {
    const char* name;
    CTraceRecord record;
    BOOL disassembly;
    bool programLoaded;
    const char* text;
  } cases[] = {
      {"first address of a line: its text without leading blanks", J5Record(0x100), FALSE, true, "return x * x;"},
      {"inside a line", J5Record(0x102), FALSE, true, ""},
      {"an address without a line: the disassembly", J5Record(0x50), FALSE, true, "NOP"},
      {"disassembly", J5Record(0x100), TRUE, true, "NOP"},
      {"a word that does not read", J5Record(0x60), TRUE, true, "????????"},
      {"not the first cycle", J5Record(0x100, 0, 0, 0, 0, false), TRUE, true, ""},
      {"no program loaded", J5Record(0x100), FALSE, false, ""},
      {"beyond the code memory", J5Record(0x100000), TRUE, true, "Illegal PC"},
      {"outside the code map", J5Record(0x20000), TRUE, true, "Illegal PC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TraceFixture t;
    // The fixture's constructor has set the name, so the case without a program has to empty it
    // after construction.
    if (!c.programLoaded) g_strProgramName.Empty();
    t.memory.records = {c.record};
    auto doc = t.document();
    EXPECT_EQ(doc->GetRecordSourceText(0, c.disassembly).str(), c.text);
  }
  // A fresh fixture holds no records, so index 3 does not exist and the column shows dashes
  // instead of an address text.
  TraceFixture t;
  auto doc = t.document();
  EXPECT_EQ(doc->GetRecordSourceText(3, TRUE).str(), "---");
}

TEST(TraceDoc, CountTitlesAndRecordAddress) {
  TraceFixture t;
  t.memory.records.assign(3, J5Record(0x21234));
  auto first = t.document();
  EXPECT_EQ(first->GetRecordCount(), 3u);
  EXPECT_EQ(first->GetRecordAddress(1).GetLinear(), 0x21234u);
  // An overflowed memory is full: its count is the whole capacity of 0x40000 records.
  t.memory.records.assign(0x40000, J5Record(0x100));
  t.memory.overflow = 1;
  EXPECT_EQ(first->GetRecordCount(), 0x40000u);
  EXPECT_EQ(first->GetTitle().str(), "Trace");
  // The serial number is global and is read when a document is made: 1 gives the title Trace2. It
  // goes back to 0 at once so that the third document below gets the plain name again.
  g_nTraceSerial = 1;
  auto second = t.document();
  g_nTraceSerial = 0;
  EXPECT_EQ(second->GetTitle().str(), "Trace2");
  g_strTraceFileName = "run.log";
  for (CTraceDoc* doc : {first.get(), second.get()}) doc->UpdateTitle("run.log");
  EXPECT_EQ(first->GetTitle().str(), "Trace : run.log");
  EXPECT_EQ(second->GetTitle().str(), "Trace2 : run.log");
  // A document made after the file name was set carries it in its title from the start, without a
  // call of UpdateTitle.
  auto third = t.document();
  EXPECT_EQ(third->GetTitle().str(), "Trace : run.log");
  EXPECT_EQ(t.memory.modes.back(), 2u);
}

// --- The trace text file.

const std::string kRule(72, '-');
// The heading block that opens the file and comes again after every 32 rows. The last column is
// headed by the kind of text it holds: Source or Disassembly.
std::string header(const char* last = "Source") {
  return kRule + "\r\nLoc     PC     PSW(CZSOMHE) RAM Adr Data Probe  " + last + "\r\n" + kRule + "\r\n";
}
// The line expected for a J5Record given an address alone: PSW, RAM address, data and probe are
// all zero. An empty rest makes the line end after the probe column and its two blanks.
std::string row(int loc, const char* pc, const char* rest = "  NOP") {
  char text[80];
  std::snprintf(text, sizeof text, "%06d  %s  00 0000000  00:0000  00   00  ", loc, pc);
  return std::string(text) + rest + "\r\n";
}

// Binary mode keeps the CR LF pairs, which the expected texts spell out. A file that does not open
// reads as an empty string.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Leaves out .c files because the fixture writes its source, call.c, for the same tests.
int filesIn(const std::filesystem::path& dir) {
  int n = 0;
  for (auto& entry : std::filesystem::directory_iterator(dir)) n += entry.path().extension() != ".c";
  return n;
}

TEST(TraceFile, RowsAndHeaderBlocks) {
  struct Case {
    const char* name;
    std::vector<CTraceRecord> records;
    BYTE family;
    // Both ends are included: first 0 and last 32 save 33 records.
    DWORD first, last;
    BOOL disassembly;
    std::string expected;
    // The default serves all cases but the simulator's, which gives 4 as its last value.
    int iceType = 2;
  };
  std::vector<CTraceRecord> many(40, J5Record(0x104));
  std::string thirtyThree = header();
  for (int i = 0; i < 32; ++i) thirtyThree += row(i, "0:0104", "  int main(void) { return square(3); }");
  // Row 32 is the 33rd record, so a second heading block stands before it.
  thirtyThree += header() + row(32, "0:0104", "  int main(void) { return square(3); }");
  std::string endsAtHeader = header("Disassembly");
  for (int i = 0; i < 32; ++i) endsAtHeader += row(i, "0:0104", "  NOP");
  // The memory holds 32 records but the range runs to 40. The heading for the next block is
  // written before the read that finds the end, so the file closes with a heading without rows,
  // and the save still counts as done.
  endsAtHeader += header("Disassembly");
  const Case cases[] = {
      {"first equal to last", {J5Record(0x100), J5Record(0x104)}, 4, 1, 1, FALSE,
       header() + row(1, "0:0104", "  int main(void) { return square(3); }")},
      {"33 records", many, 4, 0, 32, FALSE, thirtyThree},
      {"the last record of the memory (status 1) is written", {J5Record(0x50), J5Record(0x50)}, 4, 0, 1, FALSE,
       header() + row(0, "0:0050") + row(1, "0:0050")},
      {"an interrupt cycle", {J5Record(0x100), J5Interrupt(0x100)}, 4, 0, 1, TRUE,
       header("Disassembly") + row(0, "0:0100") + "000001  Interrupt cycle\r\n"},
      {"W27 without data: six blanks", {W27Record(0x100, 0x1234, 0xC2)}, 5, 0, 0, TRUE,
       header("Disassembly") + "000000  0:0100  00 0000000  00:0000       00    NOP\r\n"},
      {"inside a line: the row ends after the probe", {J5Record(0x102)}, 4, 0, 0, FALSE,
       header() + row(0, "0:0102", "")},
      {"not a first cycle: no text column", {J5Record(0x100, 0, 0, 0, 0, false)}, 4, 0, 0, TRUE,
       header("Disassembly") + row(0, "0:0100", "")},
      {"the memory ends before last at a multiple of 32", std::vector<CTraceRecord>(32, J5Record(0x104)), 4, 0, 40,
       TRUE, endsAtHeader},
      {"the simulator has no probe: \"**\" as in the window", {J5Record(0x100)}, 4, 0, 0, TRUE,
       header("Disassembly") + "000000  0:0100  00 0000000  00:0000  00   **    NOP\r\n", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TraceFixture t;
    t.app().m_nCoreFamily = c.family;
    t.app().m_nIceType = c.iceType;
    t.memory.records = c.records;
    auto doc = t.document();
    const std::string path = t.path("trace.log");
    EXPECT_EQ(doc->SaveTraceFile(path.c_str(), c.first, c.last, c.last - c.first + 1, c.disassembly), 1);
    EXPECT_EQ(readFile(path), c.expected);
    EXPECT_TRUE(t.f.ui.Boxes().empty());
    EXPECT_EQ(t.memory.modes.back(), 2u);
    // The save switches the memory to mode 0 and back to 2 as its last two mode changes.
    EXPECT_EQ(t.memory.modes[t.memory.modes.size() - 2], 0u);
    EXPECT_EQ(t.app().m_bBusy, 0);
  }
}

// The outcomes of a save that is interrupted: 1 when it completes, 0 when the user confirms the
// stop, -1 after a fault and its message. Unless the result is 1, a file already at the path must
// keep its old contents.
TEST(TraceFile, StopAndFailuresLeaveTheOldFile) {
  struct Case {
    const char* name;
    std::vector<int> answers;  // to "Cancel?"
    BOOL macro;
    // 0 means that no write fails; otherwise the error is the errno value the failing write
    // reports.
    int failingWrite, error;
    int result;
    std::vector<std::string> boxes;
    std::vector<std::string> log;
  } cases[] = {
      {"Stop, then OK", {IDOK}, 0, 0, 0, 0, {"Cancel?"}, {}},
      {"Stop, then OK while a macro runs", {IDOK}, 1, 0, 0, 0, {"Cancel?"}, {"\r\n", "Processing canceled"}},
      {"Stop, then Cancel goes on", {IDCANCEL}, 0, 0, 0, 1, {"Cancel?"}, {}},
      {"a full disk", {}, 0, 1, ENOSPC, -1, {"Disk full"}, {}},
      {"a write error", {}, 0, 1, EIO, -1, {"Error writing file"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TraceFixture t;
    struct Log : CLogSink {
      std::vector<std::string> lines;
      void AppendLog(const CString& text) override { lines.push_back(text.str()); }
    } log;
    t.app().SetLogSink(&log);
    t.app().m_bMacroRunning = c.macro;
    t.memory.records.assign(1000, J5Record(0x100));
    const std::string path = t.write("old.log", "old contents");
    auto doc = t.document();
    // The answers and the Stop press are set up beforehand, because SaveTraceFile runs to its end
    // within one call.
    for (int answer : c.answers) t.f.ui.QueueAnswer(answer);
    if (!c.answers.empty()) t.f.ui.PressStopAtPump(2);
    std::optional<ScopedSaveFaults> faults;
    // The faults are installed for failing cases alone, and after the old file has been written,
    // so that its own write is not hit.
    if (c.failingWrite) faults.emplace(c.failingWrite, c.error, false);
    EXPECT_EQ(doc->SaveTraceFile(path.c_str(), 0, 999, 1000, TRUE), c.result);
    std::vector<std::string> boxes;
    for (const auto& box : t.f.ui.Boxes()) boxes.push_back(box.text);
    EXPECT_EQ(boxes, c.boxes);
    EXPECT_EQ(log.lines, c.log);
    // The leading rule of 72 dashes is enough to tell the new file from the old contents.
    if (c.result == 1) EXPECT_EQ(readFile(path).substr(0, kRule.size()), kRule);
    else EXPECT_EQ(readFile(path), "old contents");
    EXPECT_EQ(filesIn(t.f.dir), 1);  // the trace file alone, no temporary
    EXPECT_EQ(t.app().m_bBusy, 0);
    // The sink is a local of this loop pass, so the application must let go of it before it is
    // destroyed.
    t.app().SetLogSink(nullptr);
  }
}

// The folder does not exist, so the open itself fails. The result is -1 after one message, and the
// memory is still left in mode 2.
TEST(TraceFile, AFileThatCannotBeOpened) {
  TraceFixture t;
  t.memory.records = {J5Record(0x100)};
  auto doc = t.document();
  EXPECT_EQ(doc->SaveTraceFile(t.path("missing/trace.log").c_str(), 0, 0, 1, TRUE), -1);
  ASSERT_EQ(t.f.ui.Boxes().size(), 1u);
  EXPECT_EQ(t.f.ui.Boxes()[0].text, "Error opening file");
  EXPECT_EQ(t.f.ui.Boxes()[0].type, static_cast<UINT>(MB_ICONSTOP | MB_SYSTEMMODAL));
  EXPECT_EQ(t.memory.modes.back(), 2u);
}

}  // namespace
