// A table case of a function body read in marker mode: the lines its dump must hold, in
// order, and the messages of the run, exactly.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "DataFlow.h"
#include "DeadStatements.h"
#include "FunctionDump.h"
#include "IntermediateOptimiser.h"
#include "Operations.h"
#include "Tables.h"
#include "TreeRewrites.h"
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

// Trees that no single line makes, built by hand in a function of their own.
class HandBuiltTrees : public ::testing::Test {
 protected:
  HandBuiltTrees() { fresh(); }
  void fresh() {
    p = std::make_unique<yorva::Pass2>();
    yorva::start_arenas(*p);
    yorva::start_function_trees(*p);
  }
  yorva::OperandTreeNode* leaf(const char* name) {
    yorva::OperandTreeNode* n = yorva::new_tree_node(*p, yorva::NK_Name);
    n->value->var = yorva::variable_of(*p, name);
    n->value->name = yorva::variable_entry(*p, n->value->var)->name;
    n->value->flags = yorva::OC_SignedWord;
    n->value->width = 2;
    return n;
  }
  yorva::OperandTreeNode* constant(std::uint32_t v) {
    yorva::OperandTreeNode* n = yorva::new_tree_node(*p, yorva::NK_Constant);
    n->value->value_kind = yorva::VK_Constant;
    n->value->constant = v;
    n->value->flags = yorva::OC_SignedWord;
    n->value->width = 2;
    return n;
  }
  yorva::OperandTreeNode* op(std::uint8_t o, yorva::OperandTreeNode* l, yorva::OperandTreeNode* r = nullptr) {
    yorva::OperandTreeNode* n = yorva::new_tree_node(*p, yorva::NK_Operator);
    n->op = o;
    n->left = l;
    n->right = r;
    n->value->value_kind = yorva::VK_Expression;
    n->value->flags = yorva::OC_SignedWord;
    n->value->width = 2;
    return n;
  }
  // A destination of the next statement on the chain of `on`: a name or a tree.
  void destination(yorva::OperandTreeNode* on, const char* name, yorva::OperandTreeNode* tree = nullptr) {
    auto* d = yorva::table_new_as<yorva::OperandValueRecord>(*p, yorva::TK_ValueRecords);
    d->stmt = static_cast<std::uint16_t>(p->trees.statement_counter + 1);
    d->flags = yorva::OC_SignedWord;
    d->width = 2;
    if (tree) {
      d->value_kind = yorva::VK_Expression;
      d->tree = tree;
    } else {
      d->var = yorva::variable_of(*p, name);
      d->name = yorva::variable_entry(*p, d->var)->name;
    }
    yorva::OperandValueRecord** end = &on->value->next;
    while (*end) end = &(*end)->next;
    *end = d;
  }
  static yorva::OperandTreeNode* typed(yorva::OperandTreeNode* n, std::uint32_t cls, std::uint16_t width) {
    n->value->flags = cls;
    n->value->width = width;
    return n;
  }
  // The whole intermediate-level optimiser, as at the end of a function.
  std::string rewritten() {
    yorva::finish_function_trees(*p);
    yorva::ir_optimize_function(*p);
    return yorva::dump_function(*p);
  }
  // The trees as code selection gets them from the optimiser, rewritten once more.
  std::string rewritten_for_selection() {
    yorva::finish_function_trees(*p);
    yorva::build_dataflow(*p);
    yorva::rewrite_trees_for_selection(*p);
    return yorva::dump_function(*p);
  }
  struct Shape {
    const char* what;
    std::function<yorva::OperandTreeNode*()> tree;
    const char* dump;  // a part of the dump
  };
  // Each tree as the one statement "_r = tree" of a function of its own, through `finish`.
  template <std::size_t N>
  void check_shapes(const Shape (&cases)[N], const std::function<std::string()>& finish) {
    for (const Shape& c : cases) {
      SCOPED_TRACE(c.what);
      yorva::OperandTreeNode* t = c.tree();
      destination(t, "_r");
      yorva::append_statement(*p, t);
      const std::string dump = finish();
      EXPECT_NE(dump.find(c.dump), std::string::npos) << dump;
      fresh();
    }
  }
  std::string optimised(bool od = false) {
    if (od) yorva::option_set(*p, yorva::O_Od);
    yorva::finish_function_trees(*p);
    yorva::build_dataflow(*p);
    yorva::remove_dead_statements(*p);
    yorva::build_dataflow(*p);
    return yorva::dump_function(*p);
  }
  std::unique_ptr<yorva::Pass2> p;
};

}  // namespace yorva_test
