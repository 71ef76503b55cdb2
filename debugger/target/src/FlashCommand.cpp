#include "target/FlashCommand.h"

#include "Gamtel.h"

CFlashCommand& CFlashCommand::EraseChip() {
  SetStatus(TARGET_OK);
  if (!IsSimulator()) CallEmulator([](CGamtel& ice, WORD* s) { return ice.chip_ers(s); });
  return *this;
}

CFlashCommand& CFlashCommand::EraseBlock(DWORD address, BYTE* result) {
  SetStatus(TARGET_OK);
  if (!IsSimulator()) CallEmulator([&](CGamtel& ice, WORD* s) { return ice.block_ers(address, s, result); });
  return *this;
}

CFlashCommand& CFlashCommand::SetSecurityId(WORD count, const WORD* words) {
  SetStatus(TARGET_OK);
  if (!IsSimulator()) CallEmulator([&](CGamtel& ice, WORD* s) { return ice.vamro_secid_set(count, words, s); });
  return *this;
}

CFlashCommand& CFlashCommand::CheckProtection(WORD* state) {
  SetStatus(TARGET_OK);
  if (!IsSimulator()) CallEmulator([&](CGamtel& ice, WORD* s) { return ice.vamro_protect_chk(s, state); });
  return *this;
}
