#include "target/FlashRewrite.h"

#include "target/FlashCommand.h"
#include "target/ProgramTransfer.h"

bool HoldsReadonlyArea(DWORD first, DWORD last) {
  CNqBaseApp* app = GetNqBaseApp();
  return app->m_bCheckWork && app->FindReadonlyRange(first, last);
}

bool RewriteFlashBlocks(CTargetCommand& object, DWORD first, DWORD last, const FlashRewrite& rewrite) {
  const DWORD size = rewrite.blockSize;
  CFlashCommand* flash = GetNqBaseApp()->m_pFlashCmd;
  if (!IsFlashBlockSize(size) || !flash) return object.SetStatus(TARGET_ERROR), false;
  for (DWORD block = first - first % size; block <= last; block += size) {
    if (!rewrite.rewritable(block)) {
      rewrite.skipped(size);
      continue;
    }
    if (LoadingStopConfirmed()) return object.SetStatus(TARGET_COMM_FAILED), false;
    BYTE result = 0;
    if (!flash->EraseBlock(block, &result).IsOk()) return object.SetStatus(flash->m_wStatus), false;
    if (!rewrite.write(block, block + size - 1)) return false;
  }
  object.SetStatus(TARGET_OK);
  return true;
}
