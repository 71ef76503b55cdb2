// The controls' area of a form view: a panel filling the child frame's client area with
// the template's controls laid out as in a dialog. A context menu asked for over the
// form or one of its controls (the right button, the menu key, Shift+F10) goes to the
// view, at the mouse or, from the keyboard, at the form's top-left corner.
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/weakref.h>

#include <map>

#include "WxBoundary.h"
#include "WxControls.h"
#include "WxDrawing.h"
#include "platform/ui/FormView.h"

namespace {

class CWxFormPeer : public CFormPeer {
 public:
  CWxFormPeer(CFormView* view, const DialogDef& def, wxWindow* area) : m_pView(view) {
    auto* panel = new wxPanel(area);
    m_panel = panel;
    panel->SetSizer(BuildTemplateControls(panel, def, &m_controls));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(panel, 1, wxEXPAND);
    area->SetSizer(sizer);
    area->Layout();
    panel->Bind(wxEVT_CONTEXT_MENU, &CWxFormPeer::OnContextMenu, this);
  }
  ~CWxFormPeer() override {
    if (m_panel) m_panel->Unbind(wxEVT_CONTEXT_MENU, &CWxFormPeer::OnContextMenu, this);
  }
  std::unique_ptr<CControlPeer> CreateControlPeer(UINT id, CWnd* control) override {
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : CreateToolkitControlPeer(it->second, control);
  }
  UINT TrackPopupMenu(const CMenu& menu, POINT screen) override {
    if (!m_panel) return 0;
    const wxPoint at = screen.x == -1 && screen.y == -1 ? wxPoint(0, 0) : m_panel->ScreenToClient(wxPoint(screen.x, screen.y));
    return ShowPopupMenu(m_panel, menu, at);
  }

 private:
  void OnContextMenu(wxContextMenuEvent& event) {
    const wxPoint at = event.GetPosition();
    const bool keyboard = at == wxDefaultPosition;
    m_pView->OnContextMenu(m_pView, keyboard ? CPoint(-1, -1) : CPoint(at.x, at.y));
  }

  CFormView* m_pView;
  wxWeakRef<wxPanel> m_panel;
  std::map<unsigned, wxWindow*> m_controls;
};

}  // namespace

std::unique_ptr<CFormPeer> CreateToolkitFormPeer(CFormView* view, const DialogDef& def, wxWindow* area) {
  return std::make_unique<CWxFormPeer>(view, def, area);
}
