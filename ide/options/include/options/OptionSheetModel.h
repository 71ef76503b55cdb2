// What an option sheet does with the sets, without windows: it edits copies of every set of
// its kind, shows the selected one on its pages, adds and deletes sets, and hands the
// copies back when it commits. Nothing of the application changes before the commit: a
// deleted set's users move to the fallback sets only then (OstraProject::Commit...).
//
// Leaving the shown set (another set selected, a set added) runs the shown page's check
// first, so that no refused text is stored into a set; Add copies the shown set with the
// edits of its pages.
#pragma once

#include <optional>
#include <vector>

#include "options/PageModel.h"
#include "ostra/OptionSets.h"
#include "platform/Path.h"

namespace ostra::options {

struct PageRefusal {
  int page;
  FieldRefusal field;
};

// What the sheet window asks of its model, whatever the kind of its sets.
class SheetModel {
 public:
  virtual ~SheetModel() = default;
  virtual void Preselect(const CString& name) = 0;
  virtual std::vector<CString> Names() const = 0;
  virtual int Selected() const = 0;
  virtual bool CanDelete() const = 0;
  virtual bool NameTaken(const CString& name) const = 0;
  virtual LeaveCheck CheckShown(int shownPage) = 0;
  virtual LeaveCheck SwitchTo(int index, int shownPage) = 0;
  virtual void Add(const CString& name) = 0;
  virtual void DeleteSelected() = 0;
  virtual std::optional<PageRefusal> CheckAndStore() = 0;
};

template <class RECORD>
class OptionSheetModel : public SheetModel {
 public:
  using Store = OptionSetStore<RECORD>;
  using Page = OptionPageModel<RECORD>;

  // pages: the models of the sheet's pages in tab order (not owned).
  OptionSheetModel(const Store& sets, std::vector<Page*> pages) : m_sets(sets), m_pages(std::move(pages)) {
    if (m_sets.GetCount() > 0) select(0);
  }

  // Selects the first set whose name equals the name without regard to case, else the
  // first, and shows it.
  void Preselect(const CString& name) override {
    const std::vector<CString> names = Names();
    int index = 0;
    for (std::size_t i = 0; i < names.size(); ++i)
      if (platform::equalsNoCase(names[i].str(), name.str())) {
        index = static_cast<int>(i);
        break;
      }
    select(index);
  }

  std::vector<CString> Names() const override {
    std::vector<CString> names;
    for (POSITION pos = m_sets.m_listNames.GetHeadPosition(); pos;) names.push_back(m_sets.m_listNames.GetNext(pos));
    return names;
  }
  int Selected() const override { return m_nSelected; }
  RECORD* Current() const { return m_pCurrent; }
  // The first set of the list is never deleted.
  bool CanDelete() const override { return m_nSelected > 0; }
  bool NameTaken(const CString& name) const override { return m_sets.Find(name) != nullptr; }

  // The shown page's check; nothing when it may be left.
  LeaveCheck CheckShown(int shownPage) override { return m_pages[static_cast<std::size_t>(shownPage)]->Leave(); }

  // Another set selected: the shown page is checked, the pages stored into the set shown
  // so far, and the selected set shown. A refusal keeps the shown set.
  LeaveCheck SwitchTo(int index, int shownPage) override {
    if (LeaveCheck refused = CheckShown(shownPage)) return refused;
    StorePages();
    select(index);
    return std::nullopt;
  }

  // A new set of the name as a copy of the shown set with its pages' edits, at the end of
  // the list, selected and shown. The caller has checked the shown page and the name.
  void Add(const CString& name) override {
    StorePages();
    m_sets.Add(name, *m_pCurrent);
    select(m_sets.GetCount() - 1);
  }

  // Deletes the selected set (never the first) and shows the one before it.
  void DeleteSelected() override {
    if (!CanDelete()) return;
    const CString name = Names()[static_cast<std::size_t>(m_nSelected)];
    const int before = m_nSelected - 1;
    m_pCurrent = nullptr;
    m_sets.Delete(name);
    m_deleted.push_back(name);
    select(before);
  }

  // Apply and OK: every page's check on the shown set, in page order, then the pages into
  // the set. The first refused field with its page; nothing stored then.
  std::optional<PageRefusal> CheckAndStore() override {
    for (std::size_t i = 0; i < m_pages.size(); ++i)
      if (LeaveCheck refused = m_pages[i]->Leave()) return PageRefusal{static_cast<int>(i), *refused};
    StorePages();
    return std::nullopt;
  }

  void StorePages() {
    if (!m_pCurrent) return;
    for (Page* page : m_pages) page->StoreToSet(*m_pCurrent);
  }
  void LoadPages() {
    if (!m_pCurrent) return;
    for (Page* page : m_pages) page->LoadFromSet(*m_pCurrent);
  }

  const Store& Sets() const { return m_sets; }
  // The names deleted since the sheet opened, in order.
  const std::vector<CString>& Deleted() const { return m_deleted; }

 private:
  void select(int index) {
    const std::vector<CString> names = Names();
    if (index < 0 || index >= static_cast<int>(names.size())) return;
    m_nSelected = index;
    m_pCurrent = m_sets.Find(names[static_cast<std::size_t>(index)]);
    LoadPages();
  }

  Store m_sets;
  std::vector<Page*> m_pages;
  int m_nSelected = -1;
  RECORD* m_pCurrent = nullptr;
  std::vector<CString> m_deleted;
};

}  // namespace ostra::options
