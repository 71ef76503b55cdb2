// The call tree of a source: definitions as roots in definition order, their calls depth
// first, a recursive call marked "*", calls printed before "...", a declared-only callee "?".
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "CallTree.h"
#include "Pass1.h"

namespace {

std::string printed(yelta::Pass1& p) {
  char* buffer = nullptr;
  std::size_t size = 0;
  p.call_tree.appended = ::open_memstream(&buffer, &size);
  yelta::print_call_tree(p);
  std::fclose(p.call_tree.appended);
  p.call_tree.appended = nullptr;
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

TEST(CallTree, RootsAndTheirCalls) {
  yelta::Pass1 p;
  p.source.path = "x.c";
  enum { A, B, C, D, Ext };
  yelta::new_call_tree_node(p, Ext);
  p.call_tree.nodes[Ext].name = "_ext";
  yelta::start_function_node(p, A, "_a");
  yelta::record_call(p, B);
  yelta::record_call(p, D);
  yelta::record_call(p, B);  // once per callee
  yelta::start_function_node(p, B, "_b");
  yelta::record_call(p, A);
  yelta::record_call(p, Ext);
  yelta::start_function_node(p, C, "_c");
  yelta::record_call(p, B);
  yelta::start_function_node(p, D, "_d");
  EXPECT_EQ(printed(p),
            "Source File : x.c\n\n"
            "a\n"
            "|   b\n"
            "|   |   a*\n"
            "|   |   ext?\n"
            "|   d\n"
            "c\n"
            "|   b...\n"
            "\n");
}

}  // namespace
