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
  if (!t.appended) return;
  std::fflush(t.appended);
  std::fseek(t.appended, 0, SEEK_END);
  t.source_start = std::ftell(t.appended);
}

void print_call_tree(Pass1& p) {
  std::FILE* out = stream(p);
  std::fprintf(out, "Source File : %s\n\n", p.source.path.c_str());
  std::fputs("\n", out);
}

void close_call_tree_file(Pass1& p) {
  CallTreeState& t = p.call_tree;
  bool ok = true;
  if (t.appended) {
    ok = std::fclose(t.appended) == 0;
    t.appended = nullptr;
  } else if (t.fresh.isOpen()) {
    ok = commit_output(t.fresh, CS_CallTreeTemp);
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
    remove_output(t.fresh, CS_CallTreeTemp);
  }
}

}  // namespace yelta
