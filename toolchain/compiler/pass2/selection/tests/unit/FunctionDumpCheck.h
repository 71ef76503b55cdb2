// A table case of a function body read in marker mode: the lines its dump must hold, in
// order, and the messages of the run, exactly.
#pragma once

#include <string>
#include <vector>

#include "YorvaFixture.h"

namespace yorva_test {

struct TreeCase {
  const char* name;
  const char* body;
  std::vector<std::string> dump;      // lines or parts of lines, in order
  std::vector<std::string> messages;  // the console's message lines, exactly
  std::vector<std::string> options = {"/W3"};
  bool dump_ends = false;             // nothing follows the last part
  const char* switches = nullptr;     // of the FUNCTION line, when not the usual ones
};

class FunctionDumpTest : public yorva_test::YorvaTest {
 protected:
  // The dump of the one function, or "" when none came.
  std::string check(const TreeCase& c) {
    SCOPED_TRACE(c.name);
    const std::string function = c.switches ? function_block(c.body, "_f", c.switches) : function_block(c.body);
    RunResult r = read("type\t\"J5TEST\"\n" + function, c.options);
    std::vector<std::string> messages;
    for (const std::string& l : r.lines())
      if (l.find(" : Warning : ") != std::string::npos || l.find(" : Error : ") != std::string::npos) messages.push_back(l);
    EXPECT_EQ(messages, c.messages);
    if (r.dumps.size() != 1) {
      ADD_FAILURE() << "functions dumped: " << r.dumps.size() << "\n" << r.console;
      return "";
    }
    std::size_t at = 0;
    for (const std::string& part : c.dump) {
      const std::size_t found = r.dumps[0].find(part, at);
      EXPECT_NE(found, std::string::npos) << "missing, in order: " << part << "\n" << r.dumps[0];
      if (found != std::string::npos) at = found + part.size();
    }
    if (c.dump_ends) {
      EXPECT_EQ(at, r.dumps[0].size()) << r.dumps[0];
    }
    return r.dumps[0];
  }
};

}  // namespace yorva_test
