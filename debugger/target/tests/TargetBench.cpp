#include "TargetBench.h"

#include "target/CodeMemoryAccess.h"
#include "target/DataMemoryAccess.h"
#include "target/GeneralMemoryAccess.h"
#include "target/TraceMemoryCommand.h"

namespace {

BOOL* const kMarks[] = {&g_bPcStale,           &g_bCodeCacheStale,     &g_bDataCacheStale,
                        &g_bGeneralCacheStale, &g_bRegistersModified,  &g_bRegisterImageStale,
                        &g_bTraceCacheStale,   &g_bExecutedMarksStale};

// The layer's process-wide state as a fresh program has it.
void resetTargetLayer() {
  delete g_pGamtel;
  g_pGamtel = nullptr;
  for (BOOL* mark : kMarks) *mark = 0;
  g_RegisterImage = RegisterImage();
  g_dwReadBlockSize = g_dwWriteBlockSize = 895;
  for (CString& item : g_astrIceInfo) item.Empty();
  g_astrIceInfo[1] = "J5";
  g_strTcdFileName = "J5";
  g_wIceInfoFirst = g_wIceInfoSecond = 0;
  g_qwTargetId = 0;
  DclLimits = DclLimitValues();
  g_GeneralAreaStart = CGeneralAddress(0x10000);
  g_GeneralAreaEnd = CGeneralAddress(0xFFFF);
  FreeSimWatchRam();
  CCodeMemoryAccess::s_bMapChanged = CDataMemoryAccess::s_bMapChanged = CGeneralMemoryAccess::s_bMapChanged = 0;
}

}  // namespace

std::vector<BOOL> CacheMarkValues() {
  std::vector<BOOL> values;
  for (BOOL* mark : kMarks) values.push_back(*mark);
  return values;
}

TargetBench::TargetBench(int kind) : runtime("XDG_RUNTIME_DIR", f.dir.c_str()) {
  resetTargetLayer();
  f.app->m_nIceType = kind;
  ice.attachUsb();
}

TargetBench::~TargetBench() {
  // The target information check of a re-initialisation makes the app's trace object.
  delete f.app->m_pTraceMemCmd;
  f.app->m_pTraceMemCmd = nullptr;
  connection.reset();
  resetTargetLayer();
  EXPECT_EQ(ice.unhandled(), std::vector<uint16_t>{}) << "commands the emulator does not know";
  EXPECT_EQ(ice.malformed(), std::vector<uint16_t>{}) << "requests too short or too long for their command";
}

void TargetBench::useEmulator(int kind) {
  f.app->m_nIceType = kind;
  delete g_pGamtel;
  g_pGamtel = new CGamtel(kind, TRANSPORT_USB);
}

bool TargetBench::connectUsb(int kind, int debugMode) {
  f.app->m_nIceType = kind;
  connection = std::make_unique<CTargetConnection>(kind, TRANSPORT_USB, 0, 1, debugMode);
  return connection->IsOk();
}

std::vector<std::string> TargetBench::boxTexts() const {
  std::vector<std::string> texts;
  for (const CScriptedUiService::Box& box : f.ui.Boxes()) texts.push_back(box.text);
  return texts;
}
