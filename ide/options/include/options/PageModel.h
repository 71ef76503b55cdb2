// What an option page holds and decides, without windows. A page keeps its values by
// control id (check boxes and radio groups as numbers, edit fields as texts), bound to the
// fields of an option set by a table; its enable rules are computed from the values, and
// the check that runs when the page is left names the refused field. The page window only
// exchanges these values with its controls.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/afx/CString.h"

namespace ostra::options {

enum class FieldKind { Check, Radio, Text };

// A refused field: the message (its string id and the texts for "%1" and "%2") and the
// control that takes the focus with its text selected.
struct FieldRefusal {
  unsigned message = 0;
  std::string arg1, arg2;
  int focusId = 0;
  friend bool operator==(const FieldRefusal&, const FieldRefusal&) = default;
};
using LeaveCheck = std::optional<FieldRefusal>;

// Controls and whether they are enabled, in the order the rules decide them.
using ControlStates = std::vector<std::pair<int, bool>>;

// A page's values by control id; a radio group is keyed by its first button.
class PageValues {
 public:
  int& Int(int id) { return m_ints[id]; }
  int Int(int id) const;
  CString& Text(int id) { return m_texts[id]; }
  const CString& Text(int id) const;
  bool IsSet(int id) const { return Int(id) != 0; }

 private:
  std::map<int, int> m_ints;
  std::map<int, CString> m_texts;
};

// One control bound to a field of the set: a radio group by its buttons in value order
// (its value keyed by the first). An inverted group of two buttons shows the field's 1
// on its first button.
template <class RECORD>
struct FieldBinding {
  int id;
  FieldKind kind;
  int RECORD::*number = nullptr;
  CString RECORD::*text = nullptr;
  std::vector<int> buttons = {};
  bool inverted = false;

  bool holds(int control) const {
    if (control == id) return true;
    for (int button : buttons)
      if (button == control) return true;
    return false;
  }
};

template <class RECORD>
FieldBinding<RECORD> BindCheck(int id, int RECORD::*field) {
  return {id, FieldKind::Check, field, nullptr, {}, false};
}
template <class RECORD>
FieldBinding<RECORD> BindRadio(std::vector<int> buttons, int RECORD::*field, bool inverted = false) {
  const int first = buttons.front();
  return {first, FieldKind::Radio, field, nullptr, std::move(buttons), inverted};
}
template <class RECORD>
FieldBinding<RECORD> BindText(int id, CString RECORD::*field) {
  return {id, FieldKind::Text, nullptr, field, {}, false};
}

// A control that a page exchanges with its values: a radio group by its first button.
struct BoundControl {
  int id;
  FieldKind kind;
};

// What the page window asks of its model, whatever the sets it edits.
class PageModel : public PageValues {
 public:
  virtual ~PageModel() = default;
  virtual std::vector<BoundControl> BoundControls() const = 0;
  // The enabled state of the controls that the page's rules govern.
  virtual ControlStates Enables() const { return {}; }
  // A click on the control (a check box, a radio button of id, a push button), the
  // controls' values already taken in; true when it changed the page.
  virtual bool OnClick(int id) = 0;
  // Typing in an edit field or a combo box; true when it changes the page.
  virtual bool OnEdit(int id) = 0;
  // Leaving the page: what the page trims is trimmed, then its fields are checked.
  virtual LeaveCheck Leave() { return std::nullopt; }
};

// The model of one page of a sheet over sets of RECORD.
template <class RECORD>
class OptionPageModel : public PageModel {
 public:
  using Record = RECORD;
  using Binding = FieldBinding<RECORD>;

  explicit OptionPageModel(std::vector<Binding> bindings) : m_bindings(std::move(bindings)) {}

  std::vector<BoundControl> BoundControls() const override {
    std::vector<BoundControl> controls;
    for (const Binding& b : m_bindings) controls.push_back({b.id, b.kind});
    return controls;
  }
  bool IsBound(int id) const {
    for (const Binding& b : m_bindings)
      if (b.holds(id)) return true;
    return false;
  }

  // The set's fields into the page's values.
  virtual void LoadFromSet(const RECORD& set) {
    for (const Binding& b : m_bindings) {
      if (b.kind == FieldKind::Text)
        Text(b.id) = set.*b.text;
      else
        Int(b.id) = b.inverted ? 1 - set.*b.number : set.*b.number;
    }
  }
  // The page's values into the set's fields.
  virtual void StoreToSet(RECORD& set) const {
    for (const Binding& b : m_bindings) {
      if (b.kind == FieldKind::Text)
        set.*b.text = Text(b.id);
      else
        set.*b.number = b.inverted ? 1 - Int(b.id) : Int(b.id);
    }
  }
  bool OnClick(int id) override { return IsBound(id); }
  bool OnEdit(int id) override { return IsBound(id); }

 private:
  std::vector<Binding> m_bindings;
};

}  // namespace ostra::options
