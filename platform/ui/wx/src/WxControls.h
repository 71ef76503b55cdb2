// The toolkit's controls of dialog templates, for dialogs and form views alike: the
// widget of each template control, the sizer layout of a template, and the peer that
// keeps a control object and its widget in step (the object's state shown, the user's
// actions reported to the object, never the program's own changes).
#pragma once

#include <map>
#include <memory>

class CControlPeer;
class CWnd;
class wxSizer;
class wxWindow;
struct DialogDef;

// Makes the widgets of the template's controls as children of the parent and lays them
// out: rows from top to bottom (a group box frames the other controls of its row), the
// push buttons in a row at the foot, or in their own rows (a property page, whose foot
// is its sheet's). The widgets of controls with an id go into byId.
wxSizer* BuildTemplateControls(wxWindow* parent, const DialogDef& def, std::map<unsigned, wxWindow*>* byId,
                               bool buttonsInRows = false);
// The controls' area of a form view in a child frame's client area.
class CFormPeer;
class CFormView;
std::unique_ptr<CFormPeer> CreateToolkitFormPeer(CFormView* view, const DialogDef& def, wxWindow* area);
// The peer of a control object over its widget.
std::unique_ptr<CControlPeer> CreateToolkitControlPeer(wxWindow* widget, CWnd* control);
