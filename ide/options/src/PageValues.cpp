/*
 * Looks up control values by id; a missing id reads as 0 or empty text and is not added.
 */
#include "options/PageModel.h"

namespace ostra::options {

int PageValues::Int(int id) const {
  const auto found = m_ints.find(id);
  return found == m_ints.end() ? 0 : found->second;
}

const CString& PageValues::Text(int id) const {
  // Static, so the returned reference stays valid after the call.
  static const CString kEmpty;
  const auto found = m_texts.find(id);
  return found == m_texts.end() ? kEmpty : found->second;
}

}  // namespace ostra::options
