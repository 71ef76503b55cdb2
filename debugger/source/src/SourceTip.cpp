// The tool tip text in four steps: the scope of the word (by the cursor line: its code,
// or for a line without code the functions of the file whose variable it is), the
// evaluation that gives its address and memory kind, the read of its value, and the text.
#include "source/SourceTip.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kClassRegister = 4, kClassRvalue = 5, kClassSymbol = 2, kClassDevice = 3, kClassPointer = 7,
              kClassStruct = 8, kClassArray = 11, kClassFunction = 12, kClassLabel = 13;
constexpr int kTypeChar = 21, kTypeFloat = 24, kTypeDouble = 25, kTypeLongDouble = 30, kTypeUnsignedChar = 33;
constexpr int kMemoryCode = 0, kMemoryData = 1, kMemoryStack = 2, kMemoryRegister = 3;
constexpr DWORD kFirstSegment = 0x10000;

// Where the word is evaluated: the scope address, and the address evaluation's result
// when one ran.
struct TipScope {
  DWORD scope = 0;
  std::optional<std::uint64_t> address;
};

// The lowest start and the highest end of every line's code in the file.
CodeSpan fileSpan(CSourceTipSources& s, const SourceTipPlace& place) {
  CodeSpan span{0xFFFFF, 0};
  for (int line = 1; line <= place.totalLines; ++line)
    for (const SourceRange& r : s.LineRanges(place.unit, place.file, line)) {
      if (r.start < span.start) span.start = r.start;
      if (r.end > span.end) span.end = r.end;
    }
  return span;
}

std::optional<std::uint64_t> addressOf(CSourceTipSources& s, const CString& word, DWORD pc) {
  std::uint64_t address = 0;
  if (!s.Address(word, pc, &address)) return std::nullopt;
  return address;
}

// A cursor line with code: a local needs the program counter in its function, a static
// global of the function's unit the program counter in the file's code.
std::optional<TipScope> codeLineScope(CSourceTipSources& s, const CString& word, SourceRange first, DWORD pc,
                                      CodeSpan file) {
  if (first.end == kOpenRangeEnd || first.start > s.CodeEnd()) return std::nullopt;
  if (s.IsLocalAt(word, first.start)) {
    const std::optional<CodeSpan> function = s.FunctionAt(first.start);
    if (!function || !function->Holds(pc)) return std::nullopt;
    return TipScope{first.start, addressOf(s, word, pc)};
  }
  if (s.IsStaticGlobalAt(word, first.start)) {
    if (!file.Holds(pc)) return std::nullopt;
    return TipScope{first.start, addressOf(s, word, pc)};
  }
  return TipScope{pc, addressOf(s, word, pc)};
}

// The functions whose code lies in the file, each once, in address order.
std::vector<CString> functionsOfFile(CSourceTipSources& s, CodeSpan file) {
  std::vector<CString> names;
  for (DWORD a = file.start; a <= file.end; a += 2) {
    CString name;
    if (!s.FunctionNameAt(a, &name)) continue;
    bool known = false;
    for (const CString& n : names) known = known || n == name;
    if (!known) names.push_back(name);
  }
  return names;
}

// The first function of the file with a local of that name, else with an argument.
std::optional<CString> functionOwning(CSourceTipSources& s, const CString& word, const std::vector<CString>& functions) {
  for (const CString& f : functions)
    if (s.HasLocal(f, word)) return f;
  for (const CString& f : functions)
    if (s.HasArgument(f, word)) return f;
  return std::nullopt;
}

// A cursor line without code (a declaration, a comment): the word is a variable of a
// function of the file when the line lies within that function's lines, else a static
// global of the file, evaluated from an address of the file outside that function.
std::optional<TipScope> declarationScope(CSourceTipSources& s, const CString& word, const SourceTipPlace& place,
                                         DWORD pc, CodeSpan file) {
  const std::optional<CString> owner = functionOwning(s, word, functionsOfFile(s, file));
  std::optional<CodeSpan> function;
  if (owner) {
    function = s.FunctionNamed(*owner);
    int first = 0, last = 0;
    if (!function || !s.LineOf(function->start, &first) || !s.LineOf(function->end, &last)) return std::nullopt;
    if (first <= place.cursorLine && place.cursorLine <= last) {
      if (!function->Holds(pc)) return std::nullopt;
      return TipScope{pc, std::nullopt};
    }
  }
  if (!s.IsStaticGlobalOf(place.unit, word)) return TipScope{pc, std::nullopt};
  if (!file.Holds(pc)) return std::nullopt;
  if (!function) return TipScope{pc, std::nullopt};
  if (function->start > file.start) return TipScope{file.start, std::nullopt};
  if (function->end < file.end) return TipScope{file.end & ~1u, std::nullopt};
  return TipScope{pc, std::nullopt};
}

// What the evaluation gives: the address to show, the memory kind, the result, and the
// class that decides the format when the C evaluation of an address expression ran.
struct TipValue {
  DWORD address = 0;
  int kind = kMemoryData;
  watchResult result;
  int formatClass = 0;
};

int kindOfRegisterForm(const watchResult& w) { return w.type == 14 || w.type == 16 ? kMemoryRegister : kMemoryData; }

