// The memory windows' "Properties": display format (hex, ASCII, both), bytes per row
// from 8 to 32 with a spin whose arrows step by two, and (data, physical segments) the
// reverse order of a row. The real-time RAM monitor's has the monitored segment in place
// of format and order, and switches the monitor to it on OK.
#pragma once

#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/SpinButton.h"

class CMemoryPropertyDialog : public CDialog {
 public:
  enum {
    IDC_HEX = 1419,
    IDC_ASCII = 1193,
    IDC_HEX_ASCII = 1191,
    IDC_REVERSE = 1349,
    IDC_WIDTH = 1345,
    IDC_SPIN = 1346,
  };
  static constexpr int kNarrowest = 8;
  static constexpr int kWidest = 32;

  // The width after an arrow: the spin moved from `before` to `now`; a move of one (an
  // arrow) goes one step further the same way, within 8 to 32; anything else stays.
  static int StepWidth(int before, int now);
  // A typed width outside 8 to 32 is taken at the nearer bound.
  static int ClampWidth(int width);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnDeltaPosWidth(NMHDR* header, LRESULT* result);
  void OnChangeWidth();

  int m_nFormat = 0;   // 0 hex, 1 ASCII, 2 hex and ASCII
  int m_bReverse = 0;  // data and physical segments
  int m_nWidth = 16;
  CEdit m_editWidth;
  CSpinButtonCtrl m_spinWidth;

  DECLARE_MESSAGE_MAP()

 protected:
  CMemoryPropertyDialog(UINT idd, bool hasReverse) : CDialog(idd, nullptr), m_bHasReverse(hasReverse) {}
  // The controls beside the width: the format radios and the reverse box.
  virtual void ExchangeChoices(CDataExchange* pDX);
  // Asked on OK once the width is read: FALSE keeps the dialog open.
  virtual BOOL AcceptChoices() { return TRUE; }

 private:
  bool m_bHasReverse;
  bool m_bInitialised = false;
  int m_nPositionBefore = 0;
};

class CCodePropertyDialog : public CMemoryPropertyDialog {
 public:
  enum { IDD = 148 };
  CCodePropertyDialog() : CMemoryPropertyDialog(IDD, false) {}
};

class CDataPropertyDialog : public CMemoryPropertyDialog {
 public:
  enum { IDD = 169 };
  CDataPropertyDialog() : CMemoryPropertyDialog(IDD, true) {}
};

class CGeneralPropertyDialog : public CMemoryPropertyDialog {
 public:
  enum { IDD = 240 };
  CGeneralPropertyDialog() : CMemoryPropertyDialog(IDD, true) {}
};

// The real-time RAM monitor's "Properties": bytes per row and the segment (0 to 7), which
// OK selects in the application whether or not it changed; a segment without data RAM
// is refused with 7204 and the dialog stays open.
class CRealTimeRamPropertyDialog : public CMemoryPropertyDialog {
 public:
  enum { IDD = 328, IDC_SEGMENT = 1362, IDC_SEGMENT_SPIN = 1348 };
  static constexpr int kLastSegment = 7;
  CRealTimeRamPropertyDialog(int width, BYTE segment) : CMemoryPropertyDialog(IDD, false), m_nSegment(segment) {
    m_nWidth = width;
  }
  BOOL OnInitDialog() override;
  // The segment selected in the application: FALSE with 7204 when it has no data RAM.
  BOOL SelectSegment(int segment);

  int m_nSegment;
  CEdit m_editSegment;
  CSpinButtonCtrl m_spinSegment;

 protected:
  void ExchangeChoices(CDataExchange* pDX) override;
  BOOL AcceptChoices() override;
};
