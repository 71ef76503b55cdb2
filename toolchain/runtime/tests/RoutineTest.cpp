// Every run-time routine over its table of cases, each case through the routine's exact
// call sequence from the conventions table: the result against the host's arithmetic,
// and every register the routine may not change, ea, DSR, MIE, ELEVEL and sp as the caller
// expects them. The full tables run in the small model with the ROM window; a part of
// each runs in the large model with NOROMWIN, where the caller's code lies in another
// code segment than the routine.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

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
  EXPECT_EQ(r.psw & 0x0B, c.control) << "MIE or ELEVEL changed";
  EXPECT_EQ(r.sp, static_cast<uint16_t>(callSp(routine, variant) + *routine.returnSp)) << "sp";

  if (routine.name == "fcmp" || routine.name == "dcmp") {
    const Relation relation = expectedRelation(routine.name, c.operands);
    EXPECT_EQ(r.r[0] & 0xFB, relationFlags(relation) | c.control) << "the returned psw";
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

const Routine& routineNamed(const std::string& name) {
  for (const Routine& r : routines())
    if (r.name == name) return r;
  throw std::runtime_error("no routine " + name);
}

// The routines of the table with one: chst, indr, regpush and regpop have tests of their
// own.
std::vector<std::string> tabledRoutines() {
  std::vector<std::string> names;
  for (const Routine& r : routines())
    if (r.number <= 36) names.push_back(r.name);
  return names;
}

void checkGroup(const Group& group, const Variant& variant, const std::vector<Record>& records) {
  SCOPED_TRACE(group.routine->name + " " + variant.core + "/" + variant.folder);
  ASSERT_EQ(records.size(), group.cases.size());
  for (std::size_t k = 0; k < group.cases.size(); ++k)
    checkRecord(*group.routine, variant, group.cases[k], records[k], static_cast<int>(k));
}

class RoutineTest : public ::testing::TestWithParam<std::string> {};

TEST_P(RoutineTest, GivesTheHostsResultsAndKeepsTheCallersState) {
  const Routine& routine = routineNamed(GetParam());
  const Variant variant{"Zq-J5-100", "sw"};
  const std::vector<Case> cases = casesFor(routine);
  for (std::size_t first = 0; first < cases.size(); first += kCasesPerProgram) {
    Group group{&routine, std::vector<Case>(cases.begin() + first,
                                            cases.begin() + std::min(cases.size(), first + kCasesPerProgram))};
    std::vector<std::vector<Record>> records;
    ASSERT_EQ(runGroups({group}, variant, records), "");
    checkGroup(group, variant, records[0]);
  }
}

INSTANTIATE_TEST_SUITE_P(Routines, RoutineTest, ::testing::ValuesIn(tabledRoutines()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// The large model's calls carry the code segment and its stack offsets differ; NOROMWIN
// only changes the modules' flag. One program calls every routine with a part of its
// cases from code segment 1.
TEST(LargeModelTest, EveryRoutineGivesTheSameResultsAcrossCodeSegments) {
  const Variant variant{"Zq-J5-100", "ln"};
  std::vector<Group> groups;
  for (const std::string& name : tabledRoutines()) {
    std::vector<Case> cases = casesFor(routineNamed(name));
    cases.resize(std::min<std::size_t>(cases.size(), 8));
    groups.push_back({&routineNamed(name), cases});
  }
  std::vector<std::vector<Record>> records;
  ASSERT_EQ(runGroups(groups, variant, records), "");
  for (std::size_t i = 0; i < groups.size(); ++i) checkGroup(groups[i], variant, records[i]);
}

}  // namespace
}  // namespace runtime_test
