#include "InitMoves.h"

#include <cstring>
#include <string>

#include "AsmText.h"
#include "Pass2.h"
#include "Segments.h"

namespace yorva {

namespace {

enum InitType : std::uint16_t { IT_Byte = 159, IT_Word, IT_Long, IT_Float, IT_Double, IT_FarPointer };

// The symbol that an immediate address names, or a variable copied: its name.
const char* leafName(const TreeOperandEntry& e) {
  const OperandTreeNode* n = e.node;
  while (n && n->kind == NK_Operator && n->left) n = n->left;
  return n && n->value ? n->value->name : e.name;
}

void bytePair(Pass2& p, unsigned lo, unsigned hi) {
  asm_printf(p, "\tmov\tr0,\t#0%hxh\n\tmov\tr1,\t#0%hxh\n", static_cast<std::uint16_t>(lo & 0xFF),
             static_cast<std::uint16_t>(hi & 0xFF));
}

void word(Pass2& p, std::uint16_t v) {
  const auto s = static_cast<std::int16_t>(v);
  if (s >= -64 && s <= 63) asm_printf(p, "\tmov\ter0,\t#%-2hd\n", s);
  else bytePair(p, v, v >> 8);
}

void copyOf(Pass2& p, std::uint16_t type, const char* source, const std::string& dest) {
  const char* from = source[0] ? source + 1 : source;  // "$_c" copies _c
  if (type == IT_Byte) {
    asm_printf(p, "\tl\tr0,\t %s \n\tst\tr0,\t%s\n\n", from, dest.c_str());
    return;
  }
  asm_printf(p, "\tl\ter0,\t %s \n\tst\ter0,\t%s\n", from, dest.c_str());
  if (type == IT_Long) asm_printf(p, "\tmov\ter0,\t#0%hxh\n\tst\ter0,\t%s+02h\n", std::uint16_t{0}, dest.c_str());
  asm_printf(p, "\n");
}

void addressOf(Pass2& p, std::uint16_t type, const char* symbol, const std::string& dest) {
  const char* s = symbol;
  if (type == IT_Byte) {
    asm_printf(p, "\tmov\tr0,\t#byte1 offset %s \n\tst\tr0,\t%s\n\n", s, dest.c_str());
    return;
  }
  asm_printf(p, "\tmov\tr0,\t#byte1 offset %s \n\tmov\tr1,\t#byte2 offset %s \n\tst\ter0,\t%s\n", s, s, dest.c_str());
  if (type == IT_FarPointer) asm_printf(p, "\tmov\tr0,\t#seg %s \n\tst\tr0,\t%s+02h\n", s, dest.c_str());
  // A long holding a near address: its high word is 0.
  if (type == IT_Long) asm_printf(p, "\tmov\ter0,\t#0%hxh\n\tst\ter0,\t%s+02h\n", std::uint16_t{0}, dest.c_str());
  asm_printf(p, "\n");
}

// "#$" before a string literal's label ("$$S1") is the literal's address; before another
// name it copies that variable.
bool namesLiteral(const char* source) { return source[0] == '$' && source[1] == '$'; }

void number(Pass2& p, std::uint16_t type, std::uint64_t v, const std::string& dest, const std::string& bare, bool far) {
  switch (type) {
    case IT_Byte: asm_printf(p, "\tmov\tr0,\t#0%hxh\n\tst\tr0,\t%s\n\n", static_cast<std::uint16_t>(v & 0xFF), dest.c_str()); return;
    case IT_Word: word(p, static_cast<std::uint16_t>(v)); asm_printf(p, "\tst\ter0,\t%s\n\n", dest.c_str()); return;
    case IT_Long: case IT_Float:
      bytePair(p, static_cast<unsigned>(v), static_cast<unsigned>(v >> 8));
      asm_printf(p, "\tst\ter0,\t%s\n", dest.c_str());
      bytePair(p, static_cast<unsigned>(v >> 16), static_cast<unsigned>(v >> 24));
      asm_printf(p, "\tst\ter0,\t%s+02h\n\n", dest.c_str());
      return;
    case IT_Double:
      if (far) asm_printf(p, "\tmov\tr8,\t#SEG %s\n", bare.c_str());
      asm_printf(p, "\tlea\tOFFSET %s\n", bare.c_str());
      for (unsigned i = 0; i < 8; ++i) asm_printf(p, "\tmov\tr%u,\t#0%hxh\n", i, static_cast<std::uint16_t>((v >> (8 * i)) & 0xFF));
      asm_printf(p, far ? "\tst\tqr0,\tr8:[ea]\n\n" : "\tst\tqr0,\t[ea]\n\n");
      return;
    case IT_FarPointer:
      bytePair(p, static_cast<unsigned>(v), static_cast<unsigned>(v >> 8));
      asm_printf(p, "\tst\ter0,\t%s\n\tmov\tr0,\t#0%lxh\n\tst\tr0,\t%s+02h\n\n", dest.c_str(),
                 static_cast<unsigned long>((v >> 16) & 0xFF), dest.c_str());
      return;
    default: return;
  }
}

}  // namespace

bool in_init_block(const Pass2& p) { return p.writer.in_init_block; }

void InitMoveAction(Pass2& p, std::uint16_t type, const TreeOperandEntry& value, const TreeOperandEntry& destination) {
  WriterState& w = p.writer;
  if (!w.init_segment_open) {
    switch_standard_segment(p, SK_ContentOfInit);
    w.init_segment_open = true;
  }
  const char* target = leafName(destination);
  const std::string bare = target ? target : "";
  const bool far = w.init_far;
  const std::string dest = std::string(far ? "FAR " : "NEAR ") + bare;
  w.init_far = false;
  if (value.is_constant) return number(p, type, value.node ? value.node->value->constant : 0, dest, bare, far);
  const char* source = leafName(value);
  if (!source) return;
  if (namesLiteral(source)) return addressOf(p, type, source + 1, dest);
  if (source[0] == '$') return copyOf(p, type, source, dest);
  addressOf(p, type, source, dest);
}

}  // namespace yorva
