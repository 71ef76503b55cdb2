// The SFR window's rows, without a display: one row per entry of the device's SFR name
// table, two text lines each (the name with the names of its bits; the value with the
// bits' values), the lookups by name that Find and the type-ahead make, and the port
// through which rows read and write the target.
#pragma once

#include <memory>

#include "platform/afx/CString.h"
#include "target/SfrInfo.h"
#include "target/SfrMap.h"

class CNqBaseApp;

// The SFR area of the target as the window reaches it. A read counts when it delivered
// the value (status 0, or 1 at the area's last byte).
class CSfrPort {
 public:
  virtual ~CSfrPort() = default;
  virtual bool ReadByte(DWORD linear, BYTE* value) = 0;
  virtual bool ReadWord(DWORD linear, WORD* value) = 0;
  virtual bool WriteByte(DWORD linear, BYTE value) = 0;
  virtual bool WriteWord(DWORD linear, WORD value) = 0;
};
// The port over the application's SFR memory object (attribute 0x20 on writes).
std::unique_ptr<CSfrPort> MakeApplicationSfrPort(CNqBaseApp& app);

// SFR and bit names compare in upper case.
CString UpperSfrName(const CString& text);

constexpr int kSfrBitColumn = 15;   // where the bit columns start, in characters
constexpr int kSfrBitWidth = 9;     // characters per bit column

struct SfrRowTexts {
  CString name, bitNames, value, bitValues;
};

class CSfrRows {
 public:
  CSfrRows(CNqBaseApp& app, CSfrPort& port) : m_app(app), m_port(port) {}

  int Count() const;
  // The entry of a row; null outside the table.
  const SfrNameEntry* Entry(int row) const;
  // The entry's access record; null when the map has none.
  const CSfrMapNode* Access(const SfrNameEntry& entry) const;
  // The name of bit n of the byte at the address (a reserved bit symbol of the value
  // address * 8 + n); FALSE when it has none.
  BOOL BitName(DWORD address, int bit, CString* name) const;
  // The row's four texts, reading the value: 0 when the row has no access or its read
  // failed, else 1.
  int FormatRow(int row, SfrRowTexts* texts) const;
  // The row of a name (upper-cased first): an SFR's own, or that of the SFR that holds a
  // bit of that name; -1 when none.
  int FindRow(const CString& name) const;
  // The row of the first reserved data symbol that begins with the text; -1 when none
  // matches (matched tells whether a symbol matched at all).
  int TypeAheadRow(const CString& text, bool* matched) const;
  // Whether a name is an SFR of the table or a reserved bit name (Find SFR's check).
  bool IsKnownName(const CString& name) const;

  CSfrPort& Port() const { return m_port; }

 private:
  CNqBaseApp& m_app;
  CSfrPort& m_port;
};
