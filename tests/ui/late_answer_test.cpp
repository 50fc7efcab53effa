// A unit that answers a step's first packet beyond its 5 s reply time-out:
// the step ends with "Command Executed Time Out!", and the answer comes
// while the unit's next command runs, or after "&Connect Dev.". Each result
// the window then shows is the unit's own answer to that command. Two
// simulated units; unit 2 answers at once throughout, as the control.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTest>
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <ostream>

#include "chips/chip_choice.h"
#include "chips/vendor_index.h"
#include "data/program_state.h"
#include "link/comm.h"
#include "sim_pty.h"
#include "started_window.h"
#include "text/format_text.h"
#include "text/text_id.h"

namespace {

constexpr int kWaitMs = 60000;  // a limit for slow sanitizer runs, not a measurement
// The reply time-out of a step's first packet is 500 ticks of 10 ms, which
// a loaded machine stretches (5.7 s seen under ASan); the next command must
// go out before this answer comes.
constexpr int kLateMs = 9000;
constexpr std::uint32_t kDataLength = 0x2000;  // two 4 KB blocks
constexpr std::uint8_t kFlashError = 0x2C;

sim::Bytes Pattern(std::size_t count, std::size_t seed) {
  sim::Bytes bytes(count);
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>((i + seed) * 7 + ((i + seed) >> 12));
  return bytes;
}

class LateAnswerTest;

// A command on both units whose first packet unit 1 answers late, then,
// once it has timed out, the command that follows, which unit 1 may refuse.
struct Row {
  const char* Name;
  const char* TimesOut;
  sim::Fault Late;
  const char* Then;
  std::vector<sim::Fault> Refused;  // by unit 1
  std::function<void(sim::Unit&)> Chip;
  const char* UnitOneEnds;  // nullptr: a line that Holds checks
  const char* UnitTwoEnds;  // nullptr: the command runs on programmer 1 only
  // What the units hold agrees with the lines.
  std::function<void(LateAnswerTest&)> Holds;
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.Name; }

class LateAnswerTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (HasFatalFailure()) return;
    units = std::make_unique<sim::UnitGroup>(2);
    units->WriteConfigIni(Folder());
    StartWindow();
    for (std::size_t i = 0; i < 2; ++i) {
      TComm& port = *window->SPComm[i];
      port.OnReceiveData = [this, i, take = port.OnReceiveData](TComm* sender, const std::uint8_t* bytes,
                                                                std::uint16_t length) {
        handled_[i] += length;
        take(sender, bytes, length);
      };
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return SessionState.FoundDeviceCount == 2 && ProgrammerState.DeviceLinked[0] && ProgrammerState.DeviceLinked[1]; },
        kWaitMs));
    prompts.Shown.clear();  // the missing firmware file
    // An AU30x job (EEP, option bytes, no flash driver) of two blocks; Prog.
    // and Verify end with the main flash.
    ASSERT_TRUE(AcceptChipChoice(kVendorAUCUx, 0));
    window->ChangeChip();
    std::ranges::copy(Image(), MemoryImages.MainFlashImage);
    std::ranges::copy(Pattern(SelectedChip.EepSize, 3), MemoryImages.EepImage);
    ObjectState.MainDataLength = kDataLength;
    ObjectState.ObjectLoaded = 1;
    window->ChkBoxPrgEEP->setChecked(false);
  }


 public:
  using WindowTest::LinesOf;
  static sim::Bytes Image() { return Pattern(kDataLength, 0); }

  // Unit ch has answered everything it was sent and the window has handled it all.
  bool Settled(int ch) {
    const auto i = static_cast<std::size_t>(ch);
    return QTest::qWaitFor(
        [&] { return ProgrammerState.ChannelBusy[ch] == 0 && Unit(ch).Pending() == 0 && handled_[i] == Unit(ch).BytesWritten(); },
        kWaitMs);
  }
  bool TimedOut(int ch) {
    return QTest::qWaitFor([&] { return !LinesOf(ch).empty() && LinesOf(ch).back() == Text(TTextId::CommandTimeOutText); },
                           kWaitMs);
  }

  sim::PtyUnit& Unit(int ch) { return (*units)[static_cast<std::size_t>(ch)]; }
  sim::Bytes Main(int ch, std::size_t from, std::size_t count) {
    return Unit(ch).Inspect([&](const sim::Unit& u) {
      return sim::Bytes(u.main.begin() + static_cast<std::ptrdiff_t>(from),
                        u.main.begin() + static_cast<std::ptrdiff_t>(from + count));
    });
  }
  sim::JobData Job(int ch) {
    return Unit(ch).Inspect([](const sim::Unit& u) { return u.job; });
  }

  std::unique_ptr<sim::UnitGroup> units;  // go after the window, whose ports close first
  std::array<std::size_t, 2> handled_{};  // bytes of each unit the window has taken
};

