// "Read Main Memory" and "Read EEP Data Memory" in the window, on simulated
// units: a read changes the job whole once every block has come, or not at
// all, and nothing is sent from the job while it runs.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/program_state.h"
#include "demo_job.h"
#include "file_window.h"
#include "project/project_decoder.h"
#include "text/text_id.h"
#include "ui/elided_controls.h"
#include "unit_window.h"

namespace {

constexpr std::uint8_t kChipByte = 0xA5;  // unit 1's chip, in neither job

class BufferReadTest : public WindowOperationsTest {
 protected:
  // Unit 1's chip: main flash and EEP full of kChipByte.
  void FillChipOfUnitOne() {
    Unit(0).Modify([](sim::Unit& u) {
      std::ranges::fill(u.main, kChipByte);
      std::ranges::fill(u.eep, kChipByte);
    });
  }

  // Waits until unit 1 has answered a read packet since packet `from` and
  // been sent the next: the read is part-way.
  bool ReadPartWay(std::uint8_t command, std::size_t from) {
    return QTest::qWaitFor(
        [&] {
          const std::vector<sim::PacketRecord> sent = ReceivedFrom(0, from);
          return sent.size() >= 2 && sent[0].command == command && sent[0].answered && sent[1].command == command;
        },
        kWaitMs);
  }

