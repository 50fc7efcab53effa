// Firmware upgrades in the window, on simulated units named in
// "ConfigVmg.ini": the search after an upgrade waits for what runs on the
// other programmers, a failed upgrade (also one whose new firmware does not
// start) is left out until "&Connect Dev." tries it once more, the red
// gauges of a stopped programmer and of a failed upgrade outlast the
// searches, and a firmware file that fails its checks is named at start-up,
// as is the boot loader it then cannot upgrade.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>

#include "data/operator_io.h"
#include "data/program_state.h"
#include "demo_job.h"
#include "firmware_file_builder.h"
#include "link/firmware_file.h"
#include "link/gauge.h"
#include "sim_pty.h"
#include "started_window.h"
#include "text/format_text.h"
#include "ui/gauge_widget.h"

namespace {

constexpr int kWaitMs = 60000;  // a limit for slow sanitizer runs, not a measurement

// Room for a search, an upgrade and another search to start, had anything
// been going to start one: the faulty program restarted a failed upgrade
// every 0.7 s or so.
constexpr int kObserveMs = 2500;

const std::string kStoppedLine = "Operation stopped before it finished!";
const std::string kLeftOutLine = "Firmware Upgrade Failed, Programmer Left Out, Connect Dev. to Try Again!";
const std::string kFoundLine = "Find Device: Velmot200IND V1.06!";

// Passes every log line on to the memo and shows it to the test as it comes.
class TLineWatch final : public ILogMemo {
 public:
  explicit TLineWatch(std::function<void(const std::string&)> seen)
      : memo_(SessionTexts.InfoMemoRef), seen_(std::move(seen)) {
    SessionTexts.InfoMemoRef = this;
  }
  ~TLineWatch() override { SessionTexts.InfoMemoRef = memo_; }
  void AddLine(const std::string& line) override {
    memo_->AddLine(line);
    seen_(line);
  }

