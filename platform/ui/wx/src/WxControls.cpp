#include "WxControls.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/gauge.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <algorithm>

#include "WxBoundary.h"
#include "WxDrawing.h"
#include "platform/ui/ColorChooserButton.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Slider.h"

namespace {

wxString fromUtf8(const CString& text) { return wxString::FromUTF8(text.GetString()); }
std::string toUtf8(const wxString& text) { return std::string(text.utf8_str()); }
wxColour colourOf(COLORREF c) { return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The list box's widget: a report list of one column without a heading, so that rows
// take colours of their own and the column's width gives the horizontal extent.
class CWxListBox : public wxListCtrl {
 public:
  // A list box without selection holds one value: a cell one line high.
  CWxListBox(wxWindow* parent, UINT style)
      : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, style & LBS_NOSEL ? wxSize(44, 22) : wxSize(200, 120),
                   wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL | wxBORDER_SUNKEN) {
    InsertColumn(0, "");
  }
};

// The colour an owner-drawn button shows, framed.
wxBitmap SwatchBitmap(const wxColour& colour) {
  wxBitmap swatch(36, 14);
  wxMemoryDC dc(swatch);
  dc.SetPen(*wxBLACK_PEN);
  dc.SetBrush(wxBrush(colour));
  dc.DrawRectangle(0, 0, swatch.GetWidth(), swatch.GetHeight());
  dc.SelectObject(wxNullBitmap);
  return swatch;
}

// Whether the template's radio button at index i starts a group.
bool startsRadioGroup(const DialogDef& def, int i) {
  return (def.controls[i].style & WS_GROUP) || i == 0 || def.controls[i - 1].kind != ControlKind::Radio;
}

wxWindow* makeWidget(wxWindow* parent, const DialogDef& def, int i) {
  const DialogControlDef& c = def.controls[i];
  wxString text = fromUtf8(CString(c.text));
  switch (c.kind) {
    case ControlKind::Icon:
      return new wxStaticBitmap(parent, wxID_ANY, wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MESSAGE_BOX));
    case ControlKind::Button: {
      auto* button = new wxButton(parent, wxID_ANY, text);
      if ((c.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) button->SetDefault();
      // An owner-drawn button shows a swatch beside its text: its room is kept from the start.
      if ((c.style & BS_TYPEMASK) == BS_OWNERDRAW) button->SetBitmap(SwatchBitmap(*wxWHITE));
      return button;
    }
    case ControlKind::Check: return new wxCheckBox(parent, wxID_ANY, text);
    case ControlKind::Radio:
      return new wxRadioButton(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize,
                               startsRadioGroup(def, i) ? wxRB_GROUP : 0);
    case ControlKind::Group: return new wxStaticBox(parent, wxID_ANY, text);
    case ControlKind::Edit: {
      // A wide field shows a path of 60 average characters of the dialog's font whole.
      const int width = c.style & ES_NARROW ? 56 : c.style & ES_WIDE ? 60 * parent->GetCharWidth() : 160;
      return new wxTextCtrl(parent, wxID_ANY, text, wxDefaultPosition, wxSize(width, -1),
                            c.style & ES_READONLY ? wxTE_READONLY : 0);
    }
    case ControlKind::Combo:
      return new wxComboBox(parent, wxID_ANY, "", wxDefaultPosition, wxSize(160, -1), 0, nullptr,
                            (c.style & 0x3) == CBS_DROPDOWNLIST ? wxCB_READONLY : 0);
    case ControlKind::ListBox: return new CWxListBox(parent, c.style);
    case ControlKind::List:
      return new wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxSize(340, 230),
                            wxLC_REPORT | wxBORDER_SUNKEN | (c.style & LVS_SINGLESEL ? wxLC_SINGLE_SEL : 0));
    case ControlKind::Progress: return new wxGauge(parent, wxID_ANY, 100, wxDefaultPosition, wxSize(260, -1));
    case ControlKind::Spin: return new wxSpinButton(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    case ControlKind::Slider:
      return new wxSlider(parent, wxID_ANY, 0, 0, 100, wxDefaultPosition, wxSize(260, -1),
                          wxSL_HORIZONTAL | wxSL_AUTOTICKS | wxSL_TOP);
    case ControlKind::Tab: {
      auto* notebook = new wxNotebook(parent, wxID_ANY, wxDefaultPosition, wxSize(260, 70),
                                      c.style & TCS_BOTTOM ? wxNB_BOTTOM : wxNB_TOP);
      return notebook;
    }
    case ControlKind::Static: break;
  }
  return new wxStaticText(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, c.style & SS_RIGHT ? wxALIGN_RIGHT : 0);
}

// Lists take the height the window has to spare; they, one-line list boxes (a value's
// cell), bars and tab strips its width.
bool growsDown(const DialogControlDef& c) {
  return c.kind == ControlKind::List || (c.kind == ControlKind::ListBox && !(c.style & LBS_NOSEL));
}
bool grows(const DialogControlDef& c) {
  return growsDown(c) || c.kind == ControlKind::ListBox || c.kind == ControlKind::Progress || c.kind == ControlKind::Tab;
}

}  // namespace

