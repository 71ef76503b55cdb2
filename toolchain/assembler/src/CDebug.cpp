// The C debug directives. Their operands are tested in both passes; in pass 2 under /SD
// they make the C debug records. CVERSION and CFILE act in every case: the module header
// carries the compiler version, and the file list goes into the object file.
#include "CDebug.h"

#include <algorithm>

#include "Asm.h"
#include "CDebugRecords.h"
#include "DirectiveSupport.h"
#include "Directives.h"
#include "Messages.h"
#include "platform/Text.h"

namespace kasmo {

namespace {

// Each handler reads all its operands before it asks this, so a malformed line is reported in pass
// 1 as well, and without /SD too.
bool recording(const Asm& a) { return a.pass == P_Two && (a.opt.assemblyFlags & AF_CDebug); }

// Reads the operands of one directive in order; the first failure reports, skips the line
// and makes every later read fail too.
struct COperands {
  Asm& a;
  bool ok = true;

  const char* rangeText = nullptr;  // a directive's own text for an out-of-range number

  // Takes a constant or a symbol with a value, and both must be plain numbers; the bounds are
  // inclusive. A failed read gives 0, which looks like a good value, so callers must test ok or
  // end() before they use the result.
  std::uint32_t number(std::uint32_t low, std::uint32_t high) {
    if (!ok) return 0;
    int kind = getToken(a);
    std::uint32_t value = a.lex.tokenValue;
    if (kind == TK_Symbol && a.sym.currentSymbol && a.sym.currentSymbol->val.kind == SK_Value) {
      if (a.sym.currentSymbol->val.usage != U_Number) return fail(E_NumberExpected);
      value = a.sym.currentSymbol->val.value;
    } else if (kind == TK_Constant) {
      if (a.expr.value.usage != U_Number) return fail(E_NumberExpected);
    } else {
      // The end-of-line token goes back first, because fail calls skipLine, which would otherwise
      // start beyond the end of this line.
      if (kind == TK_Eol) ungetToken(a);
      return fail(E_BadOperand);
    }
    if (value < low || value > high) {
      // The message carries the limits, so it is reported here and fail gets -1 to keep it from
      // reporting a second time. For byte() the default text reads from 0H to 0FFH.
      reportErrorText(a, E_OutOfRange, rangeText ? rangeText : platform::format("from 0%XH to 0%XH", low, high));
      return fail(-1);
    }
    return value;
  }
  std::uint8_t byte() { return static_cast<std::uint8_t>(number(0, 0xFF)); }
  std::uint16_t word() { return static_cast<std::uint16_t>(number(0, 0xFFFF)); }
  std::uint16_t word1() { return static_cast<std::uint16_t>(number(1, 0xFFFF)); }
  std::uint32_t dword() { return number(0, 0xFFFFFFFF); }

  // An empty string is refused just like a missing one, so a good line never yields an empty name.
  std::string name() {
    if (!ok) return {};
    int kind = getToken(a);
    if (kind != TK_String || a.lex.tokenText.empty()) {
      if (kind == TK_Eol) ungetToken(a);
      fail(E_StringRequired);
      return {};
    }
    return a.lex.tokenText;
  }

  // A type descriptor: a count and that many bytes, kept as a counted byte string.
  std::vector<std::uint8_t> type() {
    // The operands 3, 10H, 20H, 30H give the bytes 03 10 20 30. If the count itself fails it comes
    // back as 0 and no further operand is read.
    std::uint8_t count = byte();
    std::vector<std::uint8_t> out{count};
    for (int i = 0; ok && i < count; ++i) out.push_back(byte());
    return out;
  }

  // The line must end here; true when every operand was good.
  bool end() {
    // After a failure the rest of the line is already skipped, so looking for its end again would
    // report a second error.
    if (!ok) return false;
    return expectEol(a);
  }

