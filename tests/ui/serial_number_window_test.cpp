// Online serial numbers in the window, on a simulated unit, read back from
// what the unit's chip holds: the number follows the run that gave it, a new
// job starts without it, and a download refuses an address outside the main
// flash as Auto and Prog. do.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <optional>
#include <set>

#include "data/program_state.h"
#include "object_test_support.h"
#include "text/format_text.h"
#include "unit_window.h"

namespace {

constexpr std::uint32_t kNumberAt = 0x100;  // the S/N address in the main area

// Intel HEX of data at the 32-bit address, 32 bytes a line.
std::string HexFileAt(std::uint32_t address, const Bytes& data) {
  std::string text = HexLine(4, 0, {std::uint8_t(address >> 24), std::uint8_t(address >> 16)}) + "\n";
  for (std::size_t at = 0; at < data.size(); at += 32) {
    const auto end = data.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(at + 32, data.size()));
    text += HexLine(0, std::uint16_t(address + at), Bytes(data.begin() + static_cast<std::ptrdiff_t>(at), end)) + "\n";
  }
  return text + HexLine(1, 0, {}) + "\n";
}

// "S/N Big Endian" is ticked from the start.
sim::Bytes BigEndian(std::uint32_t value) {
  return {std::uint8_t(value >> 24), std::uint8_t(value >> 16), std::uint8_t(value >> 8), std::uint8_t(value)};
}

class SerialNumberWindowTest : public WindowOperationsTest {
 protected:
  // One unit; the AU30x job loaded from "job.hex" through "&Load", programmed
  // without EEP or option bytes; "Enable S/N" ticked, the number at
  // kNumberAt with gain 1.
  void Prepare() {
    StartWith(1);
    ChooseAU30xWithData();
    job = Bytes(MemoryImages.MainFlashImage, MemoryImages.MainFlashImage + kDataLength);
    WriteFile(Path("job.hex"), HexFileAt(kAU30xMainStart, job));
    RunWith("SpdBtnOpen", "job.hex");
    ASSERT_TRUE(prompts.Shown.empty());
    window->ChkBoxPrgEEP->setChecked(false);
    window->CheckBoxOpt->setChecked(false);
    window->CheckBoxSN->setChecked(true);
    window->AddrEdit->setText("0x03000100");
    window->GainEdit->setText("0x01");
  }

  std::string Path(const std::string& name) const { return Folder() + name; }
  // The command, with its file dialog confirming the file of that name.
  void RunWith(const char* command, const std::string& name) {
    window->ExecFileDialog = [path = Path(name)](QFileDialog& dialog) {
      dialog.selectFile(QString::fromStdString(path));
      return true;
    };
    Trigger(command);
  }
  // The command, until programmer 1 has ended it and the window has handled
  // all the unit sent.
  void Run(const char* command) {
    Trigger(command);
    ASSERT_TRUE(WaitIdle({0}));
    ASSERT_TRUE(WaitAllHandled(0));
  }

  Bytes job;
};

// "Enable Online SN" toggled while the chip is programmed, both ways: the
// run that gave its chip a number moves it on, the one that gave none does
// not, so two chips never share a number and none is skipped. Every packet
// of each run carries the length and the sums of what its chip then holds,
// the number included.
TEST_F(SerialNumberWindowTest, ABoxToggledDuringAnAutoRunNeitherRepeatsNorSkipsANumber) {
  Prepare();
  window->SNEdit1->setText("0x00000010");
  Unit(0).Update([](sim::UnitSettings& s) { s.replyDelayMs = 60; });
  struct Row {
    bool OnAtStart, OnAtEnd;
    std::optional<std::uint32_t> Number;  // the chip's; none: it holds the file's bytes
    const char* Next;                      // "S/N Initial:" after the run
  };
  const Row rows[] = {
      {true, false, 0x10, "0x00000011"},
      {true, true, 0x11, "0x00000012"},
      {false, true, std::nullopt, "0x00000012"},
      {true, true, 0x12, "0x00000013"},
  };
  std::set<sim::Bytes> given;
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.OnAtStart ? "on" : "off") + " to " + (row.OnAtEnd ? "on" : "off"));
    FreshChip(0);
    window->ChkBoxPCSN->setChecked(row.OnAtStart);
    const std::size_t before = Unit(0).ReceivedCount();
    Trigger("AutoSpdBtn");
    ASSERT_TRUE(SendingMain(0, before));
    window->ChkBoxPCSN->setChecked(row.OnAtEnd);
    ASSERT_EQ(ProgrammerState.ChannelBusy[0], 1);
    ASSERT_TRUE(WaitIdle({0}));
    ASSERT_TRUE(WaitAllHandled(0));
    EXPECT_EQ(LinesOf(0).back(), "Chip programming Successed!");
    const sim::Bytes held = UnitMain(0, kNumberAt, 4);
    EXPECT_EQ(held, row.Number ? BigEndian(*row.Number) : sim::Bytes(job.begin() + kNumberAt, job.begin() + kNumberAt + 4));
    EXPECT_EQ(window->SNEdit1->text().toStdString(), row.Next);
    if (row.Number) {
      EXPECT_TRUE(given.insert(held).second);
    }

    for (const sim::PacketRecord& r : ReceivedFrom(0, before)) {
      ASSERT_GE(r.packet.size(), 8 + sim::kParameterBlockSize);
      const std::uint32_t length = sim::Le32(r.packet, 8 + 16);
      ASSERT_EQ(length, kDataLength);
      const sim::Bytes programmed = UnitMain(0, 0, length);
      EXPECT_EQ(sim::Le16(r.packet, 8 + 48), sim::Checksum16(programmed)) << +r.command;
      EXPECT_EQ(sim::Le16(r.packet, 8 + 50), sim::Sum16(programmed)) << +r.command;
    }
  }
  EXPECT_EQ(given.size(), 3u);
}