namespace {

// Whether every row of the template is a label and one field (a form of values, a dialog
// of fields), or a check box alone: its labels then show as a column, each as wide as the
// widest, so that the fields start at one place.
bool labelsInColumn(const DialogDef& def) {
  std::map<int, std::vector<ControlKind>> rows;
  for (int i = 0; i < def.count; ++i)
    if (def.controls[i].kind != ControlKind::Button) rows[def.controls[i].row].push_back(def.controls[i].kind);
  int labelled = 0;
  for (const auto& [row, kinds] : rows) {
    if (kinds.size() == 1 && kinds[0] == ControlKind::Check) continue;
    if (kinds.size() != 2 || kinds[0] != ControlKind::Static || kinds[1] == ControlKind::Static ||
        kinds[1] == ControlKind::Group)
      return false;
    ++labelled;
  }
  return labelled >= 2;
}

void alignLabels(const std::vector<wxWindow*>& labels) {
  int widest = 0;
  for (wxWindow* label : labels) widest = std::max(widest, label->GetBestSize().x);
  for (wxWindow* label : labels) label->SetMinSize(wxSize(widest, -1));
}

}  // namespace

wxSizer* BuildTemplateControls(wxWindow* parent, const DialogDef& def, std::map<unsigned, wxWindow*>* byId,
                               bool buttonsInRows) {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  std::map<int, wxSizer*> rows;
  // A row with a group box is framed by it: the box comes first.
  for (int i = 0; i < def.count; ++i) {
    const DialogControlDef& c = def.controls[i];
    if (c.kind != ControlKind::Group || rows.count(c.row)) continue;
    wxWindow* box = makeWidget(parent, def, i);
    if (c.id != IDC_STATIC) (*byId)[c.id] = box;
    rows[c.row] = new wxStaticBoxSizer(static_cast<wxStaticBox*>(box), wxHORIZONTAL);
  }
  std::map<int, bool> placed, rowGrowsDown;
  std::vector<wxWindow*> labels;  // the first control of a row, when it is a label
  for (int i = 0; i < def.count; ++i) rowGrowsDown[def.controls[i].row] |= growsDown(def.controls[i]);
  for (int i = 0; i < def.count; ++i) {
    const DialogControlDef& c = def.controls[i];
    if (c.kind == ControlKind::Group) continue;
    wxWindow* window = makeWidget(parent, def, i);
    if (c.id != IDC_STATIC) (*byId)[c.id] = window;
    if (c.kind == ControlKind::Button && !buttonsInRows) {
      buttons->Add(window, 0, wxALL, 5);
      continue;
    }
    wxSizer*& row = rows[c.row];
    if (!row) row = new wxBoxSizer(wxHORIZONTAL);
    if (!placed[c.row] && c.kind == ControlKind::Static) labels.push_back(window);
    placed[c.row] = true;
    row->Add(window, grows(c) ? 1 : 0,
             wxRIGHT | (grows(c) ? static_cast<int>(wxEXPAND) : static_cast<int>(wxALIGN_CENTER_VERTICAL)), 6);
  }
  // Rows by their numbers, whatever order the template lists its controls in (radio
  // buttons of one group stand together in the list).
  for (auto& [number, row] : rows)
    if (placed[number]) sizer->Add(row, rowGrowsDown[number] ? 1 : 0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, 10);
  if (labelsInColumn(def)) alignLabels(labels);
  sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 6);
  return sizer;
}