  // A negative error means the caller has reported it. The 0 returned lets number() hand the
  // result straight on.
  std::uint32_t fail(int error) {
    if (error >= 0) reportError(a, error);
    ok = false;
    skipLine(a);
    return 0;
  }
};

bool inFunction(Asm& a, const char* where) {
  if (a.cdebug.openFunction) return true;
  reportErrorText(a, E_InvalidPosition, where);
  return false;
}

constexpr const char* kBetween = "between CFUNCTION and CFUNCTIONEND directives";

// The assembler symbol a directive refers to; never created by the look-up.
const SymbolRecord* existingSymbol(Asm& a, const std::string& name) {
  // A name that was only referred to can have a record without a definition; it counts as absent
  // here.
  const SymbolRecord* s = findSymbol(a, name);
  return s && s->val.kind != SK_Undefined ? s : nullptr;
}

std::uint8_t knownSegment(const SymbolRecord& s) {
  return s.val.physState == PS_Known ? static_cast<std::uint8_t>(s.val.physSeg) : 0;
}

CFunctionInfo* currentFunctionInfo(Asm& a) {
  CDebugState& c = a.cdebug;
  // The pointer leads into the functions vector, so it holds only until dirCFunction inserts the
  // next entry.
  for (CFunctionInfo& f : c.functions)
    if (c.openFunction && f.number == *c.openFunction) return &f;
  return nullptr;
}

void beginFunctionRecords(Asm& a, std::uint16_t function) {
  // cBeginRecord writes what a buffer still holds before it replaces the header, so entries
  // collected so far go out under the function and file they belong to.
  CDebugState& c = a.cdebug;
  CBytes f;
  f.word(function);
  cBeginRecord(a, c.arguments, f.b);
  cBeginRecord(a, c.locals, f.b);
  cBeginRecord(a, c.staticLocals, f.b);
  cBeginRecord(a, c.ret, f.b);
  CBytes l;
  l.word(function);
  l.word(c.functionSegment);
  l.byte(c.functionPhysSeg);
  cBeginRecord(a, c.labels, l.b);
  CBytes lines;
  // The file number must stay the second word: line() reads and replaces it in place as header
  // bytes 2 and 3.
  lines.word(c.functionSegment);
  lines.word(c.currentFile);
  lines.word(function);
  lines.byte(c.functionPhysSeg);
  cBeginRecord(a, c.lines, lines.b);
}

}  // namespace

void dirCVersion(Asm& a, const KeywordEntry&) {
  if (!onceAllows(a, a.cVersionOnce)) {
    reportError(a, E_Duplicated);
    skipLine(a);
    return;
  }
  COperands op{a};
  op.rangeText = "from 0H to 0FFH";
  std::array<std::uint8_t, 3> v{};
  for (int i = 0; i < 3 && op.ok; ++i) {
    v[static_cast<std::size_t>(i)] = op.byte();
    // A dot must follow the first two numbers but not the third: 1.2.3 gives v = {1, 2, 3}, while
    // 1.2 fails at the second dot.
    if (i < 2 && op.ok && (getToken(a) != TK_Operator || a.lex.tokenValue != OP_Dot)) op.fail(E_BadOperand);
  }
  if (!op.end()) return;
  // The single use is taken only after the whole line has proved good, so a malformed CVERSION
  // does not make a corrected one a duplicate.
  takeOnce(a, a.cVersionOnce);
  a.cVersion = v;
}

void dirCFile(Asm& a, const KeywordEntry&) {
  COperands op{a};
  std::uint16_t number = op.word();
  std::uint32_t value = op.dword();
  std::string name = op.name();
  if (!op.end()) return;
  CDebugState& c = a.cdebug;
  // Both are set in each pass and without /SD, since dirCFunction and the object file's file list
  // depend on them.
  c.currentFile = number;
  a.cFileSeen = true;
  if (a.pass != P_Two) return;
  // The first entry not below the new number is either the same file or the place to insert, which
  // keeps the list ascending: with files 1 and 3, number 2 goes in front of 3. Repeating a file
  // with the same name changes nothing.
  auto it = std::find_if(c.files.begin(), c.files.end(), [&](const CFileInfo& f) { return f.number >= number; });
  bool changed = true;
  if (it != c.files.end() && it->number == number) {
    if (it->name == name)
      changed = false;
    else
      reportErrorText(a, E_BadOperand, "string mismatch");
  } else {
    c.files.insert(it, {number, value, name});
  }
  if (changed && recording(a)) {
    // The lines have to be flushed before the headers are renewed. cBeginRecord alone would write
    // them too, but it would keep a last line without code and leave lastLineAddress set. Outside
    // a function the new headers carry function number 0.
    cFlushLines(a);
    beginFunctionRecords(a, c.openFunction.value_or(0));
  }
}

void dirCFunction(Asm& a, const KeywordEntry&) {
  COperands op{a};
  std::uint16_t number = op.word();
  if (!op.end() || !recording(a)) return;
  CDebugState& c = a.cdebug;
  // The checks run only while recording, after the operands are read, so a misplaced CFUNCTION is
  // reported in pass 2 under /SD only.
  if (!a.cFileSeen) return reportErrorText(a, E_InvalidPosition, "CFILE directive is missing");
  if (c.openFunction) return reportError(a, E_CfunctionNest);
  c.openFunction = number;
  c.functionSegment = static_cast<std::uint16_t>(currentRelocBase(a.loc));
  // A physical segment is kept only for code outside a relocatable segment; inside one the field
  // is 0 and functionSegment identifies the place.
  c.functionPhysSeg = a.loc.segment ? 0 : static_cast<std::uint8_t>(a.loc.physSeg);
  c.cretSeen = false;
  // Functions stay in ascending order by number. A repeated number is reported and adds no second
  // entry, but the function is still opened, so the directives up to its CFUNCTIONEND are
  // accepted.
  auto it = std::find_if(c.functions.begin(), c.functions.end(), [&](const CFunctionInfo& f) { return f.number >= number; });
  if (it != c.functions.end() && it->number == number)
    reportError(a, E_InvalidFnId);
  else
    c.functions.insert(it, {number, c.functionSegment, c.functionPhysSeg, {}});
  beginFunctionRecords(a, number);
}

void dirCFunctionEnd(Asm& a, const KeywordEntry&) {
  COperands op{a};
  std::uint16_t number = op.word();
  if (!op.end() || !recording(a)) return;
  CDebugState& c = a.cdebug;
  // With a wrong number the function stays open, and the matching CFUNCTIONEND can still close it.
  if (!c.openFunction || *c.openFunction != number) return reportError(a, E_InvalidFnId);
  c.openFunction.reset();
  bool cret = c.cretSeen;
  c.cretSeen = false;
  // The lines go first, then the variables and labels. These buffers carry the function number in
  // their headers, so they must be emptied before another function begins.
  cFlushLines(a);
  cWriteRecord(a, c.arguments);
  cWriteRecord(a, c.locals);
  cWriteRecord(a, c.staticLocals);
  cWriteRecord(a, c.labels);
  if (cret) cWriteRecord(a, c.ret);
  // The return entry is dropped even when it was not written, so it cannot reach the next
  // function's record.
  c.ret.entries.clear();
}

namespace {

// Finds or creates a block while keeping the numbers descending: with blocks 3 and 1, asking for 2
// inserts it before 1. An insertion can move the vector's storage, so a reference from an earlier
// call must not be used afterwards.
CBlock& blockOf(CFunctionInfo& f, std::uint16_t number) {
  auto it = std::find_if(f.blocks.begin(), f.blocks.end(), [&](const CBlock& b) { return b.number <= number; });
  if (it != f.blocks.end() && it->number == number) return *it;
  return *f.blocks.insert(it, CBlock{number, {}, {}, 0, 0});
}

void block(Asm& a, bool end) {
  COperands op{a};
  std::uint16_t function = op.word();
  std::uint16_t number = op.word1();
  std::uint16_t value = op.word();
  if (!op.end() || !recording(a)) return;
  CDebugState& c = a.cdebug;
  if (!inFunction(a, "between CFUNCTION and CFUNCTIONEND")) return;
  if (*c.openFunction != function) return reportError(a, E_InvalidFnId);
  // An open function has an entry in the list, because dirCFunction either inserted it or found
  // one with the same number. A missing entry is therefore an internal error.
  CFunctionInfo* f = currentFunctionInfo(a);
  if (!f) reportInternal(a, "CBLOCK entry defined by ", "recout.c");
  // The end of block 2 is taken from the end of block 1 below, so its own CBLOCKEND is checked and
  // then ignored.
  if (end && number == 2) return;
  CBlock& b = blockOf(*f, number);
  std::optional<std::uint32_t>& at = end ? b.end : b.start;
  // Each block has one start and one end. The optional distinguishes a bound not yet given from
  // one at address 0.
  if (at) return reportErrorText(a, E_BadOperand, "invalid block_id");
  at = a.loc.location;
  (end ? b.endValue : b.startValue) = value;
  // Closing block 1 at 120H also sets the end of block 2 to 120H, with the same value operand.
  // Block 2 is created here if no CBLOCK started it. The reference b may be stale after this
  // blockOf call.
  if (end && number == 1) {
    CBlock& second = blockOf(*f, 2);
    second.end = a.loc.location;
    second.endValue = value;
  }
}

void line(Asm& a, bool withFile) {
  COperands op{a};
  std::uint16_t file = withFile ? op.word() : 0;
  std::uint16_t v[4];
  for (std::uint16_t& x : v) x = op.word();
  if (!op.end() || !recording(a)) return;
  CDebugState& c = a.cdebug;
  // The segment errors here do not stop the entry from being added; only a line outside a function
  // is dropped.
  if (!isCodeSegment(a.loc)) reportError(a, E_CodeSegmentOnly);
  if (!inFunction(a, kBetween)) return;
  if (currentRelocBase(a.loc) != c.functionSegment) reportError(a, E_SegmentIdMismatch);
  else if (!a.loc.segment && a.loc.physSeg != c.functionPhysSeg) reportError(a, E_SegmentAddressMismatch);
  // Only the last line at an address stays.
  if (c.lastLineAddress && *c.lastLineAddress == a.loc.location && !c.lines.entries.empty()) c.lines.entries.pop_back();
  std::uint16_t headerFile = static_cast<std::uint16_t>(c.lines.header.size() >= 4 ? c.lines.header[2] | (c.lines.header[3] << 8) : 0);
  // The file number sits in the header shared by all entries, so lines of another file must be
  // written before the header bytes change.
  if (headerFile != file && !c.lines.entries.empty()) cWriteRecord(a, c.lines);
  if (c.lines.header.size() >= 4) {
    c.lines.header[2] = static_cast<std::uint8_t>(file);
    c.lines.header[3] = static_cast<std::uint8_t>(file >> 8);
  }
  CBytes e;
  for (std::uint16_t x : v) e.word(x);
  e.dword(a.loc.location);
  // An entry takes 12 bytes, four words and the address. With the subtype and the 7-byte header,
  // 84 entries make 1016 bytes; the 85th would pass the limit of 1020 and starts a new record.
  cAddEntry(a, c.lines, e.b);
  c.lastLineAddress = a.loc.location;
}

}  // namespace

void dirCBlock(Asm& a, const KeywordEntry&) { block(a, false); }
void dirCBlockEnd(Asm& a, const KeywordEntry&) { block(a, true); }
void dirCLine(Asm& a, const KeywordEntry&) { line(a, false); }
void dirCLineA(Asm& a, const KeywordEntry&) { line(a, true); }

void dirCLabel(Asm& a, const KeywordEntry&) {
  COperands op{a};
  std::uint16_t number = op.word();
  std::string name = op.name();
  if (!op.end() || !recording(a)) return;
  if (!inFunction(a, kBetween)) return;
  CDebugState& c = a.cdebug;
  // For number 5 the look-up tries _$L5 and then _$S5; when neither is defined the message names
  // the second.
  const SymbolRecord* s = existingSymbol(a, "_$L" + std::to_string(number));
  std::string second = "_$S" + std::to_string(number);
  if (!s) s = existingSymbol(a, second);
  if (!s) return reportErrorText(a, E_CdbSymbolUndefined, second);
  // A label must lie in the relocation base of its function. With base 0 that says too little, so
  // the physical segment is compared as well.
  if (s->val.relocBase != c.functionSegment) return reportError(a, E_SegmentIdMismatch);
  if (c.functionSegment == 0 && knownSegment(*s) != c.functionPhysSeg) return reportError(a, E_SegmentAddressMismatch);
  CBytes e;
  e.dword(s->val.value);
  e.word(number);
  e.name(name);
  cAddEntry(a, c.labels, e.b);
}

void dirCRet(Asm& a, const KeywordEntry&) {
  COperands op{a};
  std::uint16_t offset = op.word();
  if (!op.end() || !recording(a)) return;
  if (!inFunction(a, kBetween)) return;
  CDebugState& c = a.cdebug;
  if (c.cretSeen) return reportError(a, E_DuplicatedCret);
  // One CRET is allowed per function. Its entry waits in the buffer, and the flag tells
  // dirCFunctionEnd that there is something to write.
  c.cretSeen = true;
  c.ret.entries.clear();
  CBytes e;
  e.word(offset);
  c.ret.entries.push_back(e.b);
}

void dirCArgument(Asm& a, const KeywordEntry&) {
  COperands op{a};
  CBytes e;
  // Operands go straight into the entry, so the statement order is the record's byte order. After
  // a failed operand the rest append zeros, which does no harm as end() is then false and the
  // entry is dropped.
  e.byte(op.byte());
  // The operand may use 32 bits but the entry takes its low word: 12345H is stored as 2345H.
  e.word(op.dword());
  e.word(op.word());
  std::string name = op.name();
  std::vector<std::uint8_t> type = op.type();
  if (!op.end() || !recording(a) || !inFunction(a, kBetween)) return;
  e.name(name);
  e.bytes(type);
  cAddEntry(a, a.cdebug.arguments, e.b);
}

void dirCLocal(Asm& a, const KeywordEntry&) {
  COperands op{a};
  CBytes e;
  e.byte(op.byte());
  e.word(op.dword());
  e.word(op.word());
  e.word(op.word());
  std::string name = op.name();
  std::vector<std::uint8_t> type = op.type();
  if (!op.end() || !recording(a) || !inFunction(a, kBetween)) return;
  e.name(name);
  e.bytes(type);
  cAddEntry(a, a.cdebug.locals, e.b);
}

void dirCSLocal(Asm& a, const KeywordEntry&) {
  COperands op{a};
  // The operands are held in variables because the entry begins with the relocation base of the
  // symbol, which can be looked up only after the number is read. Number 7 refers to _$ST7.
  std::uint8_t first = op.byte();
  std::uint32_t second = op.dword();
  std::uint16_t number = op.word();
  std::uint16_t blockNumber = op.word();
  std::string name = op.name();
  std::vector<std::uint8_t> type = op.type();
  if (!op.end() || !recording(a) || !inFunction(a, kBetween)) return;
  std::string symbol = "_$ST" + std::to_string(number);
  const SymbolRecord* s = existingSymbol(a, symbol);
  if (!s) return reportErrorText(a, E_CdbSymbolUndefined, symbol);
  CBytes e;
  e.word(s->val.relocBase);
  e.byte(first);
  e.word(second);
  e.word(number);
  e.dword(s->val.value);
  e.byte(knownSegment(*s));
  e.word(blockNumber);
  e.name(name);
  e.bytes(type);
  cAddEntry(a, a.cdebug.staticLocals, e.b);
}

void dirCGlobal(Asm& a, const KeywordEntry&) {
  COperands op{a};
  CBytes e;
  e.byte(op.byte());
  e.byte(op.byte());
  e.word(op.dword());
  std::string name = op.name();
  std::vector<std::uint8_t> type = op.type();
  if (!op.end() || !recording(a)) return;
  // Zeros fill the address and physical segment, the two fields that dirCSGlobal takes from the
  // symbol. No symbol is looked up here, and no function has to be open.
  e.dword(0);
  e.byte(0);
  e.name(name);
  e.bytes(type);
  cAddEntry(a, a.cdebug.globals, e.b);
}

void dirCSGlobal(Asm& a, const KeywordEntry&) {
  COperands op{a};
  std::uint8_t first = op.byte();
  std::uint32_t second = op.dword();
  std::string name = op.name();
  std::vector<std::uint8_t> type = op.type();
  if (!op.end() || !recording(a)) return;
  // The underscore and at most 254 characters of the name make a symbol of no more than 255
  // characters; the record itself still gets the name as written, up to 255.
  std::string symbol = std::string("_").append(name, 0, 254);
  const SymbolRecord* s = existingSymbol(a, symbol);
  if (!s) return reportErrorText(a, E_CdbSymbolUndefined, symbol);
  CBytes e;
  e.word(s->val.relocBase);
  e.byte(first);
  e.word(second);
  e.dword(s->val.value);
  e.byte(knownSegment(*s));
  e.name(name);
  e.bytes(type);
  cAddEntry(a, a.cdebug.staticGlobals, e.b);
}

namespace {

void openTag(Asm& a, CTagKind kind) {
  COperands op{a};
  CBytes h;
  h.word(op.word());
  h.word(op.word());
  h.word(op.word());
  // At least one member is required, since the record is written when the last expected member
  // arrives.
  std::uint16_t members = op.word1();
  h.word(members);
  if (kind != CTagKind::Enum) h.dword(op.dword());
  std::string name = op.name();
  if (!op.end() || !recording(a)) return;
  CDebugState& c = a.cdebug;
  // An unfinished tag is reported and its members discarded, so they cannot appear under the new
  // tag's header.
  if (c.membersExpected > 0) {
    reportError(a, E_MissingMembers);
    c.tagRecord.entries.clear();
  }
  // The tag name belongs to the header, so every record of a long member list repeats it.
  h.name(name);
  c.tagRecord.entries.clear();
  c.tagRecord.subtype = kind == CTagKind::Struct ? 7 : kind == CTagKind::Union ? 11 : 12;
  c.tagRecord.header = h.b;
  c.tag = kind;
  c.membersExpected = members;
}

void member(Asm& a, CTagKind kind, const char* without) {
  COperands op{a};
  CBytes e;
  if (kind == CTagKind::Enum) {
    e.dword(op.dword());
  } else {
    e.byte(op.byte());
    e.dword(op.dword());
    if (kind == CTagKind::Struct) e.dword(op.dword());
  }
  std::string name = op.name();
  std::vector<std::uint8_t> type;
  if (kind != CTagKind::Enum) type = op.type();
  if (!op.end() || !recording(a)) return;
  CDebugState& c = a.cdebug;
  // A member of the wrong kind is refused without being counted, so the open tag still waits for
  // its full number.
  if (c.membersExpected == 0 || c.tag != kind) return reportErrorText(a, E_InvalidPosition, without);
  e.name(name);
  e.bytes(type);
  cAddEntry(a, c.tagRecord, e.b);
  // With three members announced, the third brings the count to 0 and writes the record. This must
  // happen now, as the next openTag clears the shared buffer.
  if (--c.membersExpected == 0) {
    cWriteRecord(a, c.tagRecord);
    c.tag = CTagKind::None;
  }
}

}  // namespace

void dirCStructTag(Asm& a, const KeywordEntry&) { openTag(a, CTagKind::Struct); }
void dirCUnionTag(Asm& a, const KeywordEntry&) { openTag(a, CTagKind::Union); }
void dirCEnumTag(Asm& a, const KeywordEntry&) { openTag(a, CTagKind::Enum); }
void dirCStructMem(Asm& a, const KeywordEntry&) { member(a, CTagKind::Struct, "without CSTRUCTTAG"); }
void dirCUnionMem(Asm& a, const KeywordEntry&) { member(a, CTagKind::Union, "without CUNIONTAG"); }
void dirCEnumMem(Asm& a, const KeywordEntry&) { member(a, CTagKind::Enum, "without CENUMTAG"); }

void dirCTypedef(Asm& a, const KeywordEntry&) {
  COperands op{a};
  std::uint16_t function = op.word();
  std::uint16_t blockNumber = op.word();
  std::uint8_t first = op.byte();
  std::string name = op.name();
  std::vector<std::uint8_t> type = op.type();
  if (!op.end() || !recording(a)) return;
  CDebugState& c = a.cdebug;
  // Successive typedefs of one function and block share a record. The test for an empty header is
  // needed for the first typedef: the remembered numbers start at 0 and would match function 0,
  // block 0.
  if (c.typedefs.header.empty() || function != c.typedefFunction || blockNumber != c.typedefBlock) {
    CBytes h;
    h.word(function);
    h.word(blockNumber);
    cBeginRecord(a, c.typedefs, h.b);
    c.typedefFunction = function;
    c.typedefBlock = blockNumber;
  }
  CBytes e;
  e.byte(first);
  e.name(name);
  e.bytes(type);
  cAddEntry(a, c.typedefs, e.b);
}

void finishCDebug(Asm& a) {
  CDebugState& c = a.cdebug;
  // Both states are set only while recording, so these checks stay silent when /SD is off.
  if (c.membersExpected > 0) reportError(a, E_MissingMembers);
  if (c.openFunction) reportError(a, E_UnclosedCfunction);
  if (recording(a)) finishCDebugRecords(a);
}

}  // namespace kasmo
