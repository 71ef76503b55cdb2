#include "Operations.h"

#include <array>
#include <string>
#include <unordered_map>

namespace yorva {

namespace {

const char* const kMnemonics[kMnemonicCount] = {
    "addb", "addc", "addi", "addl", "addf", "addd", "addp", "subb", "subc", "subi", "subl", "subf", "subd", "subp",
    "mulb", "mulc", "umulc", "muli", "umuli", "mull", "umull", "mulf", "muld", "divb", "divc", "udivc", "divi",
    "udivi", "divl", "udivl", "divf", "divd", "modb", "modc", "umodc", "modi", "umodi", "modl", "umodl", "lshiftb",
    "lshiftc", "lshifti", "lshiftl", "arshiftc", "arshifti", "arshiftl", "lrshiftb", "lrshiftc", "lrshifti",
    "lrshiftl", "bandb", "bandc", "bandi", "bandl", "landb", "landc", "landi", "landl", "landf", "landd", "borb",
    "borc", "bori", "borl", "lorb", "lorc", "lori", "lorl", "lorf", "lord", "xorb", "xorc", "xori", "xorl", "ltb",
    "ltc", "ltcs", "lti", "ltis", "ltl", "ltls", "ltf", "ltd", "ltp", "leb", "lec", "lecs", "lei", "leis", "lel",
    "lels", "lef", "led", "lep", "gtb", "gtc", "gtcs", "gti", "gtis", "gtl", "gtls", "gtf", "gtd", "gtp", "geb",
    "gec", "gecs", "gei", "geis", "gel", "gels", "gef", "ged", "gep", "eeb", "eec", "eei", "eel", "eef", "eed",
    "eep", "neb", "nec", "nei", "nel", "nef", "ned", "nep", "smov", "cmpb", "cmpc", "cmpi", "cmpl", "cmpf", "cmpd",
    "cmpp", "ucmpc", "ucmpi", "ucmpl", "ucmpp", "bnotb", "bnotc", "bnoti", "bnotl", "lnotb", "lnotc", "lnoti",
    "lnotl", "lnotf", "lnotd", "lnotp", "negb", "negc", "negi", "negl", "negf", "negd", "movb", "movc", "movi",
    "movl", "movf", "movd", "movp", "cbw", "scbw", "cbl", "scbl", "cbbool", "cwl", "scwl", "cwf", "scwf", "cwd",
    "scwd", "cwb", "cwbool", "clf", "sclf", "cld", "scld", "clb", "clw", "clbool", "cfd", "cfbool", "cfb", "cfw",
    "cfl", "cdb", "cdw", "cdl", "cdf", "cdbool", "cboolb", "cboolw", "cbooll", "cboolf", "cboold", "cbd", "scbd",
    "cbf", "scbf", "cwp", "scwp", "cpb", "cpw", "cpl", "clp", "jmp", "jmpl", "jmpls", "jmple", "jmples", "jmpg",
    "jmpgs", "jmpge", "jmpges", "jmpee", "jmpne", "call", "callnr", "swi", "swinr",
};

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// By the type letter that ends an arithmetic, logic, comparison or move mnemonic.
OperationInfo byTypeLetter(char letter) {
  switch (letter) {
    case 'b': return {OC_Bit, 1, false};
    case 'c': return {OC_SignedByte, 1, false};
    case 'i': return {OC_SignedWord, 2, false};
    case 'l': return {OC_SignedLong, 4, false};
    case 'f': return {OC_Float, 4, false};
    case 'd': return {OC_Double, 8, false};
    case 'p': return {OC_SignedLong, 3, false};
    default: return {OC_None, 0, false};
  }
}

OperationInfo unsignedOf(char letter) {
  switch (letter) {
    case 'c': return {OC_UnsignedByte, 1, true};
    case 'i': return {OC_UnsignedWord, 2, true};
    case 'l': return {OC_UnsignedLong, 4, true};
    case 'b': return {OC_Bit, 1, true};
    case 'p': return {OC_UnsignedLong, 3, true};
    default: return {OC_None, 0, false};
  }
}

// A conversion carries the facts of its source, named after the "c" (or "sc").
OperationInfo conversionSource(std::string_view name) {
  const bool isSigned = name[0] == 's';
  std::string_view from = name.substr(isSigned ? 2 : 1);
  if (startsWith(from, "bool")) return {OC_Bit, 1, true};
  switch (from[0]) {
    case 'b': return isSigned ? OperationInfo{OC_SignedByte, 1, false} : OperationInfo{OC_UnsignedByte, 1, true};
    case 'w': return isSigned ? OperationInfo{OC_SignedWord, 2, false} : OperationInfo{OC_UnsignedWord, 2, true};
    case 'l':
      if (name == "clp") return {OC_SignedLong, 4, false};
      return isSigned ? OperationInfo{OC_SignedLong, 4, false} : OperationInfo{OC_UnsignedLong, 4, true};
    case 'f': return {OC_Float, 4, true};
    case 'd': return {OC_Double, 8, true};
    case 'p': return {OC_UnsignedLong, 3, true};
    default: return {OC_None, 0, false};
  }
}

OperationInfo infoOf(std::uint16_t code) {
  std::string_view name = kMnemonics[code - 1];
  if (code >= 165 && code <= 209) return conversionSource(name);
  if (code >= 210 && code <= 220) return {OC_None, 0, false};
  if (code >= 221) return {OC_None, 2, false};
  if (name == "smov") return {OC_Block, 1, false};
  const char last = name.back();
  const bool relational = startsWith(name, "lt") || startsWith(name, "le") || startsWith(name, "gt") || startsWith(name, "ge");
  if (relational) {
    if (last == 's') return byTypeLetter(name[name.size() - 2]);
    if (last == 'c' || last == 'i' || last == 'l') return unsignedOf(last);
    return byTypeLetter(last);
  }
  if (startsWith(name, "umul") || startsWith(name, "udiv") || startsWith(name, "umod") || startsWith(name, "lrshift") ||
      startsWith(name, "ucmp"))
    return unsignedOf(last);
  return byTypeLetter(last);
}

struct Tables {
  std::array<OperationInfo, kRetvalOperation + 1> info{};
  std::unordered_map<std::string_view, std::uint16_t> codes;
  Tables() {
    for (std::uint16_t code = 1; code <= kMnemonicCount; ++code) {
      info[code] = infoOf(code);
      codes.emplace(kMnemonics[code - 1], code);
    }
    // The moves with "stack": movb .. movp, then smov with class 10 and no width.
    for (std::uint16_t i = 0; i < 7; ++i) info[kStackMoveFirst + i] = info[158 + i];
    info[232] = {OC_Block, 0, false};
  }
};

const Tables& tables() {
  static const Tables t;
  return t;
}

}  // namespace

std::string_view mnemonic_name(std::uint16_t code) {
  return code >= 1 && code <= kMnemonicCount ? std::string_view(kMnemonics[code - 1]) : std::string_view();
}

std::uint16_t mnemonic_code(std::string_view text) {
  auto it = tables().codes.find(text);
  return it == tables().codes.end() ? 0 : it->second;
}

const OperationInfo& operation_info(std::uint16_t code) {
  static const OperationInfo kNone{};
  return code <= kRetvalOperation ? tables().info[code] : kNone;
}

}  // namespace yorva
