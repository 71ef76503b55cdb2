/*
 * Runs the file dialogs that also ask for an address range. DoModal works on a copy of the stored
 * request, lets the derived class add its controls through Prepare, and passes it to the UI
 * service with pointers to the members.
 */
#include "frame/FileCommandDialogs.h"

#include <algorithm>
#include <string>

#include "platform/InputFile.h"

CRangeFileDialog::CRangeFileDialog(FileDialogRequest request, UINT templateId) : m_request(std::move(request)) {
  m_request.templateId = templateId;
}

int CRangeFileDialog::DoModal() {
  FileDialogRequest request = m_request;
  request.rangeStart = &m_strStart;
  request.rangeEnd = &m_strEnd;
  request.texts[IDC_RANGE_START] = &m_strStart;
  request.texts[IDC_RANGE_END] = &m_strEnd;
  Prepare(request);
  // The path of an earlier round is dropped; the range texts stay for the reopened dialog.
  m_strPath.Empty();
  const int result = GetUiService().ChooseFile(request, &m_strPath);
  if (result == IDOK) Finish();
  return result;
}

void CSavePrgFileDialog::Prepare(FileDialogRequest& request) {
  request.checks[IDC_SAVE_PUBLICS] = &m_bSavePublics;
  request.checks[IDC_SAVE_NVRAM] = &m_bSaveNvram;
}

CString CLoadDataFileDialog::Preview(const CString& path) {
  if (path.IsEmpty()) return CString();
  // The first line's first 100 characters are all that is shown.
  std::string line;
  if (platform::readInputFileHead(path.str(), line, 101) != platform::ReadStatus::Ok) return CString();
  // Without a newline find gives npos, the largest size_t, so min keeps the whole length.
  line.resize(std::min(line.size(), line.find('\n')));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > 100) line.resize(100);
  return CString(line);
}

void CLoadDataFileDialog::Prepare(FileDialogRequest& request) {
  request.previewId = IDC_PREVIEW;
  request.preview = &CLoadDataFileDialog::Preview;
}

void CSaveDataFileDialog::Prepare(FileDialogRequest& request) {
  m_strComment.Empty();
  request.texts[IDC_COMMENT] = &m_strComment;
}
