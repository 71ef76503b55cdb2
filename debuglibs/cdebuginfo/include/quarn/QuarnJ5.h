// The C-level store for the J5 core: function-level block 1, code addresses up to
// 0xFFFFFF, the J5 form of type descriptions, and C line entries.
#pragma once

#include "quarn/CQuarn.h"

class QUARN_API QuarnJ5 : public CQuarn {
 public:
  QuarnJ5();
  virtual ~QuarnJ5();

  DWORD getHierarchy(DbgRecord& record, HierarchyList& list) override;
  BOOL setCLineNo(WORD fileId, DWORD lineNo, WORD cValue1, WORD cValue2, DWORD address);
};