  // The job as the programmers use it and the window shows it.
  struct TJob {
    sim::Bytes Main, Eep;
    std::vector<std::uint32_t> Numbers;
    QStringList Panels, MainCells, EepCells;
    bool ProgEep;
    bool operator==(const TJob&) const = default;
  };
  TJob Job() const {
    const TObjectState& o = ObjectState;
    return {sim::Bytes(std::begin(MemoryImages.MainFlashImage), std::end(MemoryImages.MainFlashImage)),
            sim::Bytes(std::begin(MemoryImages.EepImage), std::end(MemoryImages.EepImage)),
            {o.ObjectLoaded, o.MainDataLength, o.MainSum16, o.MainSumLow, o.EepSum16, o.EepSumLow, o.MainSum, o.EepSum,
             o.ChipChecksum, o.FileChecksum},
            {window->StatusPanels[0]->FullText(), window->StatusPanels[1]->FullText(),
             window->StatusPanels[2]->FullText()},
            AllCells(window->HexViewerModel()),
            AllCells(window->EepViewerModel()),
            window->ChkBoxPrgEEP->isChecked()};
  }
};

// Unit 1's read answers every packet late, so it runs while the command on
// the idle unit 2 comes: the busy box, and unit 2 is sent nothing.
TEST_F(BufferReadTest, NothingIsSentFromTheJobWhileAReadFillsIt) {
  StartWith(2);
  ChooseAU30xWithData();
  FillChipOfUnitOne();
  Unit(0).Update([](sim::UnitSettings& s) { s.replyDelayMs = 100; });
  struct Row {
    const char* Read;
    std::uint8_t ReadCode;
    const char* Command;
    const char* ReadEnd;
  };
  const Row rows[] = {
      {"ReadChipMemory1", sim::kCmdReadMain, "SpdBtnProg", "Main Flash Has been read out!"},
      {"ReadEEPMemory1", sim::kCmdReadEep, "WriteEepDataMemory1", "EEP Data has been read out!"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Command);
    prompts.Shown.clear();
    const std::size_t unitTwo = Unit(1).ReceivedCount();
    const std::size_t from = Unit(0).ReceivedCount();
    Trigger(row.Read);
    ASSERT_TRUE(ReadPartWay(row.ReadCode, from));
    Trigger(row.Command);
    EXPECT_EQ(prompts.Shown, std::vector<std::string>{Text(TTextId::SendWhileReadingIntoBufferText)});
    ASSERT_TRUE(WaitIdle({0, 1}));
    EXPECT_EQ(LinesOf(0).back(), row.ReadEnd);
    EXPECT_EQ(Unit(1).ReceivedCount(), unitTwo);
  }
}

// A main or EEP read ended part-way, at its second block, by a refused
// block, by a unit that answers only after the time-out, or by "&Connect
// Dev." before a late answer: the job, its sums, the viewers and the panels
// stay as they were, also once the late answer has come.
TEST_F(BufferReadTest, AReadThatDoesNotCompleteLeavesTheJobAsItWas) {
  StartWith(1);
  ChooseAU30xWithData();
  window->RefreshChecksumsAndViews();
  window->SetStatusPanelText(2, "job.hex");
  FillChipOfUnitOne();
  const TJob job = Job();
  enum class TEnd { Refused, Silent, ConnectDev };
  struct Row {
    const char* What;
    const char* Read;
    std::uint8_t ReadCode;
    TEnd End;
    std::string Line;  // of programmer 1, after the read's start
  };
  const std::string stopped = Text(TTextId::OperationStoppedText);
  const std::string timeOut = Text(TTextId::CommandTimeOutText);
  const std::string refused = "Flash Memory Error!";  // 0x2C
  const Row rows[] = {
      {"main, refused", "ReadChipMemory1", sim::kCmdReadMain, TEnd::Refused, refused},
      {"main, answered after the time-out", "ReadChipMemory1", sim::kCmdReadMain, TEnd::Silent, timeOut},
      {"main, Connect Dev.", "ReadChipMemory1", sim::kCmdReadMain, TEnd::ConnectDev, stopped},
      {"EEP, refused", "ReadEEPMemory1", sim::kCmdReadEep, TEnd::Refused, refused},
      {"EEP, answered after the time-out", "ReadEEPMemory1", sim::kCmdReadEep, TEnd::Silent, timeOut},
      {"EEP, Connect Dev.", "ReadEEPMemory1", sim::kCmdReadEep, TEnd::ConnectDev, stopped},
  };
  constexpr int kSecondBlock = 4;  // in KB
  for (const Row& row : rows) {
    SCOPED_TRACE(row.What);
    Unit(0).Update([&](sim::UnitSettings& s) {
      s.faults = {row.End == TEnd::Refused
                      ? sim::Fault{row.ReadCode, kSecondBlock, sim::FaultKind::Result, sim::kResultFlashError}
                      : sim::Fault{.command = row.ReadCode,
                                   .argument = kSecondBlock,
                                   .kind = sim::FaultKind::Late,
                                   .delayMs = row.End == TEnd::Silent ? 1500 : 400}};
    });
    const std::size_t lines = LinesOf(0).size();
    const std::size_t from = Unit(0).ReceivedCount();
    Trigger(row.Read);
    if (row.End != TEnd::Refused) {
      ASSERT_TRUE(ReadPartWay(row.ReadCode, from));
      if (row.End == TEnd::Silent) {
        ProgrammerState.ReplyTimeout[0] = 10;  // the time-out comes long before the answer
      } else {
        Trigger("BitBtnFindDev");
        ASSERT_TRUE(QTest::qWaitFor([] { return ProgrammerState.DeviceLinked[0] != 0; }, kWaitMs));
      }
    }
    ASSERT_TRUE(WaitIdle({0}));
    ASSERT_TRUE(WaitAllHandled(0));
    const std::vector<std::string> all = LinesOf(0);
    const std::vector<std::string> added(all.begin() + static_cast<std::ptrdiff_t>(lines), all.end());
    EXPECT_TRUE(Contains(added, row.Line)) << testing::PrintToString(added);
    EXPECT_TRUE(Job() == job);
    EXPECT_TRUE(prompts.Shown.empty());
  }
}

// A 32 KB chip, blank in its last 256 bytes only, read after a project of
// 1 KB: the job is then all of its data. A project saved then holds that
// data and its sums, and opens again; an Auto programs all of it into unit
// 2, and back into unit 1.
TEST_F(BufferReadTest, ACompleteMainReadIsTheWholeJob) {
  WriteDemoProgramFiles(Folder());
  const std::string small = Folder() + "small.pqx";
  TDemoJob demo;
  demo.MainDataLength = 0x400;
  WriteDemoProject(small, demo);
  StartWith(2);
  OpenProject(small);
  ASSERT_EQ(prompts.Shown, std::vector<std::string>{Text(TTextId::ProjectOpenSuccessText)});
  ASSERT_EQ(ObjectState.MainDataLength, 0x400u);
  constexpr std::size_t kChipSize = 0x8000;
  constexpr std::size_t kDataSize = 0x7F00;
  sim::Bytes chip(kChipSize, 0xFF);
  for (std::size_t i = 0; i < kDataSize; ++i) chip[i] = PatternByte(i + 11);
  chip[kDataSize - 1] = 0x5A;
  const sim::Bytes data(chip.begin(), chip.begin() + kDataSize);
  Unit(0).Modify([&](sim::Unit& u) { std::ranges::copy(chip, u.main.begin()); });

  Trigger("ReadChipMemory1");
  ASSERT_TRUE(WaitIdle({0}));
  ASSERT_EQ(LinesOf(0).back(), "Main Flash Has been read out!");

  const std::string saved = Folder() + "read.pqx";
  SaveProject(saved);
  std::ifstream file(saved, std::ios::binary);
  const sim::Bytes bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const TProjectDecoding decoded = DecodeProjectFile(bytes);
  ASSERT_EQ(decoded.Result, 0) << decoded.Reason;
  const TProjectHeader& header = decoded.Content.Header;
  EXPECT_EQ(header.MainDataLength, kDataSize);
  EXPECT_TRUE(decoded.Content.MainData == data);
  std::uint32_t sum = 0;
  for (const std::uint8_t b : data) sum += b;
  EXPECT_EQ(header.MainSumLow, static_cast<std::uint16_t>(sum));

  prompts.Shown.clear();
  Trigger("AutoSpdBtn");
  ASSERT_TRUE(WaitIdle({0, 1}));
  for (int ch : {0, 1}) {
    SCOPED_TRACE(ch + 1);
    EXPECT_TRUE(Contains(LinesOf(ch), "Main Flash Data Verify Successed!"));
    EXPECT_TRUE(UnitMain(ch, 0, kChipSize) == chip);
  }

  OpenProject(saved);
  EXPECT_EQ(prompts.Shown, std::vector<std::string>{Text(TTextId::ProjectOpenSuccessText)});
  EXPECT_EQ(ObjectState.MainDataLength, kDataSize);
}

// A data reply to the option read that stops short of the bytes the AU30x
// display shows ends like every other short read, and lists nothing.
TEST_F(BufferReadTest, ACutOptionReplyIsAPacketError) {
  StartWith(1);
  ChooseAU30xWithData();
  Unit(0).Update([](sim::UnitSettings& s) {
    s.faults = {{.command = sim::kCmdControl, .argument = sim::kSubReadOption, .kind = sim::FaultKind::ShortData,
                 .keep = 100}};
  });
  const qsizetype memo = Memo().size();
  Trigger("ReadOptionByte1");
  ASSERT_TRUE(WaitIdle({0}));
  EXPECT_EQ(LinesOf(0).back(), "Packet Error!");
  for (const QString& line : Memo().mid(memo)) EXPECT_FALSE(line.contains("Read Chip Config Data")) << line.toStdString();
  EXPECT_TRUE(prompts.Shown.empty());
}

}  // namespace
