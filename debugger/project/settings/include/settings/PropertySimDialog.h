// The Simulation page of the Operation settings sheet (the simulator): the operating
// frequency of the simulated chip, which turns cycles into time, and the coverage
// measuring range. The texts are expressions in the scope of the program counter; Apply
// stores the three values only when all of them pass, else it names the first fault with
// the focus in its box.
#pragma once

#include "platform/ui/PropertySheet.h"

constexpr UINT IDD_PROPERTY_SIMULATION = 284;

class CPropertySimDialog : public CPropertyPage {
  DECLARE_DYNAMIC(CPropertySimDialog)
 public:
  CPropertySimDialog() : CPropertyPage(IDD_PROPERTY_SIMULATION) {}
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnApply() override;
  void OnChangeField() { SetModified(TRUE); }
  // The checks of Apply on the three texts; FALSE after the message, the focus in the box.
  BOOL AcceptTexts(DWORD scope, DWORD* frequency, DWORD* start, DWORD* end);

  CString m_strCoverageEnd;
  CString m_strCoverageStart;
  CString m_strFrequency;

  DECLARE_MESSAGE_MAP()

 private:
  BOOL refuse(int box, UINT messageId);
};

// A coverage address as the page shows it: "%XH", with a "0" before a leading letter.
CString CoverageAddressText(DWORD address);
