// Names are found by one hash that folds case, so both case modes find a name in the
// same bucket; keywords are always looked up first, so a user name spelled like a
// register or directive can never be defined.
#include "Symbols.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>

#include "Asm.h"
#include "Keywords.h"
#include "Messages.h"
#include "Mnemonics.h"

namespace kasmo {

namespace {

// Starts from 0 and folds in one character at a time, so a caller that passes its own hash to
// lookupName must build it the same way. "ab" and "AB" both give 0x41, then 0x41 * 16 + 0x42 =
// 0x452; an empty name gives 0.
std::uint32_t hashName(std::string_view name) {
  std::uint32_t h = 0;
  for (char ch : name) h = hashStep(h, static_cast<unsigned char>(ch));
  return h;
}

// The n bytes of p and q alike but for the case of ASCII letters.
bool sameFolded(const char* p, const char* q, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(p[i]), y = static_cast<unsigned char>(q[i]);
    // Setting bit 0x20 folds a capital to its small letter, but it also pairs signs such as '['
    // (0x5B) and '{' (0x7B). The range test keeps those apart, since 0x7B lies above 'z'.
    if (x != y && ((x | 0x20) != (y | 0x20) || (x | 0x20) < 'a' || (x | 0x20) > 'z')) return false;
  }
  return true;
}

bool sameName(const Asm& a, std::string_view stored, std::string_view name) {
  if (a.sym.caseMode == 1) return stored == name;
  // The sizes must agree first, because sameFolded reads the same number of bytes from both names.
  return stored.size() == name.size() && sameFolded(stored.data(), name.data(), name.size());
}

// The case mode is fixed before the first name is made, so no two records have names that
// compare equal: the first match is the only one.
SymbolRecord* findSymbolHashed(Asm& a, std::string_view name, std::uint32_t h) {
  std::deque<SymbolRecord>& records = a.sym.records;
  // Equal hashes do not prove equal names: with exact case "Loop" and "LOOP" share a hash, and
  // sameName makes the probe go on past the wrong one.
  std::uint32_t n = a.sym.byName.find(h, [&](std::uint32_t k) { return sameName(a, records[k].name, name); });
  return n == SymbolIndex::kNone ? nullptr : &records[n];
}

}  // namespace

const KeywordEntry* KeywordTable::find(std::string_view name, std::uint32_t hash) const {
  // Before the first add there are no slots and bits_ is 0, which would make spreadHash shift a
  // 64-bit value by 64.
  if (slots_.empty()) return nullptr;
  // The table size is a power of two, so the mask wraps the probe round to slot 0. The loop ends
  // because add leaves at least three quarters of the slots empty.
  for (std::size_t i = spreadHash(hash, bits_);; i = (i + 1) & (slots_.size() - 1)) {
    const Slot& slot = slots_[i];
    if (!slot.entry) return nullptr;
    // Case is folded here whatever caseMode says, so a keyword is found in capitals or small
    // letters even when user names compare exactly.
    if (slot.hash == hash && slot.length == name.size() && sameFolded(slot.entry->name, name.data(), name.size()))
      return slot.entry;
  }
}

void KeywordTable::add(const KeywordEntry& entry) {
  // Only the address of the entry is kept, so the caller's entry must outlive its stay in the
  // table.
  added_.push_back({hashName(entry.name), std::strlen(entry.name), &entry});
  // The new entry is already counted: 256 keywords still fit 1024 slots (256 * 4 = 1024), and the
  // 257th doubles the table to 2048. The first add makes the first 1024.
  if (added_.size() * 4 > slots_.size()) {
    slots_.assign(std::max<std::size_t>(slots_.size() * 2, 1024), Slot{});
    bits_ = static_cast<unsigned>(std::countr_zero(slots_.size()));
    // added_ already ends with the new entry, so the refill places that one too.
    for (const Slot& slot : added_) place(slot);
  } else {
    place(added_.back());
  }
}

void KeywordTable::place(const Slot& slot) {
  // Takes the first free slot from the home position on and does not look for an equal name; add
  // has made sure that a free slot exists.
  std::size_t i = spreadHash(slot.hash, bits_);
  while (slots_[i].entry) i = (i + 1) & (slots_.size() - 1);
  slots_[i] = slot;
}

