// The call-tree file (/CT): opened once per run, each source's tree appended after it.
// Run by hand the file is new ("w") and starts with the pass's own header; under the
// driver every source of a build appends to the one file ("a+"). A fatal stop removes a
// new file, and cuts an appended one back to what it held when this source began.
#pragma once

#include <cstdio>
#include <string>

#include "platform/ReplacingFile.h"

namespace yelta {

struct Pass1;

struct CallTreeState {
  platform::ReplacingFile fresh;     // run by hand
  std::FILE* appended = nullptr;     // under the driver
  std::string name;
  long source_start = 0;             // the appended file's length when this source began
};

void open_call_tree_file(Pass1& p);
void start_call_tree_source(Pass1& p);
// This source's tree; its roots are the function definitions of the source.
void print_call_tree(Pass1& p);
void close_call_tree_file(Pass1& p);
void abandon_call_tree(Pass1& p);

}  // namespace yelta
