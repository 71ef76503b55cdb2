// The Communications parameters page of the Environment settings sheet: how the debugger
// reaches an in-circuit emulator (the serial rate, the COM port, a high-speed serial
// card; the link kind is shown only) and two choices for the next start. Apply stores the
// choices and, for a serial link, links again at once at the new rate and port; when the
// new link does not answer it says so and keeps the new settings, so that the next start
// or another Apply on this page can mend a wrong rate.
#pragma once

#include "platform/ui/PropertySheet.h"

constexpr UINT IDD_PROPERTY_COMMUNICATIONS = 25902;

class CPropertyBaudrateDialog : public CPropertyPage {
  DECLARE_DYNAMIC(CPropertyBaudrateDialog)
 public:
  CPropertyBaudrateDialog() : CPropertyPage(IDD_PROPERTY_COMMUNICATIONS) {}
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnApply() override;

  void OnHiSpeedCard();
  void OnComPort() { EnableSerialControls(true); }
  void OnUsbPort() { EnableSerialControls(false); }
  void OnComDialogAtStart();
  void OnListChanged();

  int m_nLinkKind = 0;  // 0 COM, 1 USB
  CString m_strBaudrate;
  CString m_strPort;
  int m_bHiSpeedCard = 0;
  int m_bComDialogAtStart = 0;
  int m_bNoTargetDialog = 0;
  CComboBox m_comboBaudrate;
  CComboBox m_comboPort;

  DECLARE_MESSAGE_MAP()

 private:
  void EnableSerialControls(bool enable);
  void FillBaudrates();
};