 private:
  ILogMemo* memo_;
  std::function<void(const std::string&)> seen_;
};

// Four blocks of 2 KB of image (FirmwareEnd 0x1C00), the units' version.
std::vector<std::uint8_t> FourBlockFirmware() {
  TFirmwareFileSpec spec;
  spec.Version = kDemoFirmwareVersion;
  spec.End = 0x1C00;
  spec.Image = Pattern(4 * 2048, 3);
  return BuildFirmwareFile(spec);
}

class WindowUpgrade : public WindowTest {
 protected:
  // The next case of a table: no window, no units, a clean program state.
  void StartAfresh() {
    window.reset();
    units.reset();
    ResetProgramState();
    prompts.Shown.clear();
  }
  // Two rounds (start-up, then "&Connect Dev.") with unit 1 answering as
  // `identity` before and after each upgrade.
  void UpgradeRounds(const std::string& identity, const std::vector<std::string>& foundLines);
  void Units(const std::vector<sim::UnitSettings>& settings) {
    units = std::make_unique<sim::UnitGroup>(settings);
    units->WriteConfigIni(Folder());
  }
  void WriteFirmware(const std::vector<std::uint8_t>& file) const {
    std::ofstream(Folder() + kFirmwareFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  }

  sim::PtyUnit& Unit(int ch) { return (*units)[static_cast<std::size_t>(ch)]; }
  int Count(int ch, std::uint8_t command, int argument = -1) {
    const std::vector<sim::PacketRecord> received = Unit(ch).Received();
    return static_cast<int>(std::count_if(received.begin(), received.end(), [&](const sim::PacketRecord& r) {
      return r.command == command && (argument < 0 || r.argument == argument);
    }));
  }
  // The unit has had n link requests and answered every packet it was sent.
  bool Searched(int ch, int n) {
    const std::vector<sim::PacketRecord> received = Unit(ch).Received();
    return Count(ch, sim::kCmdLinkProbe) == n && received.back().answered && Unit(ch).Pending() == 0;
  }

  using WindowTest::LinesOf;
  int LinesOf(int ch, const std::string& line) const {
    const std::vector<std::string> lines = LinesOf(ch);
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
  static std::string StartLine(int ch) {
    return "Start to Upgrade Programmer " + std::to_string(ch + 1) + "s Firmware......";
  }
  static std::string CompletedLine(int ch) {
    return "Programmer " + std::to_string(ch + 1) + "s Firmware Fpgrade Completed!";
  }

  // Round 1 starts the window; each later round presses "&Connect Dev.".
  void StartOrConnect(int round) {
    if (round == 1) {
      StartWindow();
    } else {
      QTest::mouseClick(window->BitBtnFindDev, Qt::LeftButton);
    }
  }

  // The demo project and its files (flash driver, firmware image) in the
  // folder. Before the window starts: writing the project clears the
  // program state.
  void WriteDemoFiles() const {
    WriteDemoProgramFiles(Folder());
    WriteDemoProject(Folder() + "demo.pqx");
  }
  // The demo project opened as the operator opens it.
  void OpenDemoProject() {
    const std::string project = Folder() + "demo.pqx";
    prompts.Shown.clear();
    window->ExecFileDialog = [project](QFileDialog& dialog) {
      dialog.selectFile(QString::fromStdString(project));
      return true;
    };
    Trigger("SpdBtnLdPrj");
    ASSERT_EQ(prompts.Shown, std::vector<std::string>{Text(TTextId::ProjectOpenSuccessText)});
    prompts.Shown.clear();
  }
  // Unit ch holds the project's main flash data.
  bool HoldsDemoMain(int ch) {
    const std::uint32_t length = ObjectState.MainDataLength;
    return Unit(ch).Inspect([length](const sim::Unit& u) {
      return sim::Bytes(u.main.begin(), u.main.begin() + length);
    }) == DemoMainData(length);
  }
  const TGauge& GaugeOf(int ch) const { return window->Gauges[static_cast<std::size_t>(ch)]->Gauge(); }
  bool RedAndFull(int ch) const {
    const TGauge& g = GaugeOf(ch);
    return g.ForeColor() == TGaugeColor::Red && g.MaxValue() > 0 && g.Position() == g.MaxValue();
  }
  std::string ShowGauge(int ch) const {
    const TGauge& g = GaugeOf(ch);
    return std::to_string(g.Position()) + "/" + std::to_string(g.MaxValue()) +
           (g.ForeColor() == TGaugeColor::Red ? " red" : " blue");
  }

  std::unique_ptr<sim::UnitGroup> units;  // go after the window, whose ports close first
};

// Unit 2 answers the start-up search late, from its boot loader: meanwhile
// the operator has opened a project and started Prog., which runs on unit 1
// alone. Unit 2's upgrade ends while unit 1 still programs; the search
// after it waits for that Prog. to end, then finds both units.
TEST_F(WindowUpgrade, TheSearchAfterAnUpgradeWaitsForAProgOnAnotherUnit) {
  sim::UnitSettings late;
  late.identity = sim::kBootLoaderIdentity;
  late.replyDelayMs = 1500;
  Units({sim::UnitSettings{}, late});
  WriteDemoFiles();
  StartWindow();
  ASSERT_TRUE(QTest::qWaitFor([] { return ProgrammerState.DeviceLinked[0] && SessionState.FoundDeviceCount == 1; },
                              kWaitMs));
  // Its answer to the link request is on its way; what follows comes at once.
  ASSERT_TRUE(Unit(1).WaitForPackets(1));
  Unit(1).Update([](sim::UnitSettings& s) { s.replyDelayMs = 0; });
  // Unit 1 takes 0.5 s a block: eight blocks of main flash.
  Unit(0).Update([](sim::UnitSettings& s) { s.replyDelayMs = 500; });
  OpenDemoProject();
  Trigger("SpdBtnProg");
  ASSERT_EQ(ProgrammerState.ChannelBusy[0], 1);
  ASSERT_EQ(ProgrammerState.UpgradePending[1], 0);  // unit 2 has not answered yet

  // Whether unit 1 still programs when the upgrade's end is logged.
  int busyAtUpgradeEnd = -1;
  const std::string upgraded = "C2 : Programmer 2s Firmware Fpgrade Completed!";
  {
    const TLineWatch watch([&](const std::string& line) {
      if (busyAtUpgradeEnd < 0 && line.find(upgraded) != std::string::npos)
        busyAtUpgradeEnd = ProgrammerState.ChannelBusy[0];
    });
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return Searched(0, 2) && Searched(1, 2) && SessionState.FoundDeviceCount == 2; }, kWaitMs));
  }
  ASSERT_EQ(busyAtUpgradeEnd, 1) << "unit 1's Prog. ended before the upgrade did: nothing to wait for";

