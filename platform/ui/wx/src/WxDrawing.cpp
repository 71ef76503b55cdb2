#include "WxDrawing.h"

#include <wx/fontenum.h>
#include <wx/menu.h>
#include <wx/window.h>

#include <cstdlib>
#include <map>

#include "WxBoundary.h"

namespace {

bool installed(const wxString& face) {
  static std::map<wxString, bool> known;
  auto it = known.find(face);
  if (it == known.end()) it = known.emplace(face, wxFontEnumerator::IsValidFacename(face)).first;
  return it->second;
}

// The Japanese fixed-pitch face the settings name, and the installed faces that stand in
// for it, best first.
const char* const kJapaneseFixedFace = "\xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF";
const char* const kJapaneseMonospaceFaces[] = {"Noto Sans Mono CJK JP", "IPAGothic", "VL Gothic", "TakaoGothic",
                                               "Noto Sans CJK JP"};

wxString faceFor(const char* name) {
  const wxString face = wxString::FromUTF8(name);
  if (face.empty()) return {};
  if (installed(face)) return face;
  if (std::string(name) != kJapaneseFixedFace) return {};
  for (const char* candidate : kJapaneseMonospaceFaces)
    if (installed(candidate)) return candidate;
  return {};
}

std::function<UINT(const wxMenu&)>& popupAnswer() {
  static std::function<UINT(const wxMenu&)> answer;
  return answer;
}

}  // namespace

wxFont FontOf(const LOGFONT& lf) {
  const int pixels = std::abs(static_cast<int>(lf.lfHeight));
  wxFontInfo info = pixels ? wxFontInfo(wxSize(0, pixels)) : wxFontInfo();
  const wxString face = faceFor(lf.lfFaceName);
  if (!face.empty())
    info.FaceName(face);
  else
    info.Family(wxFONTFAMILY_TELETYPE);
  if (lf.lfWeight >= 700) info.Bold();
  if (lf.lfItalic) info.Italic();
  return wxFont(info);
}

UINT ShowPopupMenu(wxWindow* window, const CMenu& model, const wxPoint& at) {
  wxMenu menu;
  for (int i = 0; i < model.GetMenuItemCount(); ++i) {
    const UINT state = model.GetMenuState(static_cast<UINT>(i), MF_BYPOSITION);
    if (state & MF_SEPARATOR) {
      menu.AppendSeparator();
      continue;
    }
    const UINT id = model.GetMenuItemID(i);
    wxMenuItem* item = menu.Append(NativeCommandId(id), wxString::FromUTF8(model.GetMenuString(static_cast<UINT>(i), MF_BYPOSITION).str()));
    item->Enable(!(state & (MF_GRAYED | MF_DISABLED)));
  }
  if (popupAnswer()) return popupAnswer()(menu);
  const int chosen = window->GetPopupMenuSelectionFromUser(menu, at);
  return chosen == wxID_NONE ? 0 : CommandIdOfNative(chosen);
}

void SetPopupMenuAnswer(std::function<UINT(const wxMenu&)> answer) {
  popupAnswer() = std::move(answer);
}
