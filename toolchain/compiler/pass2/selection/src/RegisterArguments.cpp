/*
 * Decides which argument bytes stay in r0-r3 and replaces the body's reads of a register argument
 * by reads of a temporary. While a line is read, note_argument_reference collects names in the
 * pending list; process_statement_arguments then rewrites the finished tree, making copies through
 * argument_copy, and empties the list. release_argument_copies runs once the body is complete,
 * because only then are all copies known, and puts their stores in front of block 0. The shared
 * state is p.argument_copies, whose copies stay sorted by name for the binary search.
 */
#include "RegisterArguments.h"

#include <cctype>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "OperandTrees.h"
#include "Operations.h"
#include "Pass2.h"
#include "Tables.h"

namespace yorva {

namespace {

// Positions count from 1, so position 1 is r0 and bytesFrom(2, 2) is 2 | 4 = 6, that is r1 and r2.
// Anything past position 4 is cut off.
std::uint8_t bytesFrom(int first, int n) {
  std::uint8_t mask = 0;
  for (int b = first; b < first + n && b <= 4; ++b) mask = static_cast<std::uint8_t>(mask | kArgumentByte[b]);
  return mask;
}

// The copy's statement: copy = argument, in the copy's own block-less statement item.
StatementItem* copyStatement(Pass2& p, const ArgumentCopy& c) {
  OperandTreeNode* source = new_tree_node(p, NK_Name);
  source->value->var = variable_of(p, c.argument.c_str());
  source->value->name = variable_entry(p, source->value->var)->name;
  source->value->flags = variable_entry(p, source->value->var)->width > 1 ? OC_SignedWord : OC_SignedByte;
  source->value->width = variable_entry(p, source->value->var)->width;
  auto* d = table_new_as<OperandValueRecord>(p, TK_ValueRecords);
  d->var = variable_of(p, c.copy);
  d->name = variable_entry(p, d->var)->name;
  d->flags = source->value->flags;
  d->width = source->value->width;
  // The copy's frame slot, should it get one, takes the argument's size.
  VariableEntry* copy = variable_entry(p, d->var);
  if (copy->width < d->width) copy->width = d->width;
  source->value->next = d;
  auto* item = table_new_as<StatementItem>(p, TK_StatementItems);
  item->tree = source;
  // The number comes from the running counter, so a copy's store is numbered above the body's
  // statements although it stands before them.
  item->number = ++p.trees.statement_counter;
  d->stmt = item->number;
  return item;
}

}  // namespace

// The next free position is p, and the first argument that does not fit ends the placing for all
// later ones. Sizes 1 then 2: the byte takes r0 and p becomes 2; the word moves up to position 3,
// gets own_mask 4 and p becomes 5; the result is 1 | 12 = 13, with r1 unused.
std::uint8_t assign_argument_bytes(std::vector<RegisterArgument>& arguments) {
  int p = 1;
  std::uint8_t mask = 0, used = 0;
  bool first = true;
  for (RegisterArgument& a : arguments) {
    if (!a.in_list || a.is_block) continue;
    const int n = a.size;
    if (p + n > 5) break;
    if (first || n == 1 || (n == 2 && (mask & 3) == 3)) {
      a.own_mask = kArgumentByte[p];
      used |= bytesFrom(p, n);
      mask |= bytesFrom(p, n);
      p += n;
      first = false;
    } else if (n == 2) {
      // A word never starts at r1: it takes r2 and r3, and r1 stays free.
      a.own_mask = kArgumentByte[p + 1];
      used |= bytesFrom(p + 1, 2);
      p += 3;
    }
  }
  return used;
}

// The last dollar sign counts, and the digits must run to the end of the name: "a 2" and "ax$2"
// both give 2, while "a2x" gives -1. A null name gives -1 too.
long argument_offset(const char* name) {
  if (!name || name[0] != 'a') return -1;
  const char* dollar = std::strrchr(name, '$');
  const char* digits = dollar ? dollar + 1 : name + 1;
  while (*digits == ' ') ++digits;  // "a 0", as the reader names a frame argument
  if (!std::isdigit(static_cast<unsigned char>(*digits))) return -1;
  char* end = nullptr;
  const long n = std::strtol(digits, &end, 10);
  // No frame holds an offset past 64K: taken as one, it overflowed the operand's displacement.
  return *end == '\0' && n <= 0xFFFF ? n : -1;
}

bool is_register_argument_name(const Pass2& p, const char* name) {
  const long n = argument_offset(name);
  return n >= 0 && n <= 3 && n < p.writer.function.argument_base;
}

void reset_argument_copies(Pass2& p) { p.argument_copies = ArgumentCopyState{}; }

// A name that already has a copy is not queued, and a name is queued once however often the line
// repeats it.
void note_argument_reference(Pass2& p, const char* name) {
  if (!is_register_argument_name(p, name) || find_argument_copy(p, name)) return;
  std::vector<std::string>& pending = p.argument_copies.pending;
  if (std::find(pending.begin(), pending.end(), name) == pending.end()) pending.emplace_back(name);
}

const char* find_argument_copy(const Pass2& p, const char* argument) {
  const std::vector<ArgumentCopy>& copies = p.argument_copies.copies;
  auto at = std::lower_bound(copies.begin(), copies.end(), argument,
                             [](const ArgumentCopy& c, const char* name) { return c.argument < name; });
  return at != copies.end() && at->argument == argument ? at->copy : nullptr;
}

const char* argument_copy(Pass2& p, const char* argument) {
  if (const char* copy = find_argument_copy(p, argument)) return copy;
  ArgumentCopyState& a = p.argument_copies;
  // The counter plus one is the number that the next statement will get, which later orders the
  // stores by first read.
  ArgumentCopy c{argument, new_temporary(p), static_cast<std::uint16_t>(p.trees.statement_counter + 1)};
  a.pending.erase(std::remove(a.pending.begin(), a.pending.end(), c.argument), a.pending.end());
  auto byName = [](const ArgumentCopy& x, const ArgumentCopy& y) { return x.argument < y.argument; };
  a.copies.insert(std::upper_bound(a.copies.begin(), a.copies.end(), c, byName), c);
  return c.copy;
}

void process_statement_arguments(Pass2& p, OperandTreeNode* tree) {
  ArgumentCopyState& a = p.argument_copies;
  if (a.pending.empty() && a.copies.empty()) return;
  // The arguments are gathered before anything is replaced, so the walk does not run over a tree
  // that is changing.
  std::vector<std::uint16_t> arguments;
  any_tree_node(tree, [&](const OperandTreeNode* n) {
    if (n->kind == NK_Name && n->value->name && is_register_argument_name(p, n->value->name) &&
        std::find(arguments.begin(), arguments.end(), n->value->var) == arguments.end())
      arguments.push_back(n->value->var);
    return false;
  });
  for (std::uint16_t argument : arguments) {
    const char* name = variable_entry(p, argument)->name;
    const char* copy = find_argument_copy(p, name);
    // An argument with neither a copy nor a pending mark is left as it is.
    if (!copy && std::find(a.pending.begin(), a.pending.end(), name) == a.pending.end()) continue;
    OperandValueRecord by{};
    by.var = variable_of(p, copy ? copy : argument_copy(p, name));
    by.name = variable_entry(p, by.var)->name;
    substitute_value(tree, argument, by);
  }
  a.pending.clear();
}

void release_argument_copies(Pass2& p) {
  ArgumentCopyState& a = p.argument_copies;
  if (a.copies.empty()) return;
  // In the order of their first reads, before the entry block's first statement.
  std::vector<const ArgumentCopy*> order;
  for (const ArgumentCopy& c : a.copies) order.push_back(&c);
  std::sort(order.begin(), order.end(), [](auto* x, auto* y) { return x->statement < y->statement; });
  StatementItem* first = block_statements(p, 0);
  // Each store is put in front of the previous one, so walking backwards leaves the earliest read
  // at the head. The pointers in order point into a.copies, so the state may be reset only after
  // this loop.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    StatementItem* s = copyStatement(p, **it);
    s->next = first;
    first = s;
  }
  set_block_statements(p, 0, first);
  a = ArgumentCopyState{};
}

}  // namespace yorva
