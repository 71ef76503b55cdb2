// The call-tree file (/CT): opened once per run, each source's tree appended after it.
// Run by hand the file is new ("w") and starts with the pass's own header; under the
// driver every source of a build appends to the one file ("a+"). A fatal stop removes a
// new file, and cuts an appended one back to what it held when this source began.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/ReplacingFile.h"

namespace yelta {

struct Pass1;

// One node per parameter-list record (by its index): a function as the tree names it.
enum CallTreeNodeState : std::uint8_t { CN_Declared = 0, CN_OnPath = 1, CN_Printed = 2, CN_Defined = 3 };

struct CallTreeNode {
  std::string name;                  // the assembler name, "_" first
  std::vector<std::uint16_t> callees;
  std::uint8_t state = CN_Declared;
};

struct CallTreeState {
  std::vector<CallTreeNode> nodes;
  std::vector<std::uint16_t> roots;  // the definitions of the source, in order
  platform::ReplacingFile fresh;     // run by hand
  std::FILE* appended = nullptr;     // under the driver
  std::string name;
  long source_start = 0;             // the appended file's length when this source began
};

void open_call_tree_file(Pass1& p);
void start_call_tree_source(Pass1& p);
// The node of a parameter-list record, made with it.
void new_call_tree_node(Pass1& p, std::uint16_t list);
// A definition begins: its node is a root, defined here.
void start_function_node(Pass1& p, std::uint16_t list, const char* assembler_name);
// A call from the function being defined, once per callee; a callee only declared takes
// its name from the call.
void record_call(Pass1& p, std::uint16_t callee_list, const char* assembler_name = nullptr);
// This source's tree; its roots are the function definitions of the source.
void print_call_tree(Pass1& p);
void close_call_tree_file(Pass1& p);
void abandon_call_tree(Pass1& p);

}  // namespace yelta
