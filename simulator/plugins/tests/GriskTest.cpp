/*
 * Checks the trace ring and the debug state directly, without loading a plug-in. The ring tests
 * give every record a recognisable instruction address, write through writeRecords or Write, and
 * read back by an index that counts from the oldest record once the ring has wrapped, and from
 * slot 0 before that. The state tests cover initial values, break parameters, the cycle counter
 * and the executed marks, with output variables often preset to a wrong value so that an untouched
 * output shows up as a failure.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "grisk/DebugState.h"
#include "grisk/TraceRing.h"
#include "simulator/DbgApi.h"

namespace {

using grisk::CDebugState;
using grisk::CTraceRing;
using sim::kTraceRecords;

// All other fields are 0, so the address alone identifies a record when it is read back.
TRMEM record(uint32_t address, uint16_t psw = 0) {
  TRMEM r{};
  r.instructionAddress = address;
  r.psw = psw;
  return r;
}

// Writes records numbered from `next` on, `count` in all, as the engine would.
void writeRecords(CTraceRing& ring, uint32_t next, uint32_t count) {
  std::vector<TRMEM> batch;
  while (count > 0) {
    // Write takes a 16-bit count, so larger amounts go in batches of at most 0x8000. A full ring
    // of 0x40000 records takes eight.
    uint16_t n = static_cast<uint16_t>(count < 0x8000 ? count : 0x8000);
    batch.clear();
    for (uint16_t i = 0; i < n; ++i) batch.push_back(record(next++));
    uint16_t written = 0;
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(ring.Write(ring.position(), n, &written, batch.data()), 0);
    ASSERT_EQ(written, n);
    count -= n;
  }
}

std::vector<uint32_t> readAddresses(const CTraceRing& ring, uint32_t first, uint16_t count) {
  std::vector<TRMEM> out(count);
  uint16_t read = 0;
  // A refused read gives an empty list, and a read that ends early gives a list shorter than
  // `count`.
  if (ring.Read(first, count, &read, out.data()) != 0) return {};
  std::vector<uint32_t> addresses;
  for (uint16_t i = 0; i < read; ++i) addresses.push_back(out[i].instructionAddress);
  return addresses;
}

TEST(GriskTrace, WrapsAfterExactlyTheRingsSize) {
  CTraceRing ring;
  // One record short of full: the position is the last slot and nothing has wrapped yet.
  writeRecords(ring, 0, kTraceRecords - 1);
  EXPECT_EQ(ring.position(), kTraceRecords - 1);
  EXPECT_EQ(ring.wrapped(), 0);
  writeRecords(ring, kTraceRecords - 1, 1);
  EXPECT_EQ(ring.position(), 0u);
  EXPECT_EQ(ring.wrapped(), 1);
  // Record 0 is now the oldest, slot 0.
  EXPECT_EQ(readAddresses(ring, 0, 2), (std::vector<uint32_t>{0, 1}));

  writeRecords(ring, kTraceRecords, 2);  // overwrites the two oldest
  // Slots 0 and 1 now hold the newest records, so the oldest is in slot 2 and index 0 leads there.
  EXPECT_EQ(ring.position(), 2u);
  EXPECT_EQ(readAddresses(ring, 0, 2), (std::vector<uint32_t>{2, 3}));
  // The newest record, then once more the oldest, and no further.
  EXPECT_EQ(readAddresses(ring, kTraceRecords - 1, 5), (std::vector<uint32_t>{kTraceRecords + 1, 2}));
  // An index past the end is refused, which readAddresses turns into an empty list.
  EXPECT_TRUE(readAddresses(ring, 0xFFFFFFFF, 5).empty());
}

TEST(GriskTrace, OneWriteWrapsInTheMiddle) {
  CTraceRing ring;
  TRMEM batch[4] = {record(10), record(11), record(12), record(13)};
  uint16_t written = 0;
  // Two records fill the last two slots and two go to slots 0 and 1, leaving the position at 2.
  // Index kTraceRecords - 4 counted from slot 2 is slot kTraceRecords - 2, where record 10 lies.
  ASSERT_EQ(ring.Write(kTraceRecords - 2, 4, &written, batch), 0);
  EXPECT_EQ(ring.position(), 2u);
  EXPECT_EQ(ring.wrapped(), 1);
  EXPECT_EQ(readAddresses(ring, kTraceRecords - 4, 4), (std::vector<uint32_t>{10, 11, 12, 13}));
}

TEST(GriskTrace, ReadBeforeAWrapEndsAtTheWritePosition) {
  CTraceRing ring;
  writeRecords(ring, 100, 3);
  // Three records were written, but the read also includes the slot at the write position, still
  // all 0; hence four entries for the ten requested.
  EXPECT_EQ(readAddresses(ring, 0, 10), (std::vector<uint32_t>{100, 101, 102, 0}));
  EXPECT_EQ(readAddresses(ring, 3, 10), (std::vector<uint32_t>{0}));  // the slot not yet written
  TRMEM out[2];
  uint16_t read = 7;
  // Index 3 is the write position and the last one readable; index 4 is refused.
  EXPECT_EQ(ring.Read(4, 1, &read, out), -1);
  EXPECT_EQ(ring.Read(0, 0, &read, out), -1);
  EXPECT_EQ(ring.Read(0, 1, nullptr, out), -1);
  EXPECT_EQ(ring.Read(0, 1, &read, nullptr), -1);
}

TEST(GriskTrace, WriteCopiesFieldsButNotReservedBytesAndChecksItsArguments) {
  CTraceRing ring;
  TRMEM in;
  // Every byte is set, reserved ones included, so the zeros found in them below show that they
  // were not carried over.
  std::memset(&in, 0xFF, sizeof in);
  uint16_t written = 9;
  ASSERT_EQ(ring.Write(0, 1, &written, &in), 0);
  TRMEM out{};
  uint16_t read = 0;
  ASSERT_EQ(ring.Read(0, 1, &read, &out), 0);
  EXPECT_EQ(out.instructionAddress, 0xFFFFFFFFu);
  EXPECT_EQ(out.cycleFlags, 0xFF);
  EXPECT_EQ(out.reserved1[0] | out.reserved1[1] | out.reserved2 | out.reserved3, 0);

  // kTraceRecords is one past the last slot. A refused write also reports 0 records written.
  EXPECT_EQ(ring.Write(kTraceRecords, 1, &written, &in), -1);
  EXPECT_EQ(written, 0);
  written = 9;
  EXPECT_EQ(ring.Write(0, 0, &written, &in), -1);
  EXPECT_EQ(written, 0);
  EXPECT_EQ(ring.Write(0, 1, &written, nullptr), -1);
  // Only the one good write moved the position.
  EXPECT_EQ(ring.position(), 1u);
}

// One search and its expected outcome. `found` counts only when `result` is 0; in the failing rows
// it is just a filler.
struct SearchCase {
  const char* what;
  uint8_t direction;
  uint16_t field;
  uint32_t value, mask, occurrence;
  int32_t result;
  uint32_t found;
};

TEST(GriskTrace, SearchFindsTheNthMatchInEitherDirection) {
  CTraceRing ring;
  // Records 0 to 4; PSW: C set in 1 and 3, ELEVEL 2 in 4.
  const TRMEM records[] = {record(0x100, 0x00), record(0x102, 0x80), record(0x104, 0x40), record(0x100, 0x88),
                           record(0x106, 0x02)};
  uint16_t written = 0;
  ASSERT_EQ(ring.Write(0, 5, &written, records), 0);
  // The mask applies to the record's value and not to the value sought: with mask 0, a search for
  // 1 compares 0 with 1 and fails. With mask 0xFFFC, address 0x102 becomes 0x100, so 0x104 is
  // first met at index 2. Occurrences are counted from 1 in the direction of the search.
  const SearchCase cases[] = {
      {"newest match back", sim::kSearchOlder, sim::kFieldInstructionAddress, 0x100, 0xFFFFFFFF, 1, 0, 3},
      {"second match back", sim::kSearchOlder, sim::kFieldInstructionAddress, 0x100, 0xFFFFFFFF, 2, 0, 0},
      {"third match back: none", sim::kSearchOlder, sim::kFieldInstructionAddress, 0x100, 0xFFFFFFFF, 3, -1, 0},
      {"oldest match on", sim::kSearchNewer, sim::kFieldPswC, 1, 0xFFFFFFFF, 1, 0, 1},
      {"second match on", sim::kSearchNewer, sim::kFieldPswC, 1, 1, 2, 0, 3},
      {"bit masked off", sim::kSearchNewer, sim::kFieldPswC, 1, 0, 1, -1, 0},
      {"exception level", sim::kSearchOlder, sim::kFieldPswELevel, 2, 0xFF, 1, 0, 4},
      {"masked address", sim::kSearchNewer, sim::kFieldInstructionAddress, 0x104, 0xFFFC, 1, 0, 2},
      {"occurrence 0 never matches", sim::kSearchNewer, sim::kFieldPsw, 0, 0xFFFF, 0, -1, 0},
      {"unknown field", sim::kSearchNewer, 0x3818, 0, 0, 1, -1, 0},
      {"unknown direction", 'x', sim::kFieldPsw, 0, 0, 1, -1, 0},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.what);
    uint32_t found = 0xDEAD;
    EXPECT_EQ(ring.Search(c.direction, c.field, c.value, c.mask, c.occurrence, &found), c.result);
    if (c.result == 0) {
      EXPECT_EQ(found, c.found);
    }
  }
  EXPECT_EQ(ring.Search(sim::kSearchNewer, sim::kFieldPsw, 0, 0, 1, nullptr), -1);
}

TEST(GriskTrace, SearchCountsRecordsFromTheOldestAfterAWrapAndFindsNothingWhenEmpty) {
  CTraceRing ring;
  uint32_t found = 0;
  // An empty ring holds only unwritten slots, which are no records.
  EXPECT_EQ(ring.Search(sim::kSearchOlder, sim::kFieldPsw, 0, 0xFFFF, 1, &found), -1);
  // Numbers 0 to 4 have been overwritten, so number 5 in slot 5 is the oldest. Results are indices
  // from there, not slots: the newest, in slot 4, is found at kTraceRecords - 1 and number 5 at 0.
  writeRecords(ring, 0, kTraceRecords + 5);  // slot 4 holds 0x40004, the newest
  EXPECT_EQ(ring.Search(sim::kSearchOlder, sim::kFieldInstructionAddress, kTraceRecords + 4, 0xFFFFFFFF, 1,
                        &found), 0);
  EXPECT_EQ(found, kTraceRecords - 1);
  EXPECT_EQ(ring.Search(sim::kSearchNewer, sim::kFieldInstructionAddress, 5, 0xFFFFFFFF, 1, &found), 0);
  EXPECT_EQ(found, 0u);
}

TEST(GriskState, StartsWithItsInitialValues) {
  CDebugState state;
  // The running count and its setting are two separate values and start out different.
  EXPECT_EQ(state.traceCount(), 3u);
  EXPECT_EQ(state.traceCountSetting(), 0u);
  EXPECT_EQ(state.breakStatus, 0u);
  EXPECT_EQ(state.breakCondition, 0x38);
  BRKPARAM param{};
  ASSERT_EQ(state.GetBreakParam(&param), 0);
  EXPECT_EQ(param.passCount, 1);
  EXPECT_EQ(param.dataPassCount, 1);
  EXPECT_EQ(param.mode, 6);
  EXPECT_EQ(param.enables, 0);
  for (const BRKCONDITION& condition : param.conditions) {
    EXPECT_EQ(condition.addressMask, 0xFFFFFFFFu);
    EXPECT_EQ(condition.dataMask, 0xFF);
    EXPECT_EQ(condition.matchSense, 1);
    EXPECT_EQ(condition.accessKind, 0);
  }
  uint32_t first = 0, last = 0;
  state.marks().GetRange(first, last);
  // First above last denotes an empty window.
  EXPECT_EQ(first, 0x10000u);
  EXPECT_EQ(last, 0u);
}

TEST(GriskState, BreakParametersKeepTheCallersReservedBytes) {
  CDebugState state;
  BRKPARAM in{};
  in.address = 0x12344;
  in.reserved[0] = 0xAB;
  in.conditions[3].accessKind = 2;
  in.enables = 3;
  state.SetBreakParam(in);
  BRKPARAM out;
  // The caller's buffer is filled with 0x77 first. The reserved byte must still hold it
  // afterwards, neither the 0xAB passed in nor 0.
  std::memset(&out, 0x77, sizeof out);
  ASSERT_EQ(state.GetBreakParam(&out), 0);
  EXPECT_EQ(out.address, 0x12344u);
  EXPECT_EQ(out.conditions[3].accessKind, 2);
  EXPECT_EQ(out.enables, 3);
  EXPECT_EQ(out.reserved[0], 0x77);
  EXPECT_EQ(state.GetBreakParam(nullptr), -1);
}

TEST(GriskState, RunningTraceCountIsWhatIsReported) {
  CDebugState state;
  state.SetTraceCountBP(100);
  // The update changes the running count alone; the setting keeps 100.
  state.SetTraceCountBPUpdate(40);
  EXPECT_EQ(state.traceCount(), 40u);
  EXPECT_EQ(state.traceCountSetting(), 100u);
}

TEST(GriskState, CycleCounterIsSixtyFourBitsAndNotesItsOverflow) {
  CDebugState state;
  int64_t cycles = 0;
  uint8_t overflow = 9;
  // The low half comes first, the high half second: 0xFFFFFFFF plus 1 gives 1 in the high half and
  // 0 in the low.
  state.SetCycleCounter(0xFFFFFFFF, 0);
  state.IncCycleCounter(1, 0);  // the carry reaches the high half: no overflow
  state.GetCycleCounter(&cycles, &overflow);
  EXPECT_EQ(cycles, int64_t{1} << 32);
  EXPECT_EQ(overflow, 0);
  // Two below 2 to the 64th: adding 3 passes the top and leaves 1, with the overflow noted.
  state.SetCycleCounter(0xFFFFFFFE, 0xFFFFFFFF);
  state.IncCycleCounter(3, 0);
  state.GetCycleCounter(&cycles, &overflow);
  EXPECT_EQ(cycles, 1);
  EXPECT_EQ(overflow, 1);
  // Without both pointers nothing is reported.
  int64_t untouched = 42;
  state.GetCycleCounter(&untouched, nullptr);
  EXPECT_EQ(untouched, 42);
  // After a new value is set, the old overflow is no longer reported.
  state.SetCycleCounter(5, 0);
  state.GetCycleCounter(&cycles, &overflow);
  EXPECT_EQ(overflow, 0);
}

TEST(GriskState, MarksAndTheirCount) {
  CDebugState state;
  ASSERT_EQ(state.marks().SetRange(0, 0xFFFFF), 0);
  // Preset to nonzero to show that fresh marks really read as 0.
  uint16_t word = 0xFFFF;
  EXPECT_EQ(state.marks().GetWord(0xFFFFE, word), 0);
  EXPECT_EQ(word, 0);
  // Each byte is a mark of its own, so the word 0x0101 marks both 0x1000 and 0x1001.
  EXPECT_EQ(state.marks().SetWord(0x1000, 0x0101), 0);
  uint8_t mark = 0;
  EXPECT_EQ(state.marks().GetByte(0x1001, mark), 0);
  EXPECT_EQ(mark, 1);
  EXPECT_EQ(state.marks().SetByte(0x100000, 1), -1);

  state.SetIECount(6);
  uint32_t count = 0;
  EXPECT_EQ(state.GetIECount(&count), 0);
  EXPECT_EQ(count, 6u);
  // Unlike GetIECount, this read also takes the count away: 6 is handed out and 0 remains.
  EXPECT_EQ(state.GetIEIncCount(&count), 0);
  EXPECT_EQ(count, 6u);
  EXPECT_EQ(state.GetIECount(&count), 0);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(state.GetIEIncCount(nullptr), -1);

  // A window of 0 to 0 leaves no storage: no mark at all.
  ASSERT_EQ(state.marks().SetRange(0, 0), 0);
  EXPECT_EQ(state.marks().SetByte(0, 1), -1);
  EXPECT_EQ(state.marks().GetByte(0, mark), -1);
}

}  // namespace
