// The common frame of every row, the child rows, and the register reads.
#include "watch/WatchRowBuilder.h"

#include "platform/Text.h"
#include "platform/ui/Resources.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"
#include "watch/WatchRegisters.h"
#include "watch/WatchRowTexts.h"

// Fills the cells of one row from an item and returns 1 on each path. It can also clear
// item.m_bValid, so callers must pass the item that the row will own, not a temporary copy.
int CWatchRowBuilder::BuildItemRow(CWatchItemNode& item, CWatchRow* row, BOOL keepChildren, BOOL throughPointer,
                                   WORD level) {
  auto& texts = row->texts;
  if (!item.m_bValid) {
    texts[WATCH_COL_VALUE] = AfxLoadString(IDS_WATCH_CANNOT_EVALUATE);
    texts[WATCH_COL_TYPE] = texts[WATCH_COL_MEMORY] = texts[WATCH_COL_ADDRESS] = "";
    return 1;
  }
  // Stops nesting beyond the configured depth: with a pointer level of 2, levels 0 to 2 are built
  // and level 3 shows the discontinued text. Marking the item invalid makes the next refresh pass
  // keepChildren as 0 for this row.
  if (m_sources.PointerLevel() < static_cast<int>(level)) {
    texts[WATCH_COL_VALUE] = AfxLoadString(IDS_WATCH_DISCONTINUED);
    item.m_bValid = 0;
    return 1;
  }
  const watchResult& r = item.m_result;
  Frame f;
  f.radixText = WatchRadixText(r.value, r.type, item.m_nRadix);
  if (!throughPointer) f.memoryText = WatchMemoryText(r.memoryKind);
  // Memory kind 3 is a register, so the address field holds one or two register numbers, not a
  // segment and offset.
  f.addressText = r.memoryKind == 3 ? GetRegisterPairName(static_cast<DWORD>(r.address))
                                    : WatchAddressText(static_cast<DWORD>(r.address));
  if (r.resultClass >= WATCH_NUMBER && r.resultClass <= WATCH_REGISTER_ITEM)
    buildAsmRow(item, row, keepChildren, f);
  else if (r.resultClass >= WATCH_C_VALUE && r.resultClass <= WATCH_C_ARRAY_PARAMETER)
    buildCRow(item, row, keepChildren, throughPointer, level, f);
  return 1;
}

// The copy comes first so that the child inherits the parent's radix and other display settings. A
// failed evaluation still returns a child, whose cleared m_bValid makes BuildItemRow show the
// error text.
CWatchItemNode CWatchRowBuilder::evaluateChild(const CWatchItemNode& item, const CString& expression) {
  CWatchItemNode child = item;
  child.m_strExpression = expression;
  child.m_bValid = m_sources.Evaluate(expression, m_sources.ProgramCounter(), EXP_MODE_C, &child.m_result) ? 1 : 0;
  return child;
}

void CWatchRowBuilder::addChild(CWatchRow* row, const CString& label, CWatchItemNode child, BOOL through, WORD level) {
  CWatchRow* childRow = m_tree.InsertRow(label, row);
  childRow->item = std::make_unique<CWatchItemNode>(std::move(child));
  BuildItemRow(*childRow->item, childRow, FALSE, through, level);
}

void ShowWatchRowLimit() {
  GetNqBaseApp()->ShowMessageId(IDS_TOO_MANY_WATCH_ITEMS, MB_ICONSTOP | MB_SYSTEMMODAL, static_cast<UINT>(-1));
}

// Adds a top-level row with a freshly evaluated result. An expression that fails still gets a row,
// marked invalid; null is returned only when the row limit is reached.
CWatchRow* CWatchRowBuilder::AddWatchItemCopy(CWatchItemNode item) {
  if (m_tree.CountRoots() >= kMaxWatchRows) {
    ShowWatchRowLimit();
    return nullptr;
  }
  watchResult result;
  std::unique_ptr<CWatchItemNode> node;
  if (m_sources.Evaluate(item.m_strExpression, m_sources.ProgramCounter(), static_cast<EXP_MODE>(item.m_nExpMode),
                         &result)) {
    node = std::make_unique<CWatchItemNode>(item.m_strExpression, &result, item.m_nAddressAttr, item.m_nDataSize,
                                            item.m_nDisplayBytes, item.m_nRadix, item.m_bReverse, item.m_nExpMode);
  } else {
    node = std::make_unique<CWatchItemNode>(std::move(item));
    node->m_bValid = 0;  // its old result stays as it was
  }
  // The label comes from node because item has been moved from on the failure path.
  CWatchRow* row = m_tree.InsertRow(node->m_strExpression);
  row->item = std::move(node);
  BuildItemRow(*row->item, row, FALSE, FALSE, 0);
  return row;
}

// Refreshes the item's value from the target. An unreadable number or a failed read leaves the
// previous value in place.
void CWatchRowBuilder::ReadRegisterVariable(CWatchItemNode& item) {
  std::uint64_t number = item.m_result.reg;
  if (number > 140 || !IsReadableWatchRegister(number)) return;
  // ELR, ECSR and EPSW name the register of the current exception level.
  if (number == 3 || number == 6 || number == 8) {
    std::uint64_t level = 0;
    if (!m_sources.ReadRegister(11, &level)) return;
    // EPSW has no counterpart at level 0, so it gets a fixed value here, before the mapping below
    // could pick a register for it.
    if (level == 0 && number == 8) {
      item.m_result.value = 0xFF;
      return;
    }
    // At level 0, ELR reads LR (2) and ECSR reads LCSR (5). At level 2, ELR becomes 130 + 2 - 1 =
    // 131, the register named "ELR2".
    const std::uint64_t levelZero = number == 3 ? 2 : 5, firstBank = number == 3 ? 130 : number == 6 ? 133 : 136;
    number = level == 0 ? levelZero : firstBank + (level & 3) - 1;
  }
  std::uint64_t value = 0;
  if (m_sources.ReadRegister(static_cast<int>(number), &value)) item.m_result.value = value;
}
