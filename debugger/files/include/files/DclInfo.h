// The device definition of the target chip as the debugger keeps it: core, revision,
// name and version, the areas, the SFR name table and the interrupt sources. One
// instance, reached through g_pDclInfo, made afresh by each reading of the file.
#pragma once

#include <memory>

#include "shell/NqBaseApp.h"
#include "target/SfrInfo.h"

constexpr int kDclInterruptEntries = 64;
constexpr int kDclSfrNameEntries = 65536;

struct DclVersion {
  BYTE major = 0;
  BYTE minor = 0;
};

struct DclInterruptEntry {
  CCodeAddress vector;
  CDataAddress ieFlag;  // 0:0000 with bit 0 and mask 1 when the source has no enable flag
  BYTE ieBit = 0;
  BYTE ieMask = 0;
  CDataAddress irqFlag;
  BYTE irqBit = 0;
  BYTE irqMask = 0;
};

class CDclInfo {
 public:
  CDclInfo() : sfrNames(std::make_unique<CSfrNameTable>(kDclSfrNameEntries)) {}

  CCodeAddress GetDclCodeAreaStart() const { return codeStart; }
  CCodeAddress GetDclCodeAreaEnd() const { return codeEnd; }
  CDataAddress GetDclDataAreaStart() const { return dataStart; }
  CDataAddress GetDclDataAreaEnd() const { return dataEnd; }
  CGeneralAddress GetDclGeneralAreaStart() const { return generalStart; }
  CGeneralAddress GetDclGeneralAreaEnd() const { return generalEnd; }
  DATARANGE GetDclSfrArea() const { return sfrArea; }
  DATARANGE GetDclInternalRamArea() const { return internalRamArea; }
  DATARANGE GetDclRomWindowArea() const { return romWindowArea; }
  BYTE GetDclLastSegment() const { return lastSegment; }
  // Every interrupt line counts, also those beyond the 64 kept.
  int GetDclInterruptCount() const { return interruptCount; }
  const DclVersion* GetDclVersion() const { return &version; }

  BYTE coreAccepted = 0;
  char revision[16] = {};
  char target[259] = {};
  DclVersion version;
  CCodeAddress codeStart{0, 0};
  CCodeAddress codeEnd{0, 0xFFFF};
  DWORD codeStartValue = 0;
  DWORD codeEndValue = 0xFFFF;
  BYTE codeDefined = 1;
  CDataAddress dataStart{0, 0};
  CDataAddress dataEnd{0, 0xFFFF};
  DWORD dataStartValue = 0;
  DWORD dataEndValue = 0xFFFF;
  BYTE dataDefined = 1;
  CCodeAddress swiVectorStart{0, 0};  // first address of the SWI_VECTOR area
  BYTE swiVectorDefined = 0;
  CGeneralAddress generalStart;
  CGeneralAddress generalEnd;
  BYTE lastSegment = 0;
  BYTE extendFirst = 0;
  BYTE extendSecond = 0;
  DATARANGE sfrArea{CDataAddress(0, 0xFF00), CDataAddress(0, 0xFFFF)};
  DATARANGE internalRamArea;
  DATARANGE romWindowArea;
  std::unique_ptr<CSfrNameTable> sfrNames;
  int interruptCount = 0;
  DclInterruptEntry interrupts[kDclInterruptEntries];
};
