// Every run-time routine over its table of cases, each case through the routine's exact
// call sequence from the conventions table: the result against the host's arithmetic,
// and every register the routine may not change, ea, DSR, MIE and sp as the caller
// expects them. The full tables run in the small model with the ROM window; a part of
// each runs in the large model with NOROMWIN, where the caller's code lies in another
// code segment than the routine.
#include <gtest/gtest.h>

#include <set>

#include "Cases.h"
#include "Conventions.h"
#include "Harness.h"
#include "Reference.h"

namespace runtime_test {
namespace {

// Programs hold at most this many cases, so that the unrolled calls fit code segment 0.
constexpr std::size_t kCasesPerProgram = 240;

const std::vector<Routine>& routines() {
  static const std::vector<Routine> all = readConventions(sourceFolder() + "/toolchain/runtime/conventions.txt");
  return all;
}

std::set<int> changedRegisters(const Routine& routine) {
  std::set<int> changed;
  for (const std::string& name : routine.changes) {
    const int first = std::stoi(name.substr(name[0] == 'e' ? 2 : 1));
    changed.insert(first);
    if (name[0] == 'e') changed.insert(first + 1);
  }
  return changed;
}

std::string hexText(const Bytes& bytes) {
  std::string text;
  char pair[4];
  for (std::size_t i = bytes.size(); i-- > 0;) {
    std::snprintf(pair, sizeof pair, "%02X", bytes[i]);
    text += pair;
  }
  return text;
}

std::string describe(const Case& c) {
  std::string text;
  for (const Bytes& operand : c.operands) text += hexText(operand) + " ";
  return text;
}

void checkRecord(const Routine& routine, const Variant& variant, const Case& c, const Record& r, int k) {
  SCOPED_TRACE("case " + std::to_string(k) + ": " + describe(c));
  // The registers as the call found them: the pattern, or the operands.
  std::array<uint8_t, 16> before;
  for (int i = 0; i < 16; ++i) before[i] = registerPattern(i, k);
  for (std::size_t i = 0; i < routine.in.size(); ++i) {
    if (routine.in[i].kind != Place::Register) continue;
    const int first = std::stoi(routine.in[i].text.substr(routine.in[i].text[0] == 'e' ? 2 : 1));
    for (std::size_t b = 0; b < c.operands[i].size(); ++b) before[first + b] = c.operands[i][b];
  }
  const std::set<int> changed = changedRegisters(routine);
  for (int i = 0; i < 16; ++i) {
    if (changed.count(i)) continue;
    EXPECT_EQ(r.r[i], before[i]) << "r" << i << " changed";
  }
  EXPECT_EQ(r.ea, eaPattern(k)) << "ea changed";
  EXPECT_EQ(r.dsr, dsrPattern(k)) << "DSR changed";
  EXPECT_EQ(r.psw & 0x08, c.interruptsOn ? 0x08 : 0) << "MIE changed";
  EXPECT_EQ(r.sp, static_cast<uint16_t>(callSp(routine, variant) + *routine.returnSp)) << "sp";

  if (routine.name == "fcmp" || routine.name == "dcmp") {
    const Relation relation = expectedRelation(routine.name, c.operands);
    EXPECT_EQ(r.r[0] & 0xFB, relationFlags(relation) | (c.interruptsOn ? 0x08 : 0)) << "the returned psw";
    EXPECT_EQ(r.branches, relationBranches(relation)) << "the branches taken";
    return;
  }
  Bytes actual = r.result;
  if (routine.out.kind == Place::Register) {
    const int first = std::stoi(routine.out.text.substr(routine.out.text[0] == 'e' ? 2 : 1));
    actual.assign(r.r.begin() + first, r.r.begin() + first + placeSize(routine.out, variant));
  }
  const Bytes expected = expectedResult(routine.name, c.operands);
  EXPECT_TRUE(sameResult(routine.name, expected, actual))
      << "result " << hexText(actual) << ", expected " << hexText(expected);
}

struct RoutineRun {
  std::string routine;
  Variant variant;
  std::size_t cases;  // 0: the whole table
};

void PrintTo(const RoutineRun& run, std::ostream* out) { *out << run.routine << " " << run.variant.folder; }

class RoutineTest : public ::testing::TestWithParam<RoutineRun> {};

TEST_P(RoutineTest, GivesTheHostsResultsAndKeepsTheCallersState) {
  const RoutineRun& run = GetParam();
  const Routine* routine = nullptr;
  for (const Routine& r : routines())
    if (r.name == run.routine) routine = &r;
  ASSERT_NE(routine, nullptr);
  std::vector<Case> cases = casesFor(*routine);
  if (run.cases && cases.size() > run.cases) cases.resize(run.cases);
  for (std::size_t first = 0; first < cases.size(); first += kCasesPerProgram) {
    const std::vector<Case> part(cases.begin() + first,
                                 cases.begin() + std::min(cases.size(), first + kCasesPerProgram));
    std::vector<Record> records;
    const std::string failure = runCases(*routine, part, run.variant, records);
    ASSERT_EQ(failure, "");
    ASSERT_EQ(records.size(), part.size());
    for (std::size_t k = 0; k < part.size(); ++k)
      checkRecord(*routine, run.variant, part[k], records[k], static_cast<int>(k));
  }
}

std::vector<RoutineRun> allRuns() {
  std::vector<RoutineRun> runs;
  for (const Routine& r : routines()) {
    if (r.number > 36) continue;  // chst, indr, regpush and regpop have tests of their own
    runs.push_back({r.name, Variant{"Zq-J5-100", "sw"}, 0});
    runs.push_back({r.name, Variant{"Zq-J5-100", "ln"}, 24});
  }
  return runs;
}

INSTANTIATE_TEST_SUITE_P(Routines, RoutineTest, ::testing::ValuesIn(allRuns()),
                         [](const ::testing::TestParamInfo<RoutineRun>& info) {
                           return info.param.routine + "_" + info.param.variant.folder;
                         });

}  // namespace
}  // namespace runtime_test