  EXPECT_EQ(LinesOf(0, kStoppedLine), 0);
  // The project ticks "Prog. Data Flash": main flash, then EEP data.
  EXPECT_EQ(LinesOf(0, "EEP Data Programm Successed!"), 1) << testing::PrintToString(LinesOf(0));
  EXPECT_EQ(LinesOf(0, kFoundLine), 2);
  EXPECT_EQ(LinesOf(1, "Programmer 2s Firmware Fpgrade Completed!"), 1);
  EXPECT_EQ(LinesOf(1, kFoundLine), 1);
  EXPECT_TRUE(ProgrammerState.DeviceLinked[0] && ProgrammerState.DeviceLinked[1]);
  // Unit 1 was searched again only after the last packet of its Prog.
  const std::vector<sim::PacketRecord> received = Unit(0).Received();
  const auto isProbe = [](const sim::PacketRecord& r) { return r.command == sim::kCmdLinkProbe; };
  const auto firstProbe = std::find_if(received.begin(), received.end(), isProbe);
  const auto secondProbe = std::find_if(firstProbe + 1, received.end(), isProbe);
  ASSERT_NE(secondProbe, received.end());
  EXPECT_EQ(std::count_if(received.begin(), secondProbe, [](const sim::PacketRecord& r) {
              return r.command == sim::kCmdProgramMain;
            }),
            static_cast<std::ptrdiff_t>(ObjectState.MainDataLength / 4096));
  EXPECT_TRUE(std::all_of(secondProbe, received.end(), isProbe));
  EXPECT_TRUE(HoldsDemoMain(0));
  const std::uint32_t eepLength = ObjectState.EepDataLength;
  const sim::Bytes eep = Unit(0).Inspect([eepLength](const sim::Unit& u) {
    return sim::Bytes(u.eep.begin(), u.eep.begin() + eepLength);
  });
  EXPECT_EQ(eep, DemoEepData(eepLength));
  EXPECT_TRUE(prompts.Shown.empty());
}

