// "Watch item" (dialog 322): the expression of a watch item and how its value is shown.
// While the user types, the expression is evaluated and only the choices that suit what
// it denotes are offered; OK evaluates it once more, checks its address and refuses with
// a message what cannot be watched. The caller builds the item from the fields.
#pragma once

#include <memory>

#include "platform/ui/Dialog.h"
#include "watch/WatchAddRules.h"
#include "watch/WatchItemNode.h"
#include "watch/WatchSources.h"

class CWatchAddCDialog : public CDialog {
 public:
  enum {
    IDD = 322, IDC_EXPRESSION = 1409, IDC_ATTR_FRAME = 1501, IDC_CODE = 1081, IDC_DATA = 1087, IDC_BIT = 1321,
    IDC_SIZE_FRAME = 1500, IDC_BYTE = 1101, IDC_WORD = 1106, IDC_DOUBLE = 1110, IDC_TYPE_C = 1067,
    IDC_TYPE_ASM = 1072, IDC_COUNT_LABEL = 1511, IDC_COUNT = 1410, IDC_COUNT_RANGE = 1502, IDC_RADIX_FRAME = 1499,
    IDC_HEX = 1417, IDC_DEC = 1275, IDC_BIN = 1278, IDC_REVERSE = 1424, IDC_HELP = 9
  };
  // mode: EXP_MODE_C or EXP_MODE_ASM; the second number is not used. Without sources the
  // dialog reads through the application.
  CWatchAddCDialog(UINT mode, UINT unused, CWnd* parent = nullptr, CWatchSources* sources = nullptr);
  ~CWatchAddCDialog() override;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

  // Evaluates the expression and enables the choices it allows (reads the fields only).
  void ApplyControlRules();
  // The checks of OK on the fields as read: 0 when the item may be added (the fields
  // and the result then final), else the id of the control the focus goes to, the
  // message shown.
  UINT CheckItem();
  // The item the fields describe after OK (a bit item's size carries 3 more), and the
  // fields filled from an item, for its properties.
  std::unique_ptr<CWatchItemNode> MakeItem() const;
  void FillFrom(const CWatchItemNode& item);

  int m_nType = 0;  // 0 C, 1 assembly
  CString m_strExpression;
  int m_bReverse = 1;
  int m_nRadix = 0;
  int m_nDataSize = 0;
  int m_nAddressAttr = 1;
  CString m_strDisplayBytes;
  int m_bBit = 0;
  watchResult* m_pResult = nullptr;  // the result of the last evaluation, null before one
  BOOL m_bRealTime = 0;
  DWORD m_nExpMode = EXP_MODE_C;
  DWORD m_nDisplayBytes = 0;
  int m_nDebugMode = 0;

  CComboBox m_comboExpression;
  CComboBox m_comboDisplayBytes;

 protected:
  void OnExpressionEdited();
  void OnExpressionChosen();
  void OnCodeClicked();
  void OnDataClicked();
  void OnTypeClicked();
  void OnBitClicked();
  void OnHelp();

  DECLARE_MESSAGE_MAP()

 private:
  WatchAddFacts facts();
  WatchAddState currentState() const;
  void showState(const WatchAddState& state);
  UINT checkAddress(UINT& message);
  UINT refuse(UINT message, UINT focus);

  CWatchSources* m_pSources;
  CWatchSources* m_pOwnSources = nullptr;
  watchResult m_result;
};
