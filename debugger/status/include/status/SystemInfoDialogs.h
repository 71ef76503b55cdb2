// "System Information" of each target family: what start-up and the target layer learnt
// of the chip, the emulator, its files and the link. The dialogs send nothing.
#pragma once

#include <initializer_list>

#include "platform/ui/Dialog.h"

// The fields the three dialogs share, by control id.
class CSystemInfoBase : public CDialog {
  DECLARE_DYNAMIC(CSystemInfoBase)
 public:
  enum {
    IDC_CHIP = 1125,
    IDC_ICE_TYPE = 1131,
    IDC_HW_VERSION = 1134,
    IDC_FW_VERSION = 1139,
    IDC_TCD_FILE = 1144,
    IDC_TCD_VERSION = 1148,
    IDC_DCL_FILE = 1152,
    IDC_DCL_VERSION = 1155,
    IDC_COMM_MODE = 1153,
    IDC_BAUD_RATE = 1158,
    IDC_SERIAL_PORT = 1162,
    IDC_ICE_ID = 1322,
    IDC_QOV_VERSION = 1323,
    IDC_QOV_CORE = 1324,
    IDC_PROJECT = 1609,
  };
  void DoDataExchange(CDataExchange* pDX) override;

  CString m_strChip, m_strIceType, m_strHwVersion, m_strFwVersion, m_strTcdFile, m_strTcdVersion, m_strDclFile,
      m_strDclVersion, m_strCommMode, m_strBaudRate, m_strSerialPort, m_strIceId, m_strQovVersion, m_strQovCore,
      m_strProject;

 protected:
  CSystemInfoBase(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}
  // The chip's device definition file and version, and the project file.
  void ShowFiles();
  void Disable(std::initializer_list<int> ids);
};

class CSystemInfoDialog : public CSystemInfoBase {
 public:
  enum { IDD = 163 };
  explicit CSystemInfoDialog(CWnd* parent = nullptr) : CSystemInfoBase(IDD, parent) {}
  BOOL OnInitDialog() override;
};

class CSystemInfoQovDialog : public CSystemInfoBase {
 public:
  enum { IDD = 25864 };  // 164 is the start-up mode dialog's
  explicit CSystemInfoQovDialog(CWnd* parent = nullptr) : CSystemInfoBase(IDD, parent) {}
  BOOL OnInitDialog() override;
};

class CSystemInfoVamroDialog : public CSystemInfoBase {
  DECLARE_DYNAMIC(CSystemInfoVamroDialog)
 public:
  enum { IDD = 165 };
  explicit CSystemInfoVamroDialog(CWnd* parent = nullptr) : CSystemInfoBase(IDD, parent) {}
  BOOL OnInitDialog() override;
};

// Help > System information: the board's dialog in a debug mode other than 0, else the
// on-chip emulator's on kind 5, else the one of the in-circuit emulators and the simulator.
void OpenSystemInfoDialog();