// Unit 1 answers from its boot loader and refuses firmware block 2 with
// code 33: its upgrade runs once, its failure and that it is left out are
// logged once, and the search after it finds unit 2 again but leaves unit
// 1 unlinked. "&Connect Dev." tries the upgrade exactly once more.
TEST_F(WindowUpgrade, AFailedUpgradeIsLeftOutUntilConnectDevTriesItOnceMore) {
  sim::UnitSettings refusing;
  refusing.identity = sim::kBootLoaderIdentity;
  refusing.faults.push_back({sim::kCmdFirmwareBlock, 2, sim::FaultKind::Result, 33});
  Units({refusing, sim::UnitSettings{}});
  WriteFirmware(FourBlockFirmware());
  const std::string failed = "Opertaion Failed! Error Code : 033/0x21.";

  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round == 1 ? "start-up" : "Connect Dev.");
    StartOrConnect(round);
    // The search after the failed upgrade has been answered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Searched(0, 2 * round) && Searched(1, 2 * round); }, kWaitMs));
    QTest::qWait(kObserveMs);

    EXPECT_EQ(LinesOf(0, StartLine(0)), round);
    EXPECT_EQ(LinesOf(0, failed), round);
    EXPECT_EQ(LinesOf(0, kLeftOutLine), round);
    EXPECT_EQ(Count(0, sim::kCmdFirmwareBlock, 0), round);
    EXPECT_EQ(Count(0, sim::kCmdFirmwareBlock, 3), 0);
    EXPECT_EQ(Count(0, sim::kCmdLinkProbe), 2 * round);
    EXPECT_EQ(ProgrammerState.DeviceLinked[0], 0);
    EXPECT_EQ(ProgrammerState.ChannelBusy[0], 0);
    EXPECT_TRUE(RedAndFull(0)) << ShowGauge(0);  // through the search after it
    // Unit 2 is found by each search and then left linked.
    EXPECT_EQ(Count(1, sim::kCmdLinkProbe), 2 * round);
    EXPECT_EQ(LinesOf(1), std::vector<std::string>(static_cast<std::size_t>(2 * round), kFoundLine));
    EXPECT_EQ(ProgrammerState.DeviceLinked[1], 1);
    EXPECT_EQ(SessionState.FoundDeviceCount, 1);
  }
  EXPECT_EQ(prompts.Shown, std::vector<std::string>{}) << testing::PrintToString(prompts.Shown);
}

// Unit 1 acknowledges every block of its upgrade and the finish packet, yet
// answers the search after it as before: from its boot loader, or with its
// old firmware. Its new firmware does not start. That upgrade failed: one
// line says so, the unit is left out with a red, full gauge, and only
// "&Connect Dev." tries it again, once.
// Unit 2 answers every packet 0.2 s late: whether its answer to the first
// search of a round comes before the search after the upgrade closes its
// port is a matter of time, but the last search finds it, it stays linked
// and takes a Prog. in each round.
TEST_F(WindowUpgrade, AnUpgradeThatDoesNotTakeIsTriedOncePerConnectDev) {
  const struct {
    const char* name;
    std::string identity;
    std::vector<std::string> foundLines;  // unit 1's before its upgrade starts
  } cases[] = {
      {"boot loader", sim::kBootLoaderIdentity, {}},
      {"older firmware", sim::ApplicationIdentity("V1.00"), {"Find Device: Velmot200IND V1.00!"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartAfresh();
    UpgradeRounds(c.identity, c.foundLines);
  }
}

void WindowUpgrade::UpgradeRounds(const std::string& identity, const std::vector<std::string>& foundLines) {
  sim::UnitSettings stuck;
  stuck.identity = stuck.identityAfterUpgrade = identity;
  sim::UnitSettings late;
  late.replyDelayMs = 200;
  Units({stuck, late});
  WriteDemoFiles();
  const std::string progDone = "EEP Data Programm Successed!";

  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round == 1 ? "start-up" : "Connect Dev.");
    StartOrConnect(round);
    // Both units answered the search after the upgrade, or a further
    // upgrade has begun.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          return (Searched(0, 2 * round) && Searched(1, 2 * round) && ProgrammerState.DeviceLinked[1] &&
                  LinesOf(0, kLeftOutLine) == round) ||
                 Count(0, sim::kCmdFirmwareBlock, 0) > round;
        },
        kWaitMs))
        << Memo().join('\n').toStdString();
    if (round == 1) OpenDemoProject();
    Trigger("SpdBtnProg");
    EXPECT_EQ(ProgrammerState.ChannelBusy[0], 0);
    ASSERT_TRUE(QTest::qWaitFor([] { return !ProgrammerState.ChannelBusy[1]; }, kWaitMs));
    EXPECT_EQ(LinesOf(1, progDone), round) << testing::PrintToString(LinesOf(1));
    QTest::qWait(kObserveMs);

    EXPECT_EQ(Count(0, sim::kCmdFirmwareBlock, 0), round);
    EXPECT_EQ(Count(0, sim::kCmdFirmwareFinish), round);
    EXPECT_EQ(Count(0, sim::kCmdLinkProbe), 2 * round);
    std::vector<std::string> lines;
    for (int i = 0; i < round; ++i) {
      lines.insert(lines.end(), foundLines.begin(), foundLines.end());
      lines.insert(lines.end(), {StartLine(0), CompletedLine(0), kLeftOutLine});
    }
    EXPECT_EQ(LinesOf(0), lines);
    EXPECT_EQ(ProgrammerState.DeviceLinked[0], 0);
    EXPECT_TRUE(RedAndFull(0)) << ShowGauge(0);
    EXPECT_EQ(Count(1, sim::kCmdLinkProbe), 2 * round);
    EXPECT_EQ(ProgrammerState.DeviceLinked[1], 1);
    EXPECT_EQ(SessionState.FoundDeviceCount, 1);
  }
  EXPECT_TRUE(HoldsDemoMain(1));
  EXPECT_EQ(Unit(0).Inspect([](const sim::Unit& u) { return u.upgradesFinished; }), 2);
  EXPECT_TRUE(prompts.Shown.empty()) << testing::PrintToString(prompts.Shown);
}

