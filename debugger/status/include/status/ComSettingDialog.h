// "Target Settings" at start-up: the target chips that have both a device definition and
// a target information file, and the target kinds that the chosen chip's target
// information offers. OK (and Update, which asks for the maintenance frame too) stores
// the choice in the application and in the profile's "Settings".
#pragma once

#include <string>
#include <vector>

#include "platform/ui/Dialog.h"

class CComSettingDialog : public CDialog {
 public:
  enum {
    IDD = 321,
    IDC_CHIP_LABEL = 1607,
    IDC_CHIP = 1190,
    IDC_ICE_LABEL = 1608,
    IDC_ICE = 1191,
    IDC_SHOW_NEXT_TIME = 1099,
    IDC_UPDATE = 3,
    IDC_HELP = 9,
  };
  explicit CComSettingDialog(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnSelChangeTargetChip();
  void OnSelChangeTargetIce() { OnSelChangeTargetChip(); }
  void OnOK() override;
  void OnUpdate();
  void OnHelp();

  // The target information folder as the dialog looks for it (the message when there
  // is none); ends in a separator.
  void FindTrgFolder();

  int m_bPrefixRemoved = 0;
  int m_bShowNextTime = 0;
  CString m_strChipName;
  std::string m_strTrgFolder;
  int m_bAshling = 0;
  int m_bUpdateRequest = 0;
  std::vector<std::string> m_DclFiles;
  CComboBox m_cbChip;
  CComboBox m_cbIce;

  DECLARE_MESSAGE_MAP()

 private:
  void ListChips();
  void PreselectChip();
  void ReadChipTargetInformation(const std::string& path);
  int KindListIndex() const;
  void FillKindList(int index);
};

// The target kind and the emulator name of a kind entry ("Pv. ICE" is kind 3 when the
// chip's target information enables the Ashling emulator); kind 4 with the name left as
// it is for any other text.
struct TargetKindChoice {
  int kind;
  CString name;
};
TargetKindChoice TargetKindOfEntry(const CString& entry, BOOL ashling, const CString& currentName);
