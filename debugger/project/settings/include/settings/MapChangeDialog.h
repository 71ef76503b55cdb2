// The "Change mapping" dialog of the Mapping page: one area of a memory map, its start and
// end typed as address expressions (in the scope of the program counter, with the address
// history) and its attribute chosen among those the setting range allows. OK accepts only
// an area inside the setting range, rounded to the map's unit: a code word, or a block of
// 256 bytes in data memory and the physical segments.
#pragma once

#include "platform/ui/Dialog.h"

constexpr UINT IDD_MAP_CHANGE = 154;

class CMapChangeDialog : public CDialog {
  DECLARE_DYNAMIC(CMapChangeDialog)
 public:
  // kind: 0x3001 code, 0x3011 data, 0x3021 physical segments; addresses linear.
  CMapChangeDialog(int memoryKind, DWORD start, DWORD end, DWORD attribute, DWORD lowerLimit, DWORD upperLimit,
                   WORD allowed, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  // The checks of OK on the texts; FALSE after the message, the focus on the field.
  BOOL AcceptTexts(const CString& start, const CString& end, DWORD scope);

  CComboBox m_cbStart;
  CComboBox m_cbEnd;
  CComboBox m_cbAttribute;
  CString m_strAttribute;
  int m_nMemoryKind;
  DWORD m_dwAttribute;
  DWORD m_dwStart;
  DWORD m_dwEnd;
  DWORD m_dwLowerLimit;
  DWORD m_dwUpperLimit;
  WORD m_wAllowedAttributes;

 private:
  int mapKind() const;
  // The address of a field's text: 0, or the refusal's message.
  UINT evaluate(const CString& text, DWORD scope, DWORD* address);
  BOOL refuseField(CComboBox& field, UINT messageId);
};
