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
constexpr BYTE kStructTag = 7, kUnionTag = 11, kEnumTag = 12;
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
  if (!body.ok()) return Fail(IDS_ABS_BAD_DEBUG_ITEM);
  int result;
  switch (subtype) {
    case 0: result = 1; break;
    case 1: result = ReadCGlobalVars(body); break;
    case 2: result = ReadCStaticGlobalVars(body); break;
    case 3: result = ReadCArguments(body); break;
    case 4: result = ReadCLocalVars(body); break;
    case 5: result = ReadCStaticLocalVars(body); break;
    case 6: result = ReadCLabels(body); break;
    case 7: result = ReadCStructTag(body); break;
    case 8: result = ReadCLineNumbers(body); break;
    case 9: result = ReadCBlocks(body); break;
    case 10: result = ReadCSourceFiles(body); break;
    case 11: result = ReadCUnionTag(body); break;
    case 12: result = ReadCEnumTag(body); break;
    case 13: result = ReadCTypedefs(body); break;
    case 14: result = ReadCReturnOffset(body); break;
    default: return Fail(IDS_ABS_BAD_DEBUG_ITEM);
  }
  return result == 1 ? CheckSum() : result;
}

template <class Entry>
int CAbsFileReader::ReadCEntries(BodyReader& body, bool mayBeEmpty, Entry entry) {
  if (!body.ok()) return Fail(IDS_ABS_BAD_DEBUG_ITEM);  // the fixed part ran past the body
  if (mayBeEmpty && body.remaining() == 0) return 1;
  do {
    DWORD offset = FileOffset(body);
    if (!entry(body, offset)) return 0;
    if (!body.ok()) return Fail(IDS_ABS_BAD_DEBUG_ITEM);
  } while (body.remaining() > 0);
  return 1;
}

template <class Call>
void CAbsFileReader::RegisterC(bool whole, Call call) {
  if (!whole || !(m_dwLoadFlags & LOAD_DEBUG_INFO)) return;
  call();
  NoteCDebugInfo();
}

int CAbsFileReader::ReadCGlobalVars(BodyReader& body) { return ReadCVariables(body, false); }
int CAbsFileReader::ReadCStaticGlobalVars(BodyReader& body) { return ReadCVariables(body, true); }

// A function is known both as a variable of file scope and as its function block's name.
int CAbsFileReader::ReadCVariables(BodyReader& body, bool isStatic) {
  return ReadCEntries(body, false, [&](BodyReader& b, DWORD at) {
    b.skip((isStatic ? 3 : 2) + 2 + 4 + 1);
    CString name = b.name();
    int function = functionNumber(typeDescription(b));
    RegisterC(b.ok(), [&] {
      if (isStatic)
        m_pDbgInfo->setStaticGlobalVar(name, at);
      else
        m_pDbgInfo->setGlobalVar(name, at);
      if (function >= 0) m_pDbgInfo->setFuncName(static_cast<WORD>(function), name);
    });
    return true;
  });
}

int CAbsFileReader::ReadCArguments(BodyReader& body) {
  WORD function = body.word();
  return ReadCEntries(body, false, [&](BodyReader& b, DWORD at) {
    b.skip(1 + 2 + 2);
    CString name = b.name();
    typeDescription(b);
    RegisterC(b.ok(), [&] { m_pDbgInfo->setArgument(function, name, at); });
    return true;
  });
}

int CAbsFileReader::ReadCLocalVars(BodyReader& body) {
  WORD function = body.word();
  return ReadCEntries(body, false, [&](BodyReader& b, DWORD at) {
    b.skip(1 + 2 + 2);
    WORD block = b.word();
    CString name = b.name();
    typeDescription(b);
    RegisterC(b.ok(), [&] { m_pDbgInfo->setLocalVar(function, block, name, at); });
    return true;
  });
}

int CAbsFileReader::ReadCStaticLocalVars(BodyReader& body) {
  WORD function = body.word();
  return ReadCEntries(body, false, [&](BodyReader& b, DWORD at) {
    b.skip(2 + 1 + 2 + 2 + 4 + 1);
    WORD block = b.word();
    CString name = b.name();
    typeDescription(b);
    RegisterC(b.ok(), [&] { m_pDbgInfo->setStaticLocalVar(function, block, name, at); });
    return true;
  });
}

