// The link's symbol table: one LinkSymbol per segment part, public, communal, external
// and special area, in 1024 hash chains that keep reading order (new entries go to the
// end of their chain). Entries never move, so pointers to them stay valid for the run;
// an external that a later definition resolves is turned into that definition in place.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <string>
#include <string_view>
#include <vector>

namespace trel {

enum class SymbolKind : std::uint8_t { Segment = 0, Public = 1, Communal = 2, External = 3, Special = 4 };

// Segment and usage types as the object files number them; special areas use 10, 14, 15.
enum UsageType : std::uint8_t {
  TYPE_CODE = 0,
  TYPE_DATA = 1,
  TYPE_BIT = 2,
  TYPE_NVDATA = 3,
  TYPE_NVBIT = 4,
  TYPE_TABLE = 5,
  TYPE_TBIT = 6,
  TYPE_NUMBER = 7,
  TYPE_NONE = 8,
  TYPE_SFR = 10,
  TYPE_ROMWIN = 14,
  TYPE_OVRLAY = 15,
};

// Definition flags of segments and communals that the linker looks at.
enum DefinitionFlag : std::uint16_t {
  DEF_DYNAMIC = 0x0010,
  DEF_STACK = 0x0400,
  DEF_NVRAM_CODE = 0x2000,
};

// Link flags of segments.
enum SegmentLinkFlag : std::uint16_t {
  SEG_PART = 0x0001,
  SEG_SIZE_ZERO = 0x0002,
  SEG_NOT_ALLOCATED = 0x0004,
  SEG_ALLOCATED = 0x0008,
  SEG_COMBINE_MEMBER = 0x0010,
  SEG_COMBINE_BASE = 0x0020,
  SEG_OVERLAY_FIRST = 0x0040,
  SEG_OVERLAY_OTHER = 0x0080,
  SEG_NOT_LINKED = 0x0100,
};

// Link flags of externals.
enum ExternalLinkFlag : std::uint16_t {
  EXT_SEARCHED = 0x0001,
  EXT_REFERENCED = 0x0002,
};

// Physical-segment states.
enum : std::uint8_t { PHYS_FREE = 0, PHYS_FIXED = 2, PHYS_NUMBER = 3 };

// Allocation classes: entries are placed in ascending class order.
enum AllocationClass : std::uint8_t {
  CLASS_RESERVED = 1,            // absolute segments and communals, special areas
  CLASS_AT = 2,                  // placed "At" by a control
  CLASS_AFTER_TABLE_SEG0 = 3,    // TABLE placed "After" in physical segment 0
  CLASS_TABLE_SEG0 = 4,          // TABLE in segment 0, fixed or free
  CLASS_AFTER_NVDATA = 5,
  CLASS_AFTER_CODE = 6,
  CLASS_AFTER_TABLE = 7,         // TABLE placed "After" in a segment other than 0
  CLASS_AFTER_DATA = 8,
  CLASS_FIXED_NVDATA = 9,
  CLASS_FIXED_CODE = 10,
  CLASS_FIXED_TABLE = 11,
  CLASS_FIXED_DATA = 12,
  CLASS_STACK = 13,
  CLASS_FREE_NVDATA = 14,
  CLASS_FREE_CODE = 15,
  CLASS_FREE_OVERLAY_CODE = 16,
  CLASS_FREE_TABLE_FAR = 17,     // free TABLE sent above segment 0
  CLASS_FREE_DATA = 18,
  CLASS_FIXED_DYNAMIC = 19,      // takes the largest RAM block of its segment
  CLASS_FREE_DYNAMIC = 20,       // takes the largest RAM block of any segment
};

struct Position {
  std::uint8_t state = 0;
  std::uint16_t segment = 0;
  std::uint32_t address = 0;
};

// Base kinds of a fix-up entry.
enum BaseKind : std::uint8_t { BASE_SEGMENT = 0, BASE_RELATIVE = 1, BASE_EXTERNAL = 2, BASE_COMMUNAL = 3, BASE_ABSOLUTE = 4 };

struct Reference {
  std::uint16_t module;
  std::uint8_t baseKind;
  std::uint16_t base;  // segment number or external index
  bool operator==(const Reference&) const = default;
};

struct LinkSymbol {
  std::string name;
  SymbolKind kind = SymbolKind::Segment;
  std::uint16_t module = 0;
  std::uint16_t number = 0;
  std::uint8_t type = 0;
  std::uint8_t attribute = 0;
  std::uint16_t definitionFlags = 0;
  std::uint16_t linkFlags = 0;
  std::uint8_t publicFlags = 0;  // bit 0: a bit address formed from a relocatable byte address
  Position storage;
  Position execution;
  std::uint32_t size = 0;
  std::uint32_t ownSize = 0;
  std::uint8_t alignment = 0;      // exponent, as the object gives it
  std::uint32_t alignBits = 0;     // the alignment in bits while allocating
  std::uint32_t baseSize = 0;      // a combine base's size before its members joined
  std::uint16_t afterAlignment = 0;  // the entry's 16-bit field behind the alignment exponent
  std::uint8_t allocationClass = 0;
  std::uint16_t orderKey = 0;
  std::uint16_t overlayArea = 0;
  std::uint16_t overlayUnit = 0;
  std::vector<Reference> references;  // segments only
  bool marked = false;
  bool linkerDefined = false;
  LinkSymbol* part = nullptr;  // publics: the segment part they lie in (pass 2)

  bool hasFlag(std::uint16_t flag) const { return (linkFlags & flag) != 0; }
};

inline bool isBitType(std::uint8_t type) { return type == TYPE_BIT || type == TYPE_NVBIT; }
inline bool isOverlay(const LinkSymbol& s) { return s.hasFlag(SEG_OVERLAY_FIRST | SEG_OVERLAY_OTHER); }

inline constexpr std::size_t kHashChains = 1024;

// The chain of a name: h = h * 4 + c over the characters as signed bytes, folding bits
// 14 and 15 back in; the low 10 bits choose the chain.
std::size_t symbolHash(std::string_view name);

class SymbolTable {
 public:
  // Appends a copy of the entry at the end of its chain and returns it.
  LinkSymbol* add(LinkSymbol entry);
  const std::vector<LinkSymbol*>& chain(std::size_t index) const { return m_chains[index]; }
  std::vector<LinkSymbol*>& chainOf(std::string_view name) { return m_chains[symbolHash(name)]; }
  std::size_t size() const { return m_entries.size(); }
  // The first segment entry added for that module and number, or none.
  LinkSymbol* segmentPart(std::uint16_t module, std::uint16_t number) const;

  // Calls f for every entry in chain order over chains 0 to 1023.
  template <class F>
  void forEach(F&& f) const {
    for (const auto& chain : m_chains)
      for (LinkSymbol* s : chain) f(*s);
  }

 private:
  std::deque<LinkSymbol> m_entries;
  std::array<std::vector<LinkSymbol*>, kHashChains> m_chains;
  std::unordered_map<std::uint32_t, LinkSymbol*> m_parts;
};

// The first entry of that name and kind, or none.
LinkSymbol* find_symbol(SymbolTable& table, std::string_view name, SymbolKind kind);
// The first segment entry of that name that is not flagged not linked, or none.
LinkSymbol* find_segment(SymbolTable& table, std::string_view name);
// The first entry of a name that is a public, communal or external, or none.
LinkSymbol* find_global(SymbolTable& table, std::string_view name);
// The segment entry of that module and number, or none.
LinkSymbol* find_segment_part(SymbolTable& table, std::uint16_t module, std::uint16_t number);

}  // namespace trel
