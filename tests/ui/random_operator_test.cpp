// Random sequences of the operator's commands against simulated units with
// faults, the units, their faults and the commands chosen by a seed. After
// every step, and at every line a programmer logs, the checks of what an
// operator relies on: a success line is true of that unit's memory against
// the job as its operation took it, no success follows a refusal within an
// operation, every operation ends with a result line, the job changes only
// through a load, open or read that says so, and no two chips get one serial
// number. A violation prints the seed, the steps and every unit's lines.
//
// One seed:  VELMOT_RANDOM_SEED=<n> build/release/tests/ui/ui_random_operator_tests
//              --gtest_filter=RandomOperator.SeedFromEnvironment
// Campaign:  scripts/random-operator
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "chips/vendor_index.h"
#include "data/operator_io.h"
#include "data/program_state.h"
#include "demo_job.h"
#include "driver_file.h"
#include "file_window.h"
#include "random_units.h"
#include "sim_framing.h"

namespace {

constexpr int kWaitMs = 60000;  // a bound for a hang, far beyond the 5 s reply time-out

// What a programmer's operation works with, as the job stood when it started.
struct TJob {
  sim::Bytes Main, Eep, Option;  // the main area, the EEP area, the option image
  std::uint32_t MainDataLength = 0;
  bool EepProgram = false;
  std::optional<TSerialNumberBytes> SerialNumber;  // online S/N in what is sent
  bool SameImages(const TJob& other) const {
    return Main == other.Main && Eep == other.Eep && Option == other.Option && MainDataLength == other.MainDataLength;
  }
  // The main data a program or verify of this job leaves in a chip: the
  // data length, reaching as far as an online S/N placed past it.
  sim::Bytes SentMain() const {
    std::size_t length = std::min<std::size_t>(MainDataLength, Main.size());
    if (SerialNumber) length = std::clamp<std::size_t>(SerialNumber->First + SerialNumber->Size, length, Main.size());
    sim::Bytes main(Main.begin(), Main.begin() + static_cast<std::ptrdiff_t>(length));
    if (SerialNumber)
      for (std::size_t i = 0; i < SerialNumber->Size && SerialNumber->First + i < main.size(); ++i)
        main[SerialNumber->First + i] = SerialNumber->Bytes[i];
    return main;
  }
};

TJob JobNow() {
  const std::size_t main = std::min<std::size_t>(SelectedChip.MainSize, sizeof MemoryImages.MainFlashImage);
  const std::uint8_t* first = MemoryImages.MainFlashImage + SelectedChip.MainBaseOffset;
  const std::size_t eep = std::min<std::size_t>(SelectedChip.EepSize, sizeof MemoryImages.EepImage);
  return {sim::Bytes(first, first + main),
          sim::Bytes(MemoryImages.EepImage, MemoryImages.EepImage + eep),
          sim::Bytes(MemoryImages.OptionImage, MemoryImages.OptionImage + 1024),
          ObjectState.MainDataLength,
          ProgramSettings.EepProgram != 0,
          {}};
}

// An operation of one programmer, from the command that started it.
struct TOperation {
  bool Open = false;
  int Step = 0;
  std::string Command;
  std::size_t FirstPacket = 0;  // the unit's packets from here on are its own
  std::size_t FirstLine = 0;
  TJob Job;
};

struct TUnitTrack {
  TUnitChoice Choice;
  std::vector<std::string> Lines;  // "step: line"
  std::vector<std::string> Texts;  // the lines alone
  TOperation Op;
};

// Every line is seen as the program adds it, before anything that follows
// it is sent: the unit's memory is then what the line speaks of.
class TLineWatch final : public ILogMemo {
 public:
  ILogMemo* Next = nullptr;
  std::function<void(const std::string&)> Seen;
  void AddLine(const std::string& line) override {
    if (Next) Next->AddLine(line);
    if (Seen) Seen(line);
  }
};

// The lines that end an operation without speaking of the chip.
const std::set<std::string> kEndingLines = {
    "Operation Success!", "Chip error: Arm Fault Response!", "Chip error: No Response!",
    "Chip Has been Written Protected!", "Chip Has been Read out Protected!", "Command Execute Failed!",
    "Packet Error!", "Unknow Command or not Support!", "Flash Memory Error!", "Data Verify error!",
    "Chip check Sum unmatched!", "Chip error!", "Manufacturing error!", "Command Execute Time Out!",
    "Command Execute Error!", "Write S/N Error!", "Programming Interface error: No Response!",
    "Command Executed Time Out!", "Operation stopped before it finished!", "Chip is not blank!"};

class RandomOperator : public FileWindowTest {
 protected:
  void TearDown() override {
    if (SessionTexts.InfoMemoRef == &watch_) SessionTexts.InfoMemoRef = watch_.Next;
    prompts.WhileOpen = nullptr;
    FileWindowTest::TearDown();
  }

  void RunSeed(std::uint32_t seed);

 private:
  using TClaimCheck = void (RandomOperator::*)(int ch, const std::string& line);
  // A gang or read command clicks its control; the others run their own step.
  struct TCommand {
    const char* Name;
    int Weight;
    const char* Control;
    void (RandomOperator::*Do)();
  };
  static const std::vector<TCommand> kCommands;

