#include "AddressFields.h"

#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/AnlyExpVexo.h"

UINT EvaluateAddressField(const CString& text, DWORD scope, DWORD* value, UINT rangeMessage) {
  if (!g_pAnlyExp) return IDS_ADDRESS_OUT_OF_RANGE;
  if (!g_pAnlyExp->ExpAddress(text, scope)) return static_cast<UINT>(g_pAnlyExp->GetErrNo());
  const ULONGLONG result = g_pAnlyExp->GetAddress();
  // A value beyond 32 bits is refused, never cut to its low bits.
  if (result > 0xFFFFFFFFull) return rangeMessage;
  *value = static_cast<DWORD>(result);
  return 0;
}