// A chip got a number with the old job; the operator then loads a file,
// EEP data or a project (the number's boxes still ticked) and verifies a
// chip that holds the new job as its files have it (EEP data too, which
// "Prog. Data Flash" then verifies): no number of the old job is looked for
// in it.
TEST_F(SerialNumberWindowTest, ANewJobStartsWithoutTheOnlineNumber) {
  Prepare();
  window->ChkBoxPCSN->setChecked(true);
  window->SNEdit1->setText("0xA1B2C3D4");
  WriteFile(Path("eep.hex"), HexFileAt(0x03026000, RandomBytes(0x40, 4)));
  SaveProject(Path("job.pqx"));
  struct Row {
    const char* Command;
    const char* File;
  };
  const Row rows[] = {{"SpdBtnOpen", "job.hex"}, {"LoadEepDataFile1", "eep.hex"}, {"SpdBtnLdPrj", "job.pqx"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Command);
    FreshChip(0);
    Run("SpdBtnProg");
    ASSERT_EQ(UnitMain(0, kNumberAt, 4), BigEndian(0xA1B2C3D4));

    RunWith(row.Command, row.File);
    ASSERT_TRUE(window->CheckBoxSN->isChecked() && window->ChkBoxPCSN->isChecked());
    Unit(0).Modify([this](sim::Unit& u) {
      std::ranges::copy(job, u.main.begin());
      std::copy_n(MemoryImages.EepImage, SelectedChip.EepSize, u.eep.begin());
    });
    prompts.Shown.clear();
    const std::size_t lines = LinesOf(0).size();
    Run("SpdBtnVerify");
    std::vector<std::string> verify = LinesOf(0);
    verify.erase(verify.begin(), verify.begin() + static_cast<std::ptrdiff_t>(lines));
    EXPECT_NE(std::ranges::find(verify, "Main Flash Data Verify Successed!"), verify.end());
    EXPECT_EQ(std::ranges::find(verify, "Data Verify error!"), verify.end());
    EXPECT_TRUE(prompts.Shown.empty());
  }
}

// With "Enable S/N" ticked, a number whose four bytes are not all in the
// main flash: Auto and Prog. (online S/N on) refuse it, and so does the
// Download, with the same box, whether online S/N is on or not (the units
// would write it), and log it. Nothing reaches the unit: the first packet
// it gets is the chip data of the Download with the last four bytes of the
// flash, which runs.
TEST_F(SerialNumberWindowTest, ADownloadRefusesANumberOutsideTheMainFlashAsAutoDoes) {
  Prepare();
  const std::size_t before = Unit(0).ReceivedCount();
  for (const std::uint32_t address : {0x0000FFF0u, 0x03007FFDu}) {
    SCOPED_TRACE(address);
    window->AddrEdit->setText(QString::fromStdString(FormatText("0x%08X", address)));
    const std::string box =
        FormatText(TTextId::SerialNumberOutsideMainFormat, address, 4u, kAU30xMainStart, kAU30xMainStart + 0x7FFF);
    for (const bool online : {true, false}) {
      window->ChkBoxPCSN->setChecked(online);
      for (const char* command : {"AutoSpdBtn", "SpdBtnProg", "Download1"}) {
        if (!online && std::string(command) != "Download1") continue;
        SCOPED_TRACE(std::string(command) + (online ? ", online S/N" : ""));
        prompts.Shown.clear();
        Trigger(command);
        EXPECT_EQ(prompts.Shown, std::vector<std::string>{box});
        EXPECT_EQ(ProgrammerState.ChannelBusy[0], 0);
      }
      EXPECT_EQ(Memo().back().toStdString(), "> 09:05:07 " + box);
    }
  }
  window->AddrEdit->setText("0x03007FFC");
  prompts.Shown.clear();
  Trigger("Download1");
  ASSERT_TRUE(WaitDownloadsStarted(1, {before}));
  EXPECT_TRUE(prompts.Shown.empty());
  const std::vector<sim::PacketRecord> sent = ReceivedFrom(0, before);
  EXPECT_EQ(sent.front().command, sim::kCmdChipData);
  EXPECT_EQ(sim::Le32(Job(0).chipData, 92), 0x03007FFCu);
}

}  // namespace
