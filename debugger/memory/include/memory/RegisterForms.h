// The register windows' forms as data: which cells each group mask shows, row by row
// (general and coprocessor rows with the highest number on the left, so that a row
// reads as one 32-bit value), the control id of each register's value box, the text of
// a value, and the refresh that fills the cells of a mask. No display needed.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "platform/afx/CString.h"
#include "platform/ui/Resources.h"

// Group bits of the display mask.
enum RegisterGroup : BYTE {
  REGGROUP_CONTROL = 0x1,
  REGGROUP_EXCEPTION = 0x2,
  REGGROUP_GENERAL = 0x4,
  REGGROUP_COPROCESSOR = 0x8,
};

constexpr int kEmptyRegisterCell = -1;

// The form's rows, top to bottom, each a list of RegisterIds (kEmptyRegisterCell for a
// filler cell); empty for a mask that has no form (0 or above 15).
std::vector<std::vector<int>> RegisterFormRows(BYTE mask);
// The form id of a mask (1 to 15), 0 for any other; and the mask of a form id.
int RegisterFormIdOfMask(BYTE mask);
BYTE RegisterMaskOfFormId(int formId);
// The form's template: the cells' captions and value boxes, one template row per form
// row; the same object for every call with the id. Null for an unknown id.
const DialogDef* RegisterFormTemplate(int formId);

// The value box of a register's cell; 0 for a register without one.
UINT RegisterValueControl(int registerId);
// The register whose value box this is, or -1.
int RegisterOfValueControl(UINT controlId);
// The cell's text: "%02X" for the byte registers, "%04X" for LR, ELR1, ELR2, EA and SP,
// "%X" for LCSR, ECSR1, ECSR2 and DSR.
CString RegisterCellText(int registerId, ULONGLONG value);

// The texts of the mask's cells, group by group, reading each register through read
// (FALSE: the read failed). The first failure ends the refresh: the cells not yet read
// get no text.
using RegisterReader = std::function<bool(int registerId, ULONGLONG* value)>;
std::map<int, CString> ReadRegisterCells(BYTE mask, const RegisterReader& read);