void KeywordTable::clear() {
  added_.clear();
  slots_.clear();
  bits_ = 0;
}

void SymbolIndex::insert(std::uint32_t hash, std::uint32_t number) {
  // Counts the name about to go in: the 512th still fits 1024 slots, the 513th gives 513 * 2 =
  // 1026 and doubles the table. No check is made for a number entered twice.
  if ((used_ + 1) * 2 > slots_.size()) {
    std::vector<Slot> old(std::max<std::size_t>(slots_.size() * 2, 1024));
    old.swap(slots_);
    // Must be set before the old slots are placed again, because home() takes its position from
    // bits_.
    bits_ = static_cast<unsigned>(std::countr_zero(slots_.size()));
    for (const Slot& slot : old)
      if (slot.number != kNone) place(slot);
  }
  place({hash, number});
  ++used_;
}

void SymbolIndex::place(const Slot& slot) {
  std::size_t i = home(slot.hash);
  while (slots_[i].number != kNone) i = (i + 1) & (slots_.size() - 1);
  slots_[i] = slot;
}

void SymbolIndex::clear() {
  slots_.clear();
  used_ = 0;
  bits_ = 0;
}

// Empties the look-up tables and the index counters, then loads the base keywords; the records,
// segments and communals themselves are left as they are.
void initSymbols(Asm& a) {
  SymbolState& s = a.sym;
  s.byName.clear();
  s.keywords.clear();
  s.deviceKeywords.clear();
  s.index = {};
  std::size_t count = 0;
  const KeywordEntry* base = baseKeywords(count);
  addKeywords(a, base, count);
}

// A name that is already in the table keeps its earlier entry, so the order of these calls decides
// which entry wins; base keywords go in first.
void addKeywords(Asm& a, const KeywordEntry* entries, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) a.sym.keywords.add(entries[i]);
}

void addDeviceKeywords(Asm& a, const KeywordEntry* entries, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) a.sym.deviceKeywords.add(entries[i]);
}

