// LR parse tables generated at build time from a grammar file, and the steps of a driver
// over them. The generator (bison) writes the tables in its comb-vector form; the
// grammar file's epilogue hands them over with J5_EXPORT_LALR_TABLES, and the pass's own
// driver, with its own stacks and messages, walks them. Rule numbers are those of the
// generator's arrays: 1 is the start rule, the grammar's rules follow from 2 in the order
// they are written.
#pragma once

#include <vector>

namespace compiler {

struct LalrTables {
  std::vector<int> pact, defact, pgoto, defgoto, table, check, r1, r2, translate;
  int pact_ninf = 0, table_ninf = 0, final_state = 0, last = 0, ntokens = 0, nrules = 0, max_token = 0;

  // The internal symbol of an external token number.
  int symbol_of(int token) const { return token >= 0 && token <= max_token ? translate[token] : 2; }
  // The state's default reduction when its action needs no lookahead, else 0.
  bool needs_lookahead(int state) const { return pact[state] != pact_ninf; }
  // The action for a lookahead symbol: > 0 shift to that state, < 0 reduce by -action,
  // 0 error.
  int action(int state, int symbol) const {
    int n = pact[state];
    if (n != pact_ninf) {
      n += symbol;
      if (n >= 0 && n <= last && check[n] == symbol) {
        int t = table[n];
        if (t > 0) return t;
        return t == table_ninf ? 0 : t;
      }
    }
    return -defact[state];
  }
  int default_reduction(int state) const { return defact[state]; }
  // The state after reducing to the left side of `rule` on top of `state`.
  int goto_state(int state, int rule) const {
    int lhs = r1[rule] - ntokens;
    int n = pgoto[lhs] + state;
    if (n >= 0 && n <= last && check[n] == state) return table[n];
    return defgoto[lhs];
  }
  int rule_length(int rule) const { return r2[rule]; }
};

}  // namespace compiler

// In a grammar file's epilogue: defines `name()`, the tables of that grammar.
#define J5_EXPORT_LALR_TABLES(name)                                                              \
  const compiler::LalrTables& name() {                                                           \
    static const compiler::LalrTables tables = [] {                                              \
      compiler::LalrTables t;                                                                    \
      auto copy = [](const auto& a) { return std::vector<int>(std::begin(a), std::end(a)); };    \
      t.pact = copy(yypact);                                                                     \
      t.defact = copy(yydefact);                                                                 \
      t.pgoto = copy(yypgoto);                                                                   \
      t.defgoto = copy(yydefgoto);                                                               \
      t.table = copy(yytable);                                                                   \
      t.check = copy(yycheck);                                                                   \
      t.r1 = copy(yyr1);                                                                         \
      t.r2 = copy(yyr2);                                                                         \
      t.translate = copy(yytranslate);                                                           \
      t.pact_ninf = YYPACT_NINF;                                                                 \
      t.table_ninf = YYTABLE_NINF;                                                               \
      t.final_state = YYFINAL;                                                                   \
      t.last = YYLAST;                                                                           \
      t.ntokens = YYNTOKENS;                                                                     \
      t.nrules = YYNRULES;                                                                       \
      t.max_token = YYMAXUTOK;                                                                   \
      return t;                                                                                  \
    }();                                                                                         \
    return tables;                                                                               \
  }
