// The dice of a seeded random operator run, and the simulated units it
// chooses: their chips and their faults. The same seed gives the same units.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "sim_unit.h"

// Wraps one Mersenne Twister seeded once, so every draw depends only on the seed and the order of
// calls. Adding, removing or reordering a draw changes every value drawn after it.
class TDice {
 public:
  explicit TDice(std::uint32_t seed) : engine_(seed) {}
  // Returns 0 to n-1 inclusive. For n of 0 or 1 it returns 0 without drawing, so the engine does
  // not advance.
  int Below(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(engine_); }
  // Inclusive at both ends: Between(1, 40) calls Below(40) and gives 1 through 40.
  int Between(int low, int high) { return low + Below(high - low + 1); }
  // Below(100) gives 0 to 99, so Chance(25) is true for 25 of the 100 values. Chance(0) is never
  // true, and Chance(100) always is.
  bool Chance(int percent) { return Below(100) < percent; }
  template <class T>
  const T& Pick(const std::vector<T>& items) {
    // The vector must not be empty, since Below(0) returns 0 and index 0 is then read.
    return items[static_cast<std::size_t>(Below(static_cast<int>(items.size())))];
  }
  std::uint8_t Byte() { return static_cast<std::uint8_t>(Below(256)); }

 private:
  std::mt19937 engine_;
};

// A request that a fault may hit: command and argument (-1: any).
struct TFaultTarget {
  std::uint8_t Command;
  int Argument;
  bool DataReply;  // its answer carries data that may be cut
};

inline const std::vector<TFaultTarget> kFaultTargets = {
    {sim::kCmdProgramMain, -1, false},  {sim::kCmdProgramEep, -1, false},
    {sim::kCmdReadMain, -1, true},      {sim::kCmdReadEep, -1, true},
    {sim::kCmdControl, sim::kSubErase, false},      {sim::kCmdControl, sim::kSubBlankCheck, false},
    {sim::kCmdControl, sim::kSubWriteOption, false}, {sim::kCmdControl, sim::kSubChecksums, true},
    {sim::kCmdControl, sim::kSubReadOption, true},   {sim::kCmdControl, sim::kSubChipInfo, true},
    {sim::kCmdChipData, -1, false},     {sim::kCmdDriver, -1, false},
    {sim::kCmdMainData, -1, false},     {sim::kCmdEepData, -1, false},
};

// Failure codes a unit may answer: anything but 0 and 6, which are success.
inline const std::vector<std::uint8_t> kRefusalCodes = {0x01, 0x02, 0x10, 0x13, 0x15, 0x20, 0x25, 0x2C,
                                                         0x31, 0x34, 0x5A, 0x7E, 0x90, 0xFF};

enum class TChipKind { Blank, Programmed, Random };

struct TUnitChoice {
  sim::UnitSettings Settings;
  TChipKind Chip = TChipKind::Blank;
  int SilentFromStep = -1;  // the unit stops answering from this step on; -1: never
};

// Delays beyond the program's reply time-out cost its 5 s each: at most one
// such fault per run (lateBeyondLeft), and silence only near the end.
inline TUnitChoice ChooseUnit(TDice& dice, int steps, int& timeOutsLeft) {
  TUnitChoice unit;
  sim::UnitSettings& s = unit.Settings;
  // Below(3) maps onto the enumerators of TChipKind in their order: 0 Blank, 1 Programmed, 2
  // Random.
  unit.Chip = static_cast<TChipKind>(dice.Below(3));
  s.blankIsZero = dice.Chance(5);
  if (dice.Chance(25)) s.replyDelayMs = dice.Between(1, 40);
  if (dice.Chance(25)) {
    s.chunkSize = static_cast<std::size_t>(dice.Between(16, 700));
    s.chunkGapMs = dice.Between(1, 3);
  }
  // Zero to three faults per unit, drawn independently, so two may hit the same request.
  const int faults = dice.Below(4);
  for (int i = 0; i < faults; ++i) {
    const TFaultTarget& target = dice.Pick(kFaultTargets);
    sim::Fault f{target.Command, target.Argument};
    // The cases below may overwrite this: Late with a long delay, BadChecksum, Undecodable and
    // Silent set their own count.
    f.times = dice.Chance(30) ? 0 : dice.Between(1, 2);
    switch (dice.Below(7)) {
      case 0:
      case 1:
        f.kind = sim::FaultKind::Result;
        f.code = dice.Pick(kRefusalCodes);
        break;
      case 2:
        f.kind = sim::FaultKind::Late;
        // timeOutsLeft is passed by reference and shared by every call of a run, so once it
        // reaches 0 later units draw only short delays.
        if (timeOutsLeft > 0 && dice.Chance(25)) {
          --timeOutsLeft;
          f.delayMs = dice.Between(5300, 5800);
          f.times = 1;
        } else {
          f.delayMs = dice.Between(20, 600);
        }
        break;
      case 3:
        f.kind = dice.Chance(50) ? sim::FaultKind::BadChecksum : sim::FaultKind::Undecodable;
        f.times = dice.Between(1, 2);
        break;
      case 4:
        // Only targets marked DataReply get Truncate or ShortData. Any other target falls back to
        // a refusal, so the case still yields a fault.
        if (target.DataReply) {
          f.kind = dice.Chance(50) ? sim::FaultKind::Truncate : sim::FaultKind::ShortData;
          // keep ranges from 0 to 4095 bytes.
          f.keep = static_cast<std::size_t>(dice.Below(4096));
          break;
        }
        f.kind = sim::FaultKind::Result;
        f.code = dice.Pick(kRefusalCodes);
        break;
      case 5:
        if (timeOutsLeft > 0) {
          --timeOutsLeft;
          f.kind = sim::FaultKind::Silent;
          f.times = 1;
          break;
        }
        // With no time-out left, case 5 becomes the short Late fault of the default case.
        [[fallthrough]];
      default:
        f.kind = sim::FaultKind::Late;
        f.delayMs = dice.Between(1, 200);
    }
    s.faults.push_back(f);
  }
  // A quarter of units get one or two bit flips; the rest get none.
  const int flips = dice.Chance(25) ? dice.Between(1, 2) : 0;
  for (int i = 0; i < flips; ++i)
    s.flips.push_back({dice.Chance(70) ? sim::Area::Main : sim::Area::Eep,
                       static_cast<std::uint32_t>(dice.Below(0x2000)), static_cast<std::uint8_t>(1u << dice.Below(8))});
  if (timeOutsLeft > 0 && dice.Chance(10)) {
    --timeOutsLeft;
    // With steps of 10, the unit falls silent from step 7, 8 or 9. std::max keeps the step at 0
    // when steps is below 3.
    unit.SilentFromStep = std::max(0, steps - dice.Between(1, 3));
  }
  return unit;
}

inline std::string FaultText(const sim::Fault& f) {
  // Indexed by the integer value of f.kind, so this order must follow the enumerators of
  // sim::FaultKind.
  static const char* const kinds[] = {"refuse", "silent", "bad checksum", "undecodable", "truncate", "short data", "late"};
  std::string text = kinds[static_cast<int>(f.kind)];
  char buffer[96];
  // snprintf bounds the text to the 96-byte buffer and cuts anything longer.
  std::snprintf(buffer, sizeof buffer, " %02X/%d code %02X keep %zu times %d delay %d", f.command, f.argument, f.code,
                f.keep, f.times, f.delayMs);
  return text + buffer;
}