  // --- the run
  void StartUnits();
  void FillChip(int ch);
  void Step(const std::string& what, const std::function<void()>& command, bool mayChangeJob = false);
  void WaitIdleAndCheck();
  int BusyCount() const {
    return static_cast<int>(std::count_if(ProgrammerState.ChannelBusy, ProgrammerState.ChannelBusy + units->size(),
                                          [](std::uint8_t b) { return b != 0; }));
  }
  bool AnyBusy() const { return BusyCount() > 0; }
  std::size_t TotalReceived() {
    std::size_t total = 0;
    for (std::size_t i = 0; i < units->size(); ++i) total += (*units)[i].ReceivedCount();
    return total;
  }
  void HoldBoxOpen(const std::string& text);

  // --- the commands
  void Gang(const char* control, const char* name);
  void LoadGood() { Load("SpdBtnOpen", "Load", false, false); }
  void LoadFaulty() { Load("SpdBtnOpen", "Load", false, true); }
  void LoadMore() { Load("SpdBtnLoadMore", "Load More", false, dice_->Chance(30)); }
  void LoadEep() { Load("LoadEepDataFile1", "Load EEP Data File", true, dice_->Chance(30)); }
  void Load(const char* control, const char* name, bool eep, bool faulty);
  void OpenGood();
  void OpenDamaged();
  void Open(const std::string& path, const std::string& what);
  void Save();
  void Toggle(QCheckBox* TGenMFrmARM::*box, const char* name);
  void ToggleEep() { Toggle(&TGenMFrmARM::ChkBoxPrgEEP, "Prog. Data Flash"); }
  void ToggleOption() { Toggle(&TGenMFrmARM::CheckBoxOpt, "Prog. Option Byte"); }
  void ToggleSn() { Toggle(&TGenMFrmARM::CheckBoxSN, "Enable S/N"); }
  void ToggleOnlineSn();
  void ConnectDev();
  void StartOffline();

  // --- the checks
  void OnLine(const std::string& line);
  void OnUnitLine(int ch, const std::string& text);
  void CheckJobUnchanged(const std::string& where);
  std::string Context(int ch);
  void CloseOperation(int ch);
  void Violation(const std::string& what);
  std::string Report();
  sim::Bytes Readback(int ch, sim::Area area, std::size_t count);
  sim::Bytes Held(int ch, sim::Area area, std::size_t count);

