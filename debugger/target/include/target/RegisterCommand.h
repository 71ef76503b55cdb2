// The register command: the debugger's only way to the target's registers. Reads are
// served from the process-wide register image (RegisterValues.h); a read while
// g_bRegisterImageStale is set first fills the whole image with one bulk read, so any
// number of reads between two changes of the target cost one target command. Writes go
// to the target at once and never patch the image: they set g_bRegisterImageStale and
// g_bRegistersModified (a CSR write also g_bPcStale), and a failed write sets nothing.
// The PC has its own mark (g_bPcStale), read (ReadPC) and write (WritePC).
//
// A bulk read that fails leaves the image as it was and the mark set; one that delivers
// fewer registers than it asked for takes what came, leaves the rest as they were and
// keeps the mark, so the next read asks again. Every operation leaves its outcome in the
// status word; a read that fails leaves the caller's value untouched.
#pragma once

#include "target/RegisterValues.h"
#include "target/TargetCommand.h"

class CRegisterCommand : public CTargetCommand {
 public:
  CRegisterCommand() = default;

  // Fills the image from the target; touches no mark.
  void ReadAllRegisters() { BulkRead(); }
  // The PC from the target into the image; touches no mark.
  void ReadPC();
  // The image's PC to the target, then g_bRegisterImageStale, whatever the outcome.
  void WritePC();
  CRegisterCommand& SetPC(CPcAddress pc);
  // Reads the PC first while g_bPcStale is set (clearing the mark whatever the outcome).
  CRegisterCommand& GetPC(CPcAddress& pc);

#define VEXO_REGISTER_ACCESSORS(name, bits, field, row) \
  CRegisterCommand& Get##name(Reg##name& value);        \
  CRegisterCommand& Set##name(Reg##name value);
  VEXO_REGISTERS(VEXO_REGISTER_ACCESSORS)
#undef VEXO_REGISTER_ACCESSORS

  // The register of a RegisterId (0 to 75) through its getter; status 4 for any other
  // number, the value then untouched.
  CRegisterCommand& GetById(int id, ULONGLONG* value);
  // The value, cut to the register's width, through the id's setter; status 4 for any
  // other number.
  CRegisterCommand& SetById(int id, ULONGLONG value);

 private:
  // TRUE when every register asked for arrived; the status tells a failure.
  bool BulkRead();
  bool BulkReadEmulator();
  bool BulkReadSimulator();
  // A read's first step: the bulk read when the image is stale; FALSE when it failed.
  bool RefreshImage();
  CRegisterCommand& WriteRegister(const RegisterRow& row, ULONGLONG value);
  CRegisterCommand& WriteField(const RegisterRow& row, ULONGLONG value);
  void WriteToEmulator(const RegisterRow& row, ULONGLONG value);
  // The number of simulator registers written before a failure (all on success).
  int WriteToSimulator(const RegisterRow& row, ULONGLONG value);
};
