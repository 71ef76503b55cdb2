// DTM, S and TRSAV behind the scripted emulator's trace memory: which records are listed,
// the header before every 32, interrupt cycles, the full memory, the search's value checks
// and its record, and the saved file's range checks.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include "FakeIceRun.h"
#include "FakeIceTrace.h"
#include "MacroSession.h"
#include "target/TraceMemoryCommand.h"

namespace {

constexpr int kEmulator = 2;

struct TraceSession {
  MacroSession s{kEmulator};
  // Declared after the session because its initialiser uses it; members are initialised in the
  // order of declaration.
  FakeTraceModel& trace = s.ice.model<FakeTraceModel>();
  TraceSession() {
    // The test chip's target information names no trace; the emulator has one here.
    s.app->m_bHasTrace = TRUE;
    if (!s.app->m_pTraceMemCmd) s.app->m_pTraceMemCmd = new CTraceMemoryCommand(TRUE);
    // Within the first 1000H records each program counter occurs once, so a search has one answer
    // there: record 5 holds 105H.
    for (uint32_t i = 0; i < kFakeTraceRecords; ++i) trace.records[i].pc = 0x100 + i % 0x1000;
  }
  // While overflow is 0, the pointer is the number of records held: 3 means records 0 to 2. The
  // command keeps records it has read, so its cache has to be dropped or a listing could show the
  // memory as it was before.
  void fill(uint32_t pointer, uint8_t overflow = 0) {
    trace.pointer = pointer;
    trace.overflow = overflow;
    s.app->m_pTraceMemCmd->InvalidateCache();
  }
  std::string run(const std::string& script) { return s.run("CLRLOG\nECHO OFF\n" + script + "\n"); }
};

// Goes on one character after each match, so overlapping matches count. A rule of 73 dashes would
// count twice for 72 dashes, which makes the expected 4 a check of the length too.
int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The record numbers of the listed lines, in order.
std::vector<long> listed(const std::string& log) {
  // A record line is known by its form: a digit first and two blanks after six columns, as in
  // "000031  ". Headers, rules and messages such as "20 : Specified value" do not fit. The number
  // is read as decimal in spite of its leading zeros.
  std::vector<long> numbers;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);)
    if (line.size() > 8 && std::isdigit(static_cast<unsigned char>(line[0])) && line.compare(6, 2, "  ") == 0)
      numbers.push_back(std::stol(line.substr(0, 6)));
  return numbers;
}

const std::string kDashes72 = std::string(72, '-');
const char* kHeader = "Loc     PC     PSW(CZSOMHE) RAM Adr Data Probe Disassembly";

}  // namespace

TEST(TraceListingSession, WhichRecordsAreListedAndTheHeaders) {
  TraceSession t;
  ASSERT_TRUE(t.s.started);
  t.fill(0);
  EXPECT_EQ(t.run("DTM"), "\n> \nNo trace data");

  t.fill(3);
  // Asking for more than there is gives what there is: 3 records for BACK 5, oldest first.
  EXPECT_EQ(listed(t.run("DTM BACK 5")), (std::vector<long>{0, 1, 2}));
  EXPECT_EQ(t.run("DTM 0"), "\n> ") << "nothing, not even a header";

  t.fill(40);
  const std::string back = t.run("DTM BACK 4");
  EXPECT_EQ(listed(back), (std::vector<long>{36, 37, 38, 39})) << "the newest records";
  const std::string all = t.run("DTM");
  EXPECT_EQ(listed(all).size(), 40u);
  EXPECT_EQ(count(all, kHeader), 2) << "before records 0 and 32";
  // Two rules for each of the two headers.
  EXPECT_EQ(count(all, kDashes72), 4);
  EXPECT_LT(all.find(kHeader), all.find("\n000000  "));
  // The inner search finds the first header and the outer one starts just after it, so this is the
  // second header, which must fall between records 31 and 32.
  EXPECT_LT(all.find("\n000031  "), all.find(kHeader, all.find(kHeader) + 1));
  EXPECT_LT(all.find(kHeader, all.find(kHeader) + 1), all.find("\n000032  "));
}

TEST(TraceListingSession, RecordLinesAndInterruptCycles) {
  TraceSession t;
  ASSERT_TRUE(t.s.started);
  FakeTraceRecord& first = t.trace.records[0];
  first.pc = 0x01234;
  // C5H is 1100 0101 and is listed as the seven digits 1100011 under CZSOMHE: C, Z, H and E are 1.
  // The addresses are split before their last four digits: 01234H becomes 0:1234 and 0E020H
  // becomes 00:E020.
  first.psw = 0xC5;  // C, Z and ELEVEL 1
  first.ram = 0x0E020;
  first.data = 0x5A;
  first.probe = 0x3C;
  t.trace.records[1].access = 1;  // an interrupt cycle
  t.fill(2);
  const std::string log = t.run("DTM /D");
  EXPECT_NE(log.find("\n000000  0:1234  C5 1100011  00:E020  5A   3C   "), std::string::npos) << log;
  EXPECT_NE(log.find("\n000001  Interrupt cycle"), std::string::npos) << log;
}

