// The texts of a watch row and its child rows: an item whose evaluation result is in
// hand becomes its Value, Type, Memory and Address texts; pointers, structures, unions,
// arrays and the PSW get child rows that show what they hold. C objects (classes 5 to
// 14) in WatchCRows.cpp, numbers, symbols, SFRs and registers (1 to 4) in
// WatchAsmRows.cpp.
#pragma once

#include <cstdint>

#include "watch/WatchItemNode.h"
#include "watch/WatchRowTree.h"
#include "watch/WatchSources.h"

// The result classes of the evaluator as the rows tell them apart.
enum WatchResultClass {
  WATCH_NUMBER = 1, WATCH_ASM_SYMBOL = 2, WATCH_DEVICE_SYMBOL = 3, WATCH_REGISTER_ITEM = 4,
  WATCH_C_VALUE = 5, WATCH_C_SCALAR = 6, WATCH_C_POINTER = 7, WATCH_C_STRUCT = 8, WATCH_C_STRUCT_POINTER = 9,
  WATCH_C_ENUM = 10, WATCH_C_ARRAY = 11, WATCH_C_FUNCTION = 12, WATCH_C_LABEL = 13, WATCH_C_ARRAY_PARAMETER = 14
};

// Message 7144: a tab holds its 254 items already.
void ShowWatchRowLimit();

class CWatchRowBuilder {
 public:
  CWatchRowBuilder(CWatchSources& sources, CWatchRowTree& tree) : m_sources(sources), m_tree(tree) {}

  // Builds the row of the item (the row's own). keepChildren 1: the child rows exist
  // and are not made again; throughPointer 1: the row shows an object reached through a
  // pointer (no Memory text); level: the pointer level, compared with "PointerLevel".
  int BuildItemRow(CWatchItemNode& item, CWatchRow* row, BOOL keepChildren, BOOL throughPointer, WORD level);
  // A new last top-level row for a copy of the item, evaluated afresh at the program
  // counter (marked invalid when it no longer evaluates) and built; null, with message
  // 7144 shown, when the tree holds its 254 rows already.
  CWatchRow* AddWatchItemCopy(CWatchItemNode item);
  // The current value of the item's register number into its result's value.
  void ReadRegisterVariable(CWatchItemNode& item);

 private:
  // The texts the common frame computes for every class.
  struct Frame {
    CString radixText, memoryText, addressText;
  };
  void buildCRow(CWatchItemNode& item, CWatchRow* row, BOOL keep, BOOL through, WORD level, const Frame& f);
  void buildAsmRow(CWatchItemNode& item, CWatchRow* row, BOOL keep, const Frame& f);
  void buildMemoryView(CWatchItemNode& item, CWatchRow* row, const Frame& f);
  void buildDeviceSymbol(CWatchItemNode& item, CWatchRow* row, const Frame& f);
  void buildRegister(CWatchItemNode& item, CWatchRow* row, BOOL keep, const Frame& f);
  void buildRegisterMemory(CWatchItemNode& item, CWatchRow* row, const Frame& f);
  void buildArray(CWatchItemNode& item, CWatchRow* row, BOOL keep, BOOL through, WORD level);
  // A copy of the item for the child expression, evaluated in C at the program counter.
  CWatchItemNode evaluateChild(const CWatchItemNode& item, const CString& expression);
  // Inserts the child's row under the row and builds it.
  void addChild(CWatchRow* row, const CString& label, CWatchItemNode child, BOOL through, WORD level);
  // Reads count bytes from the address into the cells as a memory row reads them; the
  // number of bytes read, -1 when the seek failed.
  int readRun(WatchMemory memory, DWORD address, int count, CCodeByteCell* cells);

  CWatchSources& m_sources;
  CWatchRowTree& m_tree;
};
