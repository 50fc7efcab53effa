// Whole operations on ten simulated units over real ports: the search links
// them, then each operation runs from its first packet to its result on
// every unit, and what the units hold is compared with the images. Faults
// on some units end those with the right message while the others finish.
#include <gtest/gtest.h>

#include <cstring>

#include "gang_fixture.h"
#include "link/firmware_file.h"
#include "link/operation_starters.h"
#include "sim_files.h"
#include "temp_folder.h"

namespace {

using Bytes = sim::Bytes;
using Lines = std::vector<std::string>;

// Ten units on channels 0 to 9; Connect() asserts that the search found exactly this many, and the
// fault test indexes its settings up to 9.
constexpr int kUnits = 10;

// Copies n bytes starting at from, so raw image arrays can be compared with unit memory by
// EXPECT_EQ; n bytes must be readable there.
Bytes Slice(const std::uint8_t* from, std::size_t n) { return Bytes(from, from + n); }

class GangOperations : public GangTest {
 protected:
  void SetUp() override {
    GangTest::SetUp();
    // Default units answer V1.06 (see TheSearchLinksAllTen), so against this version none is older
    // and the search starts no upgrade.
    std::strcpy(SessionState.FirmwareVersion, "V1.06");
  }

  // The units, searched and linked.
  void Connect(const std::vector<sim::UnitSettings>& settings) {
    // An ASSERT failing inside this void helper returns only from the helper, and the calling test
    // carries on.
    StartUnits(settings);
    Search();
    ASSERT_TRUE(RunUntil([this] { return AllLinked(); }));
    // Only application answers are counted (a boot loader is not), so this holds only when every
    // unit answers as an application.
    ASSERT_EQ(SessionState.FoundDeviceCount, settings.size());
    // Cleared so that LinesOf() and views.Calls afterwards hold only what the operation produced.
    memo.Lines.clear();
    views.Calls.clear();
  }
  // Ten units sharing one settings value; with the default, ten plain units.
  void Connect(const sim::UnitSettings& settings = {}) { Connect(std::vector<sim::UnitSettings>(kUnits, settings)); }

  // As an operation command starts it: every programmer's receive buffer
  // cleared and its auto flag set, the linked idle ones started.
  void OnEveryUnit(const std::function<void(int ch)>& start, std::uint8_t autoMode = 0) {
    memo.Lines.clear();
    // RxFill and AutoMode are set on every channel, linked or not. Only linked, idle channels are
    // started, so a busy one keeps its own operation.
    for (int ch = 0; ch < static_cast<int>(ports.size()); ++ch) {
      ProgrammerState.RxFill[ch] = 0;
      ProgrammerState.AutoMode[ch] = autoMode;
      if (ProgrammerState.DeviceLinked[ch] && !ProgrammerState.ChannelBusy[ch]) start(ch);
    }
  }
  // RunUntil polls AllIdle; if the channels have not all finished when it gives up, the test stops
  // here.
  void RunToTheEnd() { ASSERT_TRUE(RunUntil([this] { return AllIdle(); })); }

  Bytes UnitBytes(int ch, sim::Area area, std::size_t n) {
    // Modify gives access to the unit; n must not exceed the size of the area, or the copy reads
    // past it.
    return (*units)[static_cast<std::size_t>(ch)].Modify([&](sim::Unit& u) {
      const Bytes& memory = u.Memory(area);
      return Bytes(memory.begin(), memory.begin() + static_cast<std::ptrdiff_t>(n));
    });
  }
  // The host's main image, counted from the selected chip's main base offset, which is what the
  // units are compared with.
  Bytes MainImage(std::size_t n) const { return Slice(MemoryImages.MainFlashImage + SelectedChip.MainBaseOffset, n); }

