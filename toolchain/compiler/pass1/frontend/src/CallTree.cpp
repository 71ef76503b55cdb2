#include "CallTree.h"

#include <unistd.h>

#include "CrashGuard.h"
#include "Diag.h"
#include "Outputs.h"
#include "Pass1.h"
#include "platform/Path.h"

namespace yelta {

namespace {

std::FILE* stream(Pass1& p) { return p.call_tree.appended ? p.call_tree.appended : p.call_tree.fresh.stream(); }

[[noreturn]] void cannotOpen(Pass1& p) {
  std::fputs("\n", p.diag.console);
  option_fatal(p, F0053);
}

}  // namespace

void open_call_tree_file(Pass1& p) {
  CallTreeState& t = p.call_tree;
  t.name = option_value(p, O_CT);
  if (names_an_input(p, t.name)) cannotOpen(p);
  if (p.options.by_driver) {
    t.appended = std::fopen(platform::nativePath(t.name).c_str(), "a+");
    if (!t.appended) cannotOpen(p);
    start_call_tree_source(p);
    return;
  }
  if (!open_output(p, t.fresh, t.name, CS_CallTreeTemp)) cannotOpen(p);
  std::fputs("YELTA C Compiler, Ver.3.41.8, Calltree Listing\n\n", t.fresh.stream());
}

void start_call_tree_source(Pass1& p) {
  CallTreeState& t = p.call_tree;
  t.nodes.clear();
  t.roots.clear();
  if (!t.appended) return;
  std::fflush(t.appended);
  std::fseek(t.appended, 0, SEEK_END);
  t.source_start = std::ftell(t.appended);
}

void new_call_tree_node(Pass1& p, std::uint16_t list) {
  std::vector<CallTreeNode>& nodes = p.call_tree.nodes;
  if (nodes.size() <= list) nodes.resize(list + 1u);
}

void start_function_node(Pass1& p, std::uint16_t list, const char* assembler_name) {
  new_call_tree_node(p, list);
  CallTreeNode& n = p.call_tree.nodes[list];
  n.name = assembler_name;
  n.state = CN_Defined;
  p.call_tree.roots.push_back(list);
}

void record_call(Pass1& p, std::uint16_t callee_list, const char* assembler_name) {
  CallTreeState& t = p.call_tree;
  if (t.roots.empty()) return;
  new_call_tree_node(p, callee_list);
  if (assembler_name && t.nodes[callee_list].name.empty()) t.nodes[callee_list].name = assembler_name;
  std::vector<std::uint16_t>& callees = t.nodes[t.roots.back()].callees;
  for (std::uint16_t c : callees)
    if (c == callee_list) return;
  callees.push_back(callee_list);
}

namespace {

void printNode(std::FILE* out, const CallTreeNode& n, std::size_t depth) {
  static const char* const kFormats[] = {"%s?\n", "%s*\n", "%s...\n", "%s\n"};
  for (std::size_t i = 0; i < depth; ++i) std::fputs("|   ", out);
  const char* name = n.name.empty() ? "" : n.name.c_str() + 1;
  std::fprintf(out, kFormats[n.state & 3], name);
}

// A root and, depth first, the calls not printed before; each edge is walked once.
void printRoot(std::FILE* out, std::vector<CallTreeNode>& nodes, std::uint16_t root) {
  struct Level {
    std::uint16_t node;
    std::size_t next_edge;
  };
  printNode(out, nodes[root], 0);
  if (nodes[root].callees.empty()) {
    nodes[root].state = CN_Printed;
    return;
  }
  nodes[root].state = CN_OnPath;
  std::vector<Level> path{{root, 0}};
  while (!path.empty()) {
    Level& top = path.back();
    CallTreeNode& current = nodes[top.node];
    if (top.next_edge == current.callees.size()) {
      current.state = CN_Printed;
      path.pop_back();
      continue;
    }
    const std::uint16_t callee = current.callees[top.next_edge++];
    CallTreeNode& c = nodes[callee];
    printNode(out, c, path.size());
    if (c.state != CN_Defined) continue;
    if (c.callees.empty()) {
      c.state = CN_Printed;
    } else {
      c.state = CN_OnPath;
      path.push_back({callee, 0});
    }
  }
}

}  // namespace

void print_call_tree(Pass1& p) {
  std::FILE* out = stream(p);
  std::fprintf(out, "Source File : %s\n\n", p.source.path.c_str());
  for (std::uint16_t root : p.call_tree.roots)
    if (p.call_tree.nodes[root].state != CN_Printed) printRoot(out, p.call_tree.nodes, root);
  std::fputs("\n", out);
}

void close_call_tree_file(Pass1& p) {
  CallTreeState& t = p.call_tree;
  bool ok = true;
  if (t.appended) {
    ok = std::fclose(t.appended) == 0;
    t.appended = nullptr;
  } else if (t.fresh.isOpen()) {
    ok = commit_output(p, t.fresh, CS_CallTreeTemp);
  }
  if (!ok) option_fatal(p, F1000);
}

void abandon_call_tree(Pass1& p) {
  CallTreeState& t = p.call_tree;
  if (t.appended) {
    // Earlier sources' trees stay; only this source's part goes.
    std::fflush(t.appended);
    // A cut that fails leaves the file as it stands; the run ends with its fatal error anyway.
    if (::ftruncate(::fileno(t.appended), t.source_start) != 0) t.source_start = 0;
    std::fclose(t.appended);
    t.appended = nullptr;
  } else if (t.fresh.isOpen()) {
    remove_output(p, t.fresh, CS_CallTreeTemp);
  }
}

}  // namespace yelta
