#include "platform/ui/Resources.h"

namespace {

const CResourceSet* g_pResources = nullptr;

}  // namespace

void AfxSetResourceSet(const CResourceSet* set) { g_pResources = set; }

const CResourceSet* AfxGetResourceSet() { return g_pResources; }

CString AfxLoadString(UINT id) {
  const char* text = g_pResources ? g_pResources->FindString(id) : nullptr;
  return CString(text);
}
