// Kasmo's symbol table: user names, segments, communal and external names, names the
// device definition predefines, DEFINE macros, and the keyword tables the lexer looks
// names up in. Records live for the whole run: pass 2 finds every record that pass 1
// created and redefines it in place, and the index tables give each segment, communal and
// external name the same index in both passes.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "Value.h"

namespace kasmo {

struct Asm;
struct KeywordEntry;

// Symbol flags.
constexpr std::uint32_t SF_Public = 0x01;
constexpr std::uint32_t SF_Set = 0x02;
constexpr std::uint32_t SF_Predefined = 0x04;
constexpr std::uint32_t SF_PredefinedUsed = 0x08;

// The segment record of a segment name; the segment directives fill the rest.
struct SegmentRecord {
  std::uint32_t attribute = 0;  // first word: 0x2000 NVRAM, 0x10 DYNAMIC, 0x400 stack
  std::uint8_t kind = 0;        // the alignment exponent
  std::uint32_t start = 0;
  std::uint32_t current = 0;
  std::uint32_t highest = 0;
  std::uint32_t overlayStart = 0;
  std::uint32_t overlayCurrent = 0;
  std::uint32_t overlayHighest = 0;
  std::uint32_t overlayPhysSeg = 0;
  std::uint32_t size = 0;
  std::uint8_t ablAttribute = 2;  // /A: 0 when the linker left this part out
};

// The communal record of a communal name: three words, the sixth byte is the kind.
struct CommunalRecord {
  std::array<std::uint32_t, 3> words{};
  std::uint8_t kind() const { return static_cast<std::uint8_t>(words[1] >> 8); }
};

struct SymbolRecord {
  ExprValue val{SK_Undefined, U_Number, PS_Number, 0, 0, RO_Plain, 0, 0};
  std::uint32_t flags = 0;
  std::vector<std::uint32_t> xref;  // line numbers of the references
  std::uint32_t defLine = 0;
  std::uint32_t defStmt = 0;
  SegmentRecord* segment = nullptr;    // a segment name's record, or the segment a value lies in
  CommunalRecord* communal = nullptr;
  std::string macroText;               // a DEFINE macro's replacement text
  std::uint32_t hash = 0;              // the full name hash, checked before the name
  SymbolRecord* indexNext = nullptr;
  std::string name;
};

// One of the three index tables (segments, communal names, external names).
struct IndexTable {
  std::uint16_t counter = 0;
  std::array<SymbolRecord*, 256> buckets{};
};

enum IndexTableId { IT_Segments = 0, IT_Communals = 1, IT_Externals = 2 };

// The buckets of the name hash table whose order the hash dump, the public records and
// the EXTRN file show; look-ups go through SymbolIndex instead.
constexpr std::size_t kSymbolBuckets = 8196;
// Systematic names differ in their last characters, which the name hash keeps in its low
// bits; a multiplication spreads them over all the top `bits` bits, the slot of a table of
// 2^bits entries.
inline std::size_t spreadHash(std::uint32_t hash, unsigned bits) {
  return static_cast<std::size_t>((std::uint64_t{hash} * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

// Keywords by name hash, looked up first for every identifier: open addressing kept at
// most a quarter full, so a look-up rarely reads more than one slot. A name added twice is
// found as it came first: linear probing keeps equal names in the order they were added,
// and a larger table is filled again in that order.
class KeywordTable {
 public:
  const KeywordEntry* find(std::string_view name, std::uint32_t hash) const;
  void add(const KeywordEntry& entry);
  void clear();

 private:
  struct Slot {
    std::uint32_t hash = 0;
    std::size_t length = 0;
    const KeywordEntry* entry = nullptr;
  };
  void place(const Slot& slot);

  std::vector<Slot> added_;
  std::vector<Slot> slots_;
  unsigned bits_ = 0;
};

// Finds a record by its name hash in about one probe however many names there are: open
// addressing over the full hash, the table doubled before it is half full. A slot holds
// the hash and the record's number (its place in the order made), eight bytes, so that
// the table of a large source stays small.
class SymbolIndex {
 public:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  // The number of the first record with this hash for which same(number) holds, or kNone.
  template <typename Same>
  std::uint32_t find(std::uint32_t hash, Same same) const {
    if (slots_.empty()) return kNone;
    for (std::size_t i = home(hash);; i = (i + 1) & (slots_.size() - 1)) {
      const Slot& slot = slots_[i];
      if (slot.number == kNone) return kNone;
      if (slot.hash == hash && same(slot.number)) return slot.number;
    }
  }
  void insert(std::uint32_t hash, std::uint32_t number);
  void clear();

 private:
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t number = kNone;
  };
  std::size_t home(std::uint32_t hash) const { return spreadHash(hash, bits_); }
  void place(const Slot& slot);

  std::vector<Slot> slots_;
  std::size_t used_ = 0;
  unsigned bits_ = 0;
};

struct SymbolState {
  SymbolIndex byName;
  KeywordTable keywords;
  KeywordTable deviceKeywords;
  std::array<IndexTable, 3> index{};
  std::deque<SymbolRecord> records;  // in the order made; stable addresses for the whole run
  std::deque<SegmentRecord> segments;
  std::deque<CommunalRecord> communals;
  int caseMode = 1;  // 1: names compare exactly; 0: folded to capitals
  bool deviceMode = false;
  bool typeSeen = false;
  bool lookupOnly = false;
  std::size_t longestName = 12;
  const KeywordEntry* currentKeyword = nullptr;
  const KeywordEntry* currentDeviceKeyword = nullptr;
  SymbolRecord* currentSymbol = nullptr;
  std::vector<SymbolRecord*> sorted;
};

// One step of the name hash: folds case, so both case modes meet in one bucket.
inline std::uint32_t hashStep(std::uint32_t h, unsigned char c) {
  h = h * 16 + (c >= 'a' && c <= 'z' ? c - 32u : c);
  std::uint32_t g = h & 0xF0000000u;
  if (g != 0) h = (h ^ (g >> 24)) & 0x0FFFFFFFu;
  return h;
}

void initSymbols(Asm& a);
void addKeywords(Asm& a, const KeywordEntry* entries, std::size_t count);
void addDeviceKeywords(Asm& a, const KeywordEntry* entries, std::size_t count);

// The lexer's look-up: returns a token kind and sets the current keyword entry, the
// current symbol and the token value.
int lookupName(Asm& a, std::string_view name);
int lookupName(Asm& a, std::string_view name, std::uint32_t hash);

SymbolRecord* findSymbol(Asm& a, std::string_view name);
SymbolRecord* enterSymbol(Asm& a, std::string_view name);

// True when the record's definition lies before the current source position.
bool definedBefore(const Asm& a, const SymbolRecord& s);

void defineLabel(Asm& a, SymbolRecord& s);
void defineFromValue(Asm& a, SymbolRecord& s, bool isSet);
void defineIndexed(Asm& a, SymbolRecord& s, IndexTableId table, std::uint32_t usage,
                   std::uint32_t physState, std::uint32_t physSeg, std::uint32_t extWord,
                   std::uint8_t extKind);
SymbolRecord* findByIndex(Asm& a, std::uint32_t index, IndexTableId table);

bool isDsr(const SymbolRecord& s);
// The command-line definition of that name, compared by the case mode, or -1.
int findCmdDefine(const Asm& a, std::string_view name);
void enterCmdDefines(Asm& a);
void sortSymbols(Asm& a);
// Every record in the order of the name hash table: by bucket, each bucket newest first.
std::vector<SymbolRecord*> symbolsInBucketOrder(Asm& a);

// Copies a name the way the case mode stores it.
std::string storedName(const Asm& a, std::string_view name);

}  // namespace kasmo
