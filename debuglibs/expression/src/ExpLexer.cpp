// The lexer of the expression grammar: the mode's start token first, then numbers,
// character constants, identifiers (register keywords in the assembler and number modes,
// type keywords and typedef names in the C address and watch modes) and operators.
#include <cctype>
#include <cstring>

#include "ExpGrammar.h"
#include "ExpNumbers.h"
#include "ExpState.h"

namespace lumevo {
namespace {

struct ModeToken {
  int mode;
  int token;
};
constexpr ModeToken kModeTokens[] = {
    {MODE_ASM_ADDRESS, TOK_MODE_ASM_ADDRESS}, {MODE_C_ADDRESS, TOK_MODE_C_ADDRESS},
    {MODE_ASM_NUMBER, TOK_MODE_ASM_NUMBER},   {MODE_C_NUMBER, TOK_MODE_C_NUMBER},
    {MODE_ASM_LIST, TOK_MODE_ASM_LIST},       {MODE_C_LIST, TOK_MODE_C_LIST},
    {MODE_ASM_WATCH, TOK_MODE_ASM_WATCH},     {MODE_C_WATCH, TOK_MODE_C_WATCH},
};

struct Keyword {
  const char* text;
  int token;
};
constexpr Keyword kTypeKeywords[] = {
    {"char", TOK_KW_CHAR},     {"int", TOK_KW_INT},       {"long", TOK_KW_LONG},   {"float", TOK_KW_FLOAT},
    {"double", TOK_KW_DOUBLE}, {"struct", TOK_KW_STRUCT}, {"union", TOK_KW_UNION}, {"void", TOK_KW_VOID},
    {"short", TOK_KW_SHORT},   {"enum", TOK_KW_ENUM},
};

// Numbered register families: prefix, first id, count, step of the number in the name.
struct RegisterFamily {
  const char* prefix;
  int firstId;
  int count;
  int step;
  int token;
};
constexpr RegisterFamily kFamilies[] = {
    {"R", EXP_REG_R0, 16, 1, TOK_REG_BYTE},      {"ER", EXP_REG_ER0, 8, 2, TOK_REG_WORD},
    {"XR", EXP_REG_XR0, 4, 4, TOK_REG_OTHER},    {"QR", EXP_REG_QR0, 2, 8, TOK_REG_OTHER},
    {"CR", EXP_REG_CR0, 16, 1, TOK_REG_OTHER},   {"CER", EXP_REG_CER0, 8, 2, TOK_REG_OTHER},
    {"CXR", EXP_REG_CXR0, 4, 4, TOK_REG_OTHER},  {"CQR", EXP_REG_CQR0, 2, 8, TOK_REG_OTHER},
    {"ELR", EXP_REG_ELR1 - 1, 4, 1, TOK_REG_OTHER}, {"ECSR", EXP_REG_ECSR1 - 1, 4, 1, TOK_REG_OTHER},
    {"EPSW", EXP_REG_EPSW1 - 1, 4, 1, TOK_REG_OTHER},
};

struct NamedRegister {
  const char* name;
  int id;
  int token;
};
constexpr NamedRegister kNamedRegisters[] = {
    {"PSW", EXP_REG_PSW, TOK_REG_OTHER},   {"PC", EXP_REG_PC, TOK_REG_OTHER},   {"CSR", EXP_REG_CSR, TOK_REG_OTHER},
    {"LR", EXP_REG_LR, TOK_REG_OTHER},     {"ELR", EXP_REG_ELR, TOK_REG_OTHER}, {"LCSR", EXP_REG_LCSR, TOK_REG_OTHER},
    {"EPSW", EXP_REG_EPSW, TOK_REG_OTHER}, {"SP", EXP_REG_SP, TOK_REG_OTHER},   {"EA", EXP_REG_EA, TOK_REG_EA},
    {"FP", EXP_REG_FP, TOK_REG_FP},        {"BP", EXP_REG_BP, TOK_REG_BP},      {"ELEVEL", EXP_REG_ELEVEL, TOK_REG_OTHER},
    {"HC", EXP_REG_HC, TOK_REG_OTHER},     {"MIE", EXP_REG_MIE, TOK_REG_OTHER}, {"OV", EXP_REG_OV, TOK_REG_OTHER},
    {"S", EXP_REG_S, TOK_REG_OTHER},       {"Z", EXP_REG_Z, TOK_REG_OTHER},     {"C", EXP_REG_C, TOK_REG_OTHER},
};

// The register a whole upper-case name stands for; 0 when none. ELR, ECSR and EPSW with a
// number take 1..3 only (the bare ELR and EPSW are named registers).
int registerToken(const std::string& upper, int& id) {
  for (const NamedRegister& r : kNamedRegisters)
    if (upper == r.name) return id = r.id, r.token;
  for (const RegisterFamily& f : kFamilies) {
    std::size_t n = std::strlen(f.prefix);
    if (upper.size() <= n || upper.compare(0, n, f.prefix) != 0) continue;
    std::string digits = upper.substr(n);
    bool numeric = digits.size() <= 2 && (digits.size() == 1 || digits[0] != '0');
    for (char c : digits) numeric = numeric && std::isdigit(static_cast<unsigned char>(c));
    if (!numeric) continue;
    int number = std::stoi(digits);
    bool banked = f.firstId == EXP_REG_ELR1 - 1 || f.firstId == EXP_REG_ECSR1 - 1 || f.firstId == EXP_REG_EPSW1 - 1;
    if (banked ? (number < 1 || number > 3) : (number % f.step != 0 || number / f.step >= f.count)) continue;
    id = f.firstId + number / f.step;
    return f.token;
  }
  return 0;
}

bool isIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '?'; }
bool isIdentChar(char c) { return isIdentStart(c) || std::isdigit(static_cast<unsigned char>(c)); }

int identifier(ExpState& s, ExpSemantic& v) {
  std::size_t start = s.pos;
  while (s.pos < s.text.size() && isIdentChar(s.text[s.pos])) ++s.pos;
  std::string word = s.text.substr(start, s.pos - start);
  v.pos = static_cast<int>(start);
  v.len = static_cast<int>(word.size());
  if (isCTypeMode(s.mode)) {
    for (const Keyword& k : kTypeKeywords)
      if (word == k.text) return k.token;
    if (s.store && s.store->findTypedef(word.c_str(), s.codeAddress)) {
      s.typedefs.push_back(s.store->getTypedef());
      v.index = static_cast<int>(s.typedefs.size()) - 1;
      return TOK_TYPENAME;
    }
    return TOK_IDENT;
  }
  std::string upper = word;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (int token = registerToken(upper, v.reg)) return token;
  return TOK_IDENT;
}

// A number by the first rules of the mode, else by the others from the same digit.
int number(ExpState& s, ExpSemantic& v) {
  std::size_t start = s.pos;
  bool cFirst = isCTypeMode(s.mode), isFloat = false;
  DWORD error = 0;
  bool ok = cFirst ? cNumber(s.text, s.pos, v.value, isFloat, error)
                   : asmNumber(s.text, s.pos, s.evaluator->radix(), v.value, error);
  if (!ok) {
    s.pos = start;
    error = 0;
    ok = cFirst ? asmNumber(s.text, s.pos, s.evaluator->radix(), v.value, error)
                : cNumber(s.text, s.pos, v.value, isFloat, error);
  }
  if (!ok) {
    expFail(error);
    return TOK_BADTOKEN;
  }
  return isFloat ? TOK_FLOAT : TOK_NUMBER;
}

struct TwoChar {
  const char* text;
  int token;
};
constexpr TwoChar kOperators[] = {{"||", TOK_OROR}, {"&&", TOK_ANDAND}, {"==", TOK_EQ},  {"!=", TOK_NE},    {"<=", TOK_LE},
                                  {">=", TOK_GE},   {"<<", TOK_SHL},    {">>", TOK_SHR}, {"->", TOK_ARROW}};

int operatorToken(ExpState& s) {
  if (isCMode(s.mode)) {
    for (const TwoChar& op : kOperators)
      if (s.text.compare(s.pos, 2, op.text) == 0) return s.pos += 2, op.token;
  } else if (s.text.compare(s.pos, 2, "::") == 0) {
    return s.pos += 2, TOK_SCOPE;
  }
  unsigned char c = static_cast<unsigned char>(s.text[s.pos++]);
  // A NUL inside the text is no end of input.
  return c ? static_cast<int>(c) : static_cast<int>(TOK_EXPUNDEF);
}

}  // namespace
}  // namespace lumevo

int explex(lumevo::ExpSemantic* value) {
  using namespace lumevo;
  ExpState& s = expState();
  *value = ExpSemantic{0, 0, 0, 0, 0, -1, 0, 0};
  if (!s.modeSent) {
    s.modeSent = true;
    for (const ModeToken& m : kModeTokens)
      if (m.mode == s.mode) return m.token;
    return TOK_EXPUNDEF;
  }
  while (s.pos < s.text.size() && std::strchr(" \t,;", s.text[s.pos]) && s.text[s.pos]) ++s.pos;
  if (s.pos >= s.text.size()) return TOK_YYEOF;
  char c = s.text[s.pos];
  if (std::isdigit(static_cast<unsigned char>(c))) return number(s, *value);
  if (c == '\'') {
    DWORD error = 0;
    if (charConstant(s.text, s.pos, value->value, error)) return TOK_NUMBER;
    expFail(error);
    return TOK_BADTOKEN;
  }
  if (isIdentStart(c)) return identifier(s, *value);
  return operatorToken(s);
}
