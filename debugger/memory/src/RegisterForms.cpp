#include "memory/RegisterForms.h"

#include <cstdio>
#include <deque>

#include "target/RegMap.h"
#include "target/RegisterIdTable.h"

namespace {

constexpr int E = kEmptyRegisterCell;

// Bits of the mask by form id 293 to 307.
constexpr BYTE kMaskOfForm[15] = {1, 5, 2, 4, 3, 7, 6, 8, 9, 11, 15, 13, 14, 10, 12};

struct ValueBox {
  int registerId;
  UINT control;
};
constexpr ValueBox kValueBoxes[] = {
    {REGID_PSW, 1244},      {REGID_LR, 1258},       {REGID_LCSR, 1262},     {REGID_EA, 1271},
    {REGID_SP, 1273},       {REGID_DSR, 1268},      {REGID_EPSW1, 1249},    {REGID_EPSW1 + 1, 1253},
    {REGID_ELR1, 1259},     {REGID_ELR1 + 1, 1269}, {REGID_ECSR1, 1263},    {REGID_ECSR1 + 1, 1265},
    {REGID_R0, 1276},       {REGID_R0 + 1, 1283},   {REGID_R0 + 2, 1287},   {REGID_R0 + 3, 1291},
    {REGID_R0 + 4, 1293},   {REGID_R0 + 5, 1296},   {REGID_R0 + 6, 1298},   {REGID_R0 + 7, 1300},
    {REGID_R0 + 8, 1301},   {REGID_R0 + 9, 1304},   {REGID_R0 + 10, 1306},  {REGID_R0 + 11, 1310},
    {REGID_R0 + 12, 1315},  {REGID_R0 + 13, 1320},  {REGID_R0 + 14, 1325},  {REGID_R0 + 15, 1330},
    {REGID_CR0, 1351},      {REGID_CR0 + 1, 1347},  {REGID_CR0 + 2, 1344},  {REGID_CR0 + 3, 1338},
    {REGID_CR0 + 4, 1366},  {REGID_CR0 + 5, 1362},  {REGID_CR0 + 6, 1358},  {REGID_CR0 + 7, 1355},
    {REGID_CR0 + 8, 1387},  {REGID_CR0 + 9, 1383},  {REGID_CR0 + 10, 1377}, {REGID_CR0 + 11, 1371},
    {REGID_CR0 + 12, 1398}, {REGID_CR0 + 13, 1394}, {REGID_CR0 + 14, 1392}, {REGID_CR0 + 15, 1390},
};

// The refresh's order within each group.
const std::vector<int> kControlOrder = {REGID_PSW, REGID_LR, REGID_LCSR, REGID_DSR, REGID_EA, REGID_SP};
const std::vector<int> kExceptionOrder = {REGID_EPSW1, REGID_EPSW1 + 1, REGID_ELR1,
                                          REGID_ELR1 + 1, REGID_ECSR1, REGID_ECSR1 + 1};

std::vector<int> numbered(int first) {
  std::vector<int> ids;
  for (int i = 0; i < 16; ++i) ids.push_back(first + i);
  return ids;
}

// Four rows of four, the highest number of each row on the left.
void appendBankRows(std::vector<std::vector<int>>& rows, int first) {
  for (int row = 0; row < 4; ++row) rows.push_back({first + 4 * row + 3, first + 4 * row + 2, first + 4 * row + 1, first + 4 * row});
}

}  // namespace

