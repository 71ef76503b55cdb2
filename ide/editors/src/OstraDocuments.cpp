/*
 * Ties the editors' documents to their files and to the frame. One template for each kind stands
 * in a shared table, through which documents are created, listed and removed. A document holds its
 * path, encoding and write time, while the text and its modified state live in its first view:
 * opening decodes a file's bytes into that view, and saving encodes the view's text in the same
 * encoding. The host set by SetEditorHost numbers new documents, takes reports and runs Save as,
 * so it should be set before documents are used.
 */
#include "editors/OstraDocuments.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "editors/EditorHost.h"
#include "editors/OstraEditView.h"
#include "ostra/ProjectMessages.h"
#include "ostra/ProjectPaths.h"
#include "platform/InputFile.h"
#include "platform/Path.h"
#include "platform/ReplacingFile.h"
#include "platform/Text.h"
#include "platform/ui/Locale.h"
#include "platform/ui/UiService.h"

using namespace ostra::editors;

// The abstract step COstraDocument gets run-time type information only; the frame and the four
// kinds can also be created from their CRuntimeClass, which the templates of AddEditorTemplates
// rely on.
IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)
IMPLEMENT_DYNAMIC(COstraDocument, CDocument)
IMPLEMENT_DYNCREATE(COstraCDoc, COstraDocument)
IMPLEMENT_DYNCREATE(COstraHDoc, COstraDocument)
IMPLEMENT_DYNCREATE(COstraAsmDoc, COstraDocument)
IMPLEMENT_DYNCREATE(COstraTextDoc, COstraDocument)

namespace {

CEditorHost* g_pHost = nullptr;

// The message texts of the editors, by their string numbers.
constexpr const char* kSaveQuestion = "Do you save %1?";  // 1037
constexpr const char* kReadOnlyFile = "%1\n\nThis file is a read-only. Please specify another filename.";  // 1038

std::string filled(const char* text, const std::string& argument) {
  return ostra::FillMessageArguments(text, argument, {});
}

}  // namespace

// The pointer is kept as given and not deleted here, so the host has to outlive its use or be
// replaced by null, which the callers test for.
void SetEditorHost(CEditorHost* host) { g_pHost = host; }
CEditorHost* GetEditorHost() { return g_pHost; }