  void ExpectEnded(int ch, const Lines& lines, TGaugeColor color) {
    SCOPED_TRACE("C" + std::to_string(ch + 1));
    EXPECT_EQ(LinesOf(ch), lines);
    // A finished channel shows a full gauge (position equals MaxValue), blue on success and red on
    // failure.
    EXPECT_EQ(View(ch), (TGaugeView{gauges[ch].MaxValue(), gauges[ch].MaxValue(), color}));
    EXPECT_EQ(ProgrammerState.ProgOpCode[ch], kOpIdle);
    EXPECT_EQ(ProgrammerState.ChannelBusy[ch], 0);
  }
};

TEST_F(GangOperations, TheSearchLinksAllTen) {
  StartUnits(kUnits);
  Search();
  ASSERT_TRUE(RunUntil([this] { return AllLinked(); }));
  EXPECT_EQ(SessionState.FoundDeviceCount, kUnits);
  for (int ch = 0; ch < kUnits; ++ch) {
    EXPECT_EQ(LinesOf(ch), Lines{"Find Device: Velmot200IND V1.06!"}) << ch;
    EXPECT_EQ(ProgrammerState.ProgOpCode[ch], kOpIdle);
  }
}

TEST_F(GangOperations, DownloadLeavesTheJobInEveryUnit) {
  Connect();
  // With the flash driver on, the driver image goes out too; each unit's job.driver is checked
  // below against its first 2048 bytes.
  SelectedChip.UseFlashDriver = 1;
  ProgramSettings.EepProgram = 1;
  OnEveryUnit(StartDownloadChipData);
  RunToTheEnd();
  // The start packet leaves after the download's end.
  ASSERT_TRUE(RunUntil([this] {
    for (int ch = 0; ch < kUnits; ++ch) {
      const std::vector<sim::PacketRecord> received = (*units)[ch].Received();
      if (received.empty() || received.back().command != sim::kCmdReset) return false;
    }
    return true;
  }));
  // One download counted per unit, ten in all.
  EXPECT_EQ(SessionState.DownloadDoneCount, kUnits);
  const std::size_t mainBytes = 8 * 1024;  // 5,000 bytes in 4 KB blocks
  for (int ch = 0; ch < kUnits; ++ch) {
    // The log lines must match character for character, misspellings included.
    ExpectEnded(ch,
                {"Start to Download Chip Data......", "Start to Download Main Flash Data......",
                 "Start to Dwonload EEP Data......", "Data Donwload Success!"},
                TGaugeColor::Blue);
    const sim::JobData job = (*units)[ch].Inspect([](const sim::Unit& u) { return u.job; });
    EXPECT_EQ(job.driver, Slice(MemoryImages.DriverImage, 2048));
    EXPECT_EQ(job.driverFileSize, SessionState.DriverFileSize);
    ASSERT_EQ(job.main.size(), mainBytes);
    EXPECT_EQ(job.main, MainImage(mainBytes));
    ASSERT_GE(job.eep.size(), 0x600u);
    EXPECT_EQ(Bytes(job.eep.begin(), job.eep.begin() + 0x600), Slice(MemoryImages.EepImage, 0x600));
    EXPECT_EQ(job.chipData.size(), 512u);
    // An empty problem means the unit decoded that packet without complaint.
    for (const sim::PacketRecord& r : (*units)[ch].Received()) EXPECT_EQ(r.problem, "") << int{r.command};
  }
}

// Blank units, units holding data and units that report read protection
// once: all end with the option write and hold the images.
TEST_F(GangOperations, AutoRunsOnBlankFilledAndProtectedChips) {
  std::vector<sim::UnitSettings> settings(kUnits);
  // Channels 7 to 9 get a result fault on their first blank-check control. The expected lines show
  // them reported as protected and erased.
  for (int ch = 7; ch < kUnits; ++ch) settings[ch].faults.push_back({sim::kCmdControl, sim::kSubBlankCheck, sim::FaultKind::Result, 0x13, 0, 1});
  Connect(settings);
  // A single 0x00 byte makes channels 4 to 6 not blank, so they erase before programming.
  for (int ch = 4; ch < 7; ++ch) (*units)[ch].Modify([](sim::Unit& u) { u.main[100] = 0x00; });
  ProgramSettings.EepProgram = 1;
  ProgramSettings.OptionProgram = 1;
  // The auto flag is 1 only for this run, so ProgrammedCount counts these runs; after the single
  // steps it stays 0.
  OnEveryUnit(StartAutoProgramming, 1);
  RunToTheEnd();

  const Lines tail = {"Start to Program Main Flash Data......", "Start to program EEP Data......",
                      "EEP Data Programm Successed!",           "Start to Verify Main Flash Data......",
                      "Main Flash Data Verify Successed!",      "Start to Verify EEP Data......",
                      "EEP Data Verify Successed!",             "Write Chip Option/Config Data......",
                      "Write Option Byte Successed!"};
  // Each channel's expected log: the auto start line, then its blank-check outcome lines, then the
  // shared tail.
  auto run = [&](Lines head) {
    head.insert(head.begin(), "Start Auto-Programming, Do Chip Blank Checking......");
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  for (int ch = 0; ch < kUnits; ++ch) {
    // By index: 0–3 blank, 4–6 holding data, 7–9 protected.
    const Lines lines = ch < 4   ? run({"Chip is Blank!"})
                        : ch < 7 ? run({"Chip is not blank, do erasing......", "Chip has been erased!"})
                                 : run({"Chip has been protected, do erasing......", "Chip has been erased!"});
    ExpectEnded(ch, lines, TGaugeColor::Blue);
    EXPECT_EQ(UnitBytes(ch, sim::Area::Main, 5000), MainImage(5000)) << ch;
    EXPECT_EQ(UnitBytes(ch, sim::Area::Eep, 0x600), Slice(MemoryImages.EepImage, 0x600)) << ch;
    EXPECT_EQ(UnitBytes(ch, sim::Area::Option, 1024), Slice(MemoryImages.OptionImage, 1024)) << ch;
  }
  EXPECT_EQ(SessionState.ProgrammedCount, kUnits);
  EXPECT_TRUE(views.Calls.empty());  // no run gave its chip a number
}

TEST_F(GangOperations, SingleStepsEraseBlankProgramVerifyAndWriteOptions) {
  Connect();
  // Fills the first 0x2000 bytes with 0x5A, so the erase has to turn every one of them to 0xFF.
  for (int ch = 0; ch < kUnits; ++ch) (*units)[ch].Modify([](sim::Unit& u) { std::fill_n(u.main.begin(), 0x2000, 0x5A); });

  // StartErase takes the line it logs; the single-step commands pass "Do Chip Erase......".
  OnEveryUnit([](int ch) { StartErase("Do Chip Erase......", ch); });
  RunToTheEnd();
  for (int ch = 0; ch < kUnits; ++ch) {
    ExpectEnded(ch, {"Do Chip Erase......", "Chip has been erased!"}, TGaugeColor::Blue);
    EXPECT_EQ(UnitBytes(ch, sim::Area::Main, 0x2000), Bytes(0x2000, 0xFF));
  }

  OnEveryUnit(StartBlankCheck);
  RunToTheEnd();
  for (int ch = 0; ch < kUnits; ++ch) ExpectEnded(ch, {"Start to Chip Blank Checking......", "Chip is Blank!"}, TGaugeColor::Blue);

  OnEveryUnit(StartProgramMain);
  RunToTheEnd();
  for (int ch = 0; ch < kUnits; ++ch) {
    ExpectEnded(ch, {"Start to Program Main Flash Data......", "Main Flash Programming Success!"}, TGaugeColor::Blue);
    EXPECT_EQ(UnitBytes(ch, sim::Area::Main, 5000), MainImage(5000));
  }

  // Unit 7 reads one byte of its second block back wrong.
  constexpr int kDiffering = 6;
  (*units)[kDiffering].Update([](sim::UnitSettings& s) { s.flips.push_back({sim::Area::Main, 0x1004, 0x10}); });
  OnEveryUnit(StartVerifyMain);
  RunToTheEnd();
  // MainImage(0x1005) covers offsets 0 to 0x1004, so this is the image byte at 0x1004. The flip
  // reads it back XORed with 0x10; for example, 0x3C would come back as 0x2C.
  const std::uint8_t imageByte = MainImage(0x1005)[0x1004];
  char box[80];
  // The prompt numbers the chip from 1 (index 6 is Chip 7), gives the image offset as eight hex
  // digits, and gives both bytes as two.
  std::snprintf(box, sizeof box, "Chip 7: Address=0x00001004,Buffer=0x%02X,Chip=0x%02X", imageByte, imageByte ^ 0x10);
  // One prompt only: the other nine channels verify without a difference.
  EXPECT_EQ(prompts.Shown, Lines{box});
  for (int ch = 0; ch < kUnits; ++ch) {
    ExpectEnded(ch, {"Start to Verify Main Flash Data......", ch == kDiffering ? "Data Verify error!" : "Main Flash Data Verify Successed!"},
                ch == kDiffering ? TGaugeColor::Red : TGaugeColor::Blue);
  }

  OnEveryUnit(StartWriteOption);
  RunToTheEnd();
  for (int ch = 0; ch < kUnits; ++ch) {
    ExpectEnded(ch, {"Write Chip Option/Config Data......", "Write Option Byte Successed!"}, TGaugeColor::Blue);
    EXPECT_EQ(UnitBytes(ch, sim::Area::Option, 1024), Slice(MemoryImages.OptionImage, 1024));
  }
  EXPECT_EQ(SessionState.ProgrammedCount, 0u);  // no auto run
}

TEST_F(GangOperations, ReadsOnProgrammerOne) {
  Connect();
  Bytes chipMain(0x8000), chipEep(0x600), chipOption(1024);
  // The i >> 9 term shifts the pattern every 512 bytes. Byte 0 is 0x00, while byte 0x200 is (5632
  // + 1) & 0xFF = 0x01, so a read that lands on the wrong block shows.
  for (std::size_t i = 0; i < chipMain.size(); ++i) chipMain[i] = static_cast<std::uint8_t>(i * 11 + (i >> 9));
  for (std::size_t i = 0; i < chipEep.size(); ++i) chipEep[i] = static_cast<std::uint8_t>(0xC0 + i);
  for (std::size_t i = 0; i < chipOption.size(); ++i) chipOption[i] = static_cast<std::uint8_t>(i ^ 0xDB);
  (*units)[0].Modify([&](sim::Unit& u) {
    std::copy(chipMain.begin(), chipMain.end(), u.main.begin());
    std::copy(chipEep.begin(), chipEep.end(), u.eep.begin());
    std::copy(chipOption.begin(), chipOption.end(), u.option.begin());
  });
  // The host images are set to 0xFF and the object flag cleared, so the read must both fill the
  // images and mark an object loaded.
  std::memset(MemoryImages.MainFlashImage, 0xFF, 0x10000);
  std::memset(MemoryImages.EepImage, 0xFF, 0x1000);
  ObjectState.ObjectLoaded = 0;

  memo.Lines.clear();
  StartReadMain(0);
  RunToTheEnd();
  ExpectEnded(0, {"Read Chip Main Flash Data......", "Main Flash Has been read out!"}, TGaugeColor::Blue);
  EXPECT_EQ(MainImage(0x8000), chipMain);
  EXPECT_EQ(ObjectState.ObjectLoaded, 1);

  memo.Lines.clear();
  StartReadEep(0);
  RunToTheEnd();
  ExpectEnded(0, {"Read Chip EEP Data......", "EEP Data has been read out!"}, TGaugeColor::Blue);
  EXPECT_EQ(Slice(MemoryImages.EepImage, 0x600), chipEep);

  memo.Lines.clear();
  StartReadChecksum(0);
  RunToTheEnd();
  // Only the first MainDataLength bytes are summed. The line expects their CRC16 from
  // sim::Checksum16 and their 32-bit byte sum.
  const std::span<const std::uint8_t> summed = std::span(chipMain).first(ObjectState.MainDataLength);
  std::uint32_t acc = 0;
  for (const std::uint8_t b : summed) acc += b;
  char line[80];
  std::snprintf(line, sizeof line, "Read Chip CRC16/ACC32 CheckSum:  0x%04X/0x%08X.", sim::Checksum16(summed), acc);
  ExpectEnded(0, {"Read Chip CheckSum Data......", line}, TGaugeColor::Blue);

  StartReadOption(0);
  RunToTheEnd();
  // The option data is checked where it lies in channel 0's packet buffer, 1024 bytes after the
  // first 8.
  EXPECT_EQ(Slice(CommBuffers.PacketBuffers[0] + 8, 1024), chipOption);

  memo.Lines.clear();
  StartReadChipInfo(0);
  RunToTheEnd();
  // The start line, two more lines, then 32 rows of 16 bytes (512 bytes) from 0x03800000 to
  // 0x038001F0: 1 + 2 + 32 = 35.
  ASSERT_EQ(memo.Lines.size(), 35u);
  EXPECT_EQ(memo.Lines[0], "> 10:21:07 Read Chip Information Data......");
  EXPECT_EQ(memo.Lines[3], "  0x03800000 : 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F");
  EXPECT_EQ(memo.Lines[34], "  0x038001F0 : F0 F1 F2 F3 F4 F5 F6 F7 F8 F9 FA FB FC FD FE FF");

  memo.Lines.clear();
  // 0x20 bytes from offset 0x100 give two 16-byte rows; the second, at 0x110, is the last of the
  // three lines.
  SessionState.ReadStartAddress = SelectedChip.MainStart + 0x100;
  SessionState.ReadLength = 0x20;
  StartReadMemory(0);
  RunToTheEnd();
  std::string row = "0x08000110 : ";
  for (std::size_t i = 0x110; i < 0x120; ++i) {
    char b[4];
    std::snprintf(b, sizeof b, "%02X ", chipMain[i]);
    row += b;
  }
  ASSERT_EQ(memo.Lines.size(), 3u);
  EXPECT_EQ(memo.Lines[2], row);

  // The views are called once per read, in read order; the main read fills the hex viewer over its
  // 0x8000 bytes.
  EXPECT_EQ(views.Calls, (Lines{"ShowReadMainChecksum", "FillHexViewer 08000000 08007FFF", "ShowReadEepChecksum",
                                "FillEepViewer", "ShowReadOption 0 1024"}));
  for (int ch = 1; ch < kUnits; ++ch) EXPECT_TRUE(LinesOf(ch).empty());
}

// A unit with older firmware and one in its boot loader are upgraded (the
// firmware file holds 5,000 bytes and asks for three blocks), and the next
// search finds them with their new identity.
TEST_F(GangOperations, OlderAndBootLoaderUnitsAreUpgradedAndFoundAgain) {
  TempFolder folder;
  // FirmwareFilePath() resolves under AppDir, so the file is written to and loaded from the
  // temporary folder.
  SessionTexts.AppDir = folder.Dir();
  sim::FirmwareFileSpec file;
  file.version = "V1.06";
  file.firmwareEnd = 0x1800;
  // At 2048 bytes per block, 5,000 bytes fill three blocks (2 × 2048 = 4096 < 5000 ≤ 6144), the
  // count the comparison below reads.
  file.image.resize(5000);
  for (std::size_t i = 0; i < file.image.size(); ++i) file.image[i] = static_cast<std::uint8_t>(i * 7 + 1);
  sim::WriteBytes(FirmwareFilePath(), sim::BuildFirmwareFile(file));
  LoadFirmwareFile(FirmwareFilePath());
  ASSERT_EQ(SessionState.FirmwareLoaded, 1);

  std::vector<sim::UnitSettings> settings(kUnits);
  settings[3].identity = sim::ApplicationIdentity("V1.05");
  // Channel 3 answers an older application version and channel 8 its boot loader.
  settings[8].identity = sim::kBootLoaderIdentity;
  StartUnits(settings);
  Search();
  ASSERT_TRUE(RunUntil([this] {
    // Nine are found because the boot loader on channel 8 is not counted. Channel 8 is linked only
    // so that its upgrade replies reach the dispatcher.
    return SessionState.FoundDeviceCount == 9 && AllIdle() && ProgrammerState.UpgradePending[3] == 0 &&
           ProgrammerState.UpgradePending[8] == 0 && ProgrammerState.DeviceLinked[8];
  }));
  // The upgrade lines number the programmer from 1: channel 3 is "Programmer 4s".
  EXPECT_EQ(LinesOf(3), (Lines{"Find Device: Velmot200IND V1.05!", "Start to Upgrade Programmer 4s Firmware......",
                               "Programmer 4s Firmware Fpgrade Completed!"}));
  EXPECT_EQ(LinesOf(8), (Lines{"Start to Upgrade Programmer 9s Firmware......", "Programmer 9s Firmware Fpgrade Completed!"}));
  for (const int ch : {3, 8}) {
    EXPECT_EQ(gauges[ch].ForeColor(), TGaugeColor::Blue);
    const Bytes firmware = (*units)[ch].Inspect([](const sim::Unit& u) { return Bytes(u.firmware.begin(), u.firmware.begin() + 3 * 2048); });
    for (std::size_t i = 0; i < firmware.size(); ++i) {
      // Bytes at i % 4 == 3 are expected to be zero on the unit; all others must equal the host's
      // FirmwareImage.
      const std::uint8_t expected = i % 4 == 3 ? 0 : MemoryImages.FirmwareImage[i];
      ASSERT_EQ(firmware[i], expected) << "unit " << ch << " byte " << i;
    }
    EXPECT_EQ(Bytes(firmware.begin(), firmware.begin() + 3), Bytes(file.image.begin(), file.image.begin() + 3));
  }
  EXPECT_EQ(SessionState.UpgradeRunning, 1);  // until the search after the upgrades
  // The finish packet has left before the ports are closed for the search.
  for (const int ch : {3, 8}) {
    // Waits for each unit to count its finish packet before the next search closes the ports.
    ASSERT_TRUE(RunUntil([&] { return (*units)[ch].Inspect([](const sim::Unit& u) { return u.upgradesFinished == 1; }); }));
  }

  memo.Lines.clear();
  // This search clears UpgradeRunning, and every unit, both upgraded ones included, answers with
  // V1.06.
  Search();
  EXPECT_EQ(SessionState.UpgradeRunning, 0);
  ASSERT_TRUE(RunUntil([this] { return AllLinked() && SessionState.FoundDeviceCount == kUnits; }));
  for (int ch = 0; ch < kUnits; ++ch) EXPECT_EQ(LinesOf(ch), Lines{"Find Device: Velmot200IND V1.06!"}) << ch;
}

// Faults on seven units during an auto run; each ends its unit with the
// right message while the others finish.
TEST_F(GangOperations, FaultsOnSomeUnitsEndThoseAlone) {
  std::vector<sim::UnitSettings> settings(kUnits);
  // Faults by channel: 0 falls silent at main block 4, 1 gets a read with a bad checksum, 2 an
  // undecodable answer, and 5 a cut-short read. 3 and 4 only get a harder transport and still
  // finish.
  settings[0].faults.push_back({sim::kCmdProgramMain, 4, sim::FaultKind::Silent});
  settings[1].faults.push_back({sim::kCmdReadMain, 0, sim::FaultKind::BadChecksum});
  settings[2].faults.push_back({sim::kCmdProgramMain, 0, sim::FaultKind::Undecodable});
  settings[3].chunkSize = 1000;  // replies split over several chunks
  settings[3].chunkGapMs = 5;
  settings[4].noise = {0x00, 0x55, 0xFF, 0xDB, 0x11};
  settings[5].faults.push_back({sim::kCmdReadMain, 4, sim::FaultKind::Truncate, 0, 100});
  constexpr int kUnplugged = 6;
  Connect(settings);
  ProgramSettings.OptionProgram = 1;
  OnEveryUnit(StartAutoProgramming, 1);

  bool unplugged = false;
  ASSERT_TRUE(RunUntil([&] {
    // Unit 6 is closed once it has received its first main-flash read, that is, during the verify.
    if (!unplugged && (*units)[kUnplugged].Inspect([](const sim::Unit& u) {
          return std::any_of(u.records.begin(), u.records.end(), [](const sim::PacketRecord& r) { return r.command == sim::kCmdReadMain; });
        })) {
      (*units)[kUnplugged].Close();
      unplugged = true;
    }
    // Channel 0 is left out because it is silent and ends only by a time-out; the wait ends when
    // the other eight are idle and port 6 has closed.
    for (int ch = 1; ch < kUnits; ++ch)
      if (ch != kUnplugged && ProgrammerState.ChannelBusy[ch]) return false;
    return unplugged && !ports[kUnplugged]->PortOpen();
  }));
  EXPECT_EQ(ProgrammerState.ChannelBusy[0], 1);  // silent, waiting for its time-out
  EXPECT_EQ(ProgrammerState.ChannelBusy[kUnplugged], 1);
  EXPECT_EQ(ProgrammerState.DeviceLinked[kUnplugged], 0);
  // Advances the time-outs, which end channels 0 and 6.
  TickUntilIdle();

  const std::string timeOut = "Command Executed Time Out!";
  const struct {
    int ch;
    std::string last;
    TGaugeColor color;
  } ends[] = {
      {0, timeOut, TGaugeColor::Red},
      {1, "Opertaion Failed! Error Code : 035/0x23.", TGaugeColor::Red},
      {2, "Packet Error!", TGaugeColor::Red},
      {3, "Write Option Byte Successed!", TGaugeColor::Blue},
      {4, "Write Option Byte Successed!", TGaugeColor::Blue},
      {5, "Packet Error!", TGaugeColor::Red},
      {6, timeOut, TGaugeColor::Red},
      {7, "Write Option Byte Successed!", TGaugeColor::Blue},
      {8, "Write Option Byte Successed!", TGaugeColor::Blue},
      {9, "Write Option Byte Successed!", TGaugeColor::Blue},
  };
  for (const auto& end : ends) {
    SCOPED_TRACE("C" + std::to_string(end.ch + 1));
    const Lines lines = LinesOf(end.ch);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), end.last);
    // Each final line appears exactly once, so no channel reports its end twice.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), end.last), 1);
    EXPECT_EQ(gauges[end.ch].ForeColor(), end.color);
    EXPECT_EQ(ProgrammerState.ProgOpCode[end.ch], kOpIdle);
    if (end.color == TGaugeColor::Blue) {
      EXPECT_EQ(UnitBytes(end.ch, sim::Area::Main, 5000), MainImage(5000));
    }
  }
  // The five channels that end blue (3, 4, 7, 8 and 9) are the only auto runs counted as
  // programmed.
  EXPECT_EQ(SessionState.ProgrammedCount, 5u);
}

}  // namespace
