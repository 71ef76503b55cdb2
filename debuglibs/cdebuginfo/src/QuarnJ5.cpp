#include "quarn/QuarnJ5.h"

QuarnJ5::QuarnJ5() {
  m_funcLevelBlock = 1;
  m_maxAddress = 0xFFFFFF;
}

QuarnJ5::~QuarnJ5() = default;

DWORD QuarnJ5::getHierarchy(DbgRecord& record, HierarchyList& list) { return readHierarchy(record, list, true); }

// C lines share the line and address tables of the assembler level.
BOOL QuarnJ5::setCLineNo(WORD fileId, DWORD lineNo, WORD cValue1, WORD cValue2, DWORD address) {
  return setAsmLineNo(fileId, lineNo, cValue1, cValue2, address);
}
