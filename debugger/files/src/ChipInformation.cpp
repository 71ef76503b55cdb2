// The chip identification an on-chip debug emulator reports, decoded into the chip's
// fields: the flash geometry, the keep area, the RAM byte, the attributes and the chip
// digits. An emulator that has no 64-bit identification gives the 128-bit one.
#include "shell/NqBaseApp.h"
#include "target/TargetSettingCommand.h"

namespace {

DWORD bits(ULONGLONG value, int first, int count) {
  return static_cast<DWORD>((value >> first) & ((ULONGLONG{1} << count) - 1));
}

// The keep offset and size of the 128-bit layout, from a 3-bit code.
WORD keepBytes(DWORD code) {
  if (code <= 2) return static_cast<WORD>(512u << code);
  if (code == 3) return 0;
  return static_cast<WORD>(512u >> (8 - code));
}

DWORD blockSize(DWORD code, bool newFormat) {
  if (!newFormat) return code << 11;
  return code <= 7 ? 2048u << code : 2048u >> (16 - code);
}

ULONGLONG pair(DWORD high, DWORD low) { return ULONGLONG{high} << 32 | low; }

}  // namespace

BOOL CNqBaseApp::DecodeChipInformation() {
  CTargetSettingCommand command;
  DWORD words[4] = {};
  command.ReadTargetId(&words[0], &words[1]);
  if (command.m_wStatus == TARGET_END) {
    command.ReadTargetId128(&words[0], &words[1], &words[2], &words[3]);
    if (!command.IsOk()) return FALSE;
    m_qwChipIdHigh = pair(words[0], words[1]);
    m_qwChipId = pair(words[2], words[3]);
  } else if (command.IsOk()) {
    m_qwChipIdHigh = 0;  // no high words: an earlier chip's must not be decoded
    m_qwChipId = pair(words[0], words[1]);
  } else {
    return FALSE;
  }
  const ULONGLONG id = m_qwChipId;
  const ULONGLONG high = m_qwChipIdHigh;
  m_nChipHigh = static_cast<BYTE>(bits(id, 24, 8));
  m_bChipNewFormat = static_cast<BYTE>(bits(id, 30, 1));
  const bool newFormat = m_bChipNewFormat != 0;
  m_wKeepOffset = newFormat ? keepBytes(bits(high, 13, 3)) : 512;
  m_wKeepSize = newFormat ? keepBytes(bits(high, 10, 3)) : 512;
  m_nFlashBlocks = static_cast<BYTE>((newFormat ? high & 0xF0 : 0) | bits(id, 40, 4));
  m_nBlockSizeCount = static_cast<BYTE>((newFormat ? (high << 4) & 0xF0 : 0) | bits(id, 44, 4));
  m_nChipRamByte = static_cast<BYTE>(bits(id, 56, 8));
  m_bMaskRomFlag = static_cast<BYTE>(bits(id, 55, 1));
  delete[] m_pdwBlockSizes;
  m_pdwBlockSizes = new DWORD[m_nBlockSizeCount];
  for (int i = 0; i < m_nBlockSizeCount; ++i) m_pdwBlockSizes[i] = blockSize(bits(id, 48, 4), newFormat);
  m_nChipAttr = static_cast<BYTE>(bits(id, 16, 4));
  m_dwChipFlags = m_nChipAttr;
  for (int i = 0; i < 4; ++i) m_anChipDigits[i] = static_cast<BYTE>(bits(id, 12 - 4 * i, 4));
  return TRUE;
}
