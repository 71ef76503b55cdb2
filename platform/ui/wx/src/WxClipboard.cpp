// The toolkit's clipboard behind the framework's clipboard text.
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include "WxBoundary.h"
#include "platform/ui/Clipboard.h"

namespace {

class CWxClipboard : public CClipboardBackend {
 public:
  bool Open() override { return wxTheClipboard && wxTheClipboard->Open(); }
  void Close() override { wxTheClipboard->Close(); }
  bool SetText(const CString& text) override {
    return wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text.str())));
  }
  bool GetText(CString* text) override {
    if (!wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && !wxTheClipboard->IsSupported(wxDF_TEXT)) return false;
    wxTextDataObject data;
    if (!wxTheClipboard->GetData(data)) return false;
    *text = CString(data.GetText().utf8_string());
    return true;
  }
};

}  // namespace

void InstallToolkitClipboard(bool install) {
  static CWxClipboard clipboard;
  AfxSetClipboardBackend(install ? &clipboard : nullptr);
}