// Programmer 1's Prog. is stopped by "&Connect Dev.", pressed once or twice
// in a row (the second while the first's answers are on their way); in that
// search unit 2 answers from its boot loader and refuses the firmware's
// block.
// Unit 3 never answers, so the start-up timer searches again after the
// upgrade. Both red, full gauges stay so through every search, until the
// next Prog. moves programmer 1's; after that one the searches empty it.
TEST_F(WindowUpgrade, TheRedGaugesOfAStopAndOfAFailedUpgradeOutlastTheSearches) {
  for (int presses = 1; presses <= 2; ++presses) {
    SCOPED_TRACE(std::to_string(presses) + " press(es)");
    StartAfresh();
    sim::UnitSettings silent;
    silent.silent = true;
    Units({sim::UnitSettings{}, sim::UnitSettings{}, silent});
    WriteDemoFiles();
    StartWindow();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Searched(0, 1) && Searched(1, 1) && SessionState.FoundDeviceCount == 2; },
                                kWaitMs));
    OpenDemoProject();
    Unit(0).Update([](sim::UnitSettings& s) { s.replyDelayMs = 400; });
    Trigger("SpdBtnProg");
    ASSERT_TRUE(QTest::qWaitFor([this] { return !ProgrammerState.ChannelBusy[1] && Unit(1).Pending() == 0; }, kWaitMs));
    ASSERT_EQ(ProgrammerState.ChannelBusy[0], 1);
    ProgrammerState.ReplyTimeout[0] = 60000;  // however slow this run is, it stays busy
    Unit(1).Update([](sim::UnitSettings& s) {
      s.identity = sim::kBootLoaderIdentity;
      s.faults.push_back({sim::kCmdFirmwareBlock, 0, sim::FaultKind::Result, 33});
    });

    for (int i = 0; i < presses; ++i) QTest::mouseClick(window->BitBtnFindDev, Qt::LeftButton);
    // The start-up search, the presses, the search after the upgrade.
    const int searches = presses + 2;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          return Searched(0, searches) && Searched(1, searches) && ProgrammerState.DeviceLinked[0] &&
                 LinesOf(1, kLeftOutLine) == 1;
        },
        kWaitMs))
        << Memo().join('\n').toStdString() << "\nprobes " << Count(0, sim::kCmdLinkProbe) << " "
        << Count(1, sim::kCmdLinkProbe);
    EXPECT_EQ(LinesOf(0, kStoppedLine), 1);
    EXPECT_EQ(LinesOf(1, StartLine(1)), 1);
    EXPECT_TRUE(RedAndFull(0)) << ShowGauge(0);
    EXPECT_TRUE(RedAndFull(1)) << ShowGauge(1);

    Unit(0).Update([](sim::UnitSettings& s) { s.replyDelayMs = 0; });
    Trigger("SpdBtnProg");
    EXPECT_EQ(ProgrammerState.ChannelBusy[0], 1);
    EXPECT_EQ(GaugeOf(0).ForeColor(), TGaugeColor::Blue);
    EXPECT_LT(GaugeOf(0).Position(), GaugeOf(0).MaxValue());
    EXPECT_TRUE(RedAndFull(1)) << ShowGauge(1);
    // Once that Prog. has ended, a search empties programmer 1's gauge again.
    ASSERT_TRUE(QTest::qWaitFor([] { return !ProgrammerState.ChannelBusy[0]; }, kWaitMs));
    QTest::mouseClick(window->BitBtnFindDev, Qt::LeftButton);
    EXPECT_EQ(GaugeOf(0).Position(), 0);
    EXPECT_TRUE(prompts.Shown.empty()) << testing::PrintToString(prompts.Shown);
  }
}