namespace {

void CallSoonOnToolkit(std::function<void()> action) {
  if (wxTheApp)
    wxTheApp->CallAfter(std::move(action));
  else
    action();
}

// Keeps the control object and its widget in step. The widget may go before the peer
// (its window is destroyed by the toolkit), hence the weak reference.
class CWxControlPeer : public CControlPeer {
 public:
  CWxControlPeer(wxWindow* window, CWnd* control) : m_window(window), m_pControl(control) { BindEvents(); }
  ~CWxControlPeer() override {
    *m_alive = false;
    if (m_window) UnbindEvents();
  }

  wxWindow* Window() const { return m_window; }

  // --- CWndPeer.
  void SetWindowText(const CString& text) override {
    if (!m_window || dynamic_cast<wxStaticBitmap*>(m_window.get())) return;
    Pushing pushing(m_bPushing);
    if (auto* edit = dynamic_cast<wxTextCtrl*>(m_window.get())) {
      if (edit->GetValue() != fromUtf8(text)) edit->ChangeValue(fromUtf8(text));
      return;
    }
    if (auto* combo = dynamic_cast<wxComboBox*>(m_window.get())) {
      if (!combo->HasFlag(wxCB_READONLY) && combo->GetValue() != fromUtf8(text)) combo->ChangeValue(fromUtf8(text));
      return;
    }
    if (dynamic_cast<wxListCtrl*>(m_window.get()) || dynamic_cast<wxNotebook*>(m_window.get())) return;
    wxString label = fromUtf8(text);
    if (m_window->GetLabel() == label) return;
    m_window->SetLabel(label);
    // A label that grows takes the room it needs (inside a sheet's page too).
    m_window->InvalidateBestSize();
    if (wxWindow* top = wxGetTopLevelParent(m_window); top && top->GetSizer() && top->GetAutoLayout()) {
      top->Layout();
      if (wxWindow* parent = m_window->GetParent(); parent != top && parent->GetSizer()) parent->Layout();
    }
  }
  void ShowWindow(int nCmdShow) override {
    if (m_window) m_window->Show(nCmdShow != SW_HIDE);
  }
  void EnableWindow(BOOL enable) override {
    if (m_window) m_window->Enable(enable != 0);
  }

