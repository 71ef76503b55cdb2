// The controls of a dialog template as a dialog or form view holds them: one object per
// template control, of the class its kind asks for, until a member of the owner takes a
// control's place (DDX_Control); the keyboard focus among them; radio groups in template
// order; and the data exchange between the controls and the owner's members.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Resources.h"

class CDataExchange;

class CControlSet {
 public:
  using PeerMaker = std::function<std::unique_ptr<CControlPeer>(UINT id, CWnd* control)>;
  explicit CControlSet(CControlOwner* owner) : m_pOwner(owner) {}
  ~CControlSet();
  CControlSet(const CControlSet&) = delete;
  CControlSet& operator=(const CControlSet&) = delete;

  // Makes the objects of the template's controls; each gets its peer from makePeer (none
  // when it is null).
  void Make(const DialogDef& def, PeerMaker makePeer);
  // The member takes the place of the template's control of that id, with its text and
  // style; nothing when the id has no control or the member has it already.
  void Bind(UINT id, CWnd& control);
  // The control object of the id (the bound member, else the own one), or null.
  CWnd* Find(UINT id) const;
  // The window is gone: every control is told, the own objects are dropped.
  void Forget();
  // The owner is going and its bound members are gone already: drops everything
  // without telling them.
  void Abandon();

  CControl* GetFocus() const { return m_pFocus; }
  // Gives the control the focus (null: none).
  void GotoControl(CControl* control);
  // The back end's or control's report that the focus is on the control.
  void OnFocus(CControl* control) { m_pFocus = control; }
  // The radio buttons of the group that starts with the id, in template order: a group
  // runs from a radio button with WS_GROUP (or after a control of another kind) over the
  // radio buttons that follow it without WS_GROUP.
  std::vector<CButton*> RadioGroup(UINT firstId) const;
  // The others of the radio button's group lose their check.
  void UncheckOthers(CControl* radio);

  // Runs the owner's exchange in the direction given; FALSE when a field was refused,
  // and the focus is then on the control the exchange prepared last.
  BOOL Exchange(CWnd* owner, const std::function<void(CDataExchange*)>& doExchange, BOOL saveAndValidate);

 private:
  const DialogControlDef* DefOf(UINT id) const;
  void Attach(UINT id, CWnd& control);
  CControlOwner* m_pOwner;
  const DialogDef* m_pTemplate = nullptr;
  PeerMaker m_makePeer;
  std::map<UINT, std::unique_ptr<CWnd>> m_own;
  std::map<UINT, CWnd*> m_controls;
  CControl* m_pFocus = nullptr;
};

// The object of a template control's kind, with the kind's style and the template's.
std::unique_ptr<CWnd> MakeControlObject(const DialogControlDef& def);
