// The dialogs the memory windows open (Jump, Change, Fill, Copy, Properties), seen from
// the windows: each is a function that the dialogs' code installs; a dialog not
// installed opens nothing and its command does nothing. A function gives false for
// Cancel.
#pragma once

#include <functional>

#include "memory/MemoryRows.h"

struct MemoryDialogs {
  // The address to jump to; physical segments pass the segment shown.
  std::function<bool(MemoryKind kind, BYTE segment, DWORD* linear)> jump;
  // The Change dialog with its start address and value texts (empty from the context
  // menu); physical segments pass the segment shown.
  std::function<bool(MemoryKind kind, const CString& start, const CString& value, BYTE segment)> change;
  std::function<bool(MemoryKind kind, BYTE segment)> fill;
  std::function<bool(MemoryKind kind, BYTE segment)> copy;
  // Bytes per row, format and (data, physical segments) the reverse flag.
  std::function<bool(MemoryKind kind, MemoryLayout* layout)> properties;
};

// The one set of the program.
MemoryDialogs& GetMemoryDialogs();
// Puts the program's dialogs into the set.
void InstallMemoryDialogs();
