// The disassembly window's dialogs: "Jump to specified address" (136) reads an address
// expression in the scope of the program counter and hands back a code address no
// higher than the code end; "Properties" (151) edits the window's six display settings.
// Both keep their checks in member functions on plain values, so tests run them without
// a window.
#pragma once

#include "platform/ui/Dialog.h"
#include "target/TargetAddress.h"

class CDasmJumpDialog : public CDialog {
 public:
  enum { IDD = 136, IDC_ADDRESS = 1044 };
  CDasmJumpDialog() : CDialog(IDD, nullptr) {}

  // OK's checks on the text: TRUE with m_Address set and the text at the head of the
  // address history; otherwise the message was shown and nothing changed.
  BOOL AcceptText(const CString& text, DWORD scope);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

  CComboBox m_comboAddress;
  CString m_strAddress;
  CCodeAddress m_Address;
};

class CDasmPropertyDialog : public CDialog {
 public:
  enum {
    IDD = 151,
    IDC_ADDRESS = 1339,
    IDC_ATTRIBUTE = 1446,
    IDC_CODE = 1154,
    IDC_VECTOR = 1160,
    IDC_TRACE_ACTIVE = 1051,
    IDC_TRACE_ALWAYS = 1057,
    IDC_TRACE_NONE = 1062,
    IDC_NO_TRACE_ON_BREAK = 1071,
  };
  CDasmPropertyDialog() : CDialog(IDD, nullptr) {}

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  // A trace-mode button was chosen: "No trace on Force Break" follows it.
  void OnTraceModeChanged();
  // Whether a control is enabled by the dialog's rules for the values it holds.
  bool AttributeEnabled() const;
  bool NoTraceOnBreakEnabled() const { return m_nPcTraceMode != 2; }

  int m_bShowAddress = 0;
  int m_bShowAttribute = 0;
  int m_bShowCode = 0;
  int m_bVectorAsData = 0;
  int m_nPcTraceMode = -1;
  int m_bNoTraceOnForceBreak = 0;

  DECLARE_MESSAGE_MAP()

 private:
  void applyRules();
};
