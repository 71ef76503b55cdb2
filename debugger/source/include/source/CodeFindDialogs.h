// The Find dialogs of the code windows, "Find String" (source 152, disassembly 25829),
// with the search history of their profile section, and "Finding matches" (25830), which
// the disassembly search shows while it runs. Each Find dialog class remembers its check
// boxes and the last direction until the program ends.
#pragma once

#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "source/CodeFind.h"

class CCodeFindDialog : public CDialog {
 public:
  enum { IDC_TEXT = 1487, IDC_MATCH_CASE = 1493, IDC_WHOLE_WORD = 1071, IDC_FIND_NEXT = 5, IDC_FIND_PREVIOUS = 6 };
  // What a dialog class keeps between its dialogs.
  struct Memory {
    int bMatchCase = 0;
    int bWholeWord = 0;
    int nDirection = 1;
  };

  CCodeFindDialog(UINT templateId, const char* section, Memory& memory, CWnd* parent);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnFindNext();
  void OnFindPrevious();
  // The confirmed search as the window runs it.
  FindRequest Request() const;
  // The text at the top of the list (once), the first entries written to the profile.
  void SaveSearchHistory();

  CComboBox m_comboText;
  CString m_strText;
  int m_bMatchCase = 0;
  int m_bWholeWord = 0;

  DECLARE_MESSAGE_MAP()

 private:
  void confirm(int direction);

  const char* m_section;
  Memory& m_memory;
};

class CSrcFindDialog : public CCodeFindDialog {
 public:
  enum { IDD = 152 };
  explicit CSrcFindDialog(CWnd* parent) : CCodeFindDialog(IDD, kSourceSearchSection, s_memory, parent) {}

 private:
  static Memory s_memory;
};

class CDasmFindDialog : public CCodeFindDialog {
 public:
  enum { IDD = 25829 };
  explicit CDasmFindDialog(CWnd* parent) : CCodeFindDialog(IDD, kDasmSearchSection, s_memory, parent) {}

 private:
  static Memory s_memory;
};

// Modeless; Stop and the close box end the search (the application's finding flag) and
// close the dialog's window. The search that made the dialog deletes it.
class CFindingDialog : public CDialog {
 public:
  enum { IDD = 25830, IDC_STOP = 1050 };
  CFindingDialog() : CDialog(IDD, nullptr) {}

  BOOL OnInitDialog() override;
  void OnStop();
  void OnCancel() override;

  DECLARE_MESSAGE_MAP()
};