  std::uint32_t seed_ = 0;
  QElapsedTimer clock_;  // only for the report: where a slow seed spends its time
  std::optional<TDice> dice_;
  std::optional<TDice> boxDice_;  // answers and holds: how many boxes come may depend on timing
  int step_ = 0;
  int holds_ = 0;
  bool holding_ = false;
  std::vector<TUnitTrack> tracks_;
  std::vector<std::string> steps_;
  TJob model_;                 // the job as the last load, open or read left it
  bool jobMayChange_ = false;  // during a load or an open
  bool loadSaidSo_ = false;
  std::map<std::vector<std::uint8_t>, int> serialNumbers_;  // Auto's numbers in chips, and the unit
  std::string violation_;
  TLineWatch watch_;
  std::vector<std::string> projects_;
};

const std::vector<RandomOperator::TCommand> RandomOperator::kCommands = {
    {"Auto", 9, "AutoSpdBtn", nullptr},
    {"Prog.", 6, "SpdBtnProg", nullptr},
    {"Verify", 6, "SpdBtnVerify", nullptr},
    {"Blank", 4, "SpdBtnBlankChk", nullptr},
    {"Erase", 4, "SpdBtnErase", nullptr},
    {"Download", 5, "Download1", nullptr},
    {"Write Option", 3, "SpdBtnWrtOPB", nullptr},
    {"Write EEP", 3, "WriteEepDataMemory1", nullptr},
    {"Read Main", 3, "ReadChipMemory1", nullptr},
    {"Read EEP", 2, "ReadEEPMemory1", nullptr},
    {"Read CheckSum", 2, "ReadChipCheckSum1", nullptr},
    {"Read Option", 1, "ReadOptionByte1", nullptr},
    {"Read Chip Information", 1, "ReadMG32xxChipID1", nullptr},
    {"Load", 3, nullptr, &RandomOperator::LoadGood},
    {"Load faulty", 2, nullptr, &RandomOperator::LoadFaulty},
    {"Load More", 2, nullptr, &RandomOperator::LoadMore},
    {"Load EEP", 2, nullptr, &RandomOperator::LoadEep},
    {"Open Project", 3, nullptr, &RandomOperator::OpenGood},
    {"Open damaged Project", 1, nullptr, &RandomOperator::OpenDamaged},
    {"Save Project", 2, nullptr, &RandomOperator::Save},
    {"Prog. Data Flash", 2, nullptr, &RandomOperator::ToggleEep},
    {"Prog. Option Byte", 2, nullptr, &RandomOperator::ToggleOption},
    {"Enable S/N", 1, nullptr, &RandomOperator::ToggleSn},
    {"Enable Online SN", 1, nullptr, &RandomOperator::ToggleOnlineSn},
    {"Connect Dev.", 2, nullptr, &RandomOperator::ConnectDev},
    {"Start Off-line Progrm", 1, nullptr, &RandomOperator::StartOffline},
};

void RandomOperator::RunSeed(std::uint32_t seed) {
  seed_ = seed;
  clock_.start();
  dice_.emplace(seed);
  TDice& dice = *dice_;
  const int unitCount = dice.Between(2, 10);
  const int steps = dice.Between(20, 60);
  int timeOutsLeft = dice.Below(3);
  std::vector<sim::UnitSettings> settings;
  for (int ch = 0; ch < unitCount; ++ch) {
    tracks_.emplace_back().Choice = ChooseUnit(dice, steps, timeOutsLeft);
    settings.push_back(tracks_.back().Choice.Settings);
  }
  // Two families: an AU30x job (EEP and option bytes) and the demo's BAT32
  // (a flash driver). The writer clears the program state: before the start.
  projects_ = {Path("au30x.pqx"), Path("bat32.pqx")};
  TDemoJob au30x;
  au30x.PartName = "AU301LDF51xx";
  au30x.MainDataLength = 0x2000;
  WriteDemoProject(projects_[0], au30x);
  TDemoJob bat32;
  bat32.MainDataLength = static_cast<std::uint32_t>(dice.Between(1, 8) * 0x1000 - dice.Below(3) * 0x10);
  WriteDemoProject(projects_[1], bat32);
  units = std::make_unique<sim::UnitGroup>(settings);
  for (int ch = 0; ch < unitCount; ++ch) FillChip(ch);
  StartUnits();
  if (HasFatalFailure()) return;

  Open(projects_[static_cast<std::size_t>(dice.Below(2))], "Open Project");

  int total = 0;
  for (const TCommand& c : kCommands) total += c.Weight;
  for (step_ = 1; step_ <= steps && violation_.empty(); ++step_) {
    for (int ch = 0; ch < unitCount; ++ch)
      if (tracks_[static_cast<std::size_t>(ch)].Choice.SilentFromStep == step_)
        (*units)[static_cast<std::size_t>(ch)].Update([](sim::UnitSettings& s) { s.silent = true; });
    int roll = dice.Below(total);
    const TCommand* command = &kCommands.front();
    for (const TCommand& c : kCommands) {
      if (roll < c.Weight) {
        command = &c;
        break;
      }
      roll -= c.Weight;
    }
    const bool overlap = dice.Chance(25);  // the next command comes while this one runs
    if (command->Control) {
      Gang(command->Control, command->Name);
    } else {
      (this->*command->Do)();
    }
    if (!overlap) WaitIdleAndCheck();
  }
  WaitIdleAndCheck();
  if (!violation_.empty()) ADD_FAILURE() << Report();
  else if (std::getenv("VELMOT_RANDOM_VERBOSE")) std::cout << Report();
}

void RandomOperator::StartUnits() {
  units->WriteConfigIni(Folder());
  WriteDriverFile(Folder(), "LDR09.VDR");
  StartAgain();
  model_ = JobNow();
  watch_.Next = SessionTexts.InfoMemoRef;
  watch_.Seen = [this](const std::string& line) { OnLine(line); };
  SessionTexts.InfoMemoRef = &watch_;
  prompts.WhileOpen = [this](const std::string& text) { HoldBoxOpen(text); };
  window->BitBtnFindDev->click();
  const std::size_t count = units->size();
  ASSERT_TRUE(QTest::qWaitFor([count] { return AllFoundAndLinked(count); }, kWaitMs));
}

void RandomOperator::FillChip(int ch) {
  TDice dice(seed_ * 31u + static_cast<std::uint32_t>(ch));
  const TChipKind kind = tracks_[static_cast<std::size_t>(ch)].Choice.Chip;
  (*units)[static_cast<std::size_t>(ch)].Modify([&](sim::Unit& u) {
    for (std::size_t i = 0; i < 0x10000; ++i)
      u.main[i] = kind == TChipKind::Blank ? u.BlankByte()
                  : kind == TChipKind::Programmed ? static_cast<std::uint8_t>(i * 7 + (i >> 8) + 1)
                                                  : dice.Byte();
    for (std::size_t i = 0; i < 0x2000; ++i)
      u.eep[i] = kind == TChipKind::Random ? dice.Byte() : u.BlankByte();
  });
}

// A box stays open while the units go on answering, as an operator who
// reads it first: until the units have had a few more packets, or at most
// one programmer runs (the one whose box it may be, which waits for it).
// At most a few per step, one at a time.
void RandomOperator::HoldBoxOpen(const std::string&) {
  if (!boxDice_ || holding_ || holds_ >= 3 || BusyCount() < 2 || !boxDice_->Chance(30)) return;
  ++holds_;
  holding_ = true;
  const std::size_t before = TotalReceived();
  const std::size_t more = static_cast<std::size_t>(boxDice_->Between(1, 6));
  (void)QTest::qWaitFor([&] { return TotalReceived() >= before + more || BusyCount() < 2; }, kWaitMs);
  holding_ = false;
}

// One command of the operator. Programmers that were idle and run after it
// started an operation with the job as it stands now.
void RandomOperator::Step(const std::string& what, const std::function<void()>& command, bool mayChangeJob) {
  if (!violation_.empty()) return;
  steps_.push_back(std::to_string(step_) + ": " + what + " (at " + std::to_string(clock_.elapsed()) + " ms)");
  boxDice_.emplace(seed_ * 1000u + static_cast<std::uint32_t>(step_));
  holds_ = 0;
  prompts.Answers.clear();
  for (int i = 0; i < 200; ++i) {
    const int a = boxDice_->Below(3);
    prompts.Answers.push_back(a == 0 ? TPromptAnswer::Ok : a == 1 ? TPromptAnswer::Yes : TPromptAnswer::Abort);
  }
  std::vector<bool> wasBusy;
  std::vector<std::size_t> packets;  // an idle programmer sends nothing: its next packets are the command's
  for (std::size_t ch = 0; ch < units->size(); ++ch) {
    wasBusy.push_back(ProgrammerState.ChannelBusy[ch] != 0);
    packets.push_back((*units)[ch].ReceivedCount());
  }
  const std::size_t shown = prompts.Shown.size();
  jobMayChange_ = mayChangeJob;
  loadSaidSo_ = false;
  command();
  jobMayChange_ = false;
  for (std::size_t i = shown; i < prompts.Shown.size(); ++i) steps_.back() += " [box: " + prompts.Shown[i] + "]";
  if (mayChangeJob) {
    const bool opened = std::find(prompts.Shown.begin() + static_cast<std::ptrdiff_t>(shown), prompts.Shown.end(),
                                  "Project File Open Success!") != prompts.Shown.end();
    if (opened || loadSaidSo_) model_ = JobNow();
  }
  CheckJobUnchanged("after the command");
  for (std::size_t ch = 0; ch < units->size(); ++ch) {
    if (wasBusy[ch] || !ProgrammerState.ChannelBusy[ch]) continue;
    const int c = static_cast<int>(ch);
    CloseOperation(c);
    TUnitTrack& track = tracks_[ch];
    TOperation& op = track.Op;
    op = {true, step_, what, packets[ch], track.Texts.size(), JobNow()};
    // What the command sent is what it had when it started; a unit busy
    // before it keeps the packets it had.
    const bool online = window->CheckBoxSN->isChecked() && window->ChkBoxPCSN->isChecked();
    if (online && ObjectState.OnlineSerialNumber.Size > 0 && (what == "Auto" || what == "Prog." || what == "Verify"))
      op.Job.SerialNumber = ObjectState.OnlineSerialNumber;
  }
}

void RandomOperator::WaitIdleAndCheck() {
  if (!violation_.empty()) return;
  if (!QTest::qWaitFor([this] { return !AnyBusy() || !violation_.empty(); }, kWaitMs)) {
    Violation("programmers still busy long after the last reply time-out");
    return;
  }
  for (std::size_t ch = 0; ch < units->size(); ++ch) CloseOperation(static_cast<int>(ch));
  CheckJobUnchanged("with every programmer idle");
}

// --- commands

void RandomOperator::Gang(const char* control, const char* name) {
  Step(name, [this, control] { Trigger(control); });
}

std::string HexFile(std::uint32_t address, const sim::Bytes& data, bool badLine) {
  std::string text;
  std::uint32_t upper = 0xFFFFFFFF;
  for (std::size_t at = 0; at < data.size(); at += 16) {
    const std::uint32_t a = address + static_cast<std::uint32_t>(at);
    if (a >> 16 != upper) {
      upper = a >> 16;
      text += HexLine(4, 0, {static_cast<std::uint8_t>(upper >> 8), static_cast<std::uint8_t>(upper)}) + "\n";
    }
    const std::size_t n = std::min<std::size_t>(16, data.size() - at);
    std::string line = HexLine(0, static_cast<std::uint16_t>(a), sim::Bytes(data.begin() + static_cast<std::ptrdiff_t>(at),
                                                                             data.begin() + static_cast<std::ptrdiff_t>(at + n)));
    if (badLine && at == (data.size() / 32) * 16) line = WithBadChecksum(line);
    text += line + "\n";
  }
  return text + HexLine(1, 0, {}) + "\n";
}

// The dice say where and how much as fractions of the area, so that the
// commands after a load are the seed's whatever chip is selected then.
void RandomOperator::Load(const char* control, const char* name, bool eep, bool faulty) {
  TDice& dice = *dice_;
  const int where = dice.Below(1000);
  const int length = dice.Between(1, 1000);
  const int fault = faulty ? dice.Below(4) : -1;
  const bool eepArea = eep && SelectedChip.EepSize > 0;
  const std::uint32_t start = eepArea ? SelectedChip.EepStart : SelectedChip.MainStart;
  const std::uint32_t size = eepArea ? SelectedChip.EepSize : std::max<std::uint32_t>(SelectedChip.MainSize, 16);
  const std::uint32_t offset = static_cast<std::uint32_t>(std::uint64_t{size / 2} * static_cast<std::uint32_t>(where) / 1000) & ~15u;
  sim::Bytes data(std::max<std::size_t>(1, std::uint64_t{size - offset} * static_cast<std::uint32_t>(length) / 1000));
  TDice bytes(seed_ * 7919u + static_cast<std::uint32_t>(step_));  // as many as the area takes
  for (std::uint8_t& b : data) b = bytes.Byte();
  std::string file = Path("load" + std::to_string(step_) + ".hex");
  std::string what = std::string(name) + " " + std::to_string(data.size()) + " bytes at +" + std::to_string(offset);
  switch (fault) {
    case 0:
      WriteFile(file, HexFile(start + offset, data, true));
      what += ", a line with a bad checksum";
      break;
    case 1:
      file = Path("load" + std::to_string(step_) + ".xyz");
      WriteFile(file, HexFile(start + offset, data, false));
      what += ", an unknown extension";
      break;
    case 2:
      WriteFile(file, std::string());
      what += ", empty";
      break;
    case 3:
      WriteFile(file, HexFile(0x7F000000, data, false));
      what += ", in no area";
      break;
    default:
      WriteFile(file, HexFile(start + offset, data, false));
  }
  Step(what, [this, control, file] { RunWith(control, file); }, true);
}

void RandomOperator::Open(const std::string& path, const std::string& what) {
  Step(what + " " + std::filesystem::path(path).filename().string(),
       [this, path] { RunWith("SpdBtnLdPrj", path); }, true);
}

// The main dice draw from fixed ranges only, so that the seed's commands do
// not depend on how earlier ones went (which projects a save has added).
void RandomOperator::OpenGood() {
  Open(projects_[static_cast<std::size_t>(dice_->Below(1000)) % projects_.size()], "Open Project");
}

void RandomOperator::OpenDamaged() {
  TDice dice(seed_ * 7919u + static_cast<std::uint32_t>(step_));
  sim::Bytes file = ReadFile(dice.Pick(projects_));
  const std::string path = Path("damaged" + std::to_string(step_) + ".pqx");
  if (file.empty() || dice.Chance(40)) {
    file.resize(static_cast<std::size_t>(dice.Below(static_cast<int>(file.size()) + 1)));
  } else {
    for (int i = dice.Between(1, 4); i > 0; --i)
      file[static_cast<std::size_t>(dice.Below(static_cast<int>(file.size())))] ^= static_cast<std::uint8_t>(1u << dice.Below(8));
  }
  WriteFile(path, file);
  Open(path, "Open damaged Project");
}

void RandomOperator::Save() {
  const std::string path = Path("saved" + std::to_string(step_) + ".pqx");
  Step("Save Project " + std::filesystem::path(path).filename().string(),
       [this, path] { RunWith("SavetoProjectFile1", path); });
  if (std::filesystem::exists(path)) projects_.push_back(path);
}

void RandomOperator::Toggle(QCheckBox* TGenMFrmARM::*box, const char* name) {
  Step(name, [this, box] { (window.get()->*box)->click(); });
}

// The number goes at 0x100 into the main area, typed before the box is ticked.
void RandomOperator::ToggleOnlineSn() {
  Step("Enable Online SN", [this] {
    char address[16];
    std::snprintf(address, sizeof address, "0x%08X", SelectedChip.MainStart + 0x100);
    window->AddrEdit->setText(address);
    window->ChkBoxPCSN->click();
  });
}

void RandomOperator::ConnectDev() {
  std::vector<std::size_t> before;
  for (std::size_t ch = 0; ch < units->size(); ++ch) before.push_back((*units)[ch].ReceivedCount());
  Step("Connect Dev.", [this] { Trigger("BitBtnFindDev"); });
  // Until every unit that answers is linked again. One exception: closing
  // the port cut the frame it was writing to the unit, whose receiver then
  // took the probe's opening 0xC0 for that frame's end and never saw the
  // probe (the next search finds it).
  const auto probeSwallowed = [this, &before](std::size_t ch) {
    const std::vector<sim::PacketRecord> records = (*units)[ch].Received();
    const auto since = records.begin() + static_cast<std::ptrdiff_t>(std::min(before[ch], records.size()));
    const bool cut = std::any_of(since, records.end(), [](const sim::PacketRecord& r) { return !r.problem.empty(); });
    const bool probed = std::any_of(since, records.end(), [](const sim::PacketRecord& r) { return r.command == sim::kCmdLinkProbe; });
    return cut && !probed;
  };
  const bool found = QTest::qWaitFor(
      [this, &probeSwallowed] {
        for (std::size_t ch = 0; ch < units->size(); ++ch) {
          const bool silent = (*units)[ch].Inspect([](const sim::Unit& u) { return u.settings.silent; });
          if (!silent && !ProgrammerState.DeviceLinked[ch] && !probeSwallowed(ch)) return false;
        }
        return true;
      },
      kWaitMs);
  if (!found) Violation("a unit that answers was not found again by the search");
}

void RandomOperator::StartOffline() {
  Step("Start Off-line Progrm", [this] { Trigger("StartOfflineProgrm1"); });
  ConnectDev();  // the units run stand-alone until they are searched again
}

// --- checks

void RandomOperator::Violation(const std::string& what) {
  if (violation_.empty()) violation_ = what;
}

void RandomOperator::CheckJobUnchanged(const std::string& where) {
  if (jobMayChange_ || !violation_.empty()) return;
  if (!JobNow().SameImages(model_)) {
    const std::string& read = tracks_[0].Op.Command;  // the reads run on programmer 1
    const bool byRead = read == "Read Main" || read == "Read EEP";
    Violation("the job changed without a load, open or read that said so (" + where + ")" +
              (byRead ? " [after a read into the buffer started]" : ""));
    model_ = JobNow();
  }
}

// What came before unit ch's operation, that a violation may follow from:
// for sorting the findings of a campaign.
std::string RandomOperator::Context(int ch) {
  const TUnitTrack& track = tracks_[static_cast<std::size_t>(ch)];
  std::string context;
  const auto& texts = track.Texts;
  const auto opLines = texts.begin() + static_cast<std::ptrdiff_t>(track.Op.FirstLine);
  if (std::find(texts.begin(), opLines, "Command Executed Time Out!") != opLines) context += " [after a reply time-out]";
  const std::vector<sim::PacketRecord> records = (*units)[static_cast<std::size_t>(ch)].Received();
  // The start packet may still be on its way when the command starts.
  for (std::size_t i = track.Op.FirstPacket > 0 ? track.Op.FirstPacket - 1 : 0; i <= track.Op.FirstPacket && i < records.size(); ++i)
    if (records[i].command == sim::kCmdReset) {
      context += " [right after a download's start packet]";
      break;
    }
  return context;
}

// What unit ch holds, and what it reads back (its differing bytes applied).
sim::Bytes RandomOperator::Held(int ch, sim::Area area, std::size_t count) {
  return (*units)[static_cast<std::size_t>(ch)].Inspect([&](const sim::Unit& u) {
    const sim::Bytes& m = area == sim::Area::Main ? u.main : area == sim::Area::Eep ? u.eep : u.option;
    return sim::Bytes(m.begin(), m.begin() + static_cast<std::ptrdiff_t>(std::min(count, m.size())));
  });
}

sim::Bytes RandomOperator::Readback(int ch, sim::Area area, std::size_t count) {
  sim::Bytes bytes = Held(ch, area, count);
  for (const sim::ReadbackFlip& f : tracks_[static_cast<std::size_t>(ch)].Choice.Settings.flips)
    if (f.area == area && f.offset < bytes.size()) bytes[f.offset] ^= f.mask;
  return bytes;
}

void RandomOperator::OnLine(const std::string& line) {
  if (line.find("\" has been loaded!") != std::string::npos || line.find("\" hasn been loaded.") != std::string::npos)
    loadSaidSo_ = true;
  const std::size_t tag = line.find(" C");
  if (tag == std::string::npos || line.rfind("> ", 0) != 0) return;
  std::size_t at = tag + 2;
  int number = 0;
  while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at]))) number = number * 10 + (line[at++] - '0');
  if (line.compare(at, 3, " : ") != 0 || number < 1 || number > static_cast<int>(tracks_.size())) return;
  OnUnitLine(number - 1, line.substr(at + 3));
}

