// The tool bar pictures: a command's themed icon (the program's resources name it, else the
// table below), or, for a command without one, the first letters of its tip in a frame.
#include "platform/ui/ToolPictures.h"

#include <wx/artprov.h>
#include <wx/dcmemory.h>

#include <map>

#include "WxToolPictures.h"
#include "platform/ui/Resources.h"

namespace {

// The symbolic variants: one look for the whole bar, and each is drawn for 16 pixels.
const std::map<UINT, const char*>& pictureNames() {
  static const std::map<UINT, const char*> names = {
      {32770, "document-open-symbolic"},          // open project
      {32773, "application-x-executable-symbolic"},  // load program file
      {32776, "media-flash-symbolic"},            // load RAM data file
      {32802, "media-playback-start-symbolic"},   // run program
      {33022, "media-playback-start-symbolic"},   // run program (debug mode)
      {32805, "media-skip-backward-symbolic"},    // reset and restart
      {33024, "media-skip-backward-symbolic"},    // reset and restart (debug mode)
      {32804, "go-jump-symbolic"},                // execute to cursor
      {32807, "go-down-symbolic"},                // step in
      {32806, "go-next-symbolic"},                // step over
      {32808, "go-up-symbolic"},                  // step out
      {32815, "document-properties-symbolic"},    // break conditions
      {33013, "emblem-default-symbolic"},         // validate breakpoints
      {32803, "process-stop-symbolic"},           // force break
      {32799, "system-reboot-symbolic"},          // reset
      {32796, "view-reveal-symbolic"},            // watch window
      {32792, "view-grid-symbolic"},              // register window
      {32791, "dialog-information-symbolic"},     // status window
      {32788, "view-list-ordered-symbolic"},      // code memory windows
      {32789, "x-office-spreadsheet-symbolic"},   // data memory windows
      {32790, "drive-multidisk-symbolic"},        // physical segment windows
      {32793, "applications-engineering-symbolic"},  // SFR windows
      {32819, "view-refresh-symbolic"},           // update
      {32823, "view-list-bullet-symbolic"},       // symbol list
      {32821, "system-run-symbolic"},             // run macro
      {32822, "media-playback-stop-symbolic"},    // stop macro
      {32824, "preferences-system-symbolic"},     // operation settings
      {57667, "help-browser-symbolic"},           // help topics
      {33113, "document-send-symbolic"},          // load TCD file
      {32778, "application-x-firmware-symbolic"},  // load firmware
      {32783, "error-correct-symbolic"},          // run diagnostics
      {33109, "software-update-available-symbolic"},  // update firmware
  };
  return names;
}

wxBitmap letters(const wxString& tip) {
  const int size = kToolPictureSize;
  wxBitmap bitmap(size, size);
  wxMemoryDC dc(bitmap);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  dc.SetPen(*wxBLACK_PEN);
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawRectangle(0, 0, size, size);
  dc.SetFont(wxFont(wxFontInfo(7).Family(wxFONTFAMILY_SWISS)));
  wxString text = tip.Left(2);
  wxSize extent = dc.GetTextExtent(text);
  dc.DrawText(text, (size - extent.x) / 2, (size - extent.y) / 2);
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}

}  // namespace

const char* ToolPictureName(UINT commandId) {
  if (const CResourceSet* set = AfxGetResourceSet())
    if (const char* name = set->FindToolPictureName(commandId)) return name;
  auto it = pictureNames().find(commandId);
  return it != pictureNames().end() ? it->second : nullptr;
}

wxBitmap ThemedToolPicture(const char* name) {
  return wxArtProvider::GetBitmap(wxArtID(name), wxART_TOOLBAR, wxSize(kToolPictureSize, kToolPictureSize));
}

wxBitmap ToolPicture(UINT commandId, const wxString& tip) {
  if (const char* name = ToolPictureName(commandId)) {
    wxBitmap bitmap = ThemedToolPicture(name);
    if (bitmap.IsOk()) return bitmap;
  }
  return letters(tip);
}
