// What a location is, by the device's facts: code memory below 0x10000 and physical
// segments above; data memory, the SFR area inside it, and reserved bit symbols, whose
// bit addresses lie at 0x10000 and above; a register of the register table.
#include "resources/VexoStrings.h"
#include "source/ChangeValue.h"

namespace {

constexpr DWORD kFirstSegment = 0x10000;

ChangeObject at(ChangeKind kind, DWORD address) {
  ChangeObject object;
  object.kind = kind;
  object.address = address;
  return object;
}

ChangeObject refused(UINT message) {
  ChangeObject object;
  object.kind = ChangeKind::Refused;
  object.message = message;
  return object;
}

bool mayWrite(WORD access) { return (access & (kSfrByteWrite | kSfrWordWrite)) != 0; }

// An SFR named by the text, or by an address (then a byte SFR). The record must allow a
// write at the SFR's own size.
ChangeObject sfrObject(DWORD address, const CString& text, CTargetFacts& facts) {
  WORD access = 0;
  if (!facts.SfrAccess(address, &access)) return refused(IDS_WATCH_CANNOT_EVALUATE);
  ChangeObject object = at(ChangeKind::Sfr, address);
  object.word = facts.IsWordSfr(text);
  const WORD write = object.word ? kSfrWordWrite : kSfrByteWrite;
  if (!mayWrite(access) || !(access & write)) return refused(IDS_SFR_READ_ONLY);
  object.readable = (access & (object.word ? kSfrWordRead : kSfrByteRead)) != 0;
  return object;
}

// One bit of the byte at bitAddress / 8, merged into the byte as read: it needs a record
// that may be written.
ChangeObject bitObject(DWORD bitAddress, CTargetFacts& facts) {
  const DWORD byte = bitAddress / 8;
  WORD access = 0;
  if (!facts.SfrAccess(byte, &access)) return refused(IDS_WATCH_CANNOT_EVALUATE);
  if (!mayWrite(access)) return refused(IDS_SFR_READ_ONLY);
  ChangeObject object = at(ChangeKind::SfrBit, byte);
  object.bit = static_cast<int>(bitAddress % 8);
  object.readable = (access & (kSfrByteRead | kSfrWordRead)) != 0;
  return object;
}

ChangeObject dataObject(const ChangeLocation& location, const CString& text, CTargetFacts& facts) {
  const DWORD address = location.address;
  if (address < kFirstSegment)
    return facts.InSfrArea(address) ? sfrObject(address, text, facts) : at(ChangeKind::Data, address);
  DWORD bitAddress = 0;
  if (facts.BitSymbol(text, &bitAddress)) return bitObject(bitAddress, facts);
  return location.bitItem ? at(ChangeKind::Data, address / 8) : at(ChangeKind::General, address);
}

ChangeObject registerObject(const ChangeLocation& location) {
  ChangeObject object;
  object.kind = ChangeKind::Register;
  ChangeableRegister row{};
  if (FindChangeableRegister(location.registerNumber, &row)) {
    object.registerId = row.registerId;
    object.bitsWritten = row.bitsWritten;
  }
  return object;
}

}  // namespace

ChangeObject ChangeObjectOf(const ChangeLocation& location, const CString& text, CTargetFacts& facts) {
  switch (location.storage) {
    case CHANGE_CODE:
      if (facts.DebugMode() != 0) return {};
      return at(location.address < kFirstSegment ? ChangeKind::Code : ChangeKind::General, location.address);
    case CHANGE_DATA:
    case CHANGE_STACK: return dataObject(location, text, facts);
    case CHANGE_REGISTER: return registerObject(location);
    default: return {};
  }
}
