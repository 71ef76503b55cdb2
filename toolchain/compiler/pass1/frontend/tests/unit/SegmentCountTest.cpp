// The segments a unit counts against the limit of the later tools: one segment however
// many pragmas (of other kinds, either memory model, or a Segdef taken over) name it.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Pass1.h"
#include "PragmaParser.h"
#include "SegmentPragmas.h"

namespace {

using namespace yelta;

struct Pragma {
  std::uint8_t keyword;
  int near;  // 1 __near, 0 __far, -1 neither
  const char* name;
  const char* type = nullptr;  // Segdef
};

// A new Pass1 for every call keeps the segments of one case out of the next. The console is a
// temporary file whose text is not checked.
unsigned long countAfter(const std::vector<Pragma>& pragmas) {
  auto p = std::make_unique<Pass1>();
  p->diag.console = std::tmpfile();
  for (const Pragma& g : pragmas) {
    PragmaLine line;
    line.keyword.index = g.keyword;
    // The argument order is the memory attribute if there is one, the name, then the type for a
    // Segdef. With near at -1 the name comes first.
    if (g.near >= 0) {
      PragmaToken attribute;
      attribute.code = PT_MemAttr;
      attribute.index = static_cast<std::uint8_t>(g.near);
      line.args.push_back(attribute);
    }
    PragmaToken name;
    name.code = PT_String;
    name.text = g.name;
    line.args.push_back(name);
    if (g.type) {
      PragmaToken type;
      type.code = PT_String;
      type.text = g.type;
      line.args.push_back(type);
      segdef_pragma(*p, line);
    } else {
      segment_pragma(*p, line);
    }
  }
  // Every segment holds something.
  for (auto& r : p->segments.records) {
    r->variables.push_back({nullptr, 2});
    r->holds_code = true;
  }
  const unsigned long count = user_segment_count(*p);
  std::fclose(p->diag.console);
  return count;
}

TEST(SegmentCountTest, ASegmentNamedByMoreThanOnePragmaCountsOnce) {
  struct Case {
    const char* what;
    std::vector<Pragma> pragmas;
    unsigned long count;
  };
  const Case cases[] = {
      {"a Seginit segment: its variables and its table", {{PI_Seginit, 1, "s"}}, 2},
      {"Segnoinit then Seginit share the variables", {{PI_Segnoinit, 1, "s"}, {PI_Seginit, 1, "s"}}, 2},
      {"Seginit then Segnoinit", {{PI_Seginit, 1, "s"}, {PI_Segnoinit, 1, "s"}}, 2},
      {"far and near Seginit", {{PI_Seginit, 0, "s"}, {PI_Seginit, 1, "s"}}, 2},
      {"a near Segconst is the Seginit table", {{PI_Seginit, 1, "s"}, {PI_Segconst, 1, "sTAB"}}, 2},
      {"and the other way round", {{PI_Segconst, 1, "sTAB"}, {PI_Seginit, 1, "s"}}, 2},
      {"far and near Segnvdata", {{PI_Segnvdata, 0, "n"}, {PI_Segnvdata, 1, "n"}}, 1},
      {"far and near Segconst", {{PI_Segconst, 0, "t"}, {PI_Segconst, 1, "t"}}, 1},
      {"Segcode and Segintr", {{PI_Segcode, -1, "run"}, {PI_Segintr, -1, "run"}}, 1},
      {"a Segdef taken over, then shared",
       {{PI_Segdef, -1, "d", "data"}, {PI_Segnoinit, 1, "d"}, {PI_Seginit, 1, "d"}},
       2},
      {"other names count apart", {{PI_Segnoinit, 1, "one"}, {PI_Seginit, 1, "two"}, {PI_Segconst, 1, "three"}}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(countAfter(c.pragmas), c.count);
  }
}

}  // namespace
