// Change value's dialogs and writes on the simulator: each object's dialog offers the
// present address or value, OK writes what the dialog took (a register cut to the bits
// of its entry, an SFR bit merged into its byte), Cancel writes and refreshes nothing, and
// the windows that show the object are refreshed. Then the write-back table.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ChangeWriteBackCases.h"
#include "SimulatorDataProbe.h"
#include "resources/VexoResourceSet.h"
#include "memory/MemoryChangeDialogs.h"
#include "memory/RegisterChangeDialog.h"
#include "memory/SfrDialogs.h"
#include "frame/BaseDocView.h"
#include "source/ChangeValue.h"
#include "target/RegisterCommand.h"
#include "watch/WatchItemNode.h"

namespace {

// A watch window stand-in in the watch template's slot, counting its updates.
class CCountedView : public CView {
 public:
  void OnUpdate(CView*, LPARAM, CObject*) override { ++updates; }
  int updates = 0;
};

struct CountedWatchWindow {
  CMultiDocTemplate docTemplate{104, RUNTIME_CLASS(CNqBaseDoc), RUNTIME_CLASS(CMDIChildWnd), nullptr};
  CDocument* doc = docTemplate.CreateNewDocument();
  CCountedView view;
  CountedWatchWindow() {
    doc->AddView(&view);
    g_pWatchTemplate = &docTemplate;
  }
  ~CountedWatchWindow() {
    doc->RemoveView(&view);
    g_pWatchTemplate = nullptr;
  }
  int updates() const { return view.updates; }
};

// What a dialog showed when it opened.
struct Shown {
  std::string caption;  // by template: "data", "code", "general", "sfr 8", "register 4" ...
  std::string start;    // a memory dialog's start text
  std::string name, value;  // the SFR dialog's name and present value, the register's present value
};

struct RunBench {
  SimulatorDataProbe probe{DataMemorySetup{}};
  CVexoResourceSet resources{StringLanguage::English};
  CRegisterCommand registers;
  std::vector<Shown> shown;
  // Fills the dialog that opened (the test's OK) and gives the button pressed.
  std::function<INT_PTR(CDialog&)> answer = [](CDialog&) { return IDCANCEL; };

  RunBench() {
    AfxSetResourceSet(&resources);
    CNqBaseApp& a = app();
    a.m_pDataMem = &probe.data();
    a.m_pSfrMem = &probe.sfr();
    a.m_pRegisterCmd = &registers;
    GetChangeValueDialogs().run = [this](CDialog& dialog) { return record(dialog); };
  }
  ~RunBench() {
    GetChangeValueDialogs().run = nullptr;
    CNqBaseApp& a = app();
    a.m_pDataMem = nullptr;
    a.m_pSfrMem = nullptr;
    a.m_pRegisterCmd = nullptr;
    AfxSetResourceSet(nullptr);
  }
  CNqBaseApp& app() { return probe.app(); }
  INT_PTR record(CDialog& dialog) {
    Shown s;
    if (auto* d = dynamic_cast<CDataChangeDialog*>(&dialog)) s.caption = "data", s.start = d->m_strStart.str();
    else if (auto* c = dynamic_cast<CCodeChangeDialog*>(&dialog)) s.caption = "code", s.start = c->m_strStart.str();
    else if (auto* g = dynamic_cast<CGeneralChangeDialog*>(&dialog)) s.caption = "general", s.start = g->m_strStart.str();
    else if (auto* f = dynamic_cast<CSfrChangeDialog*>(&dialog))
      s.caption = "sfr " + std::to_string(f->m_nBitWidth), s.name = f->m_strName.str(), s.value = f->m_strValue.str();
    else if (auto* r = dynamic_cast<CRegisterChangeDialog*>(&dialog))
      s.caption = "register " + std::to_string(r->m_nRegisterId), s.value = r->PresentText().str();
    shown.push_back(s);
    return answer(dialog);
  }
  ULONGLONG registerValue(int id) {
    ULONGLONG value = 0;
    EXPECT_TRUE(registers.GetById(id, &value).IsOk());
    return value;
  }
};

ChangeObject object(ChangeKind kind, DWORD address) {
  ChangeObject o;
  o.kind = kind;
  o.address = address;
  return o;
}

ChangeObject registerObject(int id, int bits) {
  ChangeObject o = object(ChangeKind::Register, 0);
  o.registerId = id;
  o.bitsWritten = bits;
  return o;
}

}  // namespace

