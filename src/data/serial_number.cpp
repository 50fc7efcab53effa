/*
 * Checks that the configured serial number fits in the main area, packs SnValue into
 * ObjectState.OnlineSerialNumber, advances the value after a run and formats it.
 * PrepareSerialNumber runs SerialNumberOutsideMain first, and nothing is stored when that check
 * refuses.
 */
#include "data/serial_number.h"

#include "data/memory_areas.h"
#include "data/operator_io.h"
#include "data/program_state.h"
#include "text/format_text.h"
#include "text/settings_texts.h"

namespace {

constexpr std::uint8_t kBigEndianFlag = 0x04;
// Upper bound on SnSize, so the packing loop never writes past Bytes.
constexpr std::uint32_t kLargestSize = sizeof(TSerialNumberBytes::Bytes);

}  // namespace

std::optional<std::string> SerialNumberOutsideMain() {
  const std::uint64_t areaSize = MainAreaBytes().size();
  const std::uint32_t address = ProgramSettings.SnAddress;
  const std::uint32_t size = ProgramSettings.SnSize;
  // Computed in 64 bits so that first + size cannot overflow. For example, MainStart 0x1000,
  // address 0x1FFE, size 2 and an area of 0x1000 bytes give first 0xFFE and an end of exactly
  // 0x1000, which is accepted.
  const std::uint64_t first = std::uint64_t{address} - SelectedChip.MainStart;
  if (size != 0 && size <= kLargestSize && address >= SelectedChip.MainStart &&
      first + size <= areaSize)
    return std::nullopt;
  return FormatText(TTextId::SerialNumberOutsideMainFormat, address, size, SelectedChip.MainStart,
                    SelectedChip.MainEnd);
}

bool PrepareSerialNumber() {
  if (const std::optional<std::string> refusal = SerialNumberOutsideMain()) {
    Prompts().ShowInfo(*refusal);
    return false;
  }
  const std::uint32_t size = ProgramSettings.SnSize;
  const bool bigEndian = (ProgramSettings.SnFlags & kBigEndianFlag) != 0;
  TSerialNumberBytes number{};
  number.First = ProgramSettings.SnAddress - SelectedChip.MainStart;
  number.Size = static_cast<std::uint8_t>(size);
  std::uint32_t value = ProgramSettings.SnValue;
  for (std::uint32_t i = 0; i < size; ++i) {
    // For SnValue 0x11223344 and size 3, big-endian gives Bytes 22 33 44 and little-endian gives
    // 44 33 22. Bytes above size are dropped.
    number.Bytes[bigEndian ? size - 1 - i : i] = static_cast<std::uint8_t>(value);
    value >>= 8;
  }
  ObjectState.OnlineSerialNumber = number;
  return true;
}

bool AdvanceSerialNumber(const TRunSettings& run) {
  if (run.SerialNumber.Size == 0) return false;
  // Reads the run's own copy, not the current settings, and wraps at 32 bits.
  ProgramSettings.SnValue = run.Settings.SnValue + run.Settings.SnGain;
  return true;
}

std::string SerialNumberText(std::uint32_t value, bool decimal) {
  return FormatText(decimal ? kSerialNumberDecimalFormat : kSerialNumberHexFormat, value);
}
