// Code selection of whole functions as tables of cases: intermediate lines read by the
// pass, and the target list after selection and register binding.
#pragma once

#include <string>
#include <vector>

#include "YorvaFixture.h"

namespace yorva_test {

struct Case {
  const char* what;
  const char* lines;
  const char* code;
};

class Selection : public YorvaTest {
 protected:
  std::string select(const std::string& lines, const std::vector<std::string>& options = {}) {
    RunResult r = read("type\t\"J5TEST\"\n" + function_block(lines), options);
    EXPECT_EQ(r.status, 0) << r.console << r.trace;
    return r.selected.empty() ? "(nothing)" : r.selected.front();
  }
  void check(const Case* cases, std::size_t n, const std::vector<std::string>& options = {}) {
    for (std::size_t i = 0; i < n; ++i) {
      SCOPED_TRACE(cases[i].what);
      EXPECT_EQ(select(cases[i].lines, options), cases[i].code);
    }
  }
};

}  // namespace yorva_test
