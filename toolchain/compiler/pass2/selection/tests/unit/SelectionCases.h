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

// The function's own switches, as its head line gives them.
inline const std::string kDefaultSwitches = "OD_OFF,\tOM_OFF,\tOT_OFF,\tOL_OFF,\tOG_ON,\tOA_OFF,\tZP_OFF,\tORP_OFF,\tORPN_OFF";
// Code selection as the reader leaves it, before the optimiser's rewrites.
inline const std::string kUnoptimisedSwitches = "OD_ON,\tOM_OFF,\tOT_OFF,\tOL_OFF,\tOG_OFF,\tOA_OFF,\tZP_OFF,\tORP_OFF,\tORPN_OFF";
inline const std::string kSpeedSwitches = "OD_OFF,\tOM_OFF,\tOT_ON,\tOL_OFF,\tOG_ON,\tOA_OFF,\tZP_OFF,\tORP_OFF,\tORPN_OFF";

class Selection : public YorvaTest {
 protected:
  std::string select(const std::string& lines, const std::vector<std::string>& options = {},
                     const std::string& switches = kDefaultSwitches) {
    RunResult r = read("type\t\"J5TEST\"\n" + function_block(lines, "_f", switches), options);
    EXPECT_EQ(r.status, 0) << r.console << r.trace;
    last_console_ = r.console;
    return r.selected.empty() ? "(nothing)" : r.selected.front();
  }
  void check(const Case* cases, std::size_t n, const std::string& switches = kDefaultSwitches) {
    for (std::size_t i = 0; i < n; ++i) {
      SCOPED_TRACE(cases[i].what);
      EXPECT_EQ(select(cases[i].lines, {}, switches), cases[i].code);
    }
  }
  std::string last_console_;
};

}  // namespace yorva_test
