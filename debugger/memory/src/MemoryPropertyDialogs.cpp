/*
 * Runs the property dialogs in which the user picks format, byte order and row width, or a RAM
 * segment in the derived dialog. The base class handles the width and calls two overridable steps:
 * ExchangeChoices for the remaining controls and AcceptChoices before closing. The spin and the
 * edit field show the same number, and OnInitDialog must set both before changes are acted on.
 */
#include "memory/MemoryPropertyDialogs.h"

#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"

#include <algorithm>
#include <cstdlib>
#include <string>

BEGIN_MESSAGE_MAP(CMemoryPropertyDialog, CDialog)
  ON_NOTIFY(UDN_DELTAPOS, CMemoryPropertyDialog::IDC_SPIN, OnDeltaPosWidth)
  ON_EN_CHANGE(CMemoryPropertyDialog::IDC_WIDTH, OnChangeWidth)
END_MESSAGE_MAP()

int CMemoryPropertyDialog::ClampWidth(int width) { return std::clamp(width, kNarrowest, kWidest); }

// Stretches a single spin step to two: 8 to 9 becomes 10, and 10 to 9 becomes 8. A larger jump,
// such as a typed number, is left as it is. The clamp holds the stretched step inside the limits.
int CMemoryPropertyDialog::StepWidth(int before, int now) {
  if (now - before == 1) return ClampWidth(now + 1);
  if (before - now == 1) return ClampWidth(now - 1);
  return now;
}

void CMemoryPropertyDialog::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_WIDTH, m_editWidth);
  DDX_Control(pDX, IDC_SPIN, m_spinWidth);
  ExchangeChoices(pDX);
}

void CMemoryPropertyDialog::ExchangeChoices(CDataExchange* pDX) {
  DDX_Radio(pDX, IDC_HEX, m_nFormat);
  // Exchanged only if the dialog has the check box.
  if (m_bHasReverse) DDX_Check(pDX, IDC_REVERSE, m_bReverse);
}

BOOL CMemoryPropertyDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_spinWidth.SetRange32(kNarrowest, kWidest);
  m_spinWidth.SetPos32(m_nWidth);
  m_editWidth.SetWindowText(std::to_string(m_spinWidth.GetPos32()).c_str());
  m_nPositionBefore = m_spinWidth.GetPos32();
  // Set last, because filling the edit field above raises its change notification, which
  // OnChangeWidth must ignore until then.
  m_bInitialised = true;
  return TRUE;
}

void CMemoryPropertyDialog::OnDeltaPosWidth(NMHDR*, LRESULT* result) {
  // This notification arrives before the spin moves, so the old position can still be noted for
  // OnChangeWidth to compare.
  m_nPositionBefore = m_spinWidth.GetPos32();
  // Zero lets the spin carry out the move.
  if (result) *result = 0;
}

void CMemoryPropertyDialog::OnChangeWidth() {
  if (!m_bInitialised) return;
  const int now = m_spinWidth.GetPos32();
  const int stepped = StepWidth(m_nPositionBefore, now);
  // Stored before the text is set: SetWindowText raises the same notification again, which then
  // finds no difference and stops.
  m_nPositionBefore = stepped;
  if (stepped == now) return;
  m_spinWidth.SetPos32(stepped);
  m_editWidth.SetWindowText(std::to_string(stepped).c_str());
}

void CMemoryPropertyDialog::OnOK() {
  UpdateData(TRUE);
  // A typed width counts, taken into the range; the spin's own position otherwise.
  const CString typed = m_editWidth.GetWindowText();
  // Text that is no number reads as 0 and is clamped to the narrowest width.
  m_nWidth = typed.IsEmpty() ? m_spinWidth.GetPos32() : ClampWidth(std::atoi(typed.GetString()));
  // The dialog stays open if a derived class refuses its choices.
  if (AcceptChoices()) CDialog::OnOK();
}

BOOL CRealTimeRamPropertyDialog::OnInitDialog() {
  CMemoryPropertyDialog::OnInitDialog();
  m_spinSegment.SetRange32(0, kLastSegment);
  m_spinSegment.SetPos32(m_nSegment);
  m_editSegment.SetWindowText(std::to_string(m_spinSegment.GetPos32()).c_str());
  return TRUE;
}

// Replaces the format and reverse controls, which this dialog does not exchange. The width
// controls are still attached, since DoDataExchange in the base does that before calling here.
void CRealTimeRamPropertyDialog::ExchangeChoices(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_SEGMENT, m_editSegment);
  DDX_Control(pDX, IDC_SEGMENT_SPIN, m_spinSegment);
}

// The segment is put into effect while the dialog is still open. If that fails, the focus returns
// to the segment field and FALSE keeps the dialog up for another try.
BOOL CRealTimeRamPropertyDialog::AcceptChoices() {
  const CString typed = m_editSegment.GetWindowText();
  m_nSegment = typed.IsEmpty() ? m_spinSegment.GetPos32() : std::clamp(std::atoi(typed.GetString()), 0, kLastSegment);
  if (SelectSegment(m_nSegment)) return TRUE;
  GotoDlgCtrl(&m_editSegment);
  return FALSE;
}

BOOL CRealTimeRamPropertyDialog::SelectSegment(int segment) {
  if (GetNqBaseApp()->SetRealTimeRamSegment(static_cast<BYTE>(segment))) return TRUE;
  GetNqBaseApp()->ShowMessageId(IDS_NO_DATA_AREA_IN_SEGMENT, MB_ICONSTOP | MB_SYSTEMMODAL, static_cast<UINT>(-1));
  return FALSE;
}