void RandomOperator::OnUnitLine(int ch, const std::string& text) {
  TUnitTrack& track = tracks_[static_cast<std::size_t>(ch)];
  track.Lines.push_back(std::to_string(step_) + ": " + text);
  track.Texts.push_back(text);
  if (!violation_.empty()) return;
  const std::string who = "C" + std::to_string(ch + 1) + " \"" + text + "\": ";
  const bool readOut = text == "Main Flash Has been read out!" || text == "EEP Data has been read out!";
  if (!readOut) CheckJobUnchanged("at " + who);

  const bool claim = text == "Chip is Blank!" || text == "Chip has been erased!" ||
                     text == "Main Flash Programming Success!" || text == "EEP Data Programm Successed!" ||
                     text == "Main Flash Data Verify Successed!" || text == "EEP Data Verify Successed!" ||
                     text == "Write Option Byte Successed!" || text == "Chip programming Successed!" ||
                     text == "Data Donwload Success!" || text == "Main Flash Has been read out!" ||
                     text == "EEP Data has been read out!" || text == "Operation Success!" ||
                     text.rfind("Read Chip CRC16/ACC32 CheckSum:", 0) == 0;
  if (!claim) return;
  const TOperation& op = track.Op;
  if (!op.Open) return Violation(who + "a success line outside any operation");

  // No success after a refusal of this operation (the blank check's "not
  // blank" and protection answers lead an auto run on to the erase).
  const std::vector<sim::PacketRecord> records = (*units)[static_cast<std::size_t>(ch)].Received();
  for (std::size_t i = op.FirstPacket; i < records.size(); ++i) {
    const sim::PacketRecord& r = records[i];
    if (!r.replyCode || *r.replyCode == sim::kResultOk || *r.replyCode == sim::kResultAck) continue;
    const std::uint8_t code = *r.replyCode;
    const bool blankCheck = r.command == sim::kCmdControl && r.argument == sim::kSubBlankCheck;
    if (blankCheck && (code == 0x15 || code == 0x10 || code == 0x13 || code == 0x5A)) continue;
    char refusal[64];
    std::snprintf(refusal, sizeof refusal, "packet %02X/%02X was refused with %02X", r.command, r.argument, code);
    return Violation(who + "a success line, though " + refusal + " in this operation" + Context(ch));
  }

  const TJob& job = op.Job;
  const sim::Bytes sent = job.SentMain();
  const auto blank = [&](const sim::Bytes& bytes) {
    const std::uint8_t b = (*units)[static_cast<std::size_t>(ch)].Inspect([](const sim::Unit& u) { return u.BlankByte(); });
    return std::all_of(bytes.begin(), bytes.end(), [b](std::uint8_t x) { return x == b; });
  };
  const auto expect = [&](bool holds, const char* what) {
    if (!holds) Violation(who + what + " (operation of step " + std::to_string(op.Step) + ", " + op.Command + ")" + Context(ch));
  };
  if (text == "Chip is Blank!") {
    // Over the job's data; the EEP as far as the job programs it.
    expect(blank(Held(ch, sim::Area::Main, sent.size())), "the main flash is not blank");
    if (job.EepProgram) expect(blank(Held(ch, sim::Area::Eep, job.Eep.size())), "the EEP is not blank");
  } else if (text == "Chip has been erased!") {
    expect(blank(Held(ch, sim::Area::Main, job.Main.size())), "the main flash is not erased");
    expect(blank(Held(ch, sim::Area::Eep, job.Eep.size())), "the EEP is not erased");
  } else if (text == "Main Flash Programming Success!") {
    expect(Held(ch, sim::Area::Main, sent.size()) == sent, "the chip does not hold the job's main data");
  } else if (text == "EEP Data Programm Successed!") {
    expect(Held(ch, sim::Area::Main, sent.size()) == sent || op.Command == "Write EEP",
           "the chip does not hold the job's main data");
    expect(Held(ch, sim::Area::Eep, job.Eep.size()) == job.Eep, "the chip does not hold the job's EEP data");
  } else if (text == "Main Flash Data Verify Successed!") {
    expect(Readback(ch, sim::Area::Main, sent.size()) == sent, "the chip reads back other main data than the job's");
  } else if (text == "EEP Data Verify Successed!") {
    expect(Readback(ch, sim::Area::Eep, job.Eep.size()) == job.Eep, "the chip reads back other EEP data than the job's");
  } else if (text == "Chip programming Successed!") {
    expect(Readback(ch, sim::Area::Main, sent.size()) == sent, "the chip does not hold the job's main data");
  } else if (text == "Write Option Byte Successed!") {
    expect(Held(ch, sim::Area::Option, job.Option.size()) == job.Option, "the chip does not hold the option bytes");
    if (op.Command == "Auto") {
      expect(Readback(ch, sim::Area::Main, sent.size()) == sent, "the chip does not hold the job's main data");
      if (job.SerialNumber) {
        const sim::Bytes number = Held(ch, sim::Area::Main, job.SerialNumber->First + job.SerialNumber->Size);
        const std::vector<std::uint8_t> key(number.end() - job.SerialNumber->Size, number.end());
        if (const auto [it, fresh] = serialNumbers_.emplace(key, ch); !fresh)
          Violation(who + "its chip got the serial number another chip got before (C" + std::to_string(it->second + 1) + ")");
      }
    }
  } else if (text == "Data Donwload Success!") {
    const sim::JobData held = (*units)[static_cast<std::size_t>(ch)].Inspect([](const sim::Unit& u) { return u.job; });
    const std::size_t length = std::min<std::size_t>(job.MainDataLength, job.Main.size());
    expect(held.main.size() >= length && std::equal(job.Main.begin(), job.Main.begin() + static_cast<std::ptrdiff_t>(length),
                                                    held.main.begin()),
           "the unit does not hold the job's main data");
    if (job.EepProgram)
      expect(held.eep.size() >= job.Eep.size() && std::equal(job.Eep.begin(), job.Eep.end(), held.eep.begin()),
             "the unit does not hold the job's EEP data");
  } else if (text == "Main Flash Has been read out!") {
    const TJob now = JobNow();
    expect(now.Main == Readback(ch, sim::Area::Main, now.Main.size()), "the buffer does not hold the chip's main flash");
    model_ = now;
  } else if (text == "EEP Data has been read out!") {
    const TJob now = JobNow();
    expect(now.Eep == Readback(ch, sim::Area::Eep, now.Eep.size()), "the buffer does not hold the chip's EEP data");
    model_ = now;
  } else if (text.rfind("Read Chip CRC16/ACC32 CheckSum:", 0) == 0) {
    const std::size_t slash = text.find('/', text.find("0x"));
    const std::uint32_t shown = static_cast<std::uint32_t>(std::strtoul(text.c_str() + slash + 1, nullptr, 16));
    std::uint32_t sum = 0;
    for (const std::uint8_t b : Held(ch, sim::Area::Main, std::min<std::size_t>(job.MainDataLength, job.Main.size()))) sum += b;
    expect(shown == sum, "the ACC32 sum is not the chip's");
  }
}

