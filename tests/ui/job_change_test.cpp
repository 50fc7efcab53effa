// The job under an operator's load or open, in a run started with a project
// on the command line (no "OFF"): the project opens and downloads behind
// the load's box once the units are found, and once a programmer the
// operator started has finished. What the window then holds is the
// project's job, the units hold it too, and the log's last word on the
// load is its refusal.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "chips/vendor_index.h"
#include "demo_job.h"
#include "file_window.h"
#include "link/channel_progress.h"
#include "text/format_text.h"
#include "text/text_id.h"

namespace {

class JobChangeTest : public FileWindowTest {
 protected:
  // The demo job as the command-line project and a second project for the
  // operator; the units named in "ConfigVmg.ini" (none: no port is listed);
  // the window started with the project. Nothing has run yet: the search
  // starts at Timer2's first tick.
  void StartCommandLineRun(const std::vector<sim::UnitSettings>& settings) {
    TearDown();
    units.reset();
    WindowTest::SetUp();
    WriteDemoProgramFiles(Folder());
    layout = WriteDemoProject(Path("job.pqx"));
    TDemoJob other;
    other.MainDataLength = 0x400;
    WriteDemoProject(Path("other.pqx"), other);
    std::filesystem::remove(Path("ConfigVmg.ini"));
    if (!settings.empty()) {
      units = std::make_unique<sim::UnitGroup>(settings);
      units->WriteConfigIni(Folder());
    }
    StartWindow({Path("job.pqx")});
    prompts.Shown.clear();
  }

  // Until the start-up timer is done, no programmer is busy and every unit
  // has answered all it was sent.
  bool WaitSettled() {
    return QTest::qWaitFor(
        [this] {
          if (window->Timer2->isActive() || AnyProgrammerBusy()) return false;
          for (std::size_t i = 0; units && i < units->size(); ++i) {
            const std::vector<sim::PacketRecord> got = (*units)[i].Received();
            if ((*units)[i].Pending() != 0 || got.empty() || !got.back().answered) return false;
          }
          return true;
        },
        kUnitWaitMs);
  }

  // The log's lines without the programmers' own.
  QStringList OwnLines() const {
    static const QRegularExpression programmer(" C\\d+ : ");
    QStringList lines;
    for (const QString& line : Memo())
      if (!line.contains(programmer) && !line.isEmpty()) lines << line.mid(QString("> 09:05:07 ").size());
    return lines;
  }

  TDemoLayout layout{};
};

// Each row: the operator's command, begun before the search has ended (a
// load or open whose box stays open while the project opens and, with
// units, downloads), or an erase on programmer 1 once it is found that is
// still running when the last unit answers. Afterwards the window holds
// the job the project left, every unit has it, and the log shows the
// lines of the row in order.
TEST_F(JobChangeTest, TheCommandLineProjectStandsOverALoadOrOpenBegunBeforeItAndWaitsForABusyProgrammer) {
  const std::string changed = Text(TTextId::JobChangedText);
  const std::string success = Text(TTextId::ProjectOpenSuccessText);
  const std::string lineBox = FormatText(TTextId::LineDataErrorFormat, 3, 4);
  const auto linear = [](std::uint8_t high) { return HexLine(4, 0, {0x03, high}) + "\n"; };
  const auto lines = [&](std::uint8_t high, std::uint16_t address) {
    return linear(high) + HexLine(0, address, RandomBytes(0x40, address)) + "\n" +
           WithBadChecksum(HexLine(0, address + 0x100, {1, 2})) + "\n";
  };
  sim::UnitSettings lateProbe;  // found well after programmer 1
  lateProbe.faults.push_back({.command = sim::kCmdLinkProbe, .kind = sim::FaultKind::Late, .times = 1, .delayMs = 1500});
  sim::UnitSettings lateErase;  // an erase still running when the other unit answers
  lateErase.faults.push_back(
      {.command = sim::kCmdControl, .argument = sim::kSubErase, .kind = sim::FaultKind::Late, .delayMs = 3000});
  const std::string waits = FormatText(TTextId::CmdLineProjectWaitsFormat, Path("job.pqx").c_str());

  struct Case {
    const char* what;
    std::vector<sim::UnitSettings> units;  // none: no port, so the project starts nothing
    const char* command;
    const char* file;
    std::string box;                 // of the command, open while the project opens; empty: none
    std::vector<std::string> boxes;  // every box, in order
    QStringList logged;              // in this order among the window's own lines; the last ends the log
  };
  const Case cases[] = {
      {"a load whose line box is open while the project opens and downloads", {{}}, "SpdBtnOpen", "main.hex",
       lineBox, {lineBox, changed}, {QString::fromStdString(success), QString::fromStdString(changed)}},
      {"an EEP load whose line box is open while a project that starts nothing opens", {}, "LoadEepDataFile1",
       "eep.hex", lineBox, {lineBox, changed}, {QString::fromStdString(success), QString::fromStdString(changed)}},
      {"an open whose box is open while the project opens", {}, "SpdBtnLdPrj", "other.pqx", success,
       {success, changed}, {QString::fromStdString(success), QString::fromStdString(changed)}},
      {"an erase running when the last unit answers", {lateErase, lateProbe}, "SpdBtnErase", nullptr, "", {},
       {QString::fromStdString(waits), QString::fromStdString(success)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartCommandLineRun(c.units);
    WriteFile(Path("main.hex"), lines(0x00, 0x0100));
    WriteFile(Path("eep.hex"), lines(0x02, 0x6000));
    Choose(kVendorAUCUx, kAu301);
    TShownJob opened;
    if (c.box.empty()) {
      ASSERT_TRUE(QTest::qWaitFor([] { return ProgrammerState.DeviceLinked[0] != 0; }, kUnitWaitMs));
      Trigger(c.command);
      ASSERT_TRUE(WaitSettled());
      opened = ShownJob();
    } else {
      prompts.Answers = {TPromptAnswer::Ok};
      prompts.WhileOpen = [&](const std::string& text) {
        if (text != c.box) return;
        ASSERT_TRUE(WaitSettled());
        opened = ShownJob();
      };
      RunWith(c.command, Path(c.file));
      prompts.WhileOpen = nullptr;
    }

    EXPECT_EQ(prompts.Shown, c.boxes);
    EXPECT_EQ(window->MCUNameEdit->text(), "BAT32G133GC24xx");
    EXPECT_EQ(ObjectState.MainDataLength, layout.MainDataLength);
    EXPECT_TRUE(ShownJob() == opened);
    for (std::size_t i = 0; i < c.units.size(); ++i) {
      ExpectUnitHolds(i, opened);
      EXPECT_EQ(LinesOf(static_cast<int>(i)).back(), "Data Donwload Success!");
    }
    const QStringList own = OwnLines();
    auto from = own.begin();
    for (const QString& line : c.logged) {
      from = std::find(from, own.end(), line);
      if (from != own.end()) continue;
      ADD_FAILURE() << line.toStdString() << " is missing or out of order in\n" << own.join('\n').toStdString();
      break;
    }
    if (!c.box.empty()) {
      EXPECT_EQ(own.back(), c.logged.back());
    }
    EXPECT_EQ(own.count(QString::fromStdString(waits)), c.box.empty() ? 1 : 0);
  }
}

}  // namespace
