#include "AddressFields.h"

#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "target/AnlyExpVexo.h"

UINT EvaluateAddressField(const CString& text, DWORD scope, DWORD* value) {
  if (!g_pAnlyExp) return IDS_ADDRESS_OUT_OF_RANGE;
  if (!g_pAnlyExp->ExpAddress(text, scope)) return static_cast<UINT>(g_pAnlyExp->GetErrNo());
  *value = static_cast<DWORD>(g_pAnlyExp->GetAddress());
  return 0;
}