TEST(ChangeValueSim, DataSfrAndBitDialogsOfferThePresentAndWriteOnOk) {
  RunBench b;
  CountedWatchWindow watch;
  // Data: the dialog starts at the address; OK writes its change and refreshes.
  b.answer = [](CDialog& d) {
    auto& data = dynamic_cast<CDataChangeDialog&>(d);
    data.m_Change.start = 0x8100, data.m_Change.values = {0x5A, 0x5B};
    return IDOK;
  };
  RunChange(object(ChangeKind::Data, 0x8100), "count");
  EXPECT_EQ(b.probe.at(0x8100), 0x5A);
  EXPECT_EQ(b.probe.at(0x8101), 0x5B);
  EXPECT_EQ(watch.updates(), 1);
  // Cancel: nothing written, nothing refreshed.
  b.answer = [](CDialog&) { return IDCANCEL; };
  RunChange(object(ChangeKind::Data, 0x8200), "other");
  EXPECT_EQ(b.probe.at(0x8200), 0x00);
  EXPECT_EQ(watch.updates(), 1);

  // A byte SFR: its name and present value offered, the new byte written.
  b.probe.put(0xF820, {0x12, 0x34});
  ChangeObject sfr = object(ChangeKind::Sfr, 0xF820);
  sfr.readable = true;
  b.answer = [](CDialog& d) { return dynamic_cast<CSfrChangeDialog&>(d).m_dwValue = 0xA5, IDOK; };
  RunChange(sfr, "P0");
  EXPECT_EQ(b.probe.at(0xF820), 0xA5);
  EXPECT_EQ(b.probe.at(0xF821), 0x34);
  // A word SFR, low byte first.
  sfr.word = true;
  b.answer = [](CDialog& d) { return dynamic_cast<CSfrChangeDialog&>(d).m_dwValue = 0xBEEF, IDOK; };
  RunChange(sfr, "TMR0");
  EXPECT_EQ(b.probe.at(0xF820), 0xEF);
  EXPECT_EQ(b.probe.at(0xF821), 0xBE);
  // A bit: 0 or 1 offered, merged into the byte as read.
  b.probe.put(0xF830, {0xF0});
  ChangeObject bit = object(ChangeKind::SfrBit, 0xF830);
  bit.bit = 3, bit.readable = true;
  b.answer = [](CDialog& d) { return dynamic_cast<CSfrChangeDialog&>(d).m_dwValue = 1, IDOK; };
  RunChange(bit, "P3_3");
  EXPECT_EQ(b.probe.at(0xF830), 0xF8);
  bit.bit = 7;
  b.answer = [](CDialog& d) { return dynamic_cast<CSfrChangeDialog&>(d).m_dwValue = 0, IDOK; };
  RunChange(bit, "P3_7");
  EXPECT_EQ(b.probe.at(0xF830), 0x78);
  // Cancelled: the byte stays.
  b.answer = [](CDialog& d) { return dynamic_cast<CSfrChangeDialog&>(d).m_dwValue = 1, IDCANCEL; };
  RunChange(bit, "P3_7");
  EXPECT_EQ(b.probe.at(0xF830), 0x78);
  EXPECT_EQ(watch.updates(), 5) << "four SFR writes refreshed the watch window";

  ASSERT_EQ(b.shown.size(), 7u);
  EXPECT_EQ(b.shown[0].caption, "data");
  EXPECT_EQ(b.shown[0].start, b.app().FormatDataAddress(CDataAddress(0x8100)).str());
  EXPECT_EQ(b.shown[2].caption, "sfr 8");
  EXPECT_EQ(b.shown[2].name, "P0");
  EXPECT_EQ(b.shown[2].value, "12H");
  EXPECT_EQ(b.shown[3].caption, "sfr 16");
  EXPECT_EQ(b.shown[3].value, "34A5H");
  EXPECT_EQ(b.shown[4].caption, "sfr 1");
  EXPECT_EQ(b.shown[4].value, "0");
  EXPECT_EQ(b.shown[5].value, "1");
  EXPECT_TRUE(b.probe.boxTexts().empty());
}

