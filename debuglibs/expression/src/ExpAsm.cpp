#include "ExpAsm.h"

namespace lumevo {
namespace {

// Name-search masks: every symbol type with the local, user, public, common and segment
// classes; the reserved class; the segment class.
constexpr DWORD kFirstSearch = 0x2FFFFF;
constexpr DWORD kReservedSearch = 0x10FFFF;
constexpr DWORD kSegmentSearch = 0x1FFFF;

CString identText(const ExpSemantic& ident) {
  const std::string& text = expState().text;
  return CString(text.substr(static_cast<std::size_t>(ident.pos), static_cast<std::size_t>(ident.len)));
}

bool isBitType(int type) {
  return type == SYM_BIT || type == SYM_EBIT || type == SYM_CBIT || type == SYM_NVBIT || type == SYM_TBIT;
}

// A symbol's linear value: bit types count bits of their segment.
ExpSemantic symbolValue(const symInfo& sym, int kind) {
  ExpSemantic v = asmNumberValue(0);
  v.kind = kind;
  v.symType = sym.type;
  if (sym.type == SYM_NUMBER)
    v.value = sym.value;
  else
    v.value = std::uint64_t(sym.segment) * (isBitType(sym.type) ? 0x80000u : 0x10000u) + sym.value;
  return v;
}

bool notFound() {
  expFail(EXP_ERR_NOT_FOUND);
  return false;
}

// Watch type codes of the store's symbol types, and their texts.
constexpr int kWatchType[] = {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 9, 10, 13};
constexpr const char* kWatchTypeText[] = {"",      "CODE",  "DATA",   "BIT",    "EDATA", "EBIT",  "NUMBER",
                                          "CBIT",  "XDATA", "TABLE",  "TBIT",   "NVDATA", "NVBIT", "NONE"};

bool readRegister(int reg, std::uint64_t& value) { return expState().evaluator->ReadRegister(reg, &value) != 0; }
bool readSpace(int space, std::uint64_t address, int size, std::uint64_t& value) {
  return expState().evaluator->ReadSpaceValue(space, static_cast<DWORD>(address), size, &value) != 0;
}

bool fillSymbol(const ExpSemantic& v, watchResult& w) {
  w.resultClass = v.kind == ASM_SYMBOL ? 2 : 3;
  int type = v.symType >= 0 && v.symType <= SYM_NONE ? v.symType : SYM_NONE;
  w.type = kWatchType[type];
  w.typeText = kWatchTypeText[w.type];
  if (type == SYM_NUMBER) {
    w.value = v.value;
    return true;
  }
  if (v.value >= 0x100000000ull) return false;
  w.address = v.value;
  return readSpace(type, w.address, 4, w.value);
}

// Register-indirect forms: the register, the effective address checked by a read of
// size bytes in data space, and the displacement as the value.
bool fillIndirect(const ExpSemantic& v, int type, int size, watchResult& w) {
  w.type = type;
  w.typeText = "DATA";
  std::uint64_t probe = 0;
  if (!readRegister(v.reg, w.address)) return false;
  w.address = (w.address + static_cast<std::uint64_t>(v.disp)) & 0xFFFF;
  w.value = static_cast<std::uint32_t>(v.disp);
  return readSpace(SYM_DATA, w.address, size, probe);
}

bool fillRegisterForm(const ExpSemantic& v, watchResult& w) {
  w.resultClass = 4;
  w.reg = static_cast<std::uint64_t>(v.reg);
  switch (v.kind) {
    case ASM_REGISTER:
      w.type = 14;
      return readRegister(v.reg, w.value);
    case ASM_ERN_INDIRECT: return fillIndirect(v, 15, 2, w);
    case ASM_REGISTER_BIT: {
      w.type = 16;
      std::uint64_t r = 0;
      if (!readRegister(v.reg, r)) return false;
      w.value = (r >> v.disp) & 1;
      w.address = static_cast<std::uint64_t>(v.disp);
      return true;
    }
    case ASM_FP_INDIRECT: return fillIndirect(v, 17, 1, w);
    case ASM_BP_INDIRECT: return fillIndirect(v, 18, 1, w);
    case ASM_EA_INDIRECT:
      w.type = 19;
      w.typeText = "DATA";
      if (!readRegister(v.reg, w.address)) return false;
      w.address &= 0xFFFF;
      return readSpace(SYM_DATA, w.address, 4, w.value);
    default: return false;
  }
}

}  // namespace

ExpSemantic asmNumberValue(std::uint64_t value) {
  ExpSemantic v{};
  v.value = value;
  v.kind = ASM_NUMBER;
  v.index = -1;
  return v;
}

bool asmSymbol(const ExpSemantic& ident, ExpSemantic& out) {
  ExpState& s = expState();
  if (!s.store) return notFound();
  CString name = identText(ident);
  if (s.store->findFirstSymName(name, kFirstSearch, s.codeAddress)) {
    out = symbolValue(s.store->getSymNameInfo(), ASM_SYMBOL);
    return true;
  }
  if (s.store->findFirstSymName(name, kReservedSearch, s.codeAddress)) {
    out = symbolValue(s.store->getSymNameInfo(), ASM_RESERVED);
    return true;
  }
  return notFound();
}

bool asmUnitSymbol(const ExpSemantic& unit, const ExpSemantic& ident, ExpSemantic& out) {
  ExpState& s = expState();
  if (!s.store || !s.store->findFirstSymName(identText(ident), kFirstSearch, static_cast<const char*>(identText(unit))))
    return notFound();
  out = symbolValue(s.store->getSymNameInfo(), ASM_SYMBOL);
  return true;
}

bool asmSegmentSymbol(const ExpSemantic& ident, ExpSemantic& out) {
  ExpState& s = expState();
  if (!s.store || !s.store->findFirstSymName(identText(ident), kSegmentSearch, "")) return notFound();
  out = symbolValue(s.store->getSymNameInfo(), ASM_SYMBOL);
  return true;
}

ExpSemantic asmSum(const ExpSemantic& left, char op, std::uint64_t right) {
  ExpSemantic v = left;
  switch (op) {
    case '+': v.value = left.value + right; break;
    case '-': v.value = left.value - right; break;
    case '&': v.value = left.value & right; break;
    default: v.value = left.value * static_cast<std::uint64_t>(expState().evaluator->dotValue()) + right; break;
  }
  return v;
}

ExpSemantic asmPair(const ExpSemantic& segment, const ExpSemantic& offset) {
  ExpSemantic v = asmNumberValue(segment.value * 0x10000 + offset.value);
  v.kind = ASM_PAIR;
  return v;
}

bool asmResult(const ExpSemantic& value) {
  expState().result = value.value;
  return true;
}

bool asmListAppend(const ExpSemantic& term) {
  if (term.kind != ASM_NUMBER && term.kind != ASM_SYMBOL) {
    expFail(EXP_ERR_SYNTAX);
    return false;
  }
  expState().list.push_back(static_cast<DWORD>(term.value));
  return true;
}

bool asmLocation(int kind, int reg, std::int64_t disp, ExpSemantic& out) {
  out = asmNumberValue(0);
  out.kind = kind;
  out.reg = reg;
  out.disp = disp;
  return true;
}

bool asmDisplaced(int kind, int reg, std::uint64_t magnitude, bool negative, ExpSemantic& out) {
  bool ok = kind == ASM_ERN_INDIRECT ? magnitude <= 0xFFFF : magnitude <= (negative ? 32u : 31u);
  if (!ok) {
    expFail(kind == ASM_ERN_INDIRECT ? EXP_ERR_ERN_DISP : kind == ASM_FP_INDIRECT ? EXP_ERR_FP_DISP : EXP_ERR_BP_DISP);
    return false;
  }
  std::int64_t disp = static_cast<std::int64_t>(magnitude);
  return asmLocation(kind, reg, negative ? -disp : disp, out);
}

bool asmRegisterBit(int reg, std::uint64_t bit, ExpSemantic& out) {
  if (bit > 7) {
    expFail(EXP_ERR_SYNTAX);
    return false;
  }
  return asmLocation(ASM_REGISTER_BIT, reg, static_cast<std::int64_t>(bit), out);
}

bool fillAsmWatch(const ExpSemantic& v) {
  watchResult& w = expState().watch;
  bool ok = true;
  switch (v.kind) {
    case ASM_NUMBER:
    case ASM_PAIR:
      w.resultClass = 1;
      w.type = v.kind == ASM_NUMBER ? 6 : 20;
      w.typeText = "NUMBER";
      w.value = v.value;
      break;
    case ASM_SYMBOL:
    case ASM_RESERVED: ok = fillSymbol(v, w); break;
    default: ok = fillRegisterForm(v, w); break;
  }
  if (!ok) expFail(EXP_ERR_EVAL);
  return ok;
}

}  // namespace lumevo
