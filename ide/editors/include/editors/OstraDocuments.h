// The four kinds of editor document of Ostra (C source, C header, assembly source, text)
// and the frame of their windows. A document holds its file's path, its title (with " *"
// while it is modified), the file's last write time as it was at the last open or save,
// and the file's encoding; its one view holds the text. Files are read and written as
// bytes (TextCodec): what was not edited saves as it was read. A save writes a temporary
// file beside the file and renames it over the file, so a failed save leaves the file
// as it was and the document modified.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editors/TextCodec.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/DocView.h"

namespace ostra::editors {

// The kinds in the order of the application's templates.
enum class DocKind : int { C = 0, Header = 1, Asm = 2, Text = 3 };

// The kind of a file by its extension: ".c" C, ".h" header, ".asm" assembly, everything
// else text (".obj" and ".lib" are never opened; see IsNeverOpened).
DocKind KindOfPath(const std::string& path);
bool IsNeverOpened(const std::string& path);

// A file's last write time, 0 when it is missing.
std::int64_t LastWriteTime(const std::string& path);

}  // namespace ostra::editors

class COstraEditView;

class CChildFrame : public CMDIChildWnd {
  DECLARE_DYNCREATE(CChildFrame)
};

class COstraDocument : public CDocument {
  DECLARE_DYNAMIC(COstraDocument)
 public:
  ~COstraDocument() override;
  virtual ostra::editors::DocKind Kind() const = 0;

  const CString& GetPathName() const { return m_strPathName; }
  void SetPathName(const CString& path) { m_strPathName = path; }
  // The title without the modified mark.
  CString GetTitle() const;
  void SetTitle(const CString& title);
  // What the window's caption shows: the title, " *" while modified.
  CString GetCaption() const;
  const CString& NewName() const { return m_strNewName; }
  BOOL IsModified() const;
  std::int64_t GetLastWriteStamp() const { return m_timeLastWrite; }
  COstraEditView* View() const;
  ostra::editors::TextEncoding Encoding() const { return m_encoding; }

  // A new, unnamed document: its name from the kind's pattern and the next count.
  BOOL OnNewDocument() override;
  // Reads the file into the view; FALSE (with a message) when it cannot be read.
  BOOL OnOpenDocument(const CString& path);
  // Writes the view's text to the file; FALSE (the file untouched) when that fails, why
  // in *error.
  BOOL OnSaveDocument(const CString& path, std::string* error = nullptr);
  // The question before the document closes; TRUE when it may close.
  BOOL SaveModified();
  BOOL CanCloseFrame(CFrameWnd*) override { return SaveModified(); }
  // The caption follows the modified state.
  void UpdateCaption();

  // How the saved bytes reach the file; tests make it fail (a full disk).
  std::function<bool(int fd, const std::string& bytes)> m_writeBytes;

 protected:
  virtual const char* NamePattern() const = 0;

 private:
  CString m_strPathName;
  CString m_strTitle;
  CString m_strNewName;
  std::int64_t m_timeLastWrite = 0;
  ostra::editors::TextEncoding m_encoding = ostra::editors::TextEncoding::Utf8;
};

class COstraCDoc : public COstraDocument {
  DECLARE_DYNCREATE(COstraCDoc)
 public:
  ostra::editors::DocKind Kind() const override { return ostra::editors::DocKind::C; }

 protected:
  const char* NamePattern() const override { return "C%d.c"; }
};

class COstraHDoc : public COstraDocument {
  DECLARE_DYNCREATE(COstraHDoc)
 public:
  ostra::editors::DocKind Kind() const override { return ostra::editors::DocKind::Header; }

 protected:
  const char* NamePattern() const override { return "H%d.h"; }
};

class COstraAsmDoc : public COstraDocument {
  DECLARE_DYNCREATE(COstraAsmDoc)
 public:
  ostra::editors::DocKind Kind() const override { return ostra::editors::DocKind::Asm; }

 protected:
  const char* NamePattern() const override { return "Asm%d.asm"; }
};

// The four templates of the editors (resource 128, the frame CChildFrame), made and given to
// the application in the kinds' order.
void AddEditorTemplates(CWinApp& app);
CMultiDocTemplate* EditorTemplate(ostra::editors::DocKind kind);
// Every open editor document of the kind, in the template's order.
std::vector<COstraDocument*> OpenDocuments(ostra::editors::DocKind kind);
// The document leaves its template (its last view went).
void DeleteOstraDocument(COstraDocument* doc);

class COstraTextDoc : public COstraDocument {
  DECLARE_DYNCREATE(COstraTextDoc)
 public:
  ostra::editors::DocKind Kind() const override { return ostra::editors::DocKind::Text; }

 protected:
  const char* NamePattern() const override { return "Text%d.txt"; }
};
