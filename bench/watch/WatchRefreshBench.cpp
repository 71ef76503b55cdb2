// One refresh of a watch tab of 254 rows at a break, as the window refreshes it: every
// row's expression evaluated again at the program counter and its row rebuilt with its
// child rows kept, the children refreshed the same way. watched.c on the simulator,
// stopped at the end of main; the rows are "text" (char[1024], whose string is rebuilt
// from all its elements on every refresh), "many" (20 structures of two members) and
// 252 ints. The evaluator calls of one refresh are the counter "evaluations".
#include <benchmark/benchmark.h>

#include <regex>

#include "CallSession.h"
#include "watch/AppWatchSources.h"
#include "watch/WatchRowBuilder.h"

namespace {

// The application's reads, counting the evaluations.
struct CountingSources : CAppWatchSources {
  long evaluations = 0;
  bool Evaluate(const CString& text, DWORD scope, EXP_MODE mode, watchResult* result) override {
    ++evaluations;
    return CAppWatchSources::Evaluate(text, scope, mode, result);
  }
};

struct Refresh {
  CountingSources& sources;
  CWatchRowBuilder& builder;
  void row(CWatchRow& r, WORD level) {
    CWatchItemNode& item = *r.item;
    item.m_bValid = sources.Evaluate(item.m_strExpression, sources.ProgramCounter(),
                                     static_cast<EXP_MODE>(item.m_nExpMode), &item.m_result);
    builder.BuildItemRow(item, &r, TRUE, FALSE, level);
    for (auto& child : r.children) row(*child, level);
  }
};

DWORD lastOfMain(const std::string& map) {
  std::smatch m;
  if (!std::regex_search(map, m, std::regex("[0-9A-F]{2}:[0-9A-F]+ +([0-9A-F]{2}):([0-9A-F]+) +[0-9A-F]+\\([0-9]+\\) "
                                            "+\\$\\$main\\$watched\n")))
    return 0;
  return (std::stoul(m[1], nullptr, 16) << 16 | std::stoul(m[2], nullptr, 16)) - 1;
}

void BM_WatchRefresh254Rows(benchmark::State& state) {
  CallSession session;
  session.runTo(lastOfMain(session.map));
  CountingSources sources;
  CWatchRowTree tree;
  CWatchRowBuilder builder(sources, tree);
  for (int i = 0; i < kMaxWatchRows; ++i)
    builder.AddWatchItemCopy(CWatchItemNode(i == 0 ? "text" : i == 1 ? "many" : "done", nullptr, 1, 0, 1, 0, 0, 4));
  Refresh refresh{sources, builder};
  long calls = 0;
  for (auto _ : state) {
    sources.evaluations = 0;
    for (const auto& r : tree.Roots()) refresh.row(*r, 0);
    calls = sources.evaluations;
  }
  state.counters["evaluations"] = static_cast<double>(calls);
  state.counters["rows"] = static_cast<double>(tree.CountRoots());
}
BENCHMARK(BM_WatchRefresh254Rows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