// Once a programmer is idle again, its operation must have ended with a
// line that says how (the option and chip-information reads show theirs
// outside the programmer's lines).
void RandomOperator::CloseOperation(int ch) {
  TOperation& op = tracks_[static_cast<std::size_t>(ch)].Op;
  if (!op.Open || ProgrammerState.ChannelBusy[ch]) return;
  op.Open = false;
  if (!violation_.empty() || op.Command == "Read Option" || op.Command == "Read Chip Information") return;
  const std::vector<std::string>& texts = tracks_[static_cast<std::size_t>(ch)].Texts;
  const bool ended = std::any_of(texts.begin() + static_cast<std::ptrdiff_t>(op.FirstLine), texts.end(), [](const std::string& t) {
    return kEndingLines.contains(t) || t.rfind("Opertaion Failed!", 0) == 0 || t.find("Success") != std::string::npos ||
           t == "Chip is Blank!" || t == "Chip has been erased!" || t.rfind("Read Chip CRC16/ACC32", 0) == 0 ||
           t.find("read out!") != std::string::npos;
  });
  if (!ended)
    Violation("C" + std::to_string(ch + 1) + ": the operation of step " + std::to_string(op.Step) + " (" + op.Command +
              ") ended without a result line");
}

// The first bytes the receive buffer keeps: a frame it waits to complete.
std::string KeptBytes(int ch) {
  std::string text;
  const std::size_t kept = std::min<std::size_t>(ProgrammerState.RxFill[ch], 64);
  for (std::size_t i = 0; i < kept; ++i) {
    char byte[4];
    std::snprintf(byte, sizeof byte, " %02X", CommBuffers.RxBuffers[ch][i]);
    text += (i == 0 ? ":" : "") + std::string(byte);
  }
  return text;
}

