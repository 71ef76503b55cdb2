// The C-level debug records of a loaded absolute file (type 0x13, subtypes 0 to 14) and
// the C-section marker (0x11) that opens (kind 0) and closes (kind 3) the stretch where
// they are allowed. Most entries are not copied: the C-level store gets a name and the
// file offset of the entry (or of the record, or of its body) and reads the entry again
// from the file when it is looked up, so every offset here is the byte's place in the
// file. What a record registered before a fault stays registered.
#include "files/AbsFileReader.h"
#include "resources/VexoStrings.h"

namespace {

using objtools::BodyReader;

constexpr BYTE kSectionOpen = 0, kSectionClose = 3;
constexpr BYTE kFunctionType = 2;  // the first element of a function's type description

// The function number of a type description that describes a function, else -1.
int functionNumber(std::span<const BYTE> type) {
  return type.size() >= 3 && type[0] == kFunctionType ? type[1] | (type[2] << 8) : -1;
}

std::span<const BYTE> typeDescription(BodyReader& body) { return body.bytes(body.byte()); }

}  // namespace

DWORD CAbsFileReader::FileOffset(const BodyReader& body) const {
  return static_cast<DWORD>(m_Body.data() - m_Data.data() + body.position());
}

int CAbsFileReader::ReadCSectionRecord() {
  if (!TakeRecord(IDS_ABS_BAD_DEBUG_ITEM)) return 0;
  BodyReader body(m_Body);
  BYTE kind = body.byte();
  if (!body.ok()) return Fail(IDS_ABS_BAD_DEBUG_ITEM);
  if (!CheckSum()) return 0;
  if (kind == kSectionOpen) m_bCSection = 1;
  if (kind == kSectionClose) m_bCSection = 0;
  return 1;
}

int CAbsFileReader::ReadCDebugRecord() {
  if (!m_bCSection) return Fail(IDS_ABS_BAD_DEBUG_ITEM);
  m_dwCDebugRecordPos = m_dwBytesRead;
  if (!TakeRecord(IDS_ABS_BAD_DEBUG_ITEM)) return 0;
  BodyReader body(m_Body);
  BYTE subtype = body.byte();
  if (subtype > 14) return Fail(IDS_ABS_BAD_DEBUG_ITEM);
  int result = subtype == 0 ? 1 : ReadCSubtype(subtype, body);
  return result == 1 ? CheckSum() : result;
}

template <class Entry>
int CAbsFileReader::ReadCEntries(BodyReader& body, bool mayBeEmpty, Entry entry) {
  if (!body.ok()) return Fail(IDS_ABS_BAD_DEBUG_ITEM);
  if (mayBeEmpty && body.remaining() == 0) return 1;
  do {
    DWORD offset = FileOffset(body);
    if (!entry(body, offset)) return 0;
    if (!body.ok()) return Fail(IDS_ABS_BAD_DEBUG_ITEM);
  } while (body.remaining() > 0);
  return 1;
}

