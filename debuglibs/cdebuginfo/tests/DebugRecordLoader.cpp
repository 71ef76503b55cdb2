/*
 * Reads a whole absolute file into memory, checks the framing and checksum of each record and
 * turns its debug records into calls on the store. A bounded cursor reads each body, and the
 * record type, then a subtype, picks the handler. Code ranges gather per module until a unit opens
 * and takes them, so they must come before the record that opens it. The store gets names with
 * file offsets, from which it can read the details later.
 */
#include "DebugRecordLoader.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Symbol types of the files mapped to the stores' codes.
BYTE storeType(BYTE usage) {
  static const BYTE kMap[] = {SYM_CODE, SYM_DATA, SYM_BIT, SYM_NVDATA, SYM_NVBIT, SYM_TABLE, SYM_TBIT, SYM_NUMBER};
  return usage < sizeof kMap ? kMap[usage] : BYTE(SYM_NONE);
}

// Reads fields of one record body; a read past the body sets bad.
struct Body {
  // The buffer is only referenced and must outlive the body. Here end is exclusive and designates
  // the checksum byte.
  const std::vector<BYTE>& file;
  DWORD pos, end;
  bool bad = false;
  bool more() const { return !bad && pos < end; }
  DWORD take(int n) {
    // An overrun moves pos to the end and returns 0, so loops on more() stop and the caller can
    // test bad once, after the record.
    if (pos + n > end) {
      bad = true;
      pos = end;
      return 0;
    }
    DWORD v = 0;
    // Only the first four bytes form the value, low byte first; a larger n, as in take(9), just
    // skips fields.
    for (int i = 0; i < n && i < 4; ++i) v |= DWORD(file[pos + i]) << (8 * i);
    pos += n;
    return v;
  }
  BYTE u8() { return static_cast<BYTE>(take(1)); }
  WORD u16() { return static_cast<WORD>(take(2)); }
  DWORD u32() { return take(4); }
  CString name() {
    BYTE n = u8();
    if (pos + n > end) {
      bad = true;
      return CString();
    }
    CString s(reinterpret_cast<const char*>(&file[pos]), n);
    pos += n;
    return s;
  }
  // A type descriptor: the function number when its first element is a function.
  int typeFunction() {
    BYTE n = u8();
    DWORD at = pos;
    take(n);
    // The descriptor is consumed whatever it holds. Bytes 2, 1, 0, 0, 0, 0 give function 1; any
    // other first element gives -1.
    return n >= 3 && file[at] == 2 ? file[at + 1] | file[at + 2] << 8 : -1;
  }
};

// A symbol entry of the assembler debug records: segment number, usage type, 2 bytes,
// flags, physical-segment state, physical segment, value, name.
symInfo symbolEntry(Body& b) {
  symInfo s;
  b.u16();
  s.type = storeType(b.u8());
  b.take(3);
  s.place = b.u8();
  s.segment = b.u8();
  s.value = b.u32();
  s.name = b.name();
  return s;
}

struct Loader {
  QuarnJ5& store;
  std::string module;
  std::vector<std::pair<DWORD, DWORD>> code;
  bool unitOpen = false;

  void openUnit(const CString& name) {
    store.startUnit(name);
    for (auto& [start, end] : code) store.setContent(start, end);
    unitOpen = true;
  }

  void asmDebug(Body& b) {
    switch (b.u8()) {
      case 0:
        while (b.more()) store.setLocalSym(symbolEntry(b));
        break;
      case 2:
        // Both the count and the body's end bound the loop, so a count that is too high stops
        // quietly at the end.
        for (WORD n = b.u16(); n-- && b.more();) {
          WORD file = b.u16();
          DWORD total = b.u32();
          store.setAsmFileInfo(file, total, b.name());
        }
        break;
      case 3: {
        b.u16();
        WORD file = b.u16();
        DWORD base = DWORD(b.u8()) << 16;
        DWORD line = b.u32();
        while (b.more()) {
          WORD diff = b.u16();
          store.setAsmLineNo(file, line + diff, base + b.u32());
        }
        break;
      }
      default:
        break;
    }
  }

