// Window tests on simulated programmer units named in "ConfigVmg.ini" and
// found by the start-up search: the units, waits for what the window has
// handled, and the commands and chips these tests share.
#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "chips/chip_choice.h"
#include "chips/vendor_index.h"
#include "data/program_state.h"
#include "link/comm.h"
#include "sim_pty.h"
#include "started_window.h"

inline constexpr int kWaitMs = 60000;  // a limit for slow sanitizer runs, not a measurement
inline constexpr std::uint32_t kDataLength = 0x2000;
inline constexpr std::uint32_t kAU30xMainStart = 0x03000000;

inline std::uint8_t PatternByte(std::size_t i) { return static_cast<std::uint8_t>(i * 7 + (i >> 8) + 1); }

class WindowOperationsTest : public WindowTest {
 protected:
  // count units, all found by the start-up search; the window started with
  // these command-line arguments.
  void StartWith(std::size_t count, std::vector<std::string> arguments = {}) {
    units = std::make_unique<sim::UnitGroup>(count);
    units->WriteConfigIni(Folder());
    StartWindow(std::move(arguments));
    // Before the first event: a command-line download may start, and its
    // answers arrive, while the search is still being waited for.
    CountReceivedBytes(count);
    ASSERT_TRUE(QTest::qWaitFor([count] { return AllFoundAndLinked(count); }, kWaitMs));
    prompts.Shown.clear();  // the missing firmware file
  }

  // Counts the bytes each port hands to the window from here on; the units
  // have sent nothing yet.
  void CountReceivedBytes(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      const int ch = static_cast<int>(i);
      received_[i] = Unit(ch).BytesWritten();
      TComm& port = *window->SPComm[i];
      port.OnReceiveData = [this, i, handler = port.OnReceiveData](TComm* sender, const std::uint8_t* buffer,
                                                                    std::uint16_t length) {
        received_[i] += length;
        handler(sender, buffer, length);
      };
    }
  }
  // Waits until the window has handled everything unit ch has sent, such as
  // the answer to a packet sent after its operation ended, which would
  // otherwise arrive during the next command.
  bool WaitAllHandled(int ch) {
    const auto i = static_cast<std::size_t>(ch);
    return QTest::qWaitFor([this, ch, i] { return Unit(ch).Pending() == 0 && received_[i] == Unit(ch).BytesWritten(); },
                           kWaitMs);
  }

  // An AU30x chip (EEP, option bytes, no flash driver), chosen as a project
  // chooses it, with 8 KB of data and a full EEP image.
  void ChooseAU30xWithData() {
    ASSERT_TRUE(AcceptChipChoice(kVendorAUCUx, 0));
    window->ChangeChip();
    for (std::size_t i = 0; i < kDataLength; ++i) MemoryImages.MainFlashImage[i] = PatternByte(i);
    for (std::size_t i = 0; i < SelectedChip.EepSize; ++i) MemoryImages.EepImage[i] = PatternByte(i + 3);
    ObjectState.MainDataLength = kDataLength;
    ObjectState.ObjectLoaded = 1;
  }

  // "Enable S/N" and "Enable Online SN" ticked, the number at address, from first on.
  void UseOnlineSerialNumbers(const char* address, const char* first) {
    window->CheckBoxSN->setChecked(true);
    window->ChkBoxPCSN->setChecked(true);
    window->AddrEdit->setText(address);
    window->SNEdit1->setText(first);
  }

  static bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  static bool Idle(std::initializer_list<int> programmers) {
    return std::none_of(programmers.begin(), programmers.end(),
                        [](int ch) { return ProgrammerState.ChannelBusy[ch] != 0; });
  }
  static bool WaitIdle(std::initializer_list<int> programmers) {
    return QTest::qWaitFor([programmers] { return Idle(programmers); }, kWaitMs);
  }

  // "Open Project" with the file dialog confirming path.
  void OpenProject(const std::string& path) {
    window->ExecFileDialog = [path](QFileDialog& dialog) {
      dialog.selectFile(QString::fromStdString(path));
      return true;
    };
    Trigger("SpdBtnLdPrj");
  }

  // "Save to Project File" with the file dialog confirming path.
  void SaveProject(const std::string& path) {
    window->ExecFileDialog = [path](QFileDialog& dialog) {
      dialog.selectFile(QString::fromStdString(path));
      return true;
    };
    Trigger("SavetoProjectFile1");
  }

  // A fresh chip in unit ch: main flash and EEP blank, option bytes 0.
  void FreshChip(int ch) {
    Unit(ch).Modify([](sim::Unit& u) {
      std::ranges::fill(u.main, u.BlankByte());
      std::ranges::fill(u.eep, u.BlankByte());
      std::ranges::fill(u.option, 0x00);
    });
  }

  // Unit ch's packets from index `from` on.
  std::vector<sim::PacketRecord> ReceivedFrom(int ch, std::size_t from) {
    const std::vector<sim::PacketRecord> received = Unit(ch).Received();
    return std::vector<sim::PacketRecord>(received.begin() + static_cast<std::ptrdiff_t>(from), received.end());
  }

  // Waits until unit ch has had a block of main data answered since packet
  // `from`, programmed or downloaded: its operation sends the main data now.
  bool SendingMain(int ch, std::size_t from) {
    return QTest::qWaitFor(
        [&] {
          const std::vector<sim::PacketRecord> received = ReceivedFrom(ch, from);
          return std::any_of(received.begin(), received.end(), [](const sim::PacketRecord& r) {
            return (r.command == sim::kCmdProgramMain || r.command == sim::kCmdMainData) && r.answered;
          });
        },
        kWaitMs);
  }

  // Waits until each of the first count units has received the start of
  // stand-alone programming that ends a download, since its packet
  // from[ch] (its count before the Download, so that an earlier
  // download's start does not count), and the window has handled its answer.
  bool WaitDownloadsStarted(int count, const std::vector<std::size_t>& from = {}) {
    for (int ch = 0; ch < count; ++ch) {
      const std::size_t first = from.empty() ? 0 : from[static_cast<std::size_t>(ch)];
      const bool started = QTest::qWaitFor(
          [&] {
            const std::vector<sim::PacketRecord> received = ReceivedFrom(ch, first);
            return !received.empty() && received.back().command == sim::kCmdReset && received.back().answered;
          },
          kWaitMs);
      if (!started || !WaitAllHandled(ch)) return false;
    }
    return true;
  }
  sim::JobData Job(int ch) {
    return Unit(ch).Inspect([](const sim::Unit& u) { return u.job; });
  }

  sim::PtyUnit& Unit(int ch) { return (*units)[static_cast<std::size_t>(ch)]; }
  sim::Bytes UnitMain(int ch, std::uint32_t offset, std::size_t count) {
    return Unit(ch).Inspect([&](const sim::Unit& u) {
      return sim::Bytes(u.main.begin() + offset, u.main.begin() + static_cast<std::ptrdiff_t>(offset + count));
    });
  }

  std::unique_ptr<sim::UnitGroup> units;  // go after the window, whose ports close first
  std::array<std::size_t, kProgrammerMax> received_{};
};