sim::Fault LateAnswer(std::uint8_t command, int argument) {
  sim::Fault fault{command, argument, sim::FaultKind::Late};
  fault.times = 1;
  fault.delayMs = kLateMs;
  return fault;
}
sim::Fault Refusal(std::uint8_t command, int argument) {
  return {command, argument, sim::FaultKind::Result, kFlashError};
}

void Programmed(sim::Unit& u) { std::ranges::copy(LateAnswerTest::Image(), u.main.begin()); }
void DistinctBlocks(sim::Unit& u) {
  std::ranges::copy(Pattern(u.main.size(), 11), u.main.begin());
  std::ranges::copy(Pattern(u.eep.size(), 5), u.eep.begin());
}

const sim::Bytes kBlank(4096, 0xFF);

const Row kRows[] = {
    {"BlankThenProgRefusedAtItsLastBlock", "SpdBtnBlankChk", LateAnswer(sim::kCmdControl, sim::kSubBlankCheck),
     "SpdBtnProg", {Refusal(sim::kCmdProgramMain, 4)}, {}, "Flash Memory Error!", "Main Flash Programming Success!",
     [](LateAnswerTest& t) {
       const sim::Bytes image = LateAnswerTest::Image();
       EXPECT_EQ(t.Main(0, 0, 4096), sim::Bytes(image.begin(), image.begin() + 4096));
       EXPECT_EQ(t.Main(0, 4096, 4096), kBlank);
       EXPECT_EQ(t.Main(1, 0, kDataLength), image);
     }},
    {"VerifyThenEraseRefused", "SpdBtnVerify", LateAnswer(sim::kCmdReadMain, 0), "SpdBtnErase",
     {Refusal(sim::kCmdControl, sim::kSubErase)}, Programmed, "Flash Memory Error!", "Chip has been erased!",
     [](LateAnswerTest& t) {
       EXPECT_EQ(t.Main(0, 0, kDataLength), LateAnswerTest::Image());
       EXPECT_EQ(t.Main(1, 0, 4096), kBlank);
     }},
    {"BlankThenDownloadRefusedAtItsLastMainBlock", "SpdBtnBlankChk", LateAnswer(sim::kCmdControl, sim::kSubBlankCheck),
     "Download1", {Refusal(sim::kCmdMainData, 4)}, {}, "Flash Memory Error!", "Data Donwload Success!",
     [](LateAnswerTest& t) {
       const sim::Bytes image = LateAnswerTest::Image();
       EXPECT_EQ(t.Job(0).main, sim::Bytes(image.begin(), image.begin() + 4096));
       EXPECT_EQ(t.Job(1).main, image);
       const std::vector<sim::PacketRecord> received = t.Unit(0).Received();
       EXPECT_NE(received.back().command, sim::kCmdReset);
     }},
    {"WriteEepThenBlankOnAFullChip", "WriteEepDataMemory1", LateAnswer(sim::kCmdProgramEep, 0), "SpdBtnBlankChk", {},
     [](sim::Unit& u) { std::ranges::fill(u.main, 0x5A); }, "Chip is not blank!", "Chip is not blank!",
     [](LateAnswerTest& t) {
       for (int ch : {0, 1}) EXPECT_EQ(t.Main(ch, 0, 4096), sim::Bytes(4096, 0x5A));
     }},
    {"ReadMainThenReadMainAgain", "ReadChipMemory1", LateAnswer(sim::kCmdReadMain, 0), "ReadChipMemory1", {},
     DistinctBlocks, "Main Flash Has been read out!", nullptr,
     [](LateAnswerTest& t) {
       EXPECT_EQ(sim::Bytes(MemoryImages.MainFlashImage, MemoryImages.MainFlashImage + SelectedChip.MainSize),
                 t.Main(0, 0, SelectedChip.MainSize));
     }},
    {"ChipInformationThenReadChecksum", "ReadMG32xxChipID1", LateAnswer(sim::kCmdControl, sim::kSubChipInfo),
     "ReadChipCheckSum1", {}, DistinctBlocks, nullptr, nullptr,
     [](LateAnswerTest& t) {
       const sim::Bytes main = t.Main(0, 0, kDataLength);
       std::uint32_t sum = 0;
       for (const std::uint8_t b : main) sum += b;
       EXPECT_EQ(t.LinesOf(0).back(),
                 FormatText(TTextId::ChecksumReadFormat, unsigned{sim::Checksum16(main)}, unsigned{sum}));
     }},
    {"ReadMainThenReadEep", "ReadChipMemory1", LateAnswer(sim::kCmdReadMain, 0), "ReadEEPMemory1", {},
     DistinctBlocks, "EEP Data has been read out!", nullptr,
     [](LateAnswerTest& t) {
       const sim::Bytes eep = t.Unit(0).Inspect([](const sim::Unit& u) { return u.eep; });
       EXPECT_TRUE(std::equal(MemoryImages.EepImage, MemoryImages.EepImage + SelectedChip.EepSize, eep.begin()));
     }},
};