std::vector<std::vector<int>> RegisterFormRows(BYTE mask) {
  std::vector<std::vector<int>> rows;
  if (mask == 0 || mask > 15) return rows;
  const bool control = mask & REGGROUP_CONTROL, exception = mask & REGGROUP_EXCEPTION;
  // Rows of four once a bank is shown: the three-cell rows get a filler, or, with both
  // small groups, SP, EA and DSR close the exception rows.
  const bool wide = mask & (REGGROUP_GENERAL | REGGROUP_COPROCESSOR);
  const int ep1 = REGID_EPSW1, el1 = REGID_ELR1, ec1 = REGID_ECSR1;
  if (control && exception && wide) {
    rows.push_back({REGID_PSW, REGID_LR, REGID_LCSR, REGID_EA});
    rows.push_back({ep1, el1, ec1, REGID_SP});
    rows.push_back({ep1 + 1, el1 + 1, ec1 + 1, REGID_DSR});
  } else {
    auto add = [&](std::vector<int> row) {
      if (wide) row.push_back(E);
      rows.push_back(std::move(row));
    };
    if (control) add({REGID_PSW, REGID_LR, REGID_LCSR}), add({REGID_EA, REGID_SP, REGID_DSR});
    if (exception) add({ep1, el1, ec1}), add({ep1 + 1, el1 + 1, ec1 + 1});
  }
  if (mask & REGGROUP_GENERAL) appendBankRows(rows, REGID_R0);
  if (mask & REGGROUP_COPROCESSOR) appendBankRows(rows, REGID_CR0);
  return rows;
}

int RegisterFormIdOfMask(BYTE mask) {
  for (int i = 0; i < 15; ++i)
    if (kMaskOfForm[i] == mask) return 293 + i;
  return 0;
}

BYTE RegisterMaskOfFormId(int formId) { return formId >= 293 && formId <= 307 ? kMaskOfForm[formId - 293] : 0; }

const DialogDef* RegisterFormTemplate(int formId) {
  struct Form {
    std::deque<CString> texts;  // the captions' storage, stable addresses
    std::vector<DialogControlDef> controls;
    DialogDef def{};
  };
  static std::map<int, Form> forms;
  const BYTE mask = RegisterMaskOfFormId(formId);
  if (mask == 0) return nullptr;
  auto [it, added] = forms.try_emplace(formId);
  Form& form = it->second;
  if (!added) return &form.def;
  const std::vector<std::vector<int>> rows = RegisterFormRows(mask);
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    for (int id : rows[r]) {
      const RegisterIdRow* reg = FindRegisterIdRow(id);
      form.texts.push_back(reg ? reg->name : "");
      form.controls.push_back({IDC_STATIC, ControlKind::Static, form.texts.back().GetString(), 0, r});
      // A filler cell is a caption without a name and without a value box.
      if (reg) form.controls.push_back({RegisterValueControl(id), ControlKind::ListBox, "", LBS_NOSEL, r});
    }
  }
  form.def = DialogDef{static_cast<UINT>(formId), "", form.controls.data(), static_cast<int>(form.controls.size())};
  return &form.def;
}

UINT RegisterValueControl(int registerId) {
  for (const ValueBox& box : kValueBoxes)
    if (box.registerId == registerId) return box.control;
  return 0;
}

int RegisterOfValueControl(UINT controlId) {
  for (const ValueBox& box : kValueBoxes)
    if (box.control == controlId) return box.registerId;
  return -1;
}

CString RegisterCellText(int registerId, ULONGLONG value) {
  const char* format = "%02X";
  if (registerId == REGID_LR || registerId == REGID_ELR1 || registerId == REGID_ELR1 + 1 || registerId == REGID_EA ||
      registerId == REGID_SP)
    format = "%04X";
  else if (registerId == REGID_LCSR || registerId == REGID_ECSR1 || registerId == REGID_ECSR1 + 1 ||
           registerId == REGID_DSR)
    format = "%X";
  char text[24];
  std::snprintf(text, sizeof text, format, static_cast<unsigned>(value));
  return text;
}

std::map<int, CString> ReadRegisterCells(BYTE mask, const RegisterReader& read) {
  std::map<int, CString> cells;
  const std::vector<int> general = numbered(REGID_R0), coprocessor = numbered(REGID_CR0);
  const std::pair<BYTE, const std::vector<int>*> groups[] = {{REGGROUP_CONTROL, &kControlOrder},
                                                             {REGGROUP_EXCEPTION, &kExceptionOrder},
                                                             {REGGROUP_GENERAL, &general},
                                                             {REGGROUP_COPROCESSOR, &coprocessor}};
  for (const auto& [bit, ids] : groups) {
    if (!(mask & bit)) continue;
    for (int id : *ids) {
      ULONGLONG value = 0;
      if (!read(id, &value)) return cells;
      cells[id] = RegisterCellText(id, value);
    }
  }
  return cells;
}
