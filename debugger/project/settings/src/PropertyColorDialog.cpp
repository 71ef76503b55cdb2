/*
 * Edits the colours and fonts of the debugger windows on working copies and hands them to the
 * application on Apply. Choosing a window fills the element list and shows its font; choosing an
 * element shows its colour. Edits go into m_crColors and m_lfFonts, while m_crCurrent and
 * m_lfCurrent hold just what is on display. ChosenWindow and ChosenSlot rely on the texts that
 * UpdateData(TRUE) fetches from the lists, so the handlers call it before asking them.
 */
#include "settings/PropertyColorDialog.h"

#include <cstring>

#include "PageMessages.h"
#include "platform/Text.h"
#include "platform/ui/FontDialog.h"
#include "resources/VexoStrings.h"
#include "settings/WindowRefresh.h"

IMPLEMENT_DYNAMIC(CPropertyColorDialog, CPropertyPage)

BEGIN_MESSAGE_MAP(CPropertyColorDialog, CPropertyPage)
  ON_LBN_SELCHANGE(1328, OnSelchangeWindowList)
  ON_LBN_SELCHANGE(1329, OnSelchangeElementList)
  ON_BN_CLICKED(1331, OnDefault)
  ON_BN_CLICKED(1332, OnFontButton)
  ON_CONTROL(CPN_CLOSEUP, 1330, OnColorSelected)
  ON_CONTROL(CPN_SELCHANGE, 1330, OnColorSelected)
END_MESSAGE_MAP()

namespace {

// The seven font controls, enabled and disabled together.
constexpr int kFontControls[] = {1349, 1332, 1500, 1350, 1347, 1351, 1501};

// The font changes that count: the face, pitch and family, height, weight and italic.
bool fontDiffers(const LOGFONT& a, const LOGFONT& b) {
  return std::strcmp(a.lfFaceName, b.lfFaceName) != 0 || a.lfPitchAndFamily != b.lfPitchAndFamily ||
         a.lfHeight != b.lfHeight || a.lfWeight != b.lfWeight || a.lfItalic != b.lfItalic;
}

}  // namespace

CPropertyColorDialog::CPropertyColorDialog() : CPropertyPage(IDD_PROPERTY_FORMAT) {
  m_crCurrent = app().m_Colors[COLOR_SLOT_ColorSrcChar];
  for (int slot = 0; slot < FONT_SLOT_COUNT; ++slot) m_lfFonts[slot] = app().m_Fonts[slot];
  m_lfCurrent = m_lfFonts[0];
}

void CPropertyColorDialog::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, 1347, m_staticSample);
  DDX_Control(pDX, 1332, m_btnFont);
  DDX_Control(pDX, 1329, m_listElement);
  DDX_Control(pDX, 1328, m_listWindow);
  DDX_LBString(pDX, 1328, m_strWindow);
  DDX_LBString(pDX, 1329, m_strElement);
  DDX_Control(pDX, 1330, m_btnColor);
  DDX_Text(pDX, 1350, m_strSize);
  DDX_Text(pDX, 1351, m_strStyle);
  DDX_ColorChooserButton(pDX, 1330, m_crCurrent);
}

BOOL CPropertyColorDialog::OnInitDialog() {
  // The base class call attaches the list and button members to their controls, so the lists can
  // only be filled after it.
  CPropertyPage::OnInitDialog();
  for (int slot = 0; slot < COLOR_SLOT_COUNT; ++slot) m_crColors[slot] = app().m_Colors[slot];
  for (const FormatWindow& window : FormatWindows()) m_listWindow.AddString(app().LoadResourceString(window.nameId));
  FillElements(FormatWindows()[0]);
  m_listWindow.SetCurSel(0);
  m_listElement.SetCurSel(0);
  m_crCurrent = app().m_Colors[COLOR_SLOT_ColorSrcChar];
  m_btnColor.SetColor(m_crCurrent);
  ShowFontFace();
  if (ShowFont()) UpdateData(FALSE);
  return TRUE;
}

// Matches by the loaded name and not by list position. The test for an empty text keeps a missing
// selection from matching a name that loads as empty.
const FormatWindow* CPropertyColorDialog::ChosenWindow() const {
  for (const FormatWindow& window : FormatWindows())
    if (!m_strWindow.IsEmpty() && app().LoadResourceString(window.nameId) == m_strWindow) return &window;
  return nullptr;
}

// Gives -1 when no window or element is chosen; callers test for that before using the result as
// an index. The label is looked up within the chosen window, since windows may share a label but
// not its slot.
int CPropertyColorDialog::ChosenSlot() const {
  const FormatWindow* window = ChosenWindow();
  if (!window) return -1;
  for (const FormatElement& element : window->elements)
    if (!m_strElement.IsEmpty() && app().LoadResourceString(element.labelId) == m_strElement) return element.colorSlot;
  return -1;
}

void CPropertyColorDialog::FillElements(const FormatWindow& window) {
  for (const FormatElement& element : window.elements) m_listElement.AddString(app().LoadResourceString(element.labelId));
}

void CPropertyColorDialog::EnableFontControls(bool enable) {
  for (int id : kFontControls)
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enable);
}

// Returns false without touching the sample or the texts when no font can be made from
// m_lfCurrent. On success the size and style are only in the members; the caller must follow with
// UpdateData(FALSE) to show them.
bool CPropertyColorDialog::ShowFont() {
  CFont font;
  if (!font.CreateFontIndirect(&m_lfCurrent)) return false;
  m_staticSample.SetFont(m_lfCurrent);
  m_fontSample = font;
  m_strSize = FontSizeText(m_lfCurrent);
  m_strStyle = app().LoadResourceString(FontStyleTextId(m_lfCurrent));
  return true;
}

