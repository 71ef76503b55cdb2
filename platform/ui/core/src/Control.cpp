#include "platform/ui/Control.h"

#include <cctype>

#include "platform/Path.h"

IMPLEMENT_DYNAMIC(CControl, CWnd)

void CControl::Changed() {
  if (CControlPeer* peer = ControlPeer()) peer->Refresh();
}

BOOL CControl::NotifyOwner(UINT code) { return m_pOwner ? m_pOwner->OnControlCode(m_nID, code) : FALSE; }

LRESULT CControl::SendNotify(UINT code, NMHDR* hdr) {
  hdr->hwndFrom = this;
  hdr->idFrom = m_nID;
  hdr->code = code;
  LRESULT result = 0;
  if (m_pOwner) m_pOwner->OnControlNotify(m_nID, hdr, &result);
  return result;
}

void CControl::SetFont(const LOGFONT& font) {
  m_font = font;
  m_bFontSet = TRUE;
  if (CControlPeer* peer = ControlPeer()) peer->SetFont(font);
}

void CControl::SetFocus() {
  if (CControlPeer* peer = ControlPeer()) peer->SetFocus();
  OnUserFocus();
}

void CControl::OnUserFocus() {
  if (m_pOwner) m_pOwner->OnControlFocus(this);
}

namespace {

bool lessNoCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::tolower(x) < std::tolower(y);
  });
}

}  // namespace

int SortedPlaceNoCase(int count, const CString& text, const std::function<CString(int)>& textOf) {
  int place = 0;
  while (place < count && !lessNoCase(text.str(), textOf(place).str())) ++place;
  return place;
}

int FindTextNoCase(int count, int startAfter, const CString& text, const std::function<CString(int)>& textOf) {
  if (count <= 0) return -1;
  int first = startAfter < 0 || startAfter >= count ? 0 : startAfter + 1;
  for (int n = 0; n < count; ++n) {
    int row = (first + n) % count;
    if (platform::equalsNoCase(textOf(row).str(), text.str())) return row;
  }
  return -1;
}
