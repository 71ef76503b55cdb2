/*
 * Ties the colourable elements of each debugger window to colour slots and a font slot, and turns
 * a LOGFONT into the size and style texts shown for it. FormatWindows hands out kWindows, whose
 * rows point at the element tables above it. The colour page fills its two lists from these rows
 * and finds a slot again by comparing loaded label texts, so labels must differ within a window
 * and window names must differ from each other. The tables are constant; the colours and fonts
 * themselves live in arrays indexed by these slot numbers.
 */
#include "settings/FormatTable.h"

#include <cstdlib>

#include "platform/Text.h"
#include "resources/VexoStrings.h"
#include "shell/NqBaseApp.h"

namespace {

// The colour page opens on this table with list row 0 selected and the colour of ColorSrcChar on
// its button, so ColorSrcChar has to stay the first entry.
const FormatElement kSource[] = {
    {IDS_FORMAT_SRC_TEXT, COLOR_SLOT_ColorSrcChar},       {IDS_FORMAT_SRC_BACK, COLOR_SLOT_ColorSrcBack},
    {IDS_FORMAT_SRC_CURSOR, COLOR_SLOT_ColorSrcCursor},   {IDS_FORMAT_SRC_PC_TEXT, COLOR_SLOT_ColorSrcPcChar},
    {IDS_FORMAT_SRC_PC_BACK, COLOR_SLOT_ColorSrcPcBack},  {IDS_FORMAT_SRC_ATTR_TEXT, COLOR_SLOT_ColorSrcAtrChar},
    {IDS_FORMAT_SRC_ATTR_BACK, COLOR_SLOT_ColorSrcAtrBack},
};
const FormatElement kDasm[] = {
    {IDS_FORMAT_DASM_TEXT, COLOR_SLOT_ColorDasmChar},        {IDS_FORMAT_DASM_BACK, COLOR_SLOT_ColorDasmBack},
    {IDS_FORMAT_DASM_CURSOR, COLOR_SLOT_ColorDasmCursor},    {IDS_FORMAT_DASM_PC_TEXT, COLOR_SLOT_ColorDasmPcChar},
    {IDS_FORMAT_DASM_PC_BACK, COLOR_SLOT_ColorDasmPcBack},   {IDS_FORMAT_DASM_ATTR_TEXT, COLOR_SLOT_ColorDasmAtrChar},
    {IDS_FORMAT_DASM_ATTR_BACK, COLOR_SLOT_ColorDasmAtrBack}, {IDS_FORMAT_DASM_LABEL, COLOR_SLOT_ColorDasmLabelChar},
};
const FormatElement kStatus[] = {
    {IDS_FORMAT_STAT_TEXT, COLOR_SLOT_ColorStatChar},
    {IDS_FORMAT_STAT_BACK, COLOR_SLOT_ColorStatBack},
};
const FormatElement kRegister[] = {
    {IDS_FORMAT_REG_TEXT, COLOR_SLOT_ColorRegChar},
    {IDS_FORMAT_REG_BACK, COLOR_SLOT_ColorRegBack},
};
const FormatElement kSfr[] = {
    {IDS_FORMAT_SFR_NAME, COLOR_SLOT_ColorSfrNameChar},      {IDS_FORMAT_SFR_BIT_NAME, COLOR_SLOT_ColorSfrBitNameChar},
    {IDS_FORMAT_SFR_VALUE, COLOR_SLOT_ColorSfrValChar},      {IDS_FORMAT_SFR_NAME_BACK, COLOR_SLOT_ColorSfrNameBack},
    {IDS_FORMAT_SFR_VALUE_BACK, COLOR_SLOT_ColorSfrValBack}, {IDS_FORMAT_SFR_CURSOR, COLOR_SLOT_ColorSfrCursor},
};
// The area rows use ColorDataChar slots that other tables use too: a colour picked for
// IDS_FORMAT_AREA_SC here also changes that area in the general window. IDS_FORMAT_EMPHASIS is the
// opposite case, one label with a different slot in each window, so a label has a meaning only
// together with its window.
const FormatElement kCode[] = {
    {IDS_FORMAT_CODE_ADDRESS, COLOR_SLOT_ColorCodeAdrChar}, {IDS_FORMAT_AREA_NA, COLOR_SLOT_ColorDataCharNA},
    {IDS_FORMAT_AREA_SC, COLOR_SLOT_ColorDataCharSC},       {IDS_FORMAT_AREA_UC, COLOR_SLOT_ColorDataCharUC},
    {IDS_FORMAT_AREA_SCT, COLOR_SLOT_ColorDataCharSCT},     {IDS_FORMAT_AREA_UCT, COLOR_SLOT_ColorDataCharUCT},
    {IDS_FORMAT_AREA_CROM, COLOR_SLOT_ColorDataCharCROM},   {IDS_FORMAT_AREA_TEST, COLOR_SLOT_ColorDataCharTEST},
    {IDS_FORMAT_AREA_MO, COLOR_SLOT_ColorDataCharMO},       {IDS_FORMAT_CODE_ASCII, COLOR_SLOT_ColorCodeAsciiChar},
    {IDS_FORMAT_EMPHASIS, COLOR_SLOT_ColorCodeEmphasis},    {IDS_FORMAT_CODE_BACK, COLOR_SLOT_ColorCodeBack},
};
const FormatElement kData[] = {
    {IDS_FORMAT_DATA_ADDRESS, COLOR_SLOT_ColorDataAdrChar},
    {IDS_FORMAT_DATA_ADDRESS_REVERSE, COLOR_SLOT_ColorDataAdrRevChar},
    {IDS_FORMAT_AREA_NA, COLOR_SLOT_ColorDataCharNA},
    {IDS_FORMAT_AREA_SD, COLOR_SLOT_ColorDataCharSD},
    {IDS_FORMAT_AREA_UD, COLOR_SLOT_ColorDataCharUD},
    {IDS_FORMAT_AREA_SFR, COLOR_SLOT_ColorDataCharSFR},
    {IDS_FORMAT_AREA_ROMWIN, COLOR_SLOT_ColorDataCharROMWIN},
    {IDS_FORMAT_DATA_ASCII, COLOR_SLOT_ColorDataAsciiChar},
    {IDS_FORMAT_EMPHASIS, COLOR_SLOT_ColorDataEmphasis},
    {IDS_FORMAT_DATA_BACK, COLOR_SLOT_ColorDataBack},
};
// Repeats area rows of both kCode and kData with the same slots, and adds IDS_FORMAT_AREA_SCD and
// IDS_FORMAT_AREA_UCD, which neither of those has.
const FormatElement kGeneral[] = {
    {IDS_FORMAT_GENE_ADDRESS, COLOR_SLOT_ColorGeneAdrChar},
    {IDS_FORMAT_GENE_ADDRESS_REVERSE, COLOR_SLOT_ColorGeneAdrRevChar},
    {IDS_FORMAT_AREA_NA, COLOR_SLOT_ColorDataCharNA},
    {IDS_FORMAT_AREA_SC, COLOR_SLOT_ColorDataCharSC},
    {IDS_FORMAT_AREA_UC, COLOR_SLOT_ColorDataCharUC},
    {IDS_FORMAT_AREA_SD, COLOR_SLOT_ColorDataCharSD},
    {IDS_FORMAT_AREA_UD, COLOR_SLOT_ColorDataCharUD},
    {IDS_FORMAT_AREA_SCD, COLOR_SLOT_ColorDataCharSCD},
    {IDS_FORMAT_AREA_UCD, COLOR_SLOT_ColorDataCharUCD},
    {IDS_FORMAT_AREA_SCT, COLOR_SLOT_ColorDataCharSCT},
    {IDS_FORMAT_AREA_UCT, COLOR_SLOT_ColorDataCharUCT},
    {IDS_FORMAT_AREA_CROM, COLOR_SLOT_ColorDataCharCROM},
    {IDS_FORMAT_AREA_TEST, COLOR_SLOT_ColorDataCharTEST},
    {IDS_FORMAT_AREA_MO, COLOR_SLOT_ColorDataCharMO},
    {IDS_FORMAT_GENE_ASCII, COLOR_SLOT_ColorGeneAsciiChar},
    {IDS_FORMAT_EMPHASIS, COLOR_SLOT_ColorGeneEmphasis},
    {IDS_FORMAT_GENE_BACK, COLOR_SLOT_ColorGeneBack},
};
const FormatElement kTrace[] = {
    {IDS_FORMAT_TRACE_TEXT, COLOR_SLOT_ColorTraceChar},     {IDS_FORMAT_TRACE_CHANGED, COLOR_SLOT_ColorTraceChangeChar},
    {IDS_FORMAT_TRACE_SOURCE, COLOR_SLOT_ColorTraceSrcChar}, {IDS_FORMAT_TRACE_LOCATION, COLOR_SLOT_ColorTraceLocChar},
    {IDS_FORMAT_TRACE_BACK, COLOR_SLOT_ColorTraceBack},     {IDS_FORMAT_TRACE_CURSOR, COLOR_SLOT_ColorTraceCursor},
};
const FormatElement kWatch[] = {
    {IDS_FORMAT_WATCH_TEXT, COLOR_SLOT_ColorWatchChar},
    {IDS_FORMAT_WATCH_BACK, COLOR_SLOT_ColorWatchBack},
};
const FormatElement kLog[] = {
    {IDS_FORMAT_LOG_TEXT, COLOR_SLOT_ColorLogChar},
    {IDS_FORMAT_LOG_BACK, COLOR_SLOT_ColorLogBack},
};
const FormatElement kInterrupt[] = {
    {IDS_FORMAT_INT_NORMAL_TEXT, COLOR_SLOT_ColorInterruptNormalChar},
    {IDS_FORMAT_INT_NORMAL_BACK, COLOR_SLOT_ColorInterruptNormalBack},
    {IDS_FORMAT_INT_AUTO_TEXT, COLOR_SLOT_ColorInterruptAutoChar},
    {IDS_FORMAT_INT_AUTO_BACK, COLOR_SLOT_ColorInterruptAutoBack},
};

// The two slots that close a row bound the colours the window owns. The page's Default button
// resets that range inclusively by slot number, so the first must not lie above the last; the
// shared area colours are reset apart from it. Font slots do not follow the row order: Status has
// 10 and Register 9. Interrupt has -1 and no font of its own, so the number must be tested before
// it is used as an index.
const FormatWindow kWindows[] = {
    {IDS_FORMAT_SOURCE, kSource, 0, true, COLOR_SLOT_ColorSrcChar, COLOR_SLOT_ColorSrcAtrBack},
    {IDS_DASM_TITLE, kDasm, 1, true, COLOR_SLOT_ColorDasmChar, COLOR_SLOT_ColorDasmLabelChar},
    {IDS_STATUS_TITLE, kStatus, 10, false, COLOR_SLOT_ColorStatChar, COLOR_SLOT_ColorStatBack},
    {IDS_REGISTER_TITLE, kRegister, 9, false, COLOR_SLOT_ColorRegChar, COLOR_SLOT_ColorRegBack},
    {IDS_FORMAT_SFR, kSfr, 8, true, COLOR_SLOT_ColorSfrNameChar, COLOR_SLOT_ColorSfrCursor},
    {IDS_CODE_WINDOW_TITLE, kCode, 2, true, COLOR_SLOT_ColorCodeAdrChar, COLOR_SLOT_ColorCodeEmphasis},
    {IDS_DATA_WINDOW_TITLE, kData, 3, true, COLOR_SLOT_ColorDataAdrChar, COLOR_SLOT_ColorDataEmphasis},
    {IDS_GENERAL_WINDOW_TITLE, kGeneral, 4, true, COLOR_SLOT_ColorGeneAdrChar, COLOR_SLOT_ColorGeneEmphasis},
    {IDS_TRACE_TITLE, kTrace, 5, true, COLOR_SLOT_ColorTraceChar, COLOR_SLOT_ColorTraceCursor},
    {IDS_WATCH_TITLE, kWatch, 6, true, COLOR_SLOT_ColorWatchChar, COLOR_SLOT_ColorWatchBack},
    {IDS_LOG_TITLE, kLog, 7, true, COLOR_SLOT_ColorLogChar, COLOR_SLOT_ColorLogBack},
    {IDS_INTERRUPT_TITLE, kInterrupt, -1, false, COLOR_SLOT_ColorInterruptNormalChar,
     COLOR_SLOT_ColorInterruptAutoBack},
};

}  // namespace

// The rows are static, so pointers into the span stay valid for the whole run. No row may have an
// empty element table, because the page reads elements.front() of the chosen window.
std::span<const FormatWindow> FormatWindows() { return kWindows; }

// The sign of lfHeight only tells character height from cell height, so it is dropped. A height of
// -16 gives 160 / 13 = 12, and -13 gives 10. Multiplying before dividing matters: 16 / 13 * 10
// would give 10 instead of 12.
CString FontSizeText(const LOGFONT& font) {
  // Over 1.3 in whole numbers: the same truncation without the rounding of 1.3.
  return platform::format("%d", std::abs(static_cast<int>(font.lfHeight)) * 10 / 13).c_str();
}

UINT FontStyleTextId(const LOGFONT& font) {
  // 400 is the normal weight, so 400 and a weight of 0 count as regular, while 500 is already
  // shown as bold.
  const bool bold = font.lfWeight > 400;
  if (font.lfItalic) return bold ? IDS_FONT_BOLD_ITALIC : IDS_FONT_ITALIC;
  return bold ? IDS_FONT_BOLD : IDS_FONT_REGULAR;
}
