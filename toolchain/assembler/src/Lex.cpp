// Characters come from one of three sources (files, DEFINE macro text, an argument's
// text); getCh and ungetCh dispatch on the one installed. Macro text that runs out falls
// through to the file, and a character pushed back after such a fall-through reinstalls
// the macro source, so reading resumes exactly where it was.
#include "Lex.h"

#include <cctype>
#include <algorithm>
#include <cstring>

#include "Asm.h"
#include "Messages.h"

namespace kasmo {

namespace {

constexpr const char* kModule = "lex.c";

bool has(const Asm& a, int c, std::uint16_t flag) {
  return c >= 0 && c < 256 && (a.lex.classes[static_cast<std::size_t>(c)].flags & flag) != 0;
}

bool isDigit(int c) { return c >= '0' && c <= '9'; }

// Pass 1 prints nothing, so only pass 2 keeps the line's text.
void storeInLine(LexState& lex, int c) {
  if (!lex.keepLine) return;
  lex.lineBuf[lex.linePos] = static_cast<char>(c == kEndOfFile ? 0 : c);
  if (lex.linePos < kLineBufSize - 1) ++lex.linePos;
}

// The same for a run of characters: what storeInLine would leave, a byte at a time.
void storeRunInLine(LexState& lex, const char* text, std::size_t n) {
  if (!lex.keepLine || n == 0) return;
  std::size_t room = kLineBufSize - 1 - lex.linePos;
  std::size_t fits = std::min(n, room);
  std::memcpy(lex.lineBuf.data() + lex.linePos, text, fits);
  lex.linePos += fits;
  if (fits < n) lex.lineBuf[lex.linePos] = text[n - 1];
}

// Takes the next character of the file when the file is read plainly (no pushed-back
// character or token, no macro text) and that character is neither a carriage return
// nor a tab: what getCh does then.
int takeFileChar(LexState& lex) {
  InputFile& f = lex.files.back();
  unsigned char c = static_cast<unsigned char>(f.data[f.pos++]);
  lex.lastFromMacro = false;
  storeInLine(lex, c);
  return c;
}

int fileGetCh(Asm& a) {
  LexState& lex = a.lex;
  if (lex.tokenPushed) reportInternal(a, "File_GetCh() defined by ", kModule);
  if (!lex.pushback.empty()) {
    int c = lex.pushback.back();
    lex.pushback.pop_back();
    storeInLine(lex, c);
    return c;
  }
  lex.lastFromMacro = false;
  if (lex.files.empty()) return kEndOfFile;
  InputFile& f = lex.files.back();
  int c = kEndOfFile;
  while (f.pos < f.data.size()) {
    c = static_cast<unsigned char>(f.data[f.pos++]);
    if (c != '\r') break;
    c = kEndOfFile;
  }
  if (c == '\t' && lex.tabWidth != 0) {
    std::size_t width = static_cast<std::size_t>(lex.tabWidth);
    std::size_t next = (lex.linePos / width + 1) * width;
    while (lex.linePos < next && lex.linePos < kLineBufSize - 1) lex.lineBuf[lex.linePos++] = ' ';
    return ' ';
  }
  storeInLine(lex, c);
  return c;
}

void fileUngetCh(Asm& a, int c) {
  LexState& lex = a.lex;
  // A character just read from the file is given back by stepping back over it.
  if (lex.pushback.empty() && !lex.lastFromMacro && !lex.files.empty()) {
    InputFile& f = lex.files.back();
    if (f.pos > 0 && c != kEndOfFile && static_cast<unsigned char>(f.data[f.pos - 1]) == c) {
      --f.pos;
      if (lex.keepLine && lex.linePos > 0) --lex.linePos;
      return;
    }
  }
  if (lex.pushback.size() >= 2) reportInternal(a, "lex.c::File_UnGetCh() defined by ", kModule);
  lex.pushback.push_back(c);
  if (lex.lastFromMacro) {
    lex.source = CharSource::Macro;
    lex.macroDepth = lex.macroLastDepth;
  }
  if (lex.linePos > 0) --lex.linePos;
}

int macroGetCh(Asm& a) {
  LexState& lex = a.lex;
  if (lex.tokenPushed) reportInternal(a, "Macro_GetCh() defined by ", kModule);
  lex.macroLastDepth = lex.macroDepth;
  lex.lastFromMacro = true;
  while (lex.macroDepth > 0) {
    std::size_t d = static_cast<std::size_t>(lex.macroDepth);
    const std::string& text = *lex.macroText[d];
    if (lex.macroPos[d] < text.size()) return static_cast<unsigned char>(text[lex.macroPos[d]++]);
    --lex.macroDepth;
  }
  lex.source = CharSource::File;
  int c = fileGetCh(a);
  lex.lastFromMacro = true;
  return c;
}

void macroUngetCh(Asm& a) {
  LexState& lex = a.lex;
  std::size_t d = static_cast<std::size_t>(lex.macroDepth);
  if (d > 0 && lex.macroPos[d] > 0) --lex.macroPos[d];
  lex.macroDepth = lex.macroLastDepth;
}

int textGetCh(LexState& lex) {
  if (lex.textPos < lex.text.size()) return static_cast<unsigned char>(lex.text[lex.textPos++]);
  ++lex.textPos;
  return '\n';
}

void saveLexState(LexState& lex, SavedLexState& s, std::uint32_t macroStmtNo) {
  s.macroDepth = lex.macroDepth;
  s.macroLastDepth = lex.macroLastDepth;
  s.macroText = lex.macroText;
  s.macroPos = lex.macroPos;
  s.lastFromMacro = lex.lastFromMacro;
  s.macroStmtNo = macroStmtNo;
  s.pushback = lex.pushback;
}

std::uint32_t restoreLexState(LexState& lex, const SavedLexState& s) {
  lex.macroDepth = s.macroDepth;
  lex.macroLastDepth = s.macroLastDepth;
  lex.macroText = s.macroText;
  lex.macroPos = s.macroPos;
  lex.lastFromMacro = s.lastFromMacro;
  lex.pushback = s.pushback;
  lex.source = s.macroDepth > 0 ? CharSource::Macro : CharSource::File;
  return s.macroStmtNo;
}

}  // namespace

void initCharClasses(LexState& lex) {
  auto set = [&](int c, std::uint16_t flag, std::uint8_t code = 0) {
    lex.classes[static_cast<std::size_t>(c)].flags |= flag;
    if (code) lex.classes[static_cast<std::size_t>(c)].code = code;
  };
  lex.classes = {};
  for (int c = '0'; c <= '9'; ++c) set(c, CC_Number, c <= '1' ? 0x0F : c <= '7' ? 0x0E : 0x0C);
  for (int c = 'A'; c <= 'F'; ++c) set(c, CC_Number, 0x08);
  for (int c = 'a'; c <= 'f'; ++c) set(c, CC_Number, 0x08);
  for (int c : {'H', 'O', 'Q', 'h', 'o', '_'}) set(c, CC_Number);
  for (int c = 'A'; c <= 'Z'; ++c) set(c, CC_Ident);
  for (int c = 'a'; c <= 'z'; ++c) set(c, CC_Ident);
  for (int c : {'_', '$', '?'}) set(c, CC_Ident);
  for (int c = '0'; c <= '9'; ++c) set(c, CC_NameChar);
  for (int c = 'A'; c <= 'Z'; ++c) set(c, CC_NameChar);
  for (int c = 'a'; c <= 'z'; ++c) set(c, CC_NameChar);
  for (int c : {'_', '$', '?'}) set(c, CC_NameChar);
  const struct {
    char c;
    std::uint8_t code;
  } ops[] = {{'(', OP_LParen}, {')', OP_RParen}, {'.', OP_Dot}, {'!', OP_Not},  {'*', OP_Mul},
             {'/', OP_Div},    {'%', OP_Mod},    {'+', OP_Add}, {'-', OP_Sub},  {'<', OP_Lt},
             {'>', OP_Gt},     {'&', OP_And},    {'=', 0},      {'~', OP_Complement},
             {'^', OP_Xor},    {'|', OP_Or}};
  for (const auto& op : ops) set(op.c, CC_Operator, op.code);
  for (int c : {int{'\t'}, int{' '}, 0x7F}) set(c, CC_Blank);
  for (int c : {'"', '\'', ';', ',', ':', '#', '\\', '[', ']'}) set(c, CC_Punct);
  for (int c = 0x21; c <= 0x7E; ++c) set(c, CC_Printable);
  for (int c : {'\t', ' '}) set(c, CC_Printable);
  for (int c : {0x0A, 0x1A}) set(c, CC_LineEnd);
  for (int c = 0xA1; c <= 0xDF; ++c) set(c, CC_Katakana);
  for (int c = 0x81; c <= 0x9F; ++c) set(c, CC_DbcsFirst);
  for (int c = 0xE0; c <= 0xFC; ++c) set(c, CC_DbcsFirst);
  for (int c = 0x40; c <= 0x7E; ++c) set(c, CC_DbcsSecond);
  for (int c = 0x80; c <= 0xFC; ++c) set(c, CC_DbcsSecond);
}

void enableKatakanaIdentifiers(LexState& lex) {
  lex.katakanaIdent = true;
  for (CharClass& cc : lex.classes)
    if (cc.flags & CC_Katakana) cc.flags |= CC_Ident | CC_NameChar;
}

void enableEuc(LexState& lex) {
  lex.euc = true;
  for (CharClass& cc : lex.classes)
    cc.flags &= static_cast<std::uint16_t>(~(CC_Katakana | CC_DbcsFirst | CC_DbcsSecond));
  for (int c = 0xA1; c <= 0xA8; ++c) lex.classes[static_cast<std::size_t>(c)].flags |= CC_DbcsFirst;
  for (int c = 0xB0; c <= 0xF4; ++c) lex.classes[static_cast<std::size_t>(c)].flags |= CC_DbcsFirst;
  for (int c = 0xA0; c <= 0xFE; ++c) lex.classes[static_cast<std::size_t>(c)].flags |= CC_DbcsSecond;
}

int getCh(Asm& a) {
  LexState& lex = a.lex;
  // The common case: a plain character of the file, nothing pushed back.
  if (lex.source == CharSource::File && lex.pushback.empty() && !lex.tokenPushed && !lex.files.empty()) {
    InputFile& f = lex.files.back();
    if (f.pos < f.data.size()) {
      unsigned char c = static_cast<unsigned char>(f.data[f.pos]);
      if (c != '\r' && c != '\t') return takeFileChar(lex);
    }
  }
  switch (lex.source) {
    case CharSource::File: return fileGetCh(a);
    case CharSource::Macro: return macroGetCh(a);
    case CharSource::Text: return textGetCh(a.lex);
  }
  return kEndOfFile;
}

void ungetCh(Asm& a, int c) {
  switch (a.lex.source) {
    case CharSource::File: fileUngetCh(a, c); break;
    case CharSource::Macro: macroUngetCh(a); break;
    case CharSource::Text:
      if (a.lex.textPos > 0) --a.lex.textPos;
      break;
  }
}

namespace {

void setFileInput(Asm& a) {
  a.lex.source = CharSource::File;
  a.lex.macroDepth = 0;
  a.lex.lastFromMacro = false;
}

}  // namespace

void setSourceFile(Asm& a, std::string name, std::string data) {
  a.lex.files.clear();
  a.lex.files.push_back(InputFile{std::move(name), std::move(data), 0, 0, {}});
  setFileInput(a);
}

void setTextInput(Asm& a, std::string_view text) {
  a.lex.text.assign(text);
  a.lex.text += '\n';
  a.lex.textPos = 0;
  a.lex.source = CharSource::Text;
  a.lex.tokenPushed = false;
}

namespace {

// Makes the macro's text the character source, one level deeper; false (error) past the
// nesting limit.
bool pushMacro(Asm& a, const std::string& text) {
  LexState& lex = a.lex;
  if (lex.macroDepth >= kMacroDepthLimit) {
    reportError(a, E_MacroNesting);
    return false;
  }
  ++lex.macroDepth;
  lex.macroText[static_cast<std::size_t>(lex.macroDepth)] = &text;
  lex.macroPos[static_cast<std::size_t>(lex.macroDepth)] = 0;
  lex.source = CharSource::Macro;
  return true;
}

}  // namespace

bool isMacroInput(const Asm& a) { return a.lex.source == CharSource::Macro; }

InputFile& currentFile(Asm& a) { return a.lex.files.back(); }

void pushIncludeLevel(Asm& a, std::string name, std::string data) {
  LexState& lex = a.lex;
  saveLexState(lex, lex.files.back().saved, a.stmt.macroStmtNo);
  lex.files.push_back(InputFile{std::move(name), std::move(data), 0, 0, {}});
  lex.pushback.clear();
  lex.macroDepth = 0;
  lex.macroLastDepth = 0;
  lex.lastFromMacro = false;
  lex.source = CharSource::File;
}

bool endOfFile(Asm& a) {
  LexState& lex = a.lex;
  if (lex.files.size() <= 1) return isMacroInput(a);
  lex.files.pop_back();
  a.stmt.macroStmtNo = restoreLexState(lex, lex.files.back().saved);
  return true;
}

void rewindSource(Asm& a) {
  LexState& lex = a.lex;
  lex.files.resize(1);
  lex.files[0].pos = 0;
  lex.files[0].line = 0;
  lex.pushback.clear();
  lex.tokenPushed = false;
  setFileInput(a);
  clearLine(a);
}

std::string_view lineText(const Asm& a) {
  return std::string_view(a.lex.lineBuf.data(), a.lex.linePos);
}

void clearLine(Asm& a) { a.lex.linePos = 0; }

// ---- tokens ----

namespace {

// The value of "$": the location counter of the current segment.
void locationValue(Asm& a) {
  ExprValue& v = a.expr.value;
  v = ExprValue{};
  v.kind = SK_Value;
  v.usage = a.loc.usage;
  v.physState = a.loc.physState;
  v.physSeg = a.loc.physSeg;
  v.relocBase = currentRelocBase(a.loc);
  v.value = a.loc.location;
}

int finishLineEnd(Asm& a, int c) {
  a.lex.tokenKind = TK_Eol;
  a.lex.tokenValue = c == '\n' ? 10 : 26;
  if (!isMacroInput(a) && a.lex.linePos > 0) --a.lex.linePos;
  return TK_Eol;
}

bool isLineEnd(int c) { return c == '\n' || c == 0x1A || c == kEndOfFile; }

void skipBlockComment(Asm& a) {
  int depth = 1;
  int prev = 0;
  while (depth > 0) {
    int c = getCh(a);
    if (c == kEndOfFile) reportFatal(a, F_UnclosedComment);
    if (c == '\n') {
      // Every line inside the comment is a line of the listing and of the line count.
      listCommentLine(a);
      clearLine(a);
      countFileLine(a);
      prev = 0;
      continue;
    }
    if (prev == '/' && c == '*') {
      ++depth;
      c = 0;
    } else if (prev == '*' && c == '/') {
      --depth;
      c = 0;
    }
    prev = c;
  }
}

int twoCharOperator(Asm& a, int c) {
  int next = getCh(a);
  const struct {
    char first, second;
    std::uint32_t code;
  } pairs[] = {{'<', '<', OP_Shl}, {'<', '=', OP_Le},     {'>', '>', OP_Shr}, {'>', '=', OP_Ge},
               {'!', '=', OP_Ne},  {'&', '&', OP_LogAnd}, {'|', '|', OP_LogOr}, {'=', '=', OP_Eq}};
  for (const auto& p : pairs) {
    if (p.first == c && p.second == next) return static_cast<int>(p.code);
  }
  ungetCh(a, next);
  return -1;
}

int operatorToken(Asm& a, int c) {
  int code = twoCharOperator(a, c);
  if (code < 0 && c == '=') {
    a.lex.tokenKind = TK_Equal;
    a.lex.tokenValue = 0;
    return TK_Equal;
  }
  if (code < 0) code = a.lex.classes[static_cast<std::size_t>(c)].code;
  a.lex.tokenKind = TK_Operator;
  a.lex.tokenValue = static_cast<std::uint32_t>(code);
  return TK_Operator;
}

// Reads a number whose first character is c; false with the value 0 when it is illegal.
std::uint32_t readNumber(Asm& a, int c) {
  char stored[64];
  std::size_t count = 0;
  while (has(a, c, CC_Number)) {
    if (c != '_' && !(count == 0 && c == '0') && count < sizeof stored)
      stored[count++] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    c = getCh(a);
  }
  ungetCh(a, c);
  if (count == 0) return 0;
  std::string_view digits(stored, count);
  int radix = 10;
  std::uint8_t radixBit = 0x04;
  std::size_t maxDigits = 10;
  switch (digits.back()) {
    case 'B': radix = 2, radixBit = 0x01, maxDigits = 32, digits.remove_suffix(1); break;
    case 'H': radix = 16, radixBit = 0x08, maxDigits = 8, digits.remove_suffix(1); break;
    case 'O':
    case 'Q': radix = 8, radixBit = 0x02, maxDigits = 11, digits.remove_suffix(1); break;
    case 'D': digits.remove_suffix(1); break;
    default: break;
  }
  bool ok = digits.size() <= maxDigits;
  if (ok && radix == 8 && digits.size() == 11) ok = digits[0] < '4';
  if (ok && radix == 10 && digits.size() == 10) ok = digits < "4294967296";
  std::uint32_t value = 0;
  for (char d : digits) {
    const CharClass& cc = a.lex.classes[static_cast<unsigned char>(d)];
    if (!(cc.code & radixBit)) ok = false;
    int digit = d <= '9' ? d - '0' : d - 'A' + 10;
    value = value * static_cast<std::uint32_t>(radix) + static_cast<std::uint32_t>(digit);
  }
  if (!ok) {
    reportError(a, E_BadInteger);
    return 0;
  }
  return value;
}

int numberToken(Asm& a, int c) {
  std::uint32_t value = readNumber(a, c);
  a.expr.value = ExprValue::number(value);
  int next = getCh(a);
  if (next == ':') {
    int after = getCh(a);
    ungetCh(a, after);
    if (isDigit(after)) {
      std::uint32_t offset = readNumber(a, getCh(a));
      if (value > 255) reportError(a, E_PhysSegRange);
      a.expr.value = ExprValue::number(offset);
      a.expr.value.usage = U_None;
      a.expr.value.physState = PS_Known;
      a.expr.value.physSeg = value & 0xFF;
      value = offset;
    } else {
      ungetCh(a, next);
    }
  } else {
    ungetCh(a, next);
  }
  a.lex.tokenKind = TK_Constant;
  a.lex.tokenValue = value;
  return TK_Constant;
}

// A DEFINE macro name is replaced by its text where its definition stands before it.
bool expandMacro(Asm& a, SymbolRecord& s) {
  if (a.pass == P_One || definedBefore(a, s)) return pushMacro(a, s.macroText);
  if (s.defLine > a.stmt.lineNo && conditionActive(a)) reportErrorText(a, E_ForwardRef, s.name);
  return false;
}

// The name at the reading position. Returns -1 when a macro's text replaced the name and
// scanning starts again.
int identifierToken(Asm& a) {
  readIdentifier(a, a.lex.tokenText);
  a.lex.tokenIsName = true;
  int kind = a.lex.nameHashValid ? lookupName(a, a.lex.tokenText, a.lex.nameHash) : lookupName(a, a.lex.tokenText);
  if (a.sym.lookupOnly) return a.lex.tokenKind = kind;
  if (kind == TK_Predefined) {
    a.expr.value = a.sym.currentSymbol->val;
    a.lex.tokenValue = a.expr.value.value;
    return a.lex.tokenKind = TK_Constant;
  }
  if (kind == TK_Location) {
    locationValue(a);
    a.lex.tokenValue = a.expr.value.value;
    return a.lex.tokenKind = TK_Location;
  }
  if (kind == TK_Symbol && a.sym.currentSymbol && a.sym.currentSymbol->val.kind == SK_Macro &&
      expandMacro(a, *a.sym.currentSymbol))
    return -1;
  return a.lex.tokenKind = kind;
}

int punctuationToken(Asm& a, int c) {
  LexState& lex = a.lex;
  switch (c) {
    case '"':
      lex.tokenValue = static_cast<std::uint32_t>(readString(a, '"'));
      return lex.tokenKind = TK_String;
    case '\'':
      readString(a, '\'');
      lex.tokenValue = lex.tokenText.empty() ? 0 : static_cast<unsigned char>(lex.tokenText[0]);
      a.expr.value = ExprValue::number(lex.tokenValue);
      return lex.tokenKind = TK_Constant;
    case ':': {
      int next = getCh(a);
      if (next == ':') {
        lex.tokenValue = OP_SegColon;
        return lex.tokenKind = TK_Operator;
      }
      ungetCh(a, next);
      return lex.tokenKind = TK_Colon;
    }
    case ',': return lex.tokenKind = TK_Comma;
    case '#': return lex.tokenKind = TK_Hash;
    case '[': return lex.tokenKind = TK_LBracket;
    case ']': return lex.tokenKind = TK_RBracket;
    case '\\': lex.tokenValue = 0; return lex.tokenKind = TK_Equal;
  }
  return -1;
}

}  // namespace

namespace {

// Blanks of the file are skipped in its text directly (the common case of every token);
// returns the character that follows them there, or -1 when the file is not being read
// plainly (pushed-back characters, macro text, the end of the text).
int skipFileBlanks(LexState& lex) {
  if (lex.source != CharSource::File || !lex.pushback.empty() || lex.files.empty()) return -1;
  InputFile& f = lex.files.back();
  while (f.pos < f.data.size()) {
    unsigned char c = static_cast<unsigned char>(f.data[f.pos]);
    if (c == '\t' || !(lex.classes[c].flags & CC_Blank)) return c;
    storeInLine(lex, c);
    ++f.pos;
  }
  return -1;
}

}  // namespace

int getToken(Asm& a) {
  LexState& lex = a.lex;
  if (lex.tokenPushed) {
    if (a.sym.lookupOnly) reportInternal(a, "Get_Token_Procedure() defined by ", kModule);
    lex.tokenPushed = false;
    return lex.tokenKind;
  }
  for (;;) {
    a.sym.currentSymbol = nullptr;
    lex.tokenIsName = false;
    // A name in the file is read where it stands, without taking its first character.
    const int next = skipFileBlanks(lex);
    if (next >= 0 && (lex.classes[static_cast<std::size_t>(next)].flags & CC_Ident)) {
      int kind = identifierToken(a);
      if (kind >= 0) return kind;
      continue;
    }
    int c = next >= 0 && next != '\r' && next != '\t' ? takeFileChar(lex) : getCh(a);
    while (has(a, c, CC_Blank)) c = getCh(a);
    if (c == '/') {
      int next = getCh(a);
      if (next == '*') {
        skipBlockComment(a);
        continue;
      }
      ungetCh(a, next);
    }
    if (c == ';') {
      while (!isLineEnd(c)) c = getCh(a);
    }
    if (isLineEnd(c)) return finishLineEnd(a, c);
    lex.tokenValue = 0;
    if (has(a, c, CC_Punct)) return punctuationToken(a, c);
    if (has(a, c, CC_Operator)) return operatorToken(a, c);
    if (isDigit(c)) return numberToken(a, c);
    if (has(a, c, CC_Ident)) {
      ungetCh(a, c);
      int kind = identifierToken(a);
      if (kind >= 0) return kind;
      continue;
    }
    reportErrorChar(a, E_BadChar, c);
  }
}

void ungetToken(Asm& a) {
  if (a.lex.tokenPushed) reportInternal(a, "UnGet_Token() defined by ", kModule);
  a.lex.tokenPushed = true;
}

int peekToken(Asm& a) {
  int kind = getToken(a);
  ungetToken(a);
  return kind;
}

void skipLine(Asm& a) {
  while (getToken(a) != TK_Eol) {
  }
}

bool expectEol(Asm& a) {
  if (getToken(a) == TK_Eol) return true;
  if (a.pass == P_CommandLine && a.stmt.lineNo == 0)
    reportErrorText(a, E_IllegalOption, std::string_view(a.lex.text).substr(0, a.lex.text.size() - 1));
  else
    reportError(a, E_BadOperand);
  skipLine(a);
  return false;
}

std::size_t readIdentifier(Asm& a, std::string& out) {
  a.lex.nameHashValid = false;
  out.clear();
  std::size_t length = 0;
  LexState& lex = a.lex;
  // The common case reads the name straight from the file's text.
  if (lex.source == CharSource::File && lex.pushback.empty() && !lex.tokenPushed && !lex.files.empty()) {
    InputFile& f = lex.files.back();
    std::size_t start = f.pos, end = start;
    std::uint32_t h = 0;
    while (end < f.data.size()) {
      unsigned char c = static_cast<unsigned char>(f.data[end]);
      if (!(lex.classes[c].flags & CC_NameChar)) break;
      if (end - start < 255) h = hashStep(h, c);
      ++end;
    }
    out.assign(f.data.data() + start, std::min<std::size_t>(end - start, 255));
    lex.nameHash = h;
    lex.nameHashValid = &out == &lex.tokenText;
    storeRunInLine(lex, f.data.data() + start, end - start);
    f.pos = end;
    lex.lastFromMacro = false;
    return out.size();
  }
  int c = getCh(a);
  while (has(a, c, CC_Ident) || isDigit(c)) {
    if (out.size() < 255) out += static_cast<char>(c);
    ++length;
    c = getCh(a);
  }
  ungetCh(a, c);
  return out.size();
}

namespace {

int hexValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads the rest of an escape after the backslash; returns the bytes it stands for, or
// an empty text when nothing is stored. Sets stop when the string ends at a line end.
std::string readEscape(Asm& a, bool& stop) {
  int c = getCh(a);
  switch (c) {
    case 'a': return "\a";
    case 'b': return "\b";
    case 'f': return "\f";
    case 'n': return "\n";
    case 'r': return "\r";
    case 't': return "\t";
    case 'v': return "\v";
    case '\r': return {};
    case '\n':
    case 0x1A:
    case kEndOfFile:
      reportError(a, c == '\n' ? E_UnexpectedEol : E_UnexpectedEof);
      ungetCh(a, c);
      stop = true;
      return {};
  }
  if (c == 'x' || c == 'X') {
    int value = 0, count = 0;
    int d = getCh(a);
    while (count < 2 && hexValue(d) >= 0) {
      value = value * 16 + hexValue(d);
      ++count;
      if (count < 2) d = getCh(a);
    }
    if (count < 2) ungetCh(a, d);
    if (count == 0) {
      reportError(a, E_BadEscape);
      return {};
    }
    return std::string(1, static_cast<char>(value));
  }
  if (c >= '0' && c <= '7') {
    int value = c - '0';
    for (int count = 1; count < 3; ++count) {
      int d = getCh(a);
      if (d < '0' || d > '7') {
        ungetCh(a, d);
        break;
      }
      value = value * 8 + (d - '0');
    }
    return std::string(1, static_cast<char>(value & 0xFF));
  }
  if (has(a, c, CC_DbcsFirst)) {
    int second = getCh(a);
    return std::string{static_cast<char>(c), static_cast<char>(second)};
  }
  return std::string(1, static_cast<char>(c));
}

}  // namespace

std::size_t readString(Asm& a, int delimiter) {
  std::string& text = a.lex.tokenText;
  text.clear();
  const bool rawText = delimiter == ')' || delimiter == ' ';
  const std::size_t limit = delimiter == '\'' ? 1 : 255;
  int c = getCh(a);
  if (rawText)
    while (has(a, c, CC_Blank)) c = getCh(a);
  bool overflow = false;
  for (;; c = getCh(a)) {
    if (c == delimiter) break;
    if ((c == '\n' && delimiter != '\n') || c == 0x1A || c == kEndOfFile) {
      reportError(a, c == '\n' ? E_UnexpectedEol : E_UnexpectedEof);
      ungetCh(a, c);
      break;
    }
    if (overflow) continue;
    std::string piece;
    bool stop = false;
    if (c == '\\' && !rawText) {
      piece = readEscape(a, stop);
      if (stop) break;
    } else if (has(a, c, CC_Printable) || has(a, c, CC_Katakana)) {
      piece = std::string(1, static_cast<char>(c));
    } else if (has(a, c, CC_DbcsFirst)) {
      int second = getCh(a);
      if (has(a, second, CC_DbcsSecond)) {
        piece = std::string{static_cast<char>(c), static_cast<char>(second)};
      } else {
        ungetCh(a, second);
        reportError(a, E_BadString);
      }
    } else {
      reportError(a, E_BadString);
    }
    bool doubleByteInCharConstant = delimiter == '\'' && piece.size() > 1;
    if (text.size() + piece.size() > limit || doubleByteInCharConstant) {
      reportError(a, E_StringTooLong);
      overflow = true;
      continue;
    }
    text += piece;
  }
  if (delimiter == ')')
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  return text.size();
}

std::uint8_t readCondition(Asm& a) {
  static const struct {
    const char* name;
    std::uint8_t code;
  } kConditions[] = {{"GT", 0xC2}, {"GE", 0xC0}, {"NC", 0xC0}, {"EQ", 0xC9}, {"NE", 0xC8},
                     {"NZ", 0xC8}, {"LE", 0xC3}, {"LT", 0xC1}, {"PS", 0xCC}, {"NS", 0xCD},
                     {"LTS", 0xC5}, {"LES", 0xC7}, {"GTS", 0xC6}, {"GES", 0xC4}, {"NV", 0xCA},
                     {"ZF", 0xC9}, {"CY", 0xC1}, {"OV", 0xCB}, {"AL", 0xCE}};
  int c = getCh(a);
  while (has(a, c, CC_Blank)) c = getCh(a);
  ungetCh(a, c);
  if (!has(a, c, CC_Ident)) return 0;
  std::string name;
  readIdentifier(a, name);
  for (const auto& cond : kConditions)
    if (strcasecmp(cond.name, name.c_str()) == 0) return cond.code;
  return 0;
}

}  // namespace kasmo