std::string storedName(const Asm& a, std::string_view name) {
  // Names are stored with at most 255 characters; the rest is dropped.
  std::string out(name.substr(0, 255));
  if (a.sym.caseMode == 0)
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

SymbolRecord* findSymbol(Asm& a, std::string_view name) { return findSymbolHashed(a, name, hashName(name)); }

// Does not check whether the name exists, so callers search first, as lookupName does. The
// returned pointer stays good because a deque does not move its elements when it grows at the end.
SymbolRecord* enterSymbol(Asm& a, std::string_view name) {
  SymbolRecord& r = a.sym.records.emplace_back();
  r.name = storedName(a, name);
  r.hash = hashName(r.name);
  // The index stores the record's position in records, hence the size after the append less one.
  a.sym.byName.insert(r.hash, static_cast<std::uint32_t>(a.sym.records.size() - 1));
  a.sym.longestName = std::max(a.sym.longestName, r.name.size());
  return &r;
}

int lookupName(Asm& a, std::string_view name) { return lookupName(a, name, hashName(name)); }

int lookupName(Asm& a, std::string_view name, std::uint32_t h) {
  SymbolState& s = a.sym;
  // Cleared first, so that after a keyword match the caller sees no symbol; enterCmdDefines relies
  // on this.
  s.currentSymbol = nullptr;
  if (s.deviceMode) {
    if (const KeywordEntry* e = s.deviceKeywords.find(name, h)) {
      s.currentDeviceKeyword = e;
      a.lex.tokenValue = e->value;
      return e->kind;
    }
  }
  if (const KeywordEntry* e = s.keywords.find(name, h)) {
    s.currentKeyword = e;
    a.lex.tokenValue = e->value;
    // Coprocessor registers are names of the language only on a chip that has them.
    int index = coprocessorRegisterIndex(e->kind, e->value);
    // Adding 15 turns the kinds for an absent coprocessor into the real register kinds:
    // TK_CoprocCR 12 becomes TK_CR 27, and TK_CoprocCQR 15 becomes TK_CQR 30.
    if (index >= 0 && a.dev.coprocessorAvailable[static_cast<std::size_t>(index)]) return e->kind + 15;
    return e->kind;
  }
  SymbolRecord* r = findSymbolHashed(a, name, h);
  if (!r) {
    // With lookupOnly an unknown name leaves no record behind: the kind is TK_Symbol, but
    // currentSymbol stays null.
    if (s.lookupOnly) return TK_Symbol;
    // The first mention makes an undefined record, so a forward reference and the later definition
    // share one record.
    r = enterSymbol(a, name);
  }
  s.currentSymbol = r;
  // References are gathered in pass 1 alone, or each line would be listed twice.
  if (a.pass == P_One && !s.deviceMode && (a.opt.outputFlags & OF_Ref)) r->xref.push_back(a.stmt.lineNo);
  a.lex.tokenValue = r->val.value;
  a.stmt.lastPredefined = nullptr;
  if (!(r->flags & SF_Predefined)) return TK_Symbol;
  a.stmt.lastPredefined = r;
  if (a.pass == P_Two) r->flags |= SF_PredefinedUsed;
  return TK_Predefined;
}

bool definedBefore(const Asm& a, const SymbolRecord& s) {
  return s.defLine < a.stmt.lineNo || (s.defLine == a.stmt.lineNo && s.defStmt < a.stmt.macroStmtNo);
}

namespace {

void setDefinitionPosition(Asm& a, SymbolRecord& s) {
  s.defLine = a.stmt.lineNo;
  s.defStmt = a.stmt.macroStmtNo;
}

}  // namespace

void defineLabel(Asm& a, SymbolRecord& s) {
  // Must come before the assignments below, while the record still holds its earlier value.
  ablCheckLabel(a, s);
  s.val.kind = SK_Value;
  s.val.usage = a.loc.usage;
  s.val.physState = a.loc.physState;
  s.val.relocBase = currentRelocBase(a.loc);
  s.val.physSeg = a.loc.physSeg;
  s.val.flags = 0;
  s.val.relocOp = RO_Plain;
  s.val.value = a.loc.location;
  setDefinitionPosition(a, s);
  if (a.pass == P_One && a.loc.segment) s.segment = a.loc.segment->segment;
}

void defineFromValue(Asm& a, SymbolRecord& s, bool isSet) {
  // The value is taken from a.expr.value, so the caller must have evaluated or filled it just
  // before.
  s.val = a.expr.value;
  setDefinitionPosition(a, s);
  if (isSet)
    s.flags |= SF_Set;
  else
    s.flags &= ~SF_Set;
  // relocBase can also be a communal or external index, and each table counts for itself. Without
  // the kind test, external 3 would pick up the segment numbered 3.
  if (a.pass == P_One && a.expr.value.relocBase != 0 && a.expr.value.kind == SK_Value) {
    if (SymbolRecord* seg = findByIndex(a, a.expr.value.relocBase, IT_Segments)) s.segment = seg->segment;
  }
}

void defineIndexed(Asm& a, SymbolRecord& s, IndexTableId table, std::uint32_t usage,
                   std::uint32_t physState, std::uint32_t physSeg, std::uint32_t extWord,
                   std::uint8_t extKind) {
  IndexTable& t = a.sym.index[table];
  // The counter has 16 bits; one more step would wrap it to 0, which means absolute in relocBase.
  // The record is left unchanged.
  if (t.counter == 0xFFFF) {
    reportError(a, E_EntryOverflow);
    return;
  }
  ++t.counter;
  s.val.relocBase = t.counter;
  // A record is linked into its chain in pass 1 only; putting it at the front again could make
  // indexNext point back to itself and findByIndex loop for ever.
  if (a.pass == P_One) {
    SymbolRecord*& bucket = t.buckets[t.counter & 0xFF];
    s.indexNext = bucket;
    bucket = &s;
    // The kinds follow the table order: segments give 0 + 2 = SK_Segment, communals 3, externals
    // 4.
    s.val.kind = static_cast<std::uint32_t>(SK_Segment) + static_cast<std::uint32_t>(table);
    s.val.usage = usage;
    s.val.physState = physState;
    s.val.physSeg = physSeg;
    setDefinitionPosition(a, s);
    if (table == IT_Segments) {
      s.segment = &a.sym.segments.emplace_back();
      s.segment->attribute = extWord;
      s.segment->kind = extKind;
    } else if (table == IT_Communals) {
      s.communal = &a.sym.communals.emplace_back();
      s.communal->words[0] = extWord;
      // The kind goes into bits 8 to 15, where CommunalRecord::kind() reads it: kind 3 is stored
      // as 0x300.
      s.communal->words[1] = static_cast<std::uint32_t>(extKind) << 8;
    }
  }
  // In pass 2 of an absolute assembly the value and the segment's counters keep what they already
  // hold.
  if (!(a.pass == P_Two && (a.opt.assemblyFlags & AF_Absolute))) {
    s.val.value = 0;
    if (s.segment && table == IT_Segments) s.segment->start = s.segment->current = s.segment->highest = 0;
  }
}

SymbolRecord* findByIndex(Asm& a, std::uint32_t index, IndexTableId table) {
  // A chain holds indexes with the same low byte, such as 5 and 261, so the full index is
  // compared.
  for (SymbolRecord* r = a.sym.index[table].buckets[index & 0xFF]; r; r = r->indexNext)
    if (r->val.relocBase == index) return r;
  return nullptr;
}

bool isDsr(const SymbolRecord& s) { return (s.flags & SF_Predefined) && s.name == "DSR"; }

int findCmdDefine(const Asm& a, std::string_view name) {
  for (std::size_t i = 0; i < a.opt.cmdDefines.size(); ++i)
    if (sameName(a, a.opt.cmdDefines[i].name, name)) return static_cast<int>(i);
  return -1;
}

void enterCmdDefines(Asm& a) {
  a.diag.commandPhase = true;
  for (const CmdDefine& d : a.opt.cmdDefines) {
    int kind = lookupName(a, d.name);
    SymbolRecord* r = a.sym.currentSymbol;
    // A keyword or a predefined name cannot become a macro; the message waits for pass 2 so that
    // it appears once.
    if (kind != TK_Symbol || !r) {
      if (a.pass == P_Two) reportErrorText(a, E_Redefinition, d.name);
      continue;
    }
    // Only an undefined record is filled, so when a name is given twice the first text stays.
    if (r->val.kind == SK_Undefined && a.pass == P_One) {
      r->val.kind = SK_Macro;
      r->macroText = d.text;
      r->defLine = 0;
      r->defStmt = 0;
    } else if (a.pass == P_Two && r->val.kind != SK_Undefined && definedBefore(a, *r)) {
      reportErrorText(a, E_Redefinition, d.name);
    }
  }
  a.diag.commandPhase = false;
}

// A counting sort by bucket over the records taken newest first: the order a table of
// kSymbolBuckets chains would hold, each new record put at the front of its chain.
std::vector<SymbolRecord*> symbolsInBucketOrder(Asm& a) {
  std::vector<std::size_t> start(kSymbolBuckets + 1);
  // Counts go one place up, so that the running sum leaves each bucket's first position in
  // start[b]: 2 records in bucket 0 and 3 in bucket 1 give 0, 2, 5.
  for (const SymbolRecord& r : a.sym.records) ++start[r.hash % kSymbolBuckets + 1];
  for (std::size_t b = 1; b <= kSymbolBuckets; ++b) start[b] += start[b - 1];
  std::vector<SymbolRecord*> order(a.sym.records.size());
  for (auto r = a.sym.records.rbegin(); r != a.sym.records.rend(); ++r) order[start[r->hash % kSymbolBuckets]++] = &*r;
  return order;
}

void sortSymbols(Asm& a) {
  std::vector<SymbolRecord*>& list = a.sym.sorted;
  list = symbolsInBucketOrder(a);
  // Bytes compare as unsigned, so those above 0x7F sort after ASCII even where char is signed.
  // Capitals come before '_' and '_' before small letters; a name that begins another sorts first.
  std::stable_sort(list.begin(), list.end(), [](const SymbolRecord* x, const SymbolRecord* y) {
    return std::lexicographical_compare(
        x->name.begin(), x->name.end(), y->name.begin(), y->name.end(),
        [](char p, char q) { return static_cast<unsigned char>(p) < static_cast<unsigned char>(q); });
  });
}

}  // namespace kasmo
