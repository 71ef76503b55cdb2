// The checks the break-condition and trace start trigger dialogs share: counts, count
// displays and the fields of a RAM match, each refusal shown as a stop box. The texts a
// record shows in those fields.
#pragma once

#include "breaktrace/BreakConditionDialogs.h"

// A count of the text: an empty text gives `empty`; out of lowest..largest, 7003.
BOOL ReadCountText(const CString& text, DWORD empty, DWORD lowest, DWORD largest, DWORD* value);
// A count display: empty gives 1; any value the evaluator gives is taken.
BOOL ReadCountValueText(const CString& text, DWORD* value);

// The field a RAM match refusal names.
enum class RamFieldPart { Address, Mask, Data, DataMask };
// The record of a RAM match's fields: the address in a data or physical-segment range
// that may be watched (7050 otherwise), the mask, and with "Specify RAM data" the data
// within the width and its mask. wordComparesEqual: a word compare is always "Equal".
BOOL CheckRamMatchFields(const RamChannelFields& f, bool wordComparesEqual, CRamDataMatchBrkNode* node,
                         RamFieldPart* refused);

// "65536" for a stored count of 0, else the count in decimal; a decimal number.
CString CountText(DWORD value);
CString DecimalText(DWORD value);
// The fields of a stored RAM match record.
void ShowRamMatchRecord(const CRamDataMatchBrkNode& node, RamChannelFields* f);