  // --- CControlPeer.
  int TextWidth(const CString& text) const override { return m_window ? m_window->GetTextExtent(fromUtf8(text)).x : 0; }
  void SetFocus() override {
    if (m_window) m_window->SetFocus();
  }
  BOOL GetControlRect(RECT* rect) const override {
    if (!m_window) return FALSE;
    wxRect r = m_window->GetRect();
    *rect = RECT{r.x, r.y, r.x + r.width, r.y + r.height};
    return TRUE;
  }
  void MoveControl(const RECT& r) override {
    if (m_window) m_window->SetSize(r.left, r.top, r.right - r.left, r.bottom - r.top);
  }
  BOOL AdjustRect(BOOL larger, RECT* rect) const override {
    auto* book = dynamic_cast<wxNotebook*>(m_window.get());
    if (!book || book->GetPageCount() == 0) return FALSE;
    // The frame around the pages, as the widget draws it now.
    const wxSize outer = book->GetSize();
    const wxRect page = book->GetPage(0)->GetRect();
    const int left = page.x, top = page.y, right = outer.x - page.GetRight() - 1, bottom = outer.y - page.GetBottom() - 1;
    const int sign = larger ? -1 : 1;
    rect->left += sign * left;
    rect->top += sign * top;
    rect->right -= sign * right;
    rect->bottom -= sign * bottom;
    return TRUE;
  }
  void EnsureVisible(int item) override {
    if (auto* list = dynamic_cast<wxListCtrl*>(m_window.get())) list->EnsureVisible(item);
  }
  void SetSelection(int start, int end) override {
    auto* edit = dynamic_cast<wxTextCtrl*>(m_window.get());
    if (!edit) return;
    edit->SetSelection(start, end);
    edit->ShowPosition(end);
  }
  void SetFont(const LOGFONT& font) override {
    if (m_window) m_window->SetFont(FontOf(font));
  }
  void Refresh() override {
    if (!m_window) return;
    Pushing pushing(m_bPushing);
    wxWindow* w = m_window;
    // Each object on the widget of its kind (a member bound to another kind shows nothing).
    auto* gauge = dynamic_cast<wxGauge*>(w);
    auto* list = dynamic_cast<wxListCtrl*>(w);
    auto* combo = dynamic_cast<wxComboBox*>(w);
    auto* edit = dynamic_cast<wxTextCtrl*>(w);
    auto* spin = dynamic_cast<wxSpinButton*>(w);
    auto* book = dynamic_cast<wxNotebook*>(w);
    auto* slider = dynamic_cast<wxSlider*>(w);
    if (auto* model = as<CProgressCtrl>(); model && gauge) RefreshGauge(gauge, *model);
    if (auto* model = as<CListCtrl>(); model && list) RefreshList(list, *model);
    if (auto* model = as<CListBox>(); model && list) RefreshListBox(list, *model);
    if (auto* model = as<CComboBox>(); model && combo) RefreshCombo(combo, *model);
    if (auto* model = as<CEdit>(); model && edit) RefreshEdit(edit, *model);
    if (auto* model = as<CSpinButtonCtrl>(); model && spin) RefreshSpin(spin, *model);
    if (auto* model = as<CTabCtrl>(); model && book) RefreshTabs(book, *model);
    if (auto* model = as<CSliderCtrl>(); model && slider) RefreshSlider(slider, *model);
    if (auto* button = dynamic_cast<CButton*>(m_pControl)) RefreshButton(*button);
  }

 private:
  struct Pushing {
    explicit Pushing(bool& flag) : m_flag(flag), m_was(flag) { flag = true; }
    ~Pushing() { m_flag = m_was; }
    bool& m_flag;
    bool m_was;
  };