TEST(ChangeValueSim, RegistersKeepTheirEntrysBitsAndTheWindowsFollowWhateverTheDialogSaid) {
  RunBench b;
  CountedWatchWindow watch;
  struct Case {
    const char* name;
    ChangeObject object;
    ULONGLONG typed;
    INT_PTR button;
    int readBack;  // RegisterId read after the change (-1: no dialog opens)
    ULONGLONG expected;
  };
  const Case cases[] = {
      {"ECSR1 keeps its low 4 bits", registerObject(REGID_ECSR1, 4), 0x1F, IDOK, REGID_ECSR1, 0x0F},
      {"PSW keeps its low 8 bits", registerObject(REGID_PSW, 8), 0x1C3, IDOK, REGID_PSW, 0xC3},
      {"FP is ER14", registerObject(REGID_ER0 + 7, 16), 0x1234, IDOK, REGID_ER0 + 7, 0x1234},
      {"BP is ER12", registerObject(REGID_ER0 + 6, 16), 0xE00E, IDOK, REGID_ER0 + 6, 0xE00E},
      {"XR4, 32 bits", registerObject(REGID_XR0 + 1, 32), 0x89ABCDEF, IDOK, REGID_XR0 + 1, 0x89ABCDEF},
      {"Cancel leaves R3", registerObject(REGID_R0 + 3, 8), 0x77, IDCANCEL, REGID_R0 + 3, 0x00},
      {"a number without an entry opens nothing", registerObject(-1, 0), 0, IDOK, -1, 0},
  };
  b.registers.SetById(REGID_R0 + 3, 0);
  int dialogs = 0, updates = watch.updates();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    b.answer = [&c](CDialog& d) {
      dynamic_cast<CRegisterChangeDialog&>(d).m_NewValue = c.typed;
      return c.button;
    };
    RunChange(c.object, "r");
    if (c.readBack >= 0) {
      ++dialogs;
      EXPECT_EQ(b.registerValue(c.readBack), c.expected);
    }
    EXPECT_EQ(static_cast<int>(b.shown.size()), dialogs);
    EXPECT_EQ(watch.updates(), ++updates) << "refreshed after OK, Cancel and no dialog alike";
  }
  // The dialog offers the register's present value.
  b.registers.SetById(REGID_EA, 0xABC);
  RunChange(registerObject(REGID_EA, 16), "EA");
  EXPECT_EQ(b.shown.back().caption, "register " + std::to_string(REGID_EA));
  EXPECT_EQ(b.shown.back().value, "0ABCH");
}

TEST(ChangeValueSim, CodeAndSegmentDialogsStartAtTheAddressAndRefusalsSayWhy) {
  RunBench b;
  RunChange(object(ChangeKind::Code, 0x300), "start");
  RunChange(object(ChangeKind::General, 0x12000), "far");
  ASSERT_EQ(b.shown.size(), 2u);
  EXPECT_EQ(b.shown[0].caption, "code");
  EXPECT_EQ(b.shown[0].start, b.app().FormatCodeAddress(CCodeAddress(0x300)).str());
  EXPECT_EQ(b.shown[1].caption, "general");
  EXPECT_EQ(b.shown[1].start, b.app().FormatGeneralAddress(CGeneralAddress(0x12000)).str());
  ChangeObject refused = object(ChangeKind::Refused, 0);
  refused.message = IDS_SFR_READ_ONLY;
  RunChange(refused, "PSWSF");
  // A watch item that did not evaluate, and a text that nothing evaluates.
  CWatchItemNode invalid;
  invalid.m_strExpression = "gone";
  ChangeWatchedValue(invalid);
  ChangeValueOfText("zz", EXP_MODE_C);
  EXPECT_EQ(b.probe.boxTexts(),
            (std::vector<std::string>{"SFR read only", "Cannot evaluate expression", "Cannot evaluate expression"}));
  EXPECT_EQ(b.shown.size(), 2u) << "no dialog for a refusal";
}

TEST(ChangeValueSim, WriteBackCases) {
  CVexoResourceSet resources{StringLanguage::English};
  AfxSetResourceSet(&resources);
  RunWriteBackCases([](const DataMemorySetup& setup) { return std::make_unique<SimulatorDataProbe>(setup); });
  AfxSetResourceSet(nullptr);
}
