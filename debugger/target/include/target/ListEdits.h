// The edits that several target lists share.
#pragma once

#include "platform/afx/CList.h"

// Removes the first element equal to value; TRUE when there was one.
template <class List, class Value>
BOOL RemoveFirstEqual(List& list, const Value& value) {
  POSITION pos = list.Find(value);
  if (!pos) return FALSE;
  list.RemoveAt(pos);
  return TRUE;
}

// The first element for which match(element) holds is overwritten with value, else value
// is appended.
template <class List, class Value, class Match>
void ReplaceFirstOrAppend(List& list, const Value& value, Match match) {
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    POSITION here = pos;
    if (match(list.GetNext(pos))) return list.SetAt(here, value);
  }
  list.AddTail(value);
}