  // The program's change of the object, shown on the widget.
  static void RefreshGauge(wxGauge* gauge, const CProgressCtrl& bar) {
    int lower = 0, upper = 0;
    bar.GetRange(lower, upper);
    gauge->SetRange(std::max(upper - lower, 1));
    gauge->SetValue(bar.GetPos() - lower);
  }
  static void RefreshList(wxListCtrl* list, const CListCtrl& model) {
    const auto& columns = model.Columns();
    const auto& rows = model.Rows();
    // The same shape keeps the widget's rows (and where it is scrolled to).
    bool sameShape = list->GetColumnCount() == static_cast<int>(columns.size()) &&
                     list->GetItemCount() == static_cast<int>(rows.size());
    if (!sameShape) {
      list->ClearAll();
      for (std::size_t c = 0; c < columns.size(); ++c)
        list->InsertColumn(static_cast<long>(c), fromUtf8(columns[c].heading),
                           columns[c].format == LVCFMT_RIGHT ? wxLIST_FORMAT_RIGHT : wxLIST_FORMAT_LEFT, columns[c].width);
      for (std::size_t r = 0; r < rows.size(); ++r) list->InsertItem(static_cast<long>(r), "");
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
      long item = static_cast<long>(r);
      for (std::size_t c = 0; c < rows[r].texts.size() && c < std::max<std::size_t>(columns.size(), 1); ++c)
        if (list->GetItemText(item, static_cast<int>(c)) != fromUtf8(rows[r].texts[c]))
          list->SetItem(item, static_cast<int>(c), fromUtf8(rows[r].texts[c]));
      long state = (rows[r].state & LVIS_SELECTED ? wxLIST_STATE_SELECTED : 0) |
                   (rows[r].state & LVIS_FOCUSED ? wxLIST_STATE_FOCUSED : 0);
      if (list->GetItemState(item, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED) != state)
        list->SetItemState(item, state, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }
  }
  static void RefreshListBox(wxListCtrl* list, const CListBox& model) {
    list->DeleteAllItems();
    int widest = 0;
    for (int r = 0; r < model.GetCount(); ++r) {
      long item = list->InsertItem(r, fromUtf8(model.Rows()[r].text));
      widest = std::max(widest, list->GetTextExtent(fromUtf8(model.Rows()[r].text)).x + 8);
      COLORREF text = 0, back = 0;
      if (model.RowColors(r, &text, &back)) {
        list->SetItemTextColour(item, colourOf(text));
        list->SetItemBackgroundColour(item, colourOf(back));
      }
      if (r == model.GetCurSel()) list->SetItemState(item, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
    // The rows scroll across the extent; without one, across the widest row.
    int extent = model.GetHorizontalExtent() ? model.GetHorizontalExtent() : widest;
    list->SetColumnWidth(0, std::max(extent, list->GetClientSize().x));
  }
  static void RefreshCombo(wxComboBox* combo, const CComboBox& model) {
    wxArrayString items;
    for (const CString& item : model.Items()) items.Add(fromUtf8(item));
    bool sameEntries = combo->GetCount() == items.size();
    for (unsigned i = 0; sameEntries && i < items.size(); ++i) sameEntries = combo->GetString(i) == items[i];
    if (!sameEntries) combo->Set(items);
    if (model.GetCurSel() >= 0 && combo->GetSelection() != model.GetCurSel())
      combo->SetSelection(model.GetCurSel());
    else if (model.GetCurSel() < 0 && !combo->HasFlag(wxCB_READONLY) && combo->GetValue() != fromUtf8(model.GetWindowText()))
      combo->ChangeValue(fromUtf8(model.GetWindowText()));
    if (!combo->HasFlag(wxCB_READONLY)) combo->SetMaxLength(static_cast<unsigned long>(model.GetLimitText()));
  }
  static void RefreshEdit(wxTextCtrl* edit, const CEdit& model) {
    // Typing the field refused shows its own text again.
    if (edit->GetValue() != fromUtf8(model.GetWindowText())) edit->ChangeValue(fromUtf8(model.GetWindowText()));
    edit->SetEditable(!model.IsReadOnly());
    edit->SetMaxLength(static_cast<unsigned long>(model.GetLimitText()));
  }
  static void RefreshSpin(wxSpinButton* spin, const CSpinButtonCtrl& model) {
    int lower = 0, upper = 0;
    model.GetRange32(lower, upper);
    spin->SetRange(std::min(lower, upper), std::max(lower, upper));
    spin->SetValue(model.GetPos32());
  }
  static void RefreshSlider(wxSlider* slider, const CSliderCtrl& model) {
    slider->SetRange(model.GetRangeMin(), model.GetRangeMax());
    slider->SetLineSize(model.GetLineSize());
    slider->SetTickFreq(model.GetTicFreq());
    if (slider->GetValue() != model.GetPos()) slider->SetValue(model.GetPos());
  }
  static void RefreshTabs(wxNotebook* notebook, const CTabCtrl& model) {
    const auto& tabs = model.Tabs();
    while (notebook->GetPageCount() > tabs.size()) notebook->DeletePage(notebook->GetPageCount() - 1);
    while (notebook->GetPageCount() < tabs.size()) notebook->AddPage(new wxPanel(notebook), "");
    for (std::size_t i = 0; i < tabs.size(); ++i) notebook->SetPageText(i, fromUtf8(tabs[i].text));
    if (model.GetCurSel() >= 0) notebook->ChangeSelection(static_cast<size_t>(model.GetCurSel()));
  }
  // A colour button shows its colour as a swatch beside its text.
  void RefreshColorButton(const CColorChooserButton& model) {
    if (auto* button = dynamic_cast<wxButton*>(m_window.get())) button->SetBitmap(SwatchBitmap(colourOf(model.GetColor())));
  }
  void RefreshButton(const CButton& model) {
    COLORREF text = 0, face = 0;
    if (auto* push = dynamic_cast<wxButton*>(m_window.get()); push && model.ButtonColors(&text, &face)) {
      push->SetForegroundColour(colourOf(text));
      push->SetBackgroundColour(colourOf(face));
      push->Refresh();
    }
    if (auto* color = dynamic_cast<const CColorChooserButton*>(&model)) RefreshColorButton(*color);
    if (auto* check = dynamic_cast<wxCheckBox*>(m_window.get())) check->SetValue(model.GetCheck() == BST_CHECKED);
    if (auto* radio = dynamic_cast<wxRadioButton*>(m_window.get()); radio && model.GetCheck() == BST_CHECKED)
      radio->SetValue(true);
  }

  // The user's action, reported to the object; what the object refused or changed shows
  // again. A handler may close the window, which takes this peer with it. Later: once
  // the toolkit has finished the event (a change it was asked to allow).
  void Report(std::function<void()> action, bool later = false) {
    if (m_bPushing) return;
    std::shared_ptr<bool> alive = m_alive;
    auto run = [this, alive, action] {
      if (!*alive) return;
      SafeCall(action);
      if (*alive) Refresh();
    };
    if (later)
      CallSoonOnToolkit(run);
    else
      run();
  }
  template <class Control>
  Control* as() const {
    return dynamic_cast<Control*>(m_pControl);
  }

  void BindEvents() {
    m_window->GetEventHandler()->Bind(wxEVT_SET_FOCUS, &CWxControlPeer::OnFocus, this);
    m_window->Bind(wxEVT_BUTTON, &CWxControlPeer::OnClick, this);
    m_window->Bind(wxEVT_CHECKBOX, &CWxControlPeer::OnClick, this);
    m_window->Bind(wxEVT_RADIOBUTTON, &CWxControlPeer::OnClick, this);
    m_window->Bind(wxEVT_TEXT, &CWxControlPeer::OnText, this);
    m_window->Bind(wxEVT_KEY_DOWN, &CWxControlPeer::OnKeyDown, this);
    m_window->Bind(wxEVT_COMBOBOX, &CWxControlPeer::OnComboSelect, this);
    m_window->Bind(wxEVT_LIST_ITEM_SELECTED, &CWxControlPeer::OnListSelection, this);
    m_window->Bind(wxEVT_LIST_ITEM_DESELECTED, &CWxControlPeer::OnListSelection, this);
    m_window->Bind(wxEVT_LIST_ITEM_ACTIVATED, &CWxControlPeer::OnListActivated, this);
    m_window->Bind(wxEVT_LIST_KEY_DOWN, &CWxControlPeer::OnListKeyDown, this);
    m_window->Bind(wxEVT_LIST_COL_CLICK, &CWxControlPeer::OnColumnClick, this);
    m_window->Bind(wxEVT_SPIN_UP, &CWxControlPeer::OnSpin, this);
    m_window->Bind(wxEVT_SPIN_DOWN, &CWxControlPeer::OnSpin, this);
    m_window->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, &CWxControlPeer::OnTabChanging, this);
    m_window->Bind(wxEVT_SCROLL_THUMBTRACK, &CWxControlPeer::OnSliderTrack, this);
    m_window->Bind(wxEVT_SCROLL_CHANGED, &CWxControlPeer::OnSliderSet, this);
  }
  void UnbindEvents() {
    m_window->GetEventHandler()->Unbind(wxEVT_SET_FOCUS, &CWxControlPeer::OnFocus, this);
    m_window->Unbind(wxEVT_BUTTON, &CWxControlPeer::OnClick, this);
    m_window->Unbind(wxEVT_CHECKBOX, &CWxControlPeer::OnClick, this);
    m_window->Unbind(wxEVT_RADIOBUTTON, &CWxControlPeer::OnClick, this);
    m_window->Unbind(wxEVT_TEXT, &CWxControlPeer::OnText, this);
    m_window->Unbind(wxEVT_KEY_DOWN, &CWxControlPeer::OnKeyDown, this);
    m_window->Unbind(wxEVT_COMBOBOX, &CWxControlPeer::OnComboSelect, this);
    m_window->Unbind(wxEVT_LIST_ITEM_SELECTED, &CWxControlPeer::OnListSelection, this);
    m_window->Unbind(wxEVT_LIST_ITEM_DESELECTED, &CWxControlPeer::OnListSelection, this);
    m_window->Unbind(wxEVT_LIST_ITEM_ACTIVATED, &CWxControlPeer::OnListActivated, this);
    m_window->Unbind(wxEVT_LIST_KEY_DOWN, &CWxControlPeer::OnListKeyDown, this);
    m_window->Unbind(wxEVT_LIST_COL_CLICK, &CWxControlPeer::OnColumnClick, this);
    m_window->Unbind(wxEVT_SPIN_UP, &CWxControlPeer::OnSpin, this);
    m_window->Unbind(wxEVT_SPIN_DOWN, &CWxControlPeer::OnSpin, this);
    m_window->Unbind(wxEVT_NOTEBOOK_PAGE_CHANGING, &CWxControlPeer::OnTabChanging, this);
    m_window->Unbind(wxEVT_SCROLL_THUMBTRACK, &CWxControlPeer::OnSliderTrack, this);
    m_window->Unbind(wxEVT_SCROLL_CHANGED, &CWxControlPeer::OnSliderSet, this);
  }

  void OnFocus(wxFocusEvent& event) {
    event.Skip();
    if (auto* control = as<CControl>()) Report([control] { control->OnUserFocus(); });
  }
  void OnClick(wxCommandEvent&) {
    if (auto* button = as<CButton>()) Report([button] { button->OnUserClicked(); });
  }
  // Where the user's caret stands, as the field's object keeps it.
  void TakeCaret(CEdit& edit) const {
    long from = 0, to = 0;
    if (auto* widget = dynamic_cast<wxTextCtrl*>(m_window.get())) widget->GetSelection(&from, &to);
    edit.OnUserCaret(static_cast<int>(from), static_cast<int>(to));
  }
  void OnText(wxCommandEvent& event) {
    if (auto* edit = as<CEdit>()) {
      CString text(toUtf8(event.GetString()));
      TakeCaret(*edit);
      Report([edit, text] { edit->OnUserText(text); });
    }
    auto* combo = as<CComboBox>();
    auto* widget = dynamic_cast<wxComboBox*>(m_window.get());
    if (!combo || !widget) return;
    // Choosing an entry changes the text too; that is the selection's, not typing.
    int chosen = widget->GetSelection();
    if (chosen != wxNOT_FOUND && widget->GetString(chosen) == event.GetString()) return;
    CString text(toUtf8(event.GetString()));
    Report([combo, text] { combo->OnUserText(text); });
  }
  // A key in an edit field goes to its object first; what the object takes the field
  // does not see.
  void OnKeyDown(wxKeyEvent& event) {
    auto* edit = as<CEdit>();
    const WORD key = VirtualKeyOf(event.GetKeyCode());
    if (!edit || !key || m_bPushing) return event.Skip();
    TakeCaret(*edit);
    bool taken = false;
    std::shared_ptr<bool> alive = m_alive;
    SafeCall([&] { taken = edit->OnUserKeyDown(key) != 0; });
    if (!taken && *alive) event.Skip();
  }
  void OnComboSelect(wxCommandEvent& event) {
    int index = event.GetSelection();
    if (auto* combo = as<CComboBox>()) Report([combo, index] { combo->OnUserSelect(index); });
  }
  void OnListSelection(wxListEvent& event) {
    int item = static_cast<int>(event.GetIndex());
    auto* widget = static_cast<wxListCtrl*>(m_window.get());
    bool selected = widget->GetItemState(item, wxLIST_STATE_SELECTED) != 0;
    if (auto* box = as<CListBox>(); box && selected) Report([box, item] { box->OnUserSelect(item); });
    if (auto* list = as<CListCtrl>())
      Report([list, item, selected] {
        list->SetItemState(item, selected ? LVIS_SELECTED | LVIS_FOCUSED : 0, selected ? LVIS_SELECTED | LVIS_FOCUSED : LVIS_SELECTED);
      });
  }
  // A list tells its owner of a key pressed in it, and handles the key itself too.
  void OnListKeyDown(wxListEvent& event) {
    event.Skip();
    const WORD key = VirtualKeyOf(event.GetKeyCode());
    if (auto* list = as<CListCtrl>(); list && key) Report([list, key] { list->OnUserKeyDown(key); });
  }
  void OnListActivated(wxListEvent& event) {
    int item = static_cast<int>(event.GetIndex());
    if (auto* box = as<CListBox>()) Report([box, item] { box->OnUserDoubleClick(item); });
    if (auto* list = as<CListCtrl>()) Report([list, item] { list->OnUserDoubleClick(item); });
  }
  void OnColumnClick(wxListEvent& event) {
    int col = event.GetColumn();
    if (auto* list = as<CListCtrl>()) Report([list, col] { list->OnUserColumnClick(col); });
  }
  void OnSpin(wxSpinEvent& event) {
    // The object decides the step; the widget only shows the position.
    event.Veto();
    int delta = event.GetEventType() == wxEVT_SPIN_UP ? 1 : -1;
    if (auto* spin = as<CSpinButtonCtrl>()) Report([spin, delta] { spin->OnUserStep(delta); }, true);
  }
  void OnSliderTrack(wxScrollEvent& event) { reportSlider(event, TB_THUMBTRACK); }
  void OnSliderSet(wxScrollEvent& event) { reportSlider(event, TB_THUMBPOSITION); }
  void reportSlider(wxScrollEvent& event, UINT code) {
    event.Skip();
    const int pos = event.GetPosition();
    if (auto* slider = as<CSliderCtrl>()) Report([slider, pos, code] { slider->OnUserMove(pos, code); });
  }
  void OnTabChanging(wxBookCtrlEvent& event) {
    if (m_bPushing) return;
    // The object asks its owner, then the widget shows its choice.
    event.Veto();
    int index = event.GetSelection();
    if (auto* tab = as<CTabCtrl>()) Report([tab, index] { tab->OnUserSelect(index); }, true);
  }

  wxWeakRef<wxWindow> m_window;
  CWnd* m_pControl;
  bool m_bPushing = false;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace

std::unique_ptr<CControlPeer> CreateToolkitControlPeer(wxWindow* widget, CWnd* control) {
  return std::make_unique<CWxControlPeer>(widget, control);
}

wxWindow* NativeControlWindow(const CWnd* control) {
  auto* peer = dynamic_cast<CWxControlPeer*>(control ? control->GetPeer() : nullptr);
  return peer ? peer->Window() : nullptr;
}
