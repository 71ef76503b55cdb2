// The register arguments of a function: the first arguments arrive in the bytes r0-r3.
// Which of them keep their registers is settled by their sizes in order; an argument that
// the body reads gets one copy per name, a compiler temporary marked as an argument's
// copy, stored from the argument at the start of the entry block, and every later read of
// the argument reads the copy instead.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace yorva {

struct Pass2;
struct OperandTreeNode;
struct StatementItem;

// Byte masks of r0 .. r3.
constexpr std::uint8_t kArgumentByte[5] = {0, 1, 2, 4, 8};

struct RegisterArgument {
  std::uint16_t size;      // bytes
  bool in_list = true;     // its node stands in the list as a variable
  bool is_block = false;   // a structure passed whole
  std::uint8_t own_mask = 0;
};

// Places the arguments in list order; returns the bytes that they take.
std::uint8_t assign_argument_bytes(std::vector<RegisterArgument>& arguments);

struct ArgumentCopy {
  std::string argument;    // "a n"
  const char* copy;        // its "@T" temporary
  std::uint16_t statement; // the number of the statement that first read it
};

struct ArgumentCopyState {
  std::vector<ArgumentCopy> copies;  // in name order
  std::vector<std::string> pending;  // referenced by the line being read
};

// "a" and an argument number 0-3 (read as a decimal number after blanks).
// The frame offset an argument's name gives: "a<n>" or "a <n>", or "a<name>$<n>" as the
// first pass writes it; -1 for any other name.
long argument_offset(const char* name);
// An argument that arrives in a register: its offset lies below the bytes that the head
// line gives the register arguments.
bool is_register_argument_name(const Pass2& p, const char* name);
void reset_argument_copies(Pass2& p);
// A name of the line being read: a register argument not copied yet waits for its copy.
void note_argument_reference(Pass2& p, const char* name);
// The copy of an argument, or null.
const char* find_argument_copy(const Pass2& p, const char* argument);
// The copy of an argument, made when it has none: a store into an argument goes to it.
const char* argument_copy(Pass2& p, const char* argument);
// A leaf read of a pending argument becomes a read of its copy, made on first sight.
void process_statement_arguments(Pass2& p, OperandTreeNode* tree);
// At the function's end: the copies are stored at the start of the entry block.
void release_argument_copies(Pass2& p);

}  // namespace yorva