// A firmware file that fails its checks is named at start-up with the
// reason, in the log and in a box, as a missing one is; the boot-loader
// unit it cannot upgrade gets one line of its own and nothing sent.
TEST_F(WindowUpgrade, AFirmwareFileThatFailsItsChecksIsNamedAndSoIsTheBootLoaderLeftWaiting) {
  const std::string path = Folder() + kFirmwareFileName;
  std::vector<std::uint8_t> truncated = FourBlockFirmware();
  truncated.resize(truncated.size() / 2);
  std::vector<std::uint8_t> flipped = FourBlockFirmware();
  flipped[3315 + 100] ^= 0x10;  // a byte of the scrambled image
  TFirmwareFileSpec wrongSum;
  wrongSum.Version = kDemoFirmwareVersion;
  wrongSum.End = 0x1C00;
  wrongSum.Image = Pattern(4 * 2048, 3);
  wrongSum.SumError = 0x100;
  struct Case {
    const char* Name;
    std::function<void()> Write;
    std::string Text;
  };
  const Case cases[] = {
      {"truncated", [&] { WriteFirmware(truncated); },
       "Firmware File \"" + path + "\" is damaged (file cut short), Please confirm!"},
      {"a flipped image byte", [&] { WriteFirmware(flipped); },
       "Firmware File \"" + path + "\" is damaged (check sum unmatched), Please confirm!"},
      {"a wrong sum", [&] { WriteFirmware(BuildFirmwareFile(wrongSum)); },
       "Firmware File \"" + path + "\" is damaged (check sum unmatched), Please confirm!"},
      {"missing", [] {}, "File \"" + path + "\" not found, Please confirm!"},
  };
  sim::UnitSettings bootLoader;
  bootLoader.identity = sim::kBootLoaderIdentity;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    StartAfresh();
    std::filesystem::remove(path);
    Units({bootLoader});
    c.Write();

    StartWindow();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Searched(0, 1); }, kWaitMs));
    const std::string noImage = Text(TTextId::BootLoaderNoFirmwareText);
    ASSERT_TRUE(QTest::qWaitFor([&] { return LinesOf(0, noImage) == 1; }, kWaitMs));

    const QStringList memo = Memo();
    ASSERT_GE(memo.size(), 2);
    EXPECT_EQ(memo[1].toStdString(), "> 09:05:07 " + c.Text);
    EXPECT_EQ(std::count(memo.begin(), memo.end(), QString::fromStdString("> 09:05:07 " + c.Text)), 1);
    EXPECT_EQ(prompts.Shown, std::vector<std::string>{c.Text});
    EXPECT_EQ(LinesOf(0), std::vector<std::string>{noImage});
    EXPECT_EQ(Unit(0).ReceivedCount(), 1u);  // the link request only
    EXPECT_EQ(ProgrammerState.DeviceLinked[0], 0);
  }
}

}  // namespace