void CPropertyColorDialog::OnSelchangeWindowList() {
  // The old window's elements are removed before the exchange, so no element of that window can be
  // read as the present choice.
  m_listElement.ResetContent();
  UpdateData(TRUE);
  if (const FormatWindow* window = ChosenWindow()) {
    FillElements(*window);
    // Selecting a row from code sends no selection message, so the colour of the first element is
    // fetched here to match SetCurSel(0) below.
    m_crCurrent = m_crColors[window->elements.front().colorSlot];
    EnableFontControls(window->fontEditable);
    // Status, Register and Interrupt keep showing the font chosen before.
    if (window->fontEditable) m_lfCurrent = m_lfFonts[window->fontSlot];
  }
  m_listElement.SetCurSel(0);
  m_btnColor.SetColor(m_crCurrent);
  ShowFontFace();
  if (ShowFont()) UpdateData(FALSE);
}

void CPropertyColorDialog::OnSelchangeElementList() {
  UpdateData(TRUE);
  if (int slot = ChosenSlot(); slot >= 0) m_crCurrent = m_crColors[slot];
  m_btnColor.SetColor(m_crCurrent);
}

void CPropertyColorDialog::OnColorSelected() {
  UpdateData(TRUE);
  // Only the working copy changes. An area slot is shared between windows, so the new colour will
  // also show up under the same area in the others.
  if (int slot = ChosenSlot(); slot >= 0) m_crColors[slot] = m_crCurrent;
  if (ShowFont()) SetModified(TRUE);
}

void CPropertyColorDialog::OnFontButton() {
  UpdateData(TRUE);
  const FormatWindow* window = ChosenWindow();
  if (!window || !window->fontEditable) return;
  // Starts the chooser from the window's stored font, because m_lfCurrent is only a display value
  // and may have come from elsewhere.
  m_lfCurrent = m_lfFonts[window->fontSlot];
  CFontDialog dialog(&m_lfCurrent, CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_SCRIPTSONLY | CF_FIXEDPITCHONLY |
                                       CF_NOSCRIPTSEL | CF_NOVERTFONTS);
  if (dialog.DoModal() != IDOK) return;
  dialog.GetCurrentFont(&m_lfCurrent);
  ShowFontFace();
  CFont font;
  if (!font.CreateFontIndirect(&m_lfCurrent)) return;
  m_staticSample.SetFont(m_lfCurrent);
  m_fontSample = font;
  // The chooser's own size, not the one the height gives back.
  m_strSize = platform::format("%d", dialog.GetSize() / 10).c_str();
  m_strStyle = app().LoadResourceString(FontStyleTextId(m_lfCurrent));
  // Choosing the same font again does not mark the page as changed.
  if (fontDiffers(m_lfCurrent, m_lfFonts[window->fontSlot])) {
    m_lfFonts[window->fontSlot] = m_lfCurrent;
    SetModified(TRUE);
  }
  UpdateData(FALSE);
}

// Resets the shared area colours whichever window is chosen, then the chosen window's own colours
// and font. The colours of other windows stay as edited, and the application sees none of this
// before Apply.
void CPropertyColorDialog::OnDefault() {
  UpdateData(TRUE);
  for (int slot = kFirstAreaColorSlot; slot <= kLastAreaColorSlot; ++slot) m_crColors[slot] = CNqBaseApp::DefaultColor(slot);
  if (const FormatWindow* window = ChosenWindow()) {
    for (int slot = window->firstOwnSlot; slot <= window->lastOwnSlot; ++slot)
      m_crColors[slot] = CNqBaseApp::DefaultColor(slot);
    // Status and Register have a font slot although their font cannot be edited, so their font is
    // reset here too but not put on display. The test keeps Interrupt's -1 from being used as an
    // index.
    if (window->fontSlot >= 0) m_lfFonts[window->fontSlot] = app().m_DefaultFonts[window->fontSlot];
    // Must follow both reset loops, so that the button shows the default colour and not the edited
    // one.
    if (int slot = ChosenSlot(); slot >= 0) m_crCurrent = m_crColors[slot];
    if (window->fontEditable) m_lfCurrent = m_lfFonts[window->fontSlot];
  }
  if (!ShowFont()) return;
  ShowFontFace();
  m_btnColor.SetColor(m_crCurrent);
  UpdateData(FALSE);
  SetModified(TRUE);
}

// Copies every slot and not just those of the chosen window, since edits may have been made in
// several windows before Apply.
BOOL CPropertyColorDialog::OnApply() {
  UpdateData(TRUE);
  for (int slot = 0; slot < COLOR_SLOT_COUNT; ++slot) app().m_Colors[slot] = m_crColors[slot];
  // The colours stay in use when the profile refuses them; the next Apply writes them again.
  if (!app().WriteColorSettings()) {
    const CString text = app().LoadResourceString(IDS_CANNOT_WRITE_FILE) + "\r\n" + app().GetProfileName();
    app().ShowMessage(text.GetString(), kWarningBox, kNoHelp);
  }
  for (int slot = 0; slot < FONT_SLOT_COUNT; ++slot) app().m_Fonts[slot] = m_lfFonts[slot];
  // Comes last, when the application holds both the new colours and the new fonts, so one refresh
  // covers the two.
  RefreshWindowsAfterFormat(app());
  return CPropertyPage::OnApply();
}
