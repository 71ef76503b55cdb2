/*
 * Keeps the macros of an option set as rows for editing, together with histories of the names and
 * texts used. LoadFromSet and StoreToSet copy the whole list, so the set stays untouched while
 * rows are added, edited or deleted. Edit is a Delete followed by an Add, and both take the name
 * and text from the fields that the page fills through Text().
 */
#include "options/MacroRows.h"

#include <algorithm>
#include <string>

#include "options/FieldChecks.h"
#include "platform/Path.h"

namespace ostra::options {

namespace {

constexpr const char* kHistorySection = "MacroHistory";

bool lessNoCase(const CString& a, const CString& b) {
  return std::lexicographical_compare(a.str().begin(), a.str().end(), b.str().begin(), b.str().end(), [](char x, char y) {
    // std::tolower is undefined for most negative values, so a char above 127 is cast first.
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

// Using B in the history A, B, C gives B, A, C: the old entry is removed before the new one is put
// in front, so none appears twice.
void moveToTop(std::vector<CString>& history, const CString& entry) {
  history.erase(std::remove(history.begin(), history.end(), entry), history.end());
  history.insert(history.begin(), entry);
}

void readEntries(const OstraSettings& settings, const char* prefix, std::vector<CString>& into) {
  into.clear();
  for (int i = 0; i < CcQezMacroModel::kHistoryLimit; ++i) {
    const std::string entry = settings.GetProfileString(kHistorySection, prefix + std::to_string(i));
    if (entry.empty()) break;
    into.emplace_back(entry);
  }
}

void writeEntries(const OstraSettings& settings, const char* prefix, const std::vector<CString>& from) {
  // The list in memory may grow past the limit; the entries at the front, used last, are the ones
  // written.
  const std::size_t count = std::min<std::size_t>(from.size(), CcQezMacroModel::kHistoryLimit);
  for (std::size_t i = 0; i < count; ++i) settings.WriteProfileString(kHistorySection, prefix + std::to_string(i), from[i].str());
}

}  // namespace

void CcQezMacroModel::LoadFromSet(const projectCcQezOption& set) {
  m_rows.clear();
  for (POSITION pos = set.macros.GetHeadPosition(); pos;) {
    const CBuildMacroNode& macro = set.macros.GetNext(pos);
    m_rows.push_back({macro.m_strName, macro.m_strText, macro.m_nFlag});
  }
}

void CcQezMacroModel::StoreToSet(projectCcQezOption& set) const {
  // Cleared first, or macros whose rows were deleted would live on in the set.
  set.macros.RemoveAll();
  for (const MacroRow& row : m_rows) set.macros.InsertOrReplace({row.name, row.text, row.noText});
}

ControlStates CcQezMacroModel::Enables() const {
  return {{kAdd, m_bAddEnabled}, {kEdit, m_bAddEnabled}, {kDelete, !m_rows.empty()}};
}

void CcQezMacroModel::SelectRow(int row) {
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
  Text(kName) = m_rows[static_cast<std::size_t>(row)].name;
  Text(kText) = m_rows[static_cast<std::size_t>(row)].text;
  m_bAddEnabled = true;
}

void CcQezMacroModel::NameTyped() { m_bAddEnabled = !Text(kName).IsEmpty(); }

int CcQezMacroModel::findRow(const CString& name) const {
  for (std::size_t i = 0; i < m_rows.size(); ++i)
    if (m_rows[i].name == name) return static_cast<int>(i);
  return -1;
}

// Returns the index at which the row landed. The search needs m_rows to be in this order already.
int CcQezMacroModel::insertRow(MacroRow row) {
  // The list keeps its rows sorted by name; equals go after the rows already there.
  const auto at = std::upper_bound(m_rows.begin(), m_rows.end(), row,
                                   [](const MacroRow& a, const MacroRow& b) { return lessNoCase(a.name, b.name); });
  return static_cast<int>(m_rows.insert(at, std::move(row)) - m_rows.begin());
}

bool CcQezMacroModel::Add(const ReplaceQuestion& askReplace) {
  const CString name = Text(kName);
  const CString text = Text(kText);
  if (const int existing = findRow(name); existing >= 0) {
    // Asked before anything changes, so a no leaves rows, fields and histories as they were.
    if (!askReplace()) return false;
    m_rows.erase(m_rows.begin() + existing);
  }
  insertRow({name, text, text.IsEmpty() ? 1 : 0});
  moveToTop(m_nameHistory, name);
  moveToTop(m_textHistory, text);
  Text(kName).Empty();
  Text(kText).Empty();
  m_bAddEnabled = true;
  return true;
}

LeaveCheck CcQezMacroModel::Edit(const std::set<int>& selected, bool& changed) {
  changed = false;
  if (selected.empty()) return std::nullopt;
  const int other = findRow(Text(kName));
  // With rows A and B and only A selected, the name B is refused, while A or a new name goes
  // through. Several selected rows are all replaced by the one new row.
  if (other >= 0 && !selected.count(other)) return FieldRefusal{IDS_MACRO_REGISTERED, {}, {}, kName};
  Delete(selected);
  // No other row has the name now, so Add asks nothing.
  changed = Add([] { return true; });
  return std::nullopt;
}

bool CcQezMacroModel::Delete(const std::set<int>& selected) {
  bool removed = false;
  // Goes from the highest index down, because erasing a row shifts those after it: for 1 and 3,
  // row 3 goes first and 1 still points at its row.
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
    if (*it < 0 || *it >= static_cast<int>(m_rows.size())) continue;
    m_rows.erase(m_rows.begin() + *it);
    removed = true;
  }
  return removed;
}

void CcQezMacroModel::ReadHistory(const OstraSettings& settings) {
  readEntries(settings, "MacroName", m_nameHistory);
  readEntries(settings, "MacroText", m_textHistory);
}

void CcQezMacroModel::WriteHistory(const OstraSettings& settings) const {
  writeEntries(settings, "MacroName", m_nameHistory);
  writeEntries(settings, "MacroText", m_textHistory);
}

}  // namespace ostra::options
