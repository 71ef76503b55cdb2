// The SFR access map of the device definition: one record per access line, in file
// order, each the register's data address with its access bits (0x04 byte readable,
// 0x08 byte writable, 0x40 word readable, 0x80 word writable) and the line's two values.
// The SFR windows and the evaluator look records up by the data address's offset.
#pragma once

#include "platform/afx/CList.h"
#include "target/TargetAddress.h"

enum SfrAccessBits : WORD {
  SFR_BYTE_READ = 0x04,
  SFR_BYTE_WRITE = 0x08,
  SFR_WORD_READ = 0x40,
  SFR_WORD_WRITE = 0x80,
};

using CSfrMapNode = CDataAccessRecord;

class CSfrMapCollection : public CList<CSfrMapNode> {
 public:
  virtual ~CSfrMapCollection() = default;
  // The first record whose offset is the address's offset (segments are not compared),
  // or null.
  const CSfrMapNode* FindByOffset(DWORD offset) const {
    for (POSITION pos = GetHeadPosition(); pos;) {
      const CSfrMapNode& node = GetNext(pos);
      if (node.m_dwOffset == offset) return &node;
    }
    return nullptr;
  }
};
