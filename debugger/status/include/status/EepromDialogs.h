// The EEPROM dialogs: "EEPROM settings" (the areas of the EEPROM from which the program may
// not execute, and the AP-ROM access switch), "Add EEPROM execution prohibition area" and
// "Adjust EEPROM write time". Each reads the emulator's state when it opens and writes it
// on OK through the target layer.
#pragma once

#include <vector>

#include "platform/ui/Dialog.h"
#include "target/TargetAddress.h"

// An area of whole 128-byte blocks, linear addresses, both ends inclusive.
struct EepromArea {
  DWORD start = 0;
  DWORD end = 0;
  friend bool operator==(const EepromArea&, const EepromArea&) = default;
};
// "01:0000H - 01:007FH".
CString EepromAreaText(const EepromArea& area);
// The area merged into the list (sorted, areas apart): an area inside a listed one
// changes nothing (false); one that overlaps takes in the areas it touches, and the
// areas inside it go; one that only borders an area stays apart.
bool MergeEepromArea(std::vector<EepromArea>& areas, EepromArea added);

class CEepromExeAdrsAddDialog : public CDialog {
 public:
  enum { IDD = 168, IDC_START = 1604, IDC_END = 1605 };
  explicit CEepromExeAdrsAddDialog(CWnd* parent = nullptr) : CDialog(IDD, parent) {}
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  // OK's checks on the texts; TRUE with the area of whole blocks in m_Start, m_End.
  BOOL Accept(const CString& start, const CString& end);

  CComboBox m_cbStart, m_cbEnd;
  CString m_strStart, m_strEnd;
  CGeneralAddress m_Start, m_End;
};

class CEepromSettingDialog : public CDialog {
 public:
  enum { IDD = 166, IDC_GROUP = 1610, IDC_LIST = 1180, IDC_ADD = 1611, IDC_RELEASE = 1043, IDC_RELEASE_ALL = 1049,
         IDC_PROHIBIT = 1079 };
  explicit CEepromSettingDialog(CWnd* parent = nullptr) : CDialog(IDD, parent) {}
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnAdd();
  // What Add does once its dialog gave the area.
  void AddArea(const EepromArea& area);
  void OnRelease();
  void OnReleaseAll();
  void OnItemChangedList(NMHDR*, LRESULT* result);

  CListCtrl m_lcAreas;
  int m_bProhibit = 0;
  // The areas the list shows, in address order.
  std::vector<EepromArea> m_Areas;

  DECLARE_MESSAGE_MAP()

 private:
  void showAreas();
  void enable(int id, BOOL on);
};

class CEepromWriteTimeDialog : public CDialog {
 public:
  enum { IDD = 170, IDC_SLIDER = 1597, IDC_VALUE = 1600 };
  explicit CEepromWriteTimeDialog(CWnd* parent = nullptr) : CDialog(IDD, parent) {}
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnSliderMoved();

  CSliderCtrl m_Slider;
  CString m_strValue;

  DECLARE_MESSAGE_MAP()
};

// Tool > EEPROM settings and Tool > Adjust EEPROM write time.
void OpenEepromSettingDialog();
void OpenEepromWriteTimeDialog();