// The store reads the labels again from the record, at its length field.
int CAbsFileReader::ReadCLabels(BodyReader& body) {
  WORD function = body.word();
  body.skip(2 + 1);
  int result = ReadCEntries(body, false, [](BodyReader& b, DWORD) {
    b.skip(4 + 2);
    b.name();
    return true;
  });
  if (result == 1) RegisterC(true, [&] { m_pDbgInfo->setLabel(function, m_dwCDebugRecordPos); });
  return result;
}

int CAbsFileReader::ReadCStructTag(BodyReader& body) { return ReadCTag(body, kStructTag); }
int CAbsFileReader::ReadCUnionTag(BodyReader& body) { return ReadCTag(body, kUnionTag); }
int CAbsFileReader::ReadCEnumTag(BodyReader& body) { return ReadCTag(body, kEnumTag); }

// A tag is registered once its members end exactly at the body's end; the store reads
// them again from the body, which starts behind the subtype byte.
int CAbsFileReader::ReadCTag(BodyReader& body, BYTE subtype) {
  const DWORD bodyOffset = FileOffset(body);
  WORD function = body.word(), block = body.word(), tag = body.word();
  body.skip(subtype == kEnumTag ? 2 : 2 + 4);
  CString tagName = body.name();
  int result = ReadCEntries(body, false, [&](BodyReader& b, DWORD) {
    if (subtype == kEnumTag) {
      b.skip(4);  // the value
      b.name();
      return true;
    }
    b.skip(subtype == kStructTag ? 1 + 4 + 4 : 1 + 4);
    b.name();
    typeDescription(b);
    return true;
  });
  if (result != 1) return result;
  RegisterC(true, [&] {
    if (subtype == kStructTag) m_pDbgInfo->setStruct(function, block, tag, tagName, bodyOffset);
    if (subtype == kUnionTag) m_pDbgInfo->setUnion(function, block, tag, tagName, bodyOffset);
    if (subtype == kEnumTag) m_pDbgInfo->setEnum(function, block, tag, tagName, bodyOffset);
  });
  return 1;
}

int CAbsFileReader::ReadCLineNumbers(BodyReader& body) {
  body.skip(2);
  WORD file = body.word();
  body.skip(2);
  BYTE segment = body.byte();
  return ReadCEntries(body, false, [&](BodyReader& b, DWORD) {
    b.skip(2);
    WORD line = b.word(), first = b.word(), second = b.word();
    DWORD offset = b.dword();
    if (!b.ok() || !(m_dwLoadFlags & LOAD_DEBUG_INFO)) return true;
    if (!m_pDbgInfo->setCLineNo(file, line, first, second, segment * 0x10000u + offset)) {
      Fail(IDS_SOURCE_LINES_DUPLICATED);
      return false;
    }
    NoteCDebugInfo();
    return true;
  });
}

// The one record that may hold no entries.
int CAbsFileReader::ReadCBlocks(BodyReader& body) {
  WORD function = body.word();
  body.skip(2 + 2);
  BYTE segment = body.byte();
  body.skip(2);
  return ReadCEntries(body, true, [&](BodyReader& b, DWORD) {
    WORD block = b.word();
    b.skip(2 + 2);
    DWORD start = b.dword(), end = b.dword();
    RegisterC(b.ok(), [&] {
      m_pDbgInfo->setBlk(function, block, segment * 0x10000u + start, segment * 0x10000u + end);
    });
    return true;
  });
}

int CAbsFileReader::ReadCSourceFiles(BodyReader& body) {
  body.skip(2);
  return ReadCEntries(body, false, [&](BodyReader& b, DWORD) {
    WORD file = b.word();
    DWORD lines = b.dword();
    CString name = b.name();
    RegisterC(b.ok(), [&] { m_pDbgInfo->setFileInfo(file, lines, name); });
    return true;
  });
}

int CAbsFileReader::ReadCTypedefs(BodyReader& body) {
  WORD function = body.word(), block = body.word();
  return ReadCEntries(body, false, [&](BodyReader& b, DWORD at) {
    b.skip(1);
    CString name = b.name();
    typeDescription(b);
    RegisterC(b.ok(), [&] { m_pDbgInfo->setTypedef(function, block, name, at); });
    return true;
  });
}

// The offset is registered before the body's size is judged.
int CAbsFileReader::ReadCReturnOffset(BodyReader& body) {
  WORD function = body.word(), offset = body.word();
  RegisterC(body.ok(), [&] { m_pDbgInfo->setRetOffset(function, offset); });
  return body.ok() && body.remaining() == 0 ? 1 : Fail(IDS_ABS_BAD_DEBUG_ITEM);
}
