/*
 * Turns framework records into toolkit objects: a LOGFONT into a wxFont, a CMenu into a native
 * pop-up menu, a toolkit key code into a virtual key. The choice of a font runs from the face name
 * through a cache of installed faces to a fallback family. A pop-up is built afresh for each
 * showing; its commands travel as native ids and are turned back once the user has chosen. The
 * face cache and the pop-up answer are function statics that last as long as the program.
 */
#include "WxDrawing.h"

#include <wx/fontenum.h>
#include <wx/menu.h>
#include <wx/window.h>

#include <cstdlib>
#include <map>

#include "WxBoundary.h"
#include "platform/ui/Keys.h"

namespace {

// The toolkit is asked once per face and the answer kept, so a font installed while the program
// runs is not noticed for a face already looked up.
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

// An empty result tells FontOf to fall back on the fixed-pitch family; it comes from an empty name
// as well as from a face that is not installed.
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
  // The sign of the height is dropped, so -13 and 13 both ask for 13 pixels; 0 leaves the size to
  // the toolkit's default.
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

namespace {

// The native menu of a framework menu, its submenus and check marks too.
void fillPopup(wxMenu& menu, const CMenu& model) {
  for (int i = 0; i < model.GetMenuItemCount(); ++i) {
    const UINT state = model.GetMenuState(static_cast<UINT>(i), MF_BYPOSITION);
    const wxString text = wxString::FromUTF8(model.GetMenuString(static_cast<UINT>(i), MF_BYPOSITION).str());
    if (state & MF_SEPARATOR) {
      menu.AppendSeparator();
      continue;
    }
    wxMenuItem* item = nullptr;
    // A submenu is filled before it is appended; from then on the parent menu owns it.
    if (const CMenu* sub = model.GetSubMenu(i)) {
      auto* native = new wxMenu;
      fillPopup(*native, *sub);
      item = menu.AppendSubMenu(native, text);
    } else {
      const int id = NativeCommandId(model.GetMenuItemID(i));
      item = state & MF_CHECKED ? menu.AppendCheckItem(id, text) : menu.Append(id, text);
      if (state & MF_CHECKED) item->Check(true);
    }
    item->Enable(!(state & (MF_GRAYED | MF_DISABLED)));
  }
}

}  // namespace

UINT ShowPopupMenu(wxWindow* window, const CMenu& model, const wxPoint& at) {
  wxMenu menu;
  fillPopup(menu, model);
  // The answer is already a framework command, so it skips the translation that a native choice
  // needs below.
  if (popupAnswer()) return popupAnswer()(menu);
  const int chosen = window->GetPopupMenuSelectionFromUser(menu, at);
  return chosen == wxID_NONE ? 0 : CommandIdOfNative(chosen);
}

void SetPopupMenuAnswer(std::function<UINT(const wxMenu&)> answer) {
  popupAnswer() = std::move(answer);
}

WORD VirtualKeyOf(int key) {
  // Lower-case letters map to the capital, since a virtual key has one code per letter: 'c' gives
  // 'C'.
  if (key >= 'a' && key <= 'z') return static_cast<WORD>(key - 'a' + 'A');
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return static_cast<WORD>(key);
  if (key >= WXK_F1 && key <= WXK_F12) return static_cast<WORD>(VK_F1 + (key - WXK_F1));
  switch (key) {
    case WXK_BACK: return VK_BACK;
    case WXK_TAB: return VK_TAB;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: return VK_RETURN;
    case WXK_SHIFT: return VK_SHIFT;
    case WXK_CONTROL: return VK_CONTROL;
    case WXK_ALT: return VK_MENU;
    case WXK_ESCAPE: return VK_ESCAPE;
    case WXK_SPACE: return VK_SPACE;
    case WXK_PAGEUP: return VK_PRIOR;
    case WXK_PAGEDOWN: return VK_NEXT;
    case WXK_END: return VK_END;
    case WXK_HOME: return VK_HOME;
    case WXK_LEFT: return VK_LEFT;
    case WXK_UP: return VK_UP;
    case WXK_RIGHT: return VK_RIGHT;
    case WXK_DOWN: return VK_DOWN;
    case WXK_INSERT: return VK_INSERT;
    case WXK_DELETE: return VK_DELETE;
    case WXK_MENU:
    case WXK_WINDOWS_MENU: return VK_APPS;
    default: return 0;
  }
}