namespace ostra::editors {

DocKind KindOfPath(const std::string& path) {
  const std::string extension = LowerExtension(path);
  if (extension == ".c") return DocKind::C;
  if (extension == ".h") return DocKind::Header;
  if (extension == ".asm") return DocKind::Asm;
  // Whatever has no editor of its own is text: "main.cpp" matches none of the three extensions and
  // ends here.
  return DocKind::Text;
}

bool IsNeverOpened(const std::string& path) {
  const std::string extension = LowerExtension(path);
  return extension == ".obj" || extension == ".lib";
}

// Nanoseconds since the epoch, so two writes within one second can still differ: 5 s and 250 ns
// give 5000000250. A file that cannot be examined gives 0, the value a new document has too.
std::int64_t LastWriteTime(const std::string& path) {
  struct stat st {};
  if (::stat(platform::nativePath(path).c_str(), &st) != 0) return 0;
  return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

}  // namespace ostra::editors

namespace {

// Indexed by the number of the DocKind, so the lists of documents and views in AddEditorTemplates
// must both follow the order of that enum. The entries are null until AddEditorTemplates has run.
CMultiDocTemplate* g_templates[4] = {};

}  // namespace

void AddEditorTemplates(CWinApp& app) {
  const CRuntimeClass* docs[] = {RUNTIME_CLASS(COstraCDoc), RUNTIME_CLASS(COstraHDoc), RUNTIME_CLASS(COstraAsmDoc),
                                 RUNTIME_CLASS(COstraTextDoc)};
  const CRuntimeClass* views[] = {RUNTIME_CLASS(COstraCView), RUNTIME_CLASS(COstraHView), RUNTIME_CLASS(COstraAsmView),
                                  RUNTIME_CLASS(COstraTextView)};
  for (int kind = 0; kind < 4; ++kind) {
    g_templates[kind] = new CMultiDocTemplate(128, docs[kind], RUNTIME_CLASS(CChildFrame), views[kind]);
    app.AddDocTemplate(g_templates[kind]);
  }
}

CMultiDocTemplate* EditorTemplate(DocKind kind) { return g_templates[static_cast<int>(kind)]; }

std::vector<COstraDocument*> OpenDocuments(DocKind kind) {
  std::vector<COstraDocument*> docs;
  CMultiDocTemplate* docTemplate = EditorTemplate(kind);
  // GetNextDoc moves pos on and leaves it null after the last document; a missing template starts
  // with null and gives an empty list.
  for (POSITION pos = docTemplate ? docTemplate->GetFirstDocPosition() : nullptr; pos;)
    if (auto* doc = dynamic_cast<COstraDocument*>(docTemplate->GetNextDoc(pos))) docs.push_back(doc);
  return docs;
}

void DeleteOstraDocument(COstraDocument* doc) {
  // The document's kind is not looked up; each template is asked to remove it.
  for (CMultiDocTemplate* docTemplate : g_templates)
    if (docTemplate) docTemplate->RemoveDocument(doc);
}

COstraDocument::~COstraDocument() = default;

COstraEditView* COstraDocument::View() const {
  POSITION pos = GetFirstViewPosition();
  return pos ? dynamic_cast<COstraEditView*>(GetNextView(pos)) : nullptr;
}

CString COstraDocument::GetTitle() const { return m_strTitle; }

void COstraDocument::SetTitle(const CString& title) {
  m_strTitle = title;
  UpdateCaption();
}

BOOL COstraDocument::IsModified() const {
  COstraEditView* view = View();
  // A document without a view has no text that could have changed, so it counts as unmodified.
  return view && view->IsModified();
}

CString COstraDocument::GetCaption() const { return IsModified() ? m_strTitle + " *" : m_strTitle; }

void COstraDocument::UpdateCaption() {
  COstraEditView* view = View();
  if (CFrameWnd* frame = view ? view->GetParentFrame() : nullptr) frame->SetWindowText(GetCaption());
}

BOOL COstraDocument::OnNewDocument() {
  const int number = g_pHost ? g_pHost->NextNewDocument(Kind()) : 1;
  m_strNewName = platform::format(NamePattern(), number).c_str();
  m_strPathName.Empty();
  m_timeLastWrite = 0;
  SetTitle(m_strNewName);
  if (COstraEditView* view = View()) view->SetText("");
  return TRUE;
}

BOOL COstraDocument::OnOpenDocument(const CString& path) {
  // A folder, a device or a fifo is no document, nor is a file above the input bound.
  std::string bytes;
  // The read comes before any member changes, so a failed open leaves the path, encoding and text
  // as they were.
  if (platform::readInputFile(path.str(), bytes) != platform::ReadStatus::Ok) {
    AfxMessageBox(("Failed to open file\n\n" + path.str()).c_str(), MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  const DecodedText decoded = DecodeFileText(bytes, IsJapaneseUserLocale());
  // Kept for OnSaveDocument, which writes the text back in the encoding it was read in.
  m_encoding = decoded.encoding;
  m_strPathName = path;
  m_timeLastWrite = LastWriteTime(path.str());
  if (COstraEditView* view = View()) {
    view->LoadText(decoded.text);
    view->SetReadOnly(decoded.lossy);
  }
  if (decoded.lossy && g_pHost)
    g_pHost->Report(path.str() + " : its text is not of the system's code page; it is shown read-only");
  return TRUE;
}

BOOL COstraDocument::OnSaveDocument(const CString& path, std::string* error) {
  COstraEditView* view = View();
  // Encoding comes before the file is opened, so text with a character the code page lacks is
  // refused without touching the file on disk.
  const std::optional<std::string> bytes = EncodeFileText(view ? view->GetText() : std::string(), m_encoding);
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return FALSE;
  };
  if (!bytes) return fail("a character of the text has no form in the file's code page");
  platform::ReplacingFile file;
  if (!file.open(path.str())) return fail(std::strerror(errno));
  // m_writeBytes, when set, takes the place of fwrite and reports success itself; a short fwrite
  // counts as a failure.
  const bool written = m_writeBytes ? m_writeBytes(::fileno(file.stream()), *bytes)
                                    : std::fwrite(bytes->data(), 1, bytes->size(), file.stream()) == bytes->size();
  if (!written) return fail("the file could not be written");
  if (!file.commit()) return fail(std::strerror(errno));
  // Reached only after the commit: a failed save keeps the former path and the modified mark. The
  // write time is read now because the commit has just put the new contents in place.
  m_strPathName = path;
  m_timeLastWrite = LastWriteTime(path.str());
  if (view) view->SetSavePoint();
  UpdateCaption();
  return TRUE;
}

// TRUE means that the caller may go on, not that something was saved: No gives TRUE as well, while
// Cancel, a failed save or a cancelled Save as gives FALSE.
BOOL COstraDocument::SaveModified() {
  if (!IsModified()) return TRUE;
  const std::string name = m_strPathName.IsEmpty() ? m_strNewName.str() : m_strPathName.str();
  const int answer = AfxMessageBox(filled(kSaveQuestion, name).c_str(), MB_YESNOCANCEL | MB_ICONEXCLAMATION);
  if (answer == IDNO) return TRUE;
  if (answer != IDYES) return FALSE;
  const std::string path = m_strPathName.str();
  // Only an existing regular file can be refused as read-only. A path whose file has gone skips
  // this question and is written by OnSaveDocument below.
  if (!path.empty() && platform::isRegularFile(path) && ::access(platform::nativePath(path).c_str(), W_OK) != 0) {
    if (AfxMessageBox(filled(kReadOnlyFile, path).c_str(), MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) return FALSE;
    return g_pHost && g_pHost->SaveDocumentAs(this);
  }
  if (path.empty()) return g_pHost && g_pHost->SaveDocumentAs(this);
  std::string why;
  if (OnSaveDocument(m_strPathName, &why)) return TRUE;
  AfxMessageBox((path + "\n\nFailed to save file\n" + why).c_str(), MB_OK | MB_ICONEXCLAMATION);
  return FALSE;
}
