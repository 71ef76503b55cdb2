// The data image face over the target command layer: data memory through the data memory
// access object (written at once, its changed bytes sent at the end), the physical
// segments through the general memory access object (data-type ranges, and the ICD
// file's target setting memory without a map check), the SFRs through the SFR memory
// access object, the FPGA memory through the data memory object, and the application's
// area checks. The savers and loaders reach the simulator and the emulator alike. The
// FPGA upload of start-up comes before the physical-segment object exists: an absent
// object fails its area checks, reads and writes (status TARGET_ERROR, no message).
#pragma once

#include "files/DataImageMemory.h"
#include "target/DataMemoryAccess.h"
#include "target/GeneralMemoryAccess.h"
#include "target/SfrMemoryAccess.h"

class CNqBaseApp;

class CTargetDataImageMemory : public CDataImageMemory {
 public:
  // The application's data, general and SFR memory access objects (the data object must
  // exist).
  explicit CTargetDataImageMemory(CNqBaseApp& app);
  CTargetDataImageMemory(CNqBaseApp& app, CDataMemoryAccess& data, CGeneralMemoryAccess& general,
                         CSfrMemoryAccess& sfr)
      : m_app(app), m_data(data), m_pGeneral(&general), m_pSfr(&sfr) {}

  BOOL IsDataRamArea(CDataAddress* address) override;
  BOOL CheckGeneralArea(CGeneralAddress* address) override;
  void PrepareGeneralRead() override;
  WORD ReadDataByte(CDataAddress address, BYTE* value) override;
  WORD ReadGeneralByte(CGeneralAddress address, BYTE* value) override;
  WORD ReadSfrByte(CDataAddress address, BYTE* value) override;
  DWORD GetWriteBlockLimit() const override;
  WORD WriteDataCells(CDataAddress first, DWORD count, const CCodeByteCell* cells) override;
  WORD WriteGeneralCells(CGeneralAddress first, DWORD count, const CCodeByteCell* cells) override;
  WORD WriteIcdCells(CGeneralAddress first, DWORD count, const CCodeByteCell* cells) override;
  WORD WriteFpgaCells(CDataAddress first, DWORD count, const CCodeByteCell* cells) override;
  void FlushDataChanges() override { m_data.FlushChanges(); }

 private:
  CNqBaseApp& m_app;
  CDataMemoryAccess& m_data;
  CGeneralMemoryAccess* m_pGeneral;
  CSfrMemoryAccess* m_pSfr;
};
