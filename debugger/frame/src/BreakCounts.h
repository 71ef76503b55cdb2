// The counts a break reports, taken over into the condition lists.
#pragma once

#include "platform/afx/AfxTypes.h"

// A list keeps only a copy of its first node, as the callback changes it.
template <class List, class Change>
void KeepFirstNode(List* list, Change change) {
  if (!list || list->IsEmpty()) return;
  auto first = list->GetHead();
  change(first);
  list->RemoveAll();
  list->AddTail(first);
}

// A count of 0 reported means the preset count.
inline DWORD ReportedOrPreset(DWORD reported, DWORD preset) { return reported ? reported : preset; }
