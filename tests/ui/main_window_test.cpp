/*
 * Tests the main window from start-up to close: the greeting and the program state it sets,
 * command-line modes that send boxes to the log, firmware reading, the close path and the guard
 * around failing commands. They also cover the upgrade command, the keys that start
 * auto-programming, toolbar focus, the log popup, captions, menus, dialogs, gauge painting and
 * screenshots. TRecordingWindow replaces the auto-programming command and records the two close
 * steps; Start builds one per test from Startup with the given command line and shows it. The
 * tests share the fixture's folder, its prompt recorder and the program's global state, which
 * looping tests reset with ResetProgramState before each case.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <fstream>
#include <memory>

#include "data/program_state.h"
#include "firmware_file_builder.h"
#include "link/comm.h"
#include "link/firmware_file.h"
#include "link/gauge.h"
#include "shown_text.h"
#include "started_window.h"
#include "text/text_id.h"
#include "text/texts.h"
#include "text/window_texts.h"
#include "ui/gauge_widget.h"
#include "ui/main_window.h"
#include "ui/memory_view_model.h"
#include "ui/radio_group.h"
#include "ui/startup_forms.h"
#include "modal_closer.h"
#include "modal_watch.h"

namespace {

// The window with its later hooks recorded: the auto-programming command
// (which fails when told to) and the two steps of the close path.
class TRecordingWindow : public TGenMFrmARM {
 public:
  using TGenMFrmARM::TGenMFrmARM;

  // Counts every run of the auto-programming command, however it was started.
  int AutoProgramRuns = 0;
  std::string AutoProgramFailure;  // thrown by the command when not empty
  // The close steps in the order they ran; the close test wants StopAllPorts first and
  // WriteLogFile last and once.
  std::vector<std::string> ClosePath;
  // The memo text at the moment the log was written.
  QString LogAtClose;

  // Records the run instead of programming, and throws when a failure text is set so the guard can
  // be tested.
  void AutoSpdBtnClick() override {
    ++AutoProgramRuns;
    if (!AutoProgramFailure.empty()) throw std::runtime_error(AutoProgramFailure);
  }

 private:
  // The step is recorded, then the window's own step runs, so the ports really stop.
  void StopAllPorts() override {
    ClosePath.push_back("StopAllPorts");
    TGenMFrmARM::StopAllPorts();
  }
  // The memo is taken before the base writes the log, so the test can compare it with the memo
  // before closing.
  void WriteLogFile() override {
    ClosePath.push_back("WriteLogFile");
    LogAtClose = MemoText(*this);
    TGenMFrmARM::WriteLogFile();
  }
};

// A firmware spec whose built image fails its checksum; every other field keeps its default.
TFirmwareFileSpec WithSumError() {
  TFirmwareFileSpec spec;
  spec.SumError = 1;
  return spec;
}

// Dereferences every SPComm entry, so each must be non-null.
bool AnyPortOpen(const TGenMFrmARM& window) {
  return std::any_of(window.SPComm.begin(), window.SPComm.end(),
                     [](const std::unique_ptr<TComm>& port) { return port->PortOpen(); });
}

// The window here is the recording one, made by each test.
class MainWindowTest : public WindowTest {
 protected:
  // Leaves a file in the test folder as an earlier run would.
  void CreateFile(const char* name) const { std::ofstream(Folder() + name) << "earlier run\r\n"; }
  bool FileExists(const char* name) const { return QFile::exists(QString::fromStdString(Folder() + name)); }

  // The arguments are the command line given to Startup; showing the window runs its show handler.
  std::unique_ptr<TRecordingWindow> Start(std::vector<std::string> arguments = {}) {
    auto window = std::make_unique<TRecordingWindow>(Startup(std::move(arguments)));
    window->show();
    return window;
  }

  static QStringList MemoLines(const TGenMFrmARM& window) { return MemoText(window).split('\n'); }
};

// Start-up removes a result file left by an earlier run and greets first. It then logs the missing
// firmware and, since the run is attended, also shows it in a box.
TEST_F(MainWindowTest, StartUpSetsTheProgramStateAndGreetsFirst) {
  CreateFile(kResultFileName);
  auto window = Start();
  const std::string firmware = Folder() + kFirmwareFileName;

  EXPECT_FALSE(FileExists(kResultFileName));
  const QStringList lines = MemoLines(*window);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0], "> 09:05:07 Hello Velmot200IND User! ------ ");
  EXPECT_EQ(lines[1].toStdString(), "> 09:05:07 File \"" + firmware + "\" not found, Please confirm!");
  EXPECT_EQ(prompts.Shown, std::vector<std::string>{"File \"" + firmware + "\" not found, Please confirm!"});

  EXPECT_EQ(SessionTexts.AppDir, Folder());
  // No settings file and no system port: no programmer in use.
  EXPECT_EQ(SessionState.ProgrammerCount, 0);
  EXPECT_EQ(window->ComboBoxCOM->count(), 0);
  EXPECT_EQ(window->ComboBoxCOM->placeholderText(), "No COM Port");
  EXPECT_EQ(SessionState.ProgrammedCount, 0u);
  EXPECT_EQ(SessionState.FirmwareLoaded, 0);
  EXPECT_EQ(SessionState.CmdLineMode, 0);
  EXPECT_EQ(SessionState.AutoCloseMode, 0);
  EXPECT_EQ(SelectedChip.ChipCode, 0x55);
  EXPECT_EQ(SelectedChip.ChipFamilyIndex, 0);
  // The chip-view defaults run before the global ones: these tell the order.
  EXPECT_EQ(ObjectState.MainDataLength, 0x20000u);
  EXPECT_EQ(SelectedChip.MainSize, 0u);
  EXPECT_TRUE(std::all_of(std::begin(MemoryImages.MainFlashImage), std::end(MemoryImages.MainFlashImage),
                          [](std::uint8_t b) { return b == 0xFF; }));
  EXPECT_TRUE(std::all_of(std::begin(MemoryImages.OptionImage), std::end(MemoryImages.OptionImage),
                          [](std::uint8_t b) { return b == 0x00; }));

  // The core's log lines reach the memo; the gauges and the ports are bound.
  ASSERT_NE(SessionTexts.InfoMemoRef, nullptr);
  // A line added through the core's reference lands at the memo's end, so InfoMemoRef points at
  // the window's memo.
  SessionTexts.InfoMemoRef->AddLine("> 09:05:07 C1: Chip is Blank!");
  EXPECT_EQ(MemoLines(*window).back(), "> 09:05:07 C1: Chip is Blank!");
  // Every channel has its gauge, its port and an idle opcode bound, and each port uses the
  // programmer's line settings and timeouts.
  for (int ch = 0; ch < kProgrammerMax; ++ch) {
    EXPECT_EQ(ProgrammerState.ProgressGauges[ch], &window->Gauges[ch]->Gauge());
    EXPECT_EQ(ProgrammerState.CommPorts[ch], window->SPComm[ch].get());
    EXPECT_EQ(window->SPComm[ch]->LineSettings(), ProgrammerLineSettings());
    EXPECT_EQ(window->SPComm[ch]->Timeouts(), ProgrammerTimeouts());
    EXPECT_EQ(ProgrammerState.ProgOpCode[ch], kOpIdle);
  }

  // The window as start-up leaves it.
  EXPECT_EQ(window->MCUNameEdit->text(), Text(TTextId::SelectChipPrompt));
  EXPECT_EQ(window->ViewPageCtrl->currentWidget(), window->ChipSett);
  EXPECT_FALSE(window->ViewPageCtrl->isTabVisible(window->ViewPageCtrl->indexOf(window->TabSheetEEP)));
  EXPECT_EQ(window->PageControlSet->currentIndex(), 0);
  EXPECT_EQ(window->RadioGrpRST->ItemIndex(), 0);
  EXPECT_TRUE(window->Gauges[0]->isVisible());
  EXPECT_EQ(window->Gauges[0]->y(), 466);
  for (int ch = 1; ch < kProgrammerMax; ++ch) EXPECT_FALSE(window->Gauges[ch]->isVisible());
  EXPECT_EQ(window->InfoMemo->geometry(), QRect(359, 28, 547, 436));
  EXPECT_EQ(window->HexViewer->columnWidth(0), 73);
  EXPECT_EQ(window->HexViewer->columnWidth(16), 25);
  EXPECT_EQ(window->EEPDataView->columnWidth(17), 130);
  // A fixed window whose client area below the menu bar is 917 x 587.
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
  EXPECT_EQ(window->width(), 917);
  EXPECT_EQ(window->centralWidget()->height() + window->statusBar()->height(), 587);
  EXPECT_EQ(window->height() - window->menuBar()->height(), 587);

  // The search waits for the first 50 ms tick: nothing is open before it.
  EXPECT_EQ(SessionState.StartSearchPending, 1);
  EXPECT_TRUE(window->Timer2->isActive());
  EXPECT_EQ(window->Timer2->interval(), 50);
  EXPECT_TRUE(window->Timer1->isActive());
  EXPECT_EQ(window->Timer1->interval(), 10);
  EXPECT_EQ(SessionState.FoundDeviceCount, 0);
  EXPECT_TRUE(std::none_of(std::begin(ProgrammerState.DeviceLinked), std::end(ProgrammerState.DeviceLinked),
                           [](std::uint8_t linked) { return linked != 0; }));
  EXPECT_FALSE(AnyPortOpen(*window));
  // The first tick runs the search, which with no port listed opens nothing.
  ASSERT_TRUE(QTest::qWaitFor([] { return SessionState.StartSearchPending == 0; }));
  EXPECT_FALSE(AnyPortOpen(*window));

  // The show handler runs once.
  window->hide();
  window->show();
  EXPECT_EQ(MemoLines(*window).size(), 3);
}

// "off" is stored upper-cased and turns on the auto-close mode; the missing firmware is logged,
// but no box is shown.
TEST_F(MainWindowTest, StartUpReadsTheCommandLineAndThenLogsAMissingFirmwareWithoutABox) {
  auto window = Start({"/jobs/board.pqx", "off"});
  EXPECT_EQ(SessionState.CmdLineMode, 1);
  EXPECT_EQ(SessionState.AutoCloseMode, 1);
  EXPECT_EQ(SessionTexts.CmdLineProject, "/jobs/board.pqx");
  EXPECT_EQ(SessionTexts.CmdLineSwitch, "OFF");
  const QStringList lines = MemoLines(*window);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[1].toStdString(), "> 09:05:07 File \"" + Folder() + kFirmwareFileName + "\" not found, Please confirm!");
  EXPECT_TRUE(prompts.Shown.empty());
}

// A project on the command line without "OFF" leaves the window to its
// operator: every box opens and every question is asked, from start-up on.
// Only an unattended ("OFF") run puts them into the log, and answers Abort.
TEST_F(MainWindowTest, OnlyAnUnattendedRunKeepsTheBoxesFromTheOperator) {
  // The four texts are the missing firmware at start-up, the missing project looked for on
  // Timer2's first tick, Verify's precondition with no chip selected, and a question asked
  // directly.
  const std::string firmware = "File \"" + Folder() + kFirmwareFileName + "\" not found, Please confirm!";
  const std::string project = "File of /jobs/missing.pqx is not found!";
  const std::string precondition = Text(TTextId::SelectChipFirstText);
  const std::string verify = "Chip 1: Address=0x00000010,Buffer=0x55,Chip=0xAA";
  // The same run twice, with and without "OFF", each from a reset state and an empty prompt
  // record.
  for (const bool off : {false, true}) {
    SCOPED_TRACE(off ? "OFF" : "project alone");
    ResetProgramState();
    prompts.Shown.clear();
    // The queued Yes answers the attended run's question; the unattended run must not take it and
    // answers Abort instead.
    prompts.Answers = {TPromptAnswer::Yes};
    std::vector<std::string> arguments{"/jobs/missing.pqx"};
    if (off) arguments.push_back("OFF");
    auto window = Start(arguments);
    // No port is listed: the first tick of Timer2 ends its wait and looks for the project.
    ASSERT_TRUE(QTest::qWaitFor([&window] { return !window->Timer2->isActive(); }));
    window->findChild<QToolButton*>("SpdBtnVerify")->click();
    const TPromptAnswer answer = Prompts().AskYesAbort(verify);

    EXPECT_EQ(answer, off ? TPromptAnswer::Abort : TPromptAnswer::Yes);
    const std::vector<std::string> shown = {firmware, project, precondition, verify};
    EXPECT_EQ(prompts.Shown, off ? std::vector<std::string>() : shown);
    const QStringList lines = MemoLines(*window);
    for (const std::string& text : {firmware, project, precondition, verify}) {
      // The start-up's and the project's texts are logged either way.
      const bool logged = off || text == firmware || text == project;
      EXPECT_EQ(lines.contains(QString::fromStdString("> 09:05:07 " + text)), logged) << text;
    }
    prompts.Answers.clear();
  }
}

// A valid image is read without a word; one that fails its checks is named
// with the reason, in the log and in a box, as a missing one is.
TEST_F(MainWindowTest, WithTheFirmwareImagePresentItIsReadOrNamedAsDamaged) {
  const std::string damaged = "Firmware File \"" + Folder() + kFirmwareFileName + "\" is damaged (";
  struct Case {
    const char* what;
    std::vector<std::uint8_t> file;
    int loaded;
    std::string reason;  // empty: nothing to say
  };
  // A valid image loads silently. A wrong checksum, or a file without the firmware mark such as
  // plain text, leaves FirmwareLoaded at 0 and is named with its reason.
  const Case cases[] = {
      {"a valid image", BuildFirmwareFile({}), 1, ""},
      {"a wrong sum", BuildFirmwareFile(WithSumError()), 0, "check sum unmatched"},
      {"no marker", {'e', 'a', 'r', 'l', 'i', 'e', 'r'}, 0, "no firmware mark"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetProgramState();
    prompts.Shown.clear();
    // The image is written before Start, since start-up reads it.
    std::ofstream(Folder() + kFirmwareFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(c.file.data()), static_cast<std::streamsize>(c.file.size()));
    auto window = Start();
    EXPECT_EQ(SessionState.FirmwareLoaded, c.loaded);
    QStringList lines{"> 09:05:07 Hello Velmot200IND User! ------ "};
    std::vector<std::string> boxes;
    if (!c.reason.empty()) {
      boxes.push_back(damaged + c.reason + "), Please confirm!");
      lines << QString::fromStdString("> 09:05:07 " + boxes[0]);
    }
    EXPECT_EQ(MemoLines(*window), lines);
    EXPECT_EQ(prompts.Shown, boxes);
  }
}

// The exit button, the Exit menu item and the close box all hide the window through one close
// path. The ports stop first, and the log is written last and only once, with the memo as it stood
// before closing.
TEST_F(MainWindowTest, EveryWayOfClosingStopsThePortsThenWritesTheLogOnce) {
  const std::vector<std::pair<const char*, std::function<void(TRecordingWindow&)>>> ways = {
      {"exit button", [](TRecordingWindow& w) { w.findChild<QToolButton*>("SpdBtnExit")->click(); }},
      {"Exit menu item", [](TRecordingWindow& w) { w.findChild<QAction*>("Exit1")->trigger(); }},
      {"close box", [](TRecordingWindow& w) { w.windowHandle()->close(); }},
  };
  for (const auto& [way, close] : ways) {
    SCOPED_TRACE(way);
    ResetProgramState();
    auto window = Start();
    window->AddLog("last line");
    // LogAtClose must equal this, so closing adds nothing to the memo before the log is written.
    const QString memo = MemoText(*window);
    close(*window);
    EXPECT_FALSE(window->isVisible());
    ASSERT_FALSE(window->ClosePath.empty());
    EXPECT_EQ(window->ClosePath.front(), "StopAllPorts");
    EXPECT_EQ(window->ClosePath.back(), "WriteLogFile");
    EXPECT_EQ(std::count(window->ClosePath.begin(), window->ClosePath.end(), "WriteLogFile"), 1);
    EXPECT_EQ(window->LogAtClose, memo);
  }
}

TEST_F(MainWindowTest, TheExitButtonAndTheCloseBoxWriteTheSameLogFile) {
  const std::vector<std::pair<std::string, std::function<void(TGenMFrmARM&)>>> ways = {
      {"exit", [](TGenMFrmARM& w) { QTest::mouseClick(w.findChild<QToolButton*>("SpdBtnExit"), Qt::LeftButton); }},
      {"close-box", [](TGenMFrmARM& w) { w.windowHandle()->close(); }},
  };
  std::vector<std::string> written;
  for (const auto& [way, close] : ways) {
    SCOPED_TRACE(way);
    ResetProgramState();
    // The log configuration read at start-up chooses the file that the close writes.
    const std::string log = Folder() + way + ".log";
    // The SpcFile line gives the path this close is expected to write, so each way writes its own
    // file.
    std::ofstream(Folder() + "DivAriR.cfg", std::ios::binary)
        << "[ConfigLog]\r\nEnLog\r\nCustomer\r\nCusDef1\r\nSpcFile=" << log << "\r\n[EndCfg]\r\n";
    // The start-up forms use the real window class, so its own close path runs.
    TStartupForms forms(Startup());
    forms.GenMFrmARM->show();
    forms.GenMFrmARM->AddLog("last line");
    close(*forms.GenMFrmARM);
    EXPECT_FALSE(forms.GenMFrmARM->isVisible());
    std::ifstream in(log, std::ios::binary);
    written.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Both ways write the same lines, each ending in CRLF: the greeting, the missing firmware and
  // the last line.
  EXPECT_EQ(written[0], written[1]);
  EXPECT_EQ(written[0], "> 09:05:07 Hello Velmot200IND User! ------ \r\n> 09:05:07 File \"" + Folder() +
                            kFirmwareFileName + "\" not found, Please confirm!\r\n> 09:05:07 last line\r\n");
}

// The guard ends the failing command and shows its text once; unguarded, the
// exception would unwind through Qt's mouse-event delivery, which leaks (the
// sanitizer build catches that).
TEST_F(MainWindowTest, ACommandThatFailsShowsItsTextOnceAndTheWindowGoesOn) {
  auto window = Start();
  prompts.Shown.clear();
  const std::string failure = "'12x' is not a valid integer value";
  // From here every run of the command throws with this text.
  window->AutoProgramFailure = failure;
  // The toolbar button, the menu item and Space on the window each end in one box, three in all.
  QTest::mouseClick(window->findChild<QToolButton*>("AutoSpdBtn"), Qt::LeftButton);
  window->findChild<QAction*>("AutoProgram1")->trigger();
  QTest::keyClick(window.get(), Qt::Key_Space);
  EXPECT_EQ(prompts.Shown, std::vector<std::string>(3, failure));
  // With the failure cleared, a fourth run adds no box, so the window keeps working after the
  // failures.
  window->AutoProgramFailure.clear();
  QTest::mouseClick(window->findChild<QToolButton*>("AutoSpdBtn"), Qt::LeftButton);
  EXPECT_EQ(window->AutoProgramRuns, 4);
  EXPECT_EQ(prompts.Shown.size(), 3u);
}

// The upgrade reads the firmware file on every trigger. A missing file gives the not-found box,
// and a bad checksum gives BadFirmwareFileText with FirmwareLoaded at 0. A valid file loads and
// starts only the channels that are linked and idle.
TEST_F(MainWindowTest, DoFirmwareUpgradeStartsTheIdleLinkedProgrammersOrSaysWhyNot) {
  auto window = Start();
  std::vector<int> started;
  // Replaced so the test records which channel indexes would be started.
  window->StartUpgrade = [&started](int ch) { started.push_back(ch); };
  QAction* command = window->findChild<QAction*>("DoFirmwareUpgrade1");
  const std::string path = Folder() + kFirmwareFileName;
  const auto writeFirmware = [&path](const std::vector<std::uint8_t>& file) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  };
  // Programmers 2 and 4 of four answered the search; 1 did not, 3 is busy.
  SessionState.ProgrammerCount = 4;
  SessionState.FoundDeviceCount = 2;
  // Indexes start at 0, so programmer n is entry n-1: entries 1 to 3 are linked and entry 2 is
  // busy.
  for (int ch : {1, 2, 3}) ProgrammerState.DeviceLinked[ch] = 1;
  ProgrammerState.ChannelBusy[2] = 1;
  // Every receive fill starts at 7, so the test can see which ones the command resets.
  for (std::uint16_t& fill : ProgrammerState.RxFill) fill = 7;
  prompts.Shown.clear();
  const qsizetype logLines = MemoLines(*window).size();

  command->trigger();
  EXPECT_EQ(prompts.Shown, std::vector<std::string>{"File \"" + path + "\" not found, Please confirm!"});
  EXPECT_TRUE(started.empty());

  writeFirmware(BuildFirmwareFile(WithSumError()));
  command->trigger();
  EXPECT_EQ(prompts.Shown.back(), Text(TTextId::BadFirmwareFileText));
  EXPECT_EQ(SessionState.FirmwareLoaded, 0);
  EXPECT_TRUE(started.empty());

  writeFirmware(BuildFirmwareFile({}));
  command->trigger();
  EXPECT_EQ(SessionState.FirmwareLoaded, 1);
  EXPECT_EQ(started, (std::vector<int>{1, 3}));
  // Two boxes in all, for the missing and the damaged file; success adds none.
  EXPECT_EQ(prompts.Shown.size(), 2u);
  // Only the started entries 1 and 3 are reset to 0; all others, including those past the four
  // programmers, keep 7.
  const std::uint16_t fills[] = {7, 0, 7, 0, 7, 7, 7, 7, 7, 7};
  EXPECT_TRUE(std::equal(std::begin(fills), std::end(fills), std::begin(ProgrammerState.RxFill)));
  EXPECT_EQ(MemoLines(*window).size(), logLines);  // the command reports in boxes only
}

TEST_F(MainWindowTest, BlankAndCarriageReturnStartAutoProgrammingWhereverTheFocusIs) {
  auto window = Start();
  QLineEdit* edit = window->GainEdit;
  // GainEdit is disabled until CheckBoxSN is ticked, so it is enabled here to take keys.
  edit->setEnabled(true);
  edit->clear();
  // "1 2" holds one blank, so one run.
  QTest::keyClicks(edit, "1 2");
  EXPECT_EQ(window->AutoProgramRuns, 1);
  EXPECT_EQ(edit->text(), "1 2");  // the blank was typed as well
  // The edit leaves Return to its parents; it still starts one run only.
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(window->AutoProgramRuns, 2);
  QTest::keyClick(window->BitBtnFindDev, Qt::Key_Space);
  EXPECT_EQ(window->AutoProgramRuns, 3);
  QTest::keyClick(window.get(), Qt::Key_Space);
  EXPECT_EQ(window->AutoProgramRuns, 4);
  // A letter on a check box and Tab on the window start nothing, so the count stays at 4.
  QTest::keyClick(window->ChkBoxAuto, Qt::Key_A);
  QTest::keyClick(window.get(), Qt::Key_Tab);
  EXPECT_EQ(window->AutoProgramRuns, 4);
  // The toolbar button and the menu item run the same command.
  window->findChild<QToolButton*>("AutoSpdBtn")->click();
  window->findChild<QAction*>("AutoProgram1")->trigger();
  EXPECT_EQ(window->AutoProgramRuns, 6);
}

// The toolbar's speed buttons never take the focus. Verify puts the focus on
// the toolbar; Tab then goes on to the window's controls and never to a
// button, so a blank typed there starts auto-programming once and presses
// nothing else ("&Eixt" least of all).
TEST_F(MainWindowTest, TheToolbarsButtonsNeverTakeTheFocus) {
  auto window = Start();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  // Eleven toolbar buttons sit on PanelBtns.
  const QList<QToolButton*> buttons = window->PanelBtns->findChildren<QToolButton*>();
  ASSERT_EQ(buttons.size(), 11);
  // The key goes to the focused widget, or to the window when nothing has focus, as a user's key
  // press would.
  const auto pressKey = [&window](Qt::Key key) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : window.get(), key);
  };
  QTest::mouseClick(window->findChild<QToolButton*>("SpdBtnVerify"), Qt::LeftButton);
  TModalWatch watch;  // a control that the blank presses may open its dialog
  // Forty Tab presses walk the focus chain, and none may land on a toolbar button. After the
  // second, a Space must run auto-programming once and leave the window open.
  for (int press = 1; press <= 40; ++press) {
    pressKey(Qt::Key_Tab);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_FALSE(buttons.contains(qobject_cast<QToolButton*>(focus)))
        << "Tab " << press << " reached " << focus->objectName().toStdString();
    if (press == 2) {
      pressKey(Qt::Key_Space);
      EXPECT_EQ(window->AutoProgramRuns, 1);
      ASSERT_TRUE(window->isVisible());
    }
  }
  // The mouse still presses them.
  QTest::mouseClick(window->findChild<QToolButton*>("AutoSpdBtn"), Qt::LeftButton);
  EXPECT_EQ(window->AutoProgramRuns, 2);
}

TEST_F(MainWindowTest, LogPopupCopiesTheSelectionAndClearsTheMemo) {
  auto window = Start();
  window->AddLog("second line");
  // An empty result means no point was found on that line, so the test stops.
  const std::optional<QPoint> greeting = PointOfLine(*window->InfoMemo, 0);
  ASSERT_TRUE(greeting);
  // A click on the first line selects only the greeting.
  QTest::mouseClick(window->InfoMemo->viewport(), Qt::LeftButton, {}, *greeting);  // the greeting only
  window->findChild<QAction*>("CopytoCli1")->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), "> 09:05:07 Hello Velmot200IND User! ------ ");
  window->findChild<QAction*>("ClearInformation1")->trigger();
  EXPECT_TRUE(MemoText(*window).isEmpty());
  window->AddLog("after clearing");
  EXPECT_EQ(MemoLines(*window), QStringList{"> 09:05:07 after clearing"});
}

TEST_F(MainWindowTest, EveryCaptionOfTheTextTablesReachesItsControl) {
  // A settings file without ports leaves the port combo's "Select Device".
  std::ofstream(Folder() + "ConfigVmg.ini") << "Velmot\r\n[Connection]\r\n";
  auto window = Start();
  ExpectTableCaptions(*window, [](TTextId id) { return QString::fromUtf8(Text(id)); });
  for (const TToolButtonText& text : kToolbarButtons) {
    auto* button = window->findChild<QToolButton*>(text.Name);
    ASSERT_NE(button, nullptr) << text.Name;
    EXPECT_EQ(button->toolTip(), QString::fromUtf8(text.Hint)) << text.Name;
  }
  // The reset group's item at index 2.
  EXPECT_EQ(window->RadioGrpRST->ItemText(2), "Reset and Shut");
  EXPECT_EQ(window->StatusPanels[0]->text(), Text(TTextId::FileChecksumPanel));
  EXPECT_EQ(window->StatusPanels[1]->text(), Text(TTextId::ChipChecksumPanel));
  // The third status panel starts empty.
  EXPECT_TRUE(window->StatusPanels[2]->text().isEmpty());
}

// The menu bar follows kMainMenu in order. A menu without items is a plain action carrying its
// name. Otherwise each item's name, caption, shortcut and visibility are checked, with a separator
// entry after items that ask for one, and no entries left over.
TEST_F(MainWindowTest, MenusHoldTheirItemsShortcutsSeparatorsAndHiddenItems) {
  auto window = Start();
  const QList<QAction*> bar = window->menuBar()->actions();
  ASSERT_EQ(bar.size(), static_cast<qsizetype>(kMainMenu.size()));
  for (std::size_t m = 0; m < kMainMenu.size(); ++m) {
    const TMenuText& menu = kMainMenu[m];
    SCOPED_TRACE(menu.Name);
    EXPECT_EQ(bar[m]->text(), QString::fromUtf8(menu.Caption));
    if (menu.Items.empty()) {
      EXPECT_EQ(bar[m]->objectName(), menu.Name);
      EXPECT_EQ(bar[m]->menu(), nullptr);
      continue;
    }
    ASSERT_NE(bar[m]->menu(), nullptr);
    EXPECT_EQ(bar[m]->menu()->objectName(), menu.Name);
    QList<QAction*> entries = bar[m]->menu()->actions();
    // e walks the menu's entries, separators included, so it can run ahead of the item count.
    qsizetype e = 0;
    for (const TMenuItemText& item : menu.Items) {
      ASSERT_LT(e, entries.size());
      QAction* action = entries[e++];
      EXPECT_EQ(action->objectName(), item.Name);
      EXPECT_EQ(action->text(), QString::fromUtf8(item.Caption));
      EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(item.Shortcut))) << item.Name;
      EXPECT_EQ(action->isVisible(), !item.Hidden) << item.Name;
      if (item.SeparatorAfter) {
        ASSERT_LT(e, entries.size());
        EXPECT_TRUE(entries[e++]->isSeparator()) << "after " << item.Name;
      }
    }
    EXPECT_EQ(e, entries.size());
  }
  EXPECT_EQ(window->findChild<QAction*>("Exit1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
  EXPECT_FALSE(window->findChild<QAction*>("WriteOptionByte1")->isVisible());
  EXPECT_TRUE(window->SpdBtnWrtOPB->isHidden());
}

// The four dialogs carry their captions and stay hidden until opened; About and the log
// configuration open modally from their menu items.
TEST_F(MainWindowTest, TheFiveStartUpWindowsHaveTheirTitlesAndAboutOpensModally) {
  TStartupForms forms(Startup());
  EXPECT_EQ(forms.GenMFrmARM->windowTitle(), kApplicationTitle);
  EXPECT_EQ(forms.AboutForm->LabelTilA->text(), kApplicationTitle);
  const std::vector<std::pair<QWidget*, const char*>> dialogs = {
      {forms.AboutForm.get(), kAboutCaption},
      {forms.FormOfsAddr.get(), Text(TTextId::OffsetAddressCaption)},
      {forms.ConfigSNForm.get(), kConstantFillCaption},
      {forms.LogCfgForm.get(), kLogConfigCaption},
  };
  for (const auto& [dialog, caption] : dialogs) {
    EXPECT_EQ(dialog->windowTitle(), caption);
    EXPECT_FALSE(dialog->isVisible());
  }
  forms.GenMFrmARM->show();
  for (const auto& [item, dialog] : {std::pair<const char*, QDialog*>{"About1", forms.AboutForm.get()},
                                     {"ConfigLogFile1", forms.LogCfgForm.get()}}) {
    QWidget* shown = nullptr;
    // The callback records the next modal dialog and accepts it, so its loop ends and trigger
    // returns.
    OnNextModal([&shown](QWidget& modal) {
      shown = &modal;
      static_cast<QDialog&>(modal).accept();
    });
    forms.GenMFrmARM->findChild<QAction*>(item)->trigger();
    EXPECT_EQ(shown, dialog) << item;
  }
}

// A half-full 202x18 gauge paints red on the left and white on the right, and a full one paints
// blue to x=199. With a maximum of 0 it reports 0 percent and fills nothing.
TEST(GaugeWidget, PaintsTheFilledFractionInTheGaugesColour) {
  TGaugeWidget widget;
  widget.resize(202, 18);
  TGauge& gauge = widget.Gauge();
  gauge.SetMaxValue(200);
  gauge.SetPosition(100);
  gauge.SetForeColor(TGaugeColor::Red);
  QImage image = widget.grab().toImage();
  EXPECT_EQ(widget.PercentDone(), 50);
  // Position 100 of 200 is 50 percent, so x=10 lies in the filled part and x=190 in the empty
  // part.
  EXPECT_EQ(image.pixelColor(10, 4), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(190, 4), QColor(Qt::white));

  gauge.SetForeColor(TGaugeColor::Blue);
  gauge.SetPosition(200);
  image = widget.grab().toImage();
  EXPECT_EQ(widget.PercentDone(), 100);
  EXPECT_EQ(image.pixelColor(199, 4), QColor(Qt::blue));

  gauge.SetMaxValue(0);  // an empty bar, not a division by zero
  image = widget.grab().toImage();
  EXPECT_EQ(widget.PercentDone(), 0);
  EXPECT_EQ(image.pixelColor(10, 4), QColor(Qt::white));
}

// Saves two screenshots into the test output folder: the started window with a log line and a
// gauge at 40, and the flash tab over a 0x20000-byte main flash whose first 256 bytes count up.
TEST_F(MainWindowTest, PictureOfTheWindow) {
  auto window = Start();
  window->AddLog("Chip \"AC7801x\" has been selected!");
  window->Gauges[0]->Gauge().SetPosition(40);
  // Lets pending updates paint before the grab.
  QCoreApplication::processEvents();
  const QString folder = QStringLiteral(VELMOT_UI_TEST_OUTPUT_DIR);
  const QImage shot = window->grab().toImage();
  EXPECT_EQ(shot.size(), window->size());
  EXPECT_TRUE(shot.save(folder + "/main_window.png"));

  InitChipViewDefaults();
  for (std::size_t i = 0; i < 256; ++i) MemoryImages.MainFlashImage[i] = static_cast<std::uint8_t>(i);
  SelectedChip.MainStart = 0x08000000;
  SelectedChip.MainSize = 0x20000;
  SelectedChip.MainEnd = 0x0801FFFF;
  // 0x08000000 to 0x0801FFFF spans the 0x20000 bytes set as MainSize.
  window->FillHexViewer(SelectedChip.MainStart, SelectedChip.MainEnd);
  window->ViewPageCtrl->setCurrentWidget(window->TabSheetFlash);
  QCoreApplication::processEvents();
  EXPECT_TRUE(window->grab().toImage().save(folder + "/main_window_flash.png"));
}

}  // namespace