TEST(TraceListingSession, AFullMemoryListsEveryRecord) {
  TraceSession t;
  ASSERT_TRUE(t.s.started);
  // With the overflow set, the pointer no longer gives the count: the record at 3FFFFH itself is
  // valid too, which makes 40000H or 262144 records. Treated as a count, it would lose the last
  // one.
  t.fill(0x3FFFF, 1);
  const std::string log = t.run("DTM BACK 2\nDTP");
  EXPECT_EQ(listed(log), (std::vector<long>{262142, 262143}));
  EXPECT_NE(log.find("Trace data number : 262143 (Overflow)"), std::string::npos);
  const std::vector<long> all = listed(t.run("DTM"));
  ASSERT_EQ(all.size(), 0x40000u);
  EXPECT_EQ(all.back(), 0x3FFFF);
  const auto file = t.s.folder / "full.log";
  t.run("TRSAV full.log [0 3FFFFH]");
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(listed(text.str()).size(), 0x40000u);
  std::filesystem::remove(file);
}

TEST(TraceListingSession, SaveChecksItsRangeAndWritesBelowTheScriptsFolder) {
  TraceSession t;
  ASSERT_TRUE(t.s.started);
  const auto file = t.s.folder / "run.log";
  // A file left by an earlier run would make the checks that a refused save writes nothing fail.
  std::filesystem::remove(file);
  t.fill(0);
  EXPECT_EQ(t.run("TRSAV run.log"), "\n> \nNo trace data");
  // Records 0 to 19 exist, so 20 is the first number refused, whether it is the start or the end
  // of the range.
  t.fill(20);
  struct Case {
    const char* script;
    const char* log;
  } refused[] = {
      {"TRSAV run.log [10 5]", "\n> \nInvalid save address range exceeds trace pointer value"},
      {"TRSAV run.log [20 25]", "\n> \n20 : Specified value out of valid range"},
      {"TRSAV run.log [0 20]", "\n> \n20 : Specified value out of valid range"},
  };
  for (const Case& c : refused) {
    EXPECT_EQ(t.run(c.script), c.log) << c.script;
    EXPECT_FALSE(std::filesystem::exists(file)) << c.script;
  }
  // Both ends are included: [2 4] saves three records.
  t.run("TRSAV run.log [2 4]");
  ASSERT_TRUE(std::filesystem::exists(file));
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(listed(text.str()), (std::vector<long>{2, 3, 4}));
  t.run("TRSAV run.log");
  std::ifstream whole(file);
  std::stringstream all;
  all << whole.rdbuf();
  // Exactly 20 shows that the second save replaced the file; added to the three records of the
  // first it would be 23.
  EXPECT_EQ(listed(all.str()).size(), 20u);
  std::filesystem::remove(file);
}

TEST(TraceListingSession, SearchChecksItsValuesAndListsTheRecordFound) {
  TraceSession t;
  ASSERT_TRUE(t.s.started);
  t.fill(20);
  EXPECT_EQ(t.run("S PC = 100000H"), "\n> \n100000H : Specified value out of valid range");
  // The largest value accepted: it passes the range check and is then not found, while 100000H
  // above is refused before a search.
  EXPECT_EQ(t.run("S PC = 0FFFFFH"), "\n> \nCorresponding data not found");
  EXPECT_EQ(t.run("S PC = 105H [21]"), "\n> \n21 : Specified value out of valid range") << "beyond the pointer";
  const std::string found = t.run("S PC = 105H");
  EXPECT_NE(found.find(std::string(66, '-') + "\nLoc     PC"), std::string::npos) << found;
  EXPECT_NE(found.find("\n000005  0:0105  "), std::string::npos) << found;
  // The search lists the record found and none of its neighbours.
  EXPECT_EQ(listed(found).size(), 1u);
  EXPECT_EQ(t.run("S RD = 1FFH"), "\n> \n1FFH : Specified value out of valid range") << "a byte on the J5 core";
  // The same value is tried again with nothing but the core family changed, so the limit must come
  // from the core.
  t.s.app->m_nCoreFamily = 5;
  EXPECT_EQ(t.run("S RD = 1FFH").find("out of valid range"), std::string::npos) << "a word on the W27 core";
}