std::string RandomOperator::Report() {
  std::ostringstream out;
  out << (violation_.empty() ? "passed" : "VIOLATION") << ", seed " << seed_ << ": " << violation_ << "\n"
      << "rerun: VELMOT_RANDOM_SEED=" << seed_
      << " build/release/tests/ui/ui_random_operator_tests --gtest_filter=RandomOperator.SeedFromEnvironment\n"
      << "steps:\n";
  for (const std::string& s : steps_) out << "  " << s << "\n";
  for (std::size_t ch = 0; ch < tracks_.size(); ++ch) {
    const TUnitTrack& t = tracks_[ch];
    out << "unit C" << ch + 1 << " (chip " << static_cast<int>(t.Choice.Chip) << ", delay " << t.Choice.Settings.replyDelayMs
        << " ms, chunks " << t.Choice.Settings.chunkSize << ", flips " << t.Choice.Settings.flips.size()
        << ", silent from step " << t.Choice.SilentFromStep << "; linked " << +ProgrammerState.DeviceLinked[ch]
        << ", busy " << +ProgrammerState.ChannelBusy[ch] << ", answers owed " << +ProgrammerState.OwedAnswerCount[ch]
        << ", receive fill " << ProgrammerState.RxFill[ch] << KeptBytes(ch) << ")\n";
    for (const sim::Fault& f : t.Choice.Settings.faults) out << "  fault " << FaultText(f) << "\n";
    const std::vector<sim::PacketRecord> records = (*units)[ch].Received();
    out << "  last packets:";
    for (std::size_t i = records.size() > 8 ? records.size() - 8 : 0; i < records.size(); ++i) {
      char packet[32];
      std::snprintf(packet, sizeof packet, " %02X/%02X=%02X", records[i].command, records[i].argument,
                    records[i].replyCode.value_or(0xEE));
      out << packet;
    }
    out << "\n";
    for (const std::string& line : t.Lines) out << "  " << line << "\n";
  }
  return out.str();
}

// The seeds that scripts/test runs, each a test of its own.
class RandomOperatorSeeds : public RandomOperator, public testing::WithParamInterface<std::uint32_t> {};

TEST_P(RandomOperatorSeeds, Run) { RunSeed(GetParam()); }

// Between them every command and every kind of fault. Some also keep faults
// found here from coming back: 22, a unit's late answer taken for the next
// command's after a reply time-out; 135, a read that writes the chip into
// the job as its blocks arrive; 27, a unit that answers while "Connect
// Dev." reopens its port never found again.
INSTANTIATE_TEST_SUITE_P(Ci, RandomOperatorSeeds, testing::Values(18u, 22u, 27u, 39u, 64u, 65u, 66u, 135u, 192u));

TEST_F(RandomOperator, SeedFromEnvironment) {
  const char* seed = std::getenv("VELMOT_RANDOM_SEED");
  if (!seed) GTEST_SKIP() << "VELMOT_RANDOM_SEED names the seed to run";
  RunSeed(static_cast<std::uint32_t>(std::strtoul(seed, nullptr, 10)));
}

}  // namespace