// Each subtype: its fixed part, then its entries. An entry's handler registers it only
// when its fields were all there, and returns false only after a message of its own.
int CAbsFileReader::ReadCSubtype(BYTE subtype, BodyReader& body) {
  const bool registering = (m_dwLoadFlags & LOAD_DEBUG_INFO) != 0;
  QuarnJ5& store = *m_pDbgInfo;
  const DWORD bodyOffset = FileOffset(body);
  auto registerIf = [&](bool ok, auto call) {
    if (ok && registering) {
      call();
      NoteCDebugInfo();
    }
    return true;
  };
  // Variables and functions of file scope (1 global, 2 static).
  auto variable = [&](BodyReader& b, DWORD offset, std::size_t skipped) {
    b.skip(skipped + 2 + 4 + 1);
    CString name = b.name();
    int function = functionNumber(typeDescription(b));
    return registerIf(b.ok(), [&] {
      if (subtype == 1)
        store.setGlobalVar(name, offset);
      else
        store.setStaticGlobalVar(name, offset);
      if (function >= 0) store.setFuncName(static_cast<WORD>(function), name);
    });
  };
  switch (subtype) {
    case 1: return ReadCEntries(body, false, [&](BodyReader& b, DWORD at) { return variable(b, at, 2); });
    case 2: return ReadCEntries(body, false, [&](BodyReader& b, DWORD at) { return variable(b, at, 3); });
    case 3: {
      WORD function = body.word();
      return ReadCEntries(body, false, [&](BodyReader& b, DWORD at) {
        b.skip(1 + 2 + 2);
        CString name = b.name();
        typeDescription(b);
        return registerIf(b.ok(), [&] { store.setArgument(function, name, at); });
      });
    }
    case 4: {
      WORD function = body.word();
      return ReadCEntries(body, false, [&](BodyReader& b, DWORD at) {
        b.skip(1 + 2 + 2);
        WORD block = b.word();
        CString name = b.name();
        typeDescription(b);
        return registerIf(b.ok(), [&] { store.setLocalVar(function, block, name, at); });
      });
    }
    case 5: {
      WORD function = body.word();
      return ReadCEntries(body, false, [&](BodyReader& b, DWORD at) {
        b.skip(2 + 1 + 2 + 2 + 4 + 1);
        WORD block = b.word();
        CString name = b.name();
        typeDescription(b);
        return registerIf(b.ok(), [&] { store.setStaticLocalVar(function, block, name, at); });
      });
    }
    case 6: {
      WORD function = body.word();
      body.skip(2 + 1);
      int result = ReadCEntries(body, false, [](BodyReader& b, DWORD) {
        b.skip(4 + 2);
        b.name();
        return true;
      });
      if (result == 1) registerIf(true, [&] { store.setLabel(function, m_dwCDebugRecordPos); });
      return result;
    }
    case 7:
    case 11:
    case 12: {
      WORD function = body.word(), block = body.word(), tag = body.word();
      body.skip(subtype == 12 ? 2 : 2 + 4);
      CString tagName = body.name();
      int result = ReadCEntries(body, false, [&](BodyReader& b, DWORD) {
        if (subtype == 12) {
          b.skip(4);
          b.name();
          return true;
        }
        b.skip(subtype == 7 ? 1 + 4 + 4 : 1 + 4);
        b.name();
        typeDescription(b);
        return true;
      });
      if (result != 1) return result;
      registerIf(true, [&] {
        if (subtype == 7) store.setStruct(function, block, tag, tagName, bodyOffset);
        if (subtype == 11) store.setUnion(function, block, tag, tagName, bodyOffset);
        if (subtype == 12) store.setEnum(function, block, tag, tagName, bodyOffset);
      });
      return 1;
    }
    case 8: {
      body.skip(2);
      WORD file = body.word();
      body.skip(2);
      BYTE segment = body.byte();
      return ReadCEntries(body, false, [&](BodyReader& b, DWORD) {
        b.skip(2);
        WORD line = b.word(), first = b.word(), second = b.word();
        DWORD offset = b.dword();
        if (!b.ok() || !registering) return true;
        if (!store.setCLineNo(file, line, first, second, segment * 0x10000u + offset)) {
          Fail(IDS_SOURCE_LINES_DUPLICATED);
          return false;
        }
        NoteCDebugInfo();
        return true;
      });
    }
    case 9: {
      WORD function = body.word();
      body.skip(2 + 2);
      BYTE segment = body.byte();
      body.skip(2);
      return ReadCEntries(body, true, [&](BodyReader& b, DWORD) {
        WORD block = b.word();
        b.skip(2 + 2);
        DWORD start = b.dword(), end = b.dword();
        return registerIf(b.ok(), [&] {
          store.setBlk(function, block, segment * 0x10000u + start, segment * 0x10000u + end);
        });
      });
    }
    case 10:
      body.skip(2);
      return ReadCEntries(body, false, [&](BodyReader& b, DWORD) {
        WORD file = b.word();
        DWORD lines = b.dword();
        CString name = b.name();
        return registerIf(b.ok(), [&] { store.setFileInfo(file, lines, name); });
      });
    case 13: {
      WORD function = body.word(), block = body.word();
      return ReadCEntries(body, false, [&](BodyReader& b, DWORD at) {
        b.skip(1);
        CString name = b.name();
        typeDescription(b);
        return registerIf(b.ok(), [&] { store.setTypedef(function, block, name, at); });
      });
    }
    default: {  // 14: the return-address offset, a body of exactly four bytes
      WORD function = body.word(), offset = body.word();
      registerIf(body.ok(), [&] { store.setRetOffset(function, offset); });
      return body.ok() && body.remaining() == 0 ? 1 : Fail(IDS_ABS_BAD_DEBUG_ITEM);
    }
  }
}
