/*
 * Refuses a chip-data download whose serial-number settings it cannot carry: S/N enabled with the
 * number outside main flash, or a step above 16 bits.
 */
#include "link/serial_step.h"

#include <algorithm>

#include "data/program_state.h"
#include "data/serial_number.h"
#include "text/format_text.h"

namespace {

constexpr std::uint8_t kSnEnabledFlag = 0x01;  // "Enable S/N" in SnFlags
constexpr std::uint32_t kStepFieldMax = 0xFFFF;

}  // namespace

std::uint32_t StandAloneSerialStep(const TProgramSettings& settings) {
  // The product is computed in 32 bits so it can exceed the field. An SnGain of 10000 with 10
  // programmers gives 100000, above 0xFFFF.
  return std::uint32_t{settings.SnGain} * SessionState.ProgrammerCount;
}

// Without "Enable S/N" the programmers write no number, and the step is never used.
std::optional<std::string> SerialStepRefusalFor(std::span<const std::uint8_t> states) {
  if (std::ranges::find(states, std::uint8_t{kOpChipDataDownload}) == states.end()) return std::nullopt;
  if (!(ProgramSettings.SnFlags & kSnEnabledFlag)) return std::nullopt;
  if (std::optional<std::string> outside = SerialNumberOutsideMain()) return outside;
  const std::uint32_t step = StandAloneSerialStep(ProgramSettings);
  if (step <= kStepFieldMax) return std::nullopt;
  return FormatText(TTextId::SerialStepTooLargeFormat, unsigned{ProgramSettings.SnGain},
                    int{SessionState.ProgrammerCount}, step);
}
