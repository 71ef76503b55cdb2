// The controls' area of a form view: a panel filling the child frame's client area with
// the template's controls laid out as in a dialog.
#include <wx/panel.h>
#include <wx/sizer.h>

#include <map>

#include "WxBoundary.h"
#include "WxControls.h"
#include "platform/ui/FormView.h"

namespace {

class CWxFormPeer : public CFormPeer {
 public:
  CWxFormPeer(const DialogDef& def, wxWindow* area) {
    auto* panel = new wxPanel(area);
    panel->SetSizer(BuildTemplateControls(panel, def, &m_controls));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(panel, 1, wxEXPAND);
    area->SetSizer(sizer);
    area->Layout();
  }
  std::unique_ptr<CControlPeer> CreateControlPeer(UINT id, CWnd* control) override {
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : CreateToolkitControlPeer(it->second, control);
  }

 private:
  std::map<unsigned, wxWindow*> m_controls;
};

}  // namespace

std::unique_ptr<CFormPeer> CreateToolkitFormPeer(const DialogDef& def, wxWindow* area) {
  return std::make_unique<CWxFormPeer>(def, area);
}
