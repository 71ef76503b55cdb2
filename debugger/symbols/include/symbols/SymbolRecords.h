// The symbol list's view of the assembler-level symbols: the five kinds the list shows,
// the nine attributes, a symbol's composed value (segment and offset, or a bit address)
// and the texts the list and the change dialog show for it.
#pragma once

#include "ambrel/CAsmDbgInfo.h"
#include "platform/afx/CString.h"

// The kinds of the list's "Type" group, by index.
enum SymbolListKind : int { SYMKIND_PUBLIC = 0, SYMKIND_LOCAL, SYMKIND_RESERVED, SYMKIND_SEGMENT, SYMKIND_COMMUNAL };
constexpr int kSymbolListKinds = 5;

// Attribute codes of the store's records.
enum SymbolAttribute : BYTE {
  SYMATTR_CODE = 0, SYMATTR_DATA = 1, SYMATTR_BIT = 2, SYMATTR_NUMBER = 5, SYMATTR_NVDATA = 8, SYMATTR_NVBIT = 9,
  SYMATTR_TABLE = 10, SYMATTR_TBIT = 11, SYMATTR_NONE = 12
};
constexpr int kSymbolAttributes = 9;
// The attributes in the order of the list's check boxes and of the add dialog's radio buttons.
extern const BYTE kListAttributeOrder[kSymbolAttributes];
extern const BYTE kAddAttributeOrder[kSymbolAttributes];
constexpr DWORD kAllAttributeBits = 0x1F27;

// The class bits a search of the kind uses (public with user symbols).
DWORD SymbolKindClassBits(int kind);
// The store's kind number of a list kind: 3, 4, 5, 1, 2; 0 for any other index.
int SymbolKindNumber(int kind);
// The bit that selects the attribute in a search mask; 0 for a code without one.
DWORD SymbolAttributeBit(BYTE attribute);
// "CODE", "DATA", ... or "????".
const char* SymbolAttributeName(BYTE attribute);
bool IsBitAttribute(BYTE attribute);

// Segment * 80000H + value for bit attributes (a bit address), else segment * 10000H + value.
DWORD ComposedSymbolValue(const symInfo& symbol);
// The number stored by the attribute: NUMBER whole, bit attributes as segment and bit
// offset, the others as segment and offset.
void StoreSymbolNumber(symInfo& symbol, DWORD number);

// The "Value" column: for Segment and Communal the range or "Size 0"; otherwise the
// composed value (or the number given) in the display format, 0 decimal, 1 hexadecimal.
CString SymbolValueText(const symInfo& symbol, int kind, int format);
CString SymbolNumberText(BYTE attribute, DWORD composed, int format);
// The change dialog's value text, valid input for the evaluator (0F000H.3, 01H:2345H, 0ABH).
CString SymbolChangeValueText(const symInfo& symbol);

// What Jump and the button rules see of a symbol: the memory window class and the byte address.
enum class SymbolWindow { None, Code, Data };
struct SymbolPlace {
  SymbolWindow window = SymbolWindow::None;
  DWORD address = 0;  // byte address: segment in bits 16-23, offset in bits 0-15
};
SymbolPlace SymbolJumpPlace(const symInfo& symbol);

// One row of the list: the record and the unit of a listing over every unit (else empty).
struct SymbolRow {
  symInfo symbol;
  CString unit;
  // The row's text: unit::name when the unit is known, else the name.
  CString Text() const;
};
// The list's order by column (0 name, 1 value, 2 type): negative, 0 or positive; names
// compare with their unit for the Local kind, by character codes.
int CompareSymbolRows(const SymbolRow& a, const SymbolRow& b, int column, bool descending, bool local);
// The unit and the name of a row text unit::name.
void SplitUnitName(const CString& text, CString* unit, CString* name);
