/*
 * Joins the pieces of a string literal and pushes the result as an array operand backed by an
 * entry in the unit's literal list. begin_string_literal must come first, since it replaces the
 * pending text that later pieces are added to. The use counts kept by sharedName let
 * literal_takes_class decide whether a literal can change its address class in place.
 */
#include "StringLiterals.h"

#include <cstdio>
#include <cstring>

#include "Diag.h"
#include "Flow.h"
#include "Identifiers.h"
#include "Options.h"
#include "Parser.h"
#include "Pass1.h"
#include "Pools.h"
#include "SemanticStack.h"
#include "Semantics.h"
#include "TypeDescriptor.h"

namespace yelta {

namespace {

const char* literalName(Pass1& p) {
  const std::uint16_t number = new_label(p);
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "$$S%hu", number);
  const std::size_t n = std::strlen(buffer) + 1;
  char* name = string_space(p, n);
  std::memcpy(name, buffer, n);
  return name;
}

// Entries with a segment size are passed over, as their storage is not characters. Under /Od each
// use gets an entry and name of its own.
const char* sharedName(Pass1& p, const std::string& text, std::uint8_t memory) {
  std::vector<StringLiteral>& list = p.semantics.literals;
  if (!option_given(p, O_Od)) {
    for (StringLiteral& l : list) {
      if (l.size_of_segment.empty() && l.memory == memory && l.text == text) {
        ++l.uses;
        return l.name;
      }
    }
  }
  list.push_back({text, memory, 1, literalName(p), {}});
  return list.back().name;
}

// A negative string_length means that the whole token text is taken; otherwise the length is
// clipped to the text.
std::string pieceText(Pass1& p) {
  const ShiftedToken& t = last_shifted(p);
  return std::string(t.text.data(), t.string_length >= 0 ? std::min<std::size_t>(t.string_length, t.text.size()) : t.text.size());
}

}  // namespace

void begin_string_literal(Pass1& p) { p.semantics.pending_literal = pieceText(p); }

void continue_string_literal(Pass1& p) { p.semantics.pending_literal += pieceText(p); }

void push_string_literal(Pass1& p) {
  const std::string text = p.semantics.pending_literal;
  const bool far = p.options.data_access == 2 || (p.options.data_access == 0 && p.options.data_pointer_size == 3);
  const std::uint8_t memory = far ? 2 : 1;
  const char* name = sharedName(p, text, memory);
  std::uint8_t* descriptor = reinterpret_cast<std::uint8_t*>(string_space(p, 3));
  descriptor[0] = DV_Array;
  // The array counts the terminating zero: "abc" has size 4.
  put_le16(descriptor + 1, static_cast<std::uint16_t>(text.size() + 1));
  SemanticEntry e;
  e.name = name;
  e.descriptor = descriptor;
  e.descriptor_length = 3;
  e.flags = std::uint32_t{option_given(p, O_J) ? BT_UnsignedChar : BT_Char} | EF_Const | (far ? OPF_Far : OPF_Near);
  e.scalar_size = 1;
  find_variable_node(p, e);
  e.node = p.semantics.current_node;
  e.value = p.semantics.current_value;
  e.value->variable = variable_number(p, name, static_cast<std::uint16_t>(text.size() + 1), VT_InMemory);
  push_operand(p, e);
}

}  // namespace yelta

namespace yelta {

bool is_string_literal(const SemanticEntry& e) {
  return e.name && std::strncmp(e.name, "$$S", 3) == 0 && e.descriptor_length && e.descriptor[0] == DV_Array;
}

void literal_takes_class(Pass1& p, SemanticEntry& e, bool far) {
  const std::uint8_t memory = far ? 2 : 1;
  for (StringLiteral& l : p.semantics.literals) {
    // Names are compared as pointers, which works because operands carry the very pointer stored
    // in the list.
    if (l.name != e.name || l.memory == memory) continue;
    // A name that other uses share keeps its class; this use takes a copy of the other.
    if (l.uses == 1) {
      l.memory = memory;
    } else {
      // With "abc" used twice as near and one use stored into a far pointer, the near entry drops
      // to one use and this operand moves to a far "abc", found or created.
      --l.uses;
      // The text is copied because sharedName may append to the list and move its entries, which
      // would invalidate the reference. For the same reason the loop must end after this.
      const std::string text = l.text;
      e.name = sharedName(p, text, memory);
      e.value->name = e.name;
      e.value->variable = variable_number(p, e.name, static_cast<std::uint16_t>(text.size() + 1), VT_InMemory);
    }
    break;
  }
  e.flags = (e.flags & ~(OPF_Near | OPF_Far)) | (far ? OPF_Far : OPF_Near);
  p.semantics.current_node = e.node;
  p.semantics.current_value = e.value;
  describe_operand(p, e);
}

}  // namespace yelta
