// The Format page of the Environment settings sheet: the colour of every element of every
// window and the font of nine of them, edited on working copies of the application's
// colour and font settings. Nothing reaches the application, the profile or the windows
// before Apply (or OK): then all 67 colours go to the profile in one write and every open
// window takes its colours and font anew.
#pragma once

#include "platform/ui/ColorChooserButton.h"
#include "platform/ui/Font.h"
#include "platform/ui/PropertySheet.h"
#include "settings/FormatTable.h"
#include "shell/NqBaseApp.h"

constexpr UINT IDD_PROPERTY_FORMAT = 276;

class CPropertyColorDialog : public CPropertyPage {
  DECLARE_DYNAMIC(CPropertyColorDialog)
 public:
  CPropertyColorDialog();

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnApply() override;

  void OnSelchangeWindowList();
  void OnSelchangeElementList();
  void OnDefault();
  void OnFontButton();
  // Either report of the colour button (a colour chosen, the chooser closed).
  void OnColorSelected();

  COLORREF WorkingColor(int slot) const { return m_crColors[slot]; }
  const LOGFONT& WorkingFont(int slot) const { return m_lfFonts[slot]; }

  CStatic m_staticSample;
  CButton m_btnFont;
  CListBox m_listElement;
  CListBox m_listWindow;
  CString m_strWindow;
  CString m_strElement;
  CColorChooserButton m_btnColor;
  CString m_strSize;
  CString m_strStyle;
  COLORREF m_crCurrent;
  COLORREF m_crColors[COLOR_SLOT_COUNT] = {};
  LOGFONT m_lfCurrent;
  LOGFONT m_lfFonts[FONT_SLOT_COUNT];

  DECLARE_MESSAGE_MAP()

 private:
  CNqBaseApp& app() const { return *GetNqBaseApp(); }
  // The row of the window list whose name is the chosen window's text; null when none.
  const FormatWindow* ChosenWindow() const;
  // The colour slot of the chosen element of the chosen window, -1 when none.
  int ChosenSlot() const;
  void FillElements(const FormatWindow& window);
  void EnableFontControls(bool enable);
  // The sample, size and style show m_lfCurrent; false when no font can be made of it.
  bool ShowFont();
  void ShowFontFace() { m_btnFont.SetWindowText(m_lfCurrent.lfFaceName); }

  CFont m_fontSample;  // the sample's font, kept while the sample shows it
};
