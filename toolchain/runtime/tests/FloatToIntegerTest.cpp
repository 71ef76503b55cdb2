// The float-to-integer cases of toolchain/runtime/float-to-integer.txt, which the
// compiler's constant folding will check as well: the rule as the host computes it, and
// ftol and dtol run over every row in one program.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Conventions.h"
#include "Harness.h"
#include "Reference.h"

namespace runtime_test {
namespace {

struct Row {
  bool isDouble = false;
  uint64_t bits = 0;
  uint32_t result = 0;
};

std::vector<Row> readRows() {
  std::ifstream in(sourceFolder() + "/toolchain/runtime/float-to-integer.txt");
  std::vector<Row> rows;
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line.substr(0, line.find('#')));
    std::string type, bits, result;
    if (!(fields >> type >> bits >> result)) continue;
    rows.push_back({type == "double", std::stoull(bits, nullptr, 16), static_cast<uint32_t>(std::stoul(result, nullptr, 16))});
  }
  return rows;
}

const Routine& routine(const std::string& name) {
  static const std::vector<Routine> all = readConventions(sourceFolder() + "/toolchain/runtime/conventions.txt");
  for (const Routine& r : all)
    if (r.name == name) return r;
  throw std::runtime_error("no routine " + name);
}

TEST(FloatToIntegerTest, TheTableFollowsTheRule) {
  const std::vector<Row> rows = readRows();
  ASSERT_GT(rows.size(), 20u);
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.bits));
    const double value = row.isDouble ? doubleOf(bytesOf(row.bits, 8)) : floatOf(bytesOf(row.bits, 4));
    EXPECT_EQ(floatToInteger(value), row.result);
  }
}

TEST(FloatToIntegerTest, FtolAndDtolGiveTheTablesResults) {
  Group floats{&routine("ftol"), {}}, doubles{&routine("dtol"), {}};
  std::vector<uint32_t> floatResults, doubleResults;
  for (const Row& row : readRows()) {
    Case c;
    c.operands.push_back(bytesOf(row.bits, row.isDouble ? 8 : 4));
    (row.isDouble ? doubles : floats).cases.push_back(c);
    (row.isDouble ? doubleResults : floatResults).push_back(row.result);
  }
  std::vector<std::vector<Record>> records;
  ASSERT_EQ(runGroups({floats, doubles}, Variant{}, records), "");
  for (std::size_t k = 0; k < floatResults.size(); ++k)
    EXPECT_EQ(valueOf(records[0][k].result), floatResults[k]) << "ftol row " << k;
  for (std::size_t k = 0; k < doubleResults.size(); ++k)
    EXPECT_EQ(valueOf(records[1][k].result), doubleResults[k]) << "dtol row " << k;
}

}  // namespace
}  // namespace runtime_test