  void cDebug(Body& b, DWORD recordStart) {
    BYTE subtype = b.u8();
    switch (subtype) {
      case 1:
        while (b.more()) {
          // The offset is taken before any field is read, because the store needs the start of the
          // entry.
          DWORD at = b.pos;
          b.take(9);
          CString name = b.name();
          int func = b.typeFunction();
          if (func >= 0) store.setFuncName(static_cast<WORD>(func), name);
          store.setGlobalVar(name, at);
        }
        break;
      case 2:
        while (b.more()) {
          DWORD at = b.pos;
          b.take(10);
          CString name = b.name();
          // Called only to step over the descriptor, so that the next entry starts at the right
          // byte.
          b.typeFunction();
          store.setStaticGlobalVar(name, at);
        }
        break;
      case 3:
      case 4:
      case 5: {
        WORD func = b.u16();
        while (b.more()) {
          DWORD at = b.pos;
          WORD block = 0;
          if (subtype == 3) b.take(5);
          if (subtype == 4) b.take(5), block = b.u16();
          // The fixed part differs by subtype: 5 bytes for arguments and locals, 12 for static
          // locals. The last two kinds then carry a block number, while arguments keep block 0.
          if (subtype == 5) b.take(12), block = b.u16();
          CString name = b.name();
          b.typeFunction();
          if (subtype == 3) store.setArgument(func, name, at);
          if (subtype == 4) store.setLocalVar(func, block, name, at);
          if (subtype == 5) store.setStaticLocalVar(func, block, name, at);
        }
        break;
      }
      case 6:
        // The entries stay unread here. Unread bytes are no error, since bad only reports reads
        // past the body.
        store.setLabel(b.u16(), recordStart + 1);
        break;
      case 7:
      case 11:
      case 12: {
        WORD func = b.u16(), block = b.u16(), type = b.u16();
        b.u16();
        // Enums have no size field, so skipping one would eat into the name. A continuation record
        // repeats this header and is therefore passed on as well, with its own offset.
        if (subtype != 12) b.u32();
        CString name = b.name();
        if (subtype == 7) store.setStruct(func, block, type, name, recordStart + 4);
        if (subtype == 11) store.setUnion(func, block, type, name, recordStart + 4);
        if (subtype == 12) store.setEnum(func, block, type, name, recordStart + 4);
        break;
      }
      case 8: {
        b.u16();
        WORD file = b.u16();
        b.u16();
        DWORD base = DWORD(b.u8()) << 16;
        while (b.more()) {
          b.u16();
          WORD line = b.u16(), v1 = b.u16(), v2 = b.u16();
          store.setCLineNo(file, line, v1, v2, base + b.u32());
        }
        break;
      }
      case 9: {
        WORD func = b.u16();
        b.take(4);
        DWORD base = DWORD(b.u8()) << 16;
        b.u16();
        while (b.more()) {
          WORD block = b.u16();
          b.take(4);
          // Start goes into a variable first because C++ does not fix the order in which arguments
          // are evaluated; two reads in one call could swap start and end.
          DWORD start = b.u32();
          store.setBlk(func, block, base + start, base + b.u32());
        }
        break;
      }
      case 10:
        for (WORD n = b.u16(); n-- && b.more();) {
          WORD file = b.u16();
          DWORD total = b.u32();
          store.setFileInfo(file, total, b.name());
        }
        break;
      case 13: {
        WORD func = b.u16(), block = b.u16();
        while (b.more()) {
          DWORD at = b.pos;
          b.u8();
          CString name = b.name();
          b.typeFunction();
          store.setTypedef(func, block, name, at);
        }
        break;
      }
      case 14: {
        WORD func = b.u16();
        store.setRetOffset(func, b.u16());
        break;
      }
      default:
        break;
    }
  }

  void record(BYTE type, Body& b, DWORD start) {
    switch (type) {
      case 0x20:
        module = b.name().str();
        code.clear();
        unitOpen = false;
        break;
      case 0x06: {
        DWORD at = DWORD(b.u8()) << 16;
        at += b.u32();
        b.u16();
        BYTE usage = b.u8();
        // The rest of the body is the code itself, and the range's end is inclusive: 80H bytes at
        // 100H give 100H to 17FH. An empty body is left out, as its end would fall below its
        // start.
        if ((usage & 0x7F) == 0 && b.end > b.pos) code.emplace_back(at, at + (b.end - b.pos) - 1);
        break;
      }
      case 0x10:
        if (b.u8() == 0) openUnit(b.name());
        break;
      case 0x11:
        // Falls back to the module's name when no unit was opened by name; the flag keeps a module
        // that has both records from opening twice.
        if (b.u8() == 0 && !unitOpen) openUnit(module.c_str());
        break;
      case 0x12:
        asmDebug(b);
        break;
      case 0x13:
        cDebug(b, start);
        break;
      case 0x16:
        // A public entry is a local symbol's entry after one leading byte.
        while (b.more()) {
          b.u8();
          store.setPubSym(symbolEntry(b));
        }
        break;
      case 0x22:
        // A module without an opening record has no unit to end.
        if (unitOpen) store.endUnit();
        unitOpen = false;
        break;
      default:
        break;
    }
  }
};

}  // namespace

bool loadDebugRecords(const std::string& path, QuarnJ5& store, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  std::vector<BYTE> file((std::istreambuf_iterator<char>(in)), {});
  // A failed open sets the fail bit without end-of-file, which is what this tests.
  if (!in.good() && !in.eof()) {
    error = "cannot read " + path;
    return false;
  }
  store.startDbgInfo(path.c_str());
  Loader loader{store, {}, {}, false};
  for (DWORD pos = 0; pos < file.size();) {
    if (pos + 3 > file.size()) return error = "truncated record header", false;
    DWORD length = file[pos + 1] | file[pos + 2] << 8;
    if (length == 0 || pos + 3 + length > file.size()) return error = "record runs past the end", false;
    BYTE sum = 0;
    // The checksum makes all bytes of the record, header included, add up to 0 modulo 256.
    for (DWORD i = 0; i < 3 + length; ++i) sum = static_cast<BYTE>(sum + file[pos + i]);
    if (sum != 0) return error = "checksum error", false;
    // With length 5 at position 0, the body is bytes 3 to 6, the checksum is byte 7 and the next
    // record starts at 8.
    Body body{file, pos + 3, pos + 2 + length};
    loader.record(file[pos], body, pos);
    // Checked after the handler ran, so the store may already hold entries from the short record;
    // endDbgInfo is not called on this path.
    if (body.bad) return error = "record body too short", false;
    pos += 3 + length;
  }
  store.endDbgInfo();
  return true;
}