std::optional<TipValue> evaluate(CSourceTipSources& s, const CString& word, const TipScope& scope) {
  TipValue v;
  if (!scope.address) {
    if (!s.Watch(word, scope.scope, EXP_MODE_C, &v.result) && !s.Watch(word, scope.scope, EXP_MODE_ASM, &v.result))
      return std::nullopt;
    v.address = static_cast<DWORD>(v.result.address);
    v.kind = v.result.resultClass == kClassRegister ? kindOfRegisterForm(v.result) : v.result.memoryKind;
    return v;
  }
  v.address = static_cast<DWORD>(*scope.address);
  if (s.Watch(word, scope.scope, EXP_MODE_C, &v.result)) {
    const watchResult& w = v.result;
    v.address = static_cast<DWORD>(w.address);
    if (w.resultClass == kClassRvalue) return std::nullopt;
    if (w.resultClass == kClassRegister) v.kind = kindOfRegisterForm(w);
    else v.kind = w.memoryKind, v.formatClass = w.resultClass;
    return v;
  }
  if (!s.Watch(word, scope.scope, EXP_MODE_ASM, &v.result)) return std::nullopt;
  const watchResult& w = v.result;
  if (w.resultClass == kClassSymbol) {
    if (w.type == 1 || w.type == 9 || w.type == 10) v.kind = kMemoryCode;
    if (w.type == 3 || w.type == 10 || w.type == 12) v.address /= 8;
  } else if (w.resultClass == kClassDevice) {
    if (w.type != 2 && w.type != 3) v.kind = kMemoryCode;
  } else if (w.resultClass == kClassRegister) {
    v.kind = kindOfRegisterForm(w);
  }
  return v;
}

// An SFR is read only at its own size and only when its record and name allow it.
std::optional<DWORD> readSfr(CSourceTipSources& s, const CString& word, DWORD address) {
  WORD access = 0;
  bool isWord = false;
  if (!s.SfrAccess(address, &access) || access == 0 || !(access & (kSfrByteWrite | kSfrWordWrite))) return std::nullopt;
  if (!s.FindSfr(word, &isWord)) return std::nullopt;
  if (!isWord && (access & kSfrByteRead)) {
    BYTE b = 0;
    if (s.ReadSfrByte(address, &b)) return b;
  } else if (isWord && (access & kSfrWordRead)) {
    WORD w = 0;
    if (s.ReadSfrWord(address, &w)) return w;
  }
  return std::nullopt;
}

std::optional<DWORD> readValue(CSourceTipSources& s, const CString& word, const TipValue& v) {
  const DWORD fromResult = static_cast<DWORD>(v.result.value);
  if (v.kind == kMemoryCode) {
    WORD w = 0;
    if (s.DebugMode() != 0 || !s.ReadCodeWord(v.address, &w)) return std::nullopt;
    return w;
  }
  if (v.kind != kMemoryData && v.kind != kMemoryStack) return std::nullopt;
  if (v.address < kFirstSegment) return s.InSfrArea(v.address) ? readSfr(s, word, v.address) : fromResult;
  DWORD bitAddress = 0;
  if (!s.BitSymbol(word, &bitAddress)) return fromResult;
  BYTE b = 0;
  if (!s.ReadSfrByte(bitAddress / 8, &b)) return std::nullopt;
  return (b >> (bitAddress % 8)) & 1u;
}

std::string printed(const char* format, auto... values) {
  char text[320];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

CString formatTip(const CString& word, const TipValue& v, DWORD value) {
  const watchResult& w = v.result;
  const char* name = word.GetString();
  const unsigned a = v.address;
  const int c = v.formatClass;
  if (c == kClassPointer || c == kClassStruct || c == kClassArray || w.resultClass == kClassStruct)
    return printed("%s(%XH) = {...}", name, a).c_str();
  // A label is no value from either evaluation.
  if (c == kClassFunction || c == kClassLabel || w.resultClass == kClassRvalue || w.resultClass == kClassSymbol ||
      w.resultClass == kClassFunction || w.resultClass == kClassLabel)
    return "";
  if (w.type == kTypeFloat) {
    float f = 0;
    std::memcpy(&f, &value, sizeof f);
    return printed("%s(%XH) = %e", name, a, static_cast<double>(f)).c_str();
  }
  if (w.type == kTypeDouble || w.type == kTypeLongDouble) {
    double d = 0;
    std::memcpy(&d, &w.value, sizeof d);
    return printed("%s(%XH) = %e", name, a, d).c_str();
  }
  if (w.typeText.Find(':') >= 0) {
    const std::string at = printed("%02X:%04XH.%u", (a / 8) >> 16, (a / 8) & 0xFFFF, a % 8);
    return printed("%s(%s) = %XH", name, at.c_str(), static_cast<unsigned>(value)).c_str();
  }
  if (w.type == kTypeChar || w.type == kTypeUnsignedChar) {
    const unsigned byte = value & 0xFF;
    std::string text = printed("%s(%XH) = %XH", name, a, byte);
    if (byte >= 0x20 && byte <= 0x7E) text += printed(" '%c'", static_cast<int>(byte));
    return text.c_str();
  }
  return printed("%s(%XH) = %XH", name, a, static_cast<unsigned>(value)).c_str();
}

}  // namespace

CString BuildSourceTipText(CSourceTipSources& sources, const SourceTipPlace& place, const CString& word) {
  DWORD pc = 0;
  if (word.IsEmpty() || sources.TargetBusy() || !sources.ProgramCounter(&pc)) return "";
  const CodeSpan file = fileSpan(sources, place);
  const std::vector<SourceRange> line = sources.LineRanges(place.unit, place.file, place.cursorLine);
  const std::optional<TipScope> scope = line.empty() ? declarationScope(sources, word, place, pc, file)
                                                     : codeLineScope(sources, word, line.front(), pc, file);
  if (!scope) return "";
  const std::optional<TipValue> evaluated = evaluate(sources, word, *scope);
  if (!evaluated) return "";
  // Nothing read (code memory outside debug mode 0, an SFR its record or name does not
  // let be read, a register): no tip rather than a value that was never read.
  const std::optional<DWORD> value = readValue(sources, word, *evaluated);
  if (!value) return "";
  return formatTip(word, *evaluated, *value);
}