class LateAnswerRows : public LateAnswerTest, public testing::WithParamInterface<Row> {};

TEST_P(LateAnswerRows, TheNextCommandEndsOnTheUnitsOwnAnswer) {
  const Row& row = GetParam();
  for (int ch : {0, 1}) {
    Unit(ch).Modify([&](sim::Unit& u) {
      if (row.Chip) row.Chip(u);
      if (ch == 0) u.settings.faults.push_back(row.Late);
    });
  }
  Trigger(row.TimesOut);
  ASSERT_TRUE(TimedOut(0));
  Unit(0).Update([&](sim::UnitSettings& s) { s.faults.insert(s.faults.end(), row.Refused.begin(), row.Refused.end()); });
  const std::size_t unitTwoLines = LinesOf(1).size();
  Trigger(row.Then);
  ASSERT_TRUE(Settled(0));
  ASSERT_TRUE(Settled(1));
  if (row.UnitOneEnds) {
    EXPECT_EQ(LinesOf(0).back(), row.UnitOneEnds);
  }
  if (row.UnitTwoEnds) {
    EXPECT_EQ(LinesOf(1).back(), row.UnitTwoEnds);
  } else {
    EXPECT_EQ(LinesOf(1).size(), unitTwoLines);
  }
  row.Holds(*this);
  EXPECT_TRUE(prompts.Shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Commands, LateAnswerRows, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.Name); });

// Unit 1 still owes the answer to a blank check that timed out and to the
// erase after it when "&Connect Dev." stops the erase: both answers come
// after the search's request, before the answer to it. Neither is taken
// for a device that does not answer as a programmer; the unit is found, and
// the blank check after it sees the chip the erase left.
TEST_F(LateAnswerTest, ConnectDevDropsEveryAnswerOwedFromBefore) {
  for (int ch : {0, 1}) {
    Unit(ch).Modify([&](sim::Unit& u) {
      Programmed(u);
      if (ch == 0) u.settings.faults.push_back(LateAnswer(sim::kCmdControl, sim::kSubBlankCheck));
    });
  }
  Trigger("SpdBtnBlankChk");
  ASSERT_TRUE(TimedOut(0));
  Trigger("SpdBtnErase");
  ASSERT_TRUE(Settled(1));
  ASSERT_EQ(LinesOf(1).back(), "Chip has been erased!");
  ASSERT_EQ(ProgrammerState.ChannelBusy[0], 1);
  const std::size_t before = LinesOf(0).size();
  Trigger("BitBtnFindDev");
  ASSERT_TRUE(QTest::qWaitFor([] { return ProgrammerState.DeviceLinked[0] && ProgrammerState.DeviceLinked[1]; }, kWaitMs));
  ASSERT_TRUE(Settled(0));
  const std::vector<std::string> lines = LinesOf(0);
  EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end()),
            (std::vector<std::string>{Text(TTextId::OperationStoppedText), "Find Device: Velmot200IND V1.06!"}));

  Trigger("SpdBtnBlankChk");
  for (int ch : {0, 1}) {
    SCOPED_TRACE(ch + 1);
    ASSERT_TRUE(Settled(ch));
    EXPECT_EQ(LinesOf(ch).back(), "Chip is Blank!");
    EXPECT_EQ(Main(ch, 0, 4096), kBlank);
  }
  EXPECT_TRUE(prompts.Shown.empty());
}

}  // namespace
