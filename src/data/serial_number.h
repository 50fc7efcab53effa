// The online serial number that the PC gives each chip it programs, and how
// "S/N Initial:" shows it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/program_state.h"

// The number the next chips get: the SnSize bytes of SnValue at SnAddress,
// most significant first when SnFlags bit 2 ("S/N Big Endian") is set, else
// least significant first, into ObjectState.OnlineSerialNumber. It goes
// only into what is sent and verified (data/run_settings.h): the image, its
// data length and its sums stay the file's.
// A number that would not lie wholly inside the main area and the image is
// refused: a box names the address and the area, nothing changes, and the
// result is false so that no programmer is started without it.
bool PrepareSerialNumber();

// The refusal of that box when the SnSize bytes at SnAddress would not lie
// wholly inside the main area and the image; nothing when they do.
std::optional<std::string> SerialNumberOutsideMain();

// A chip done by a run: when the run gave it a number (its copy carries
// one), SnValue := the run's SnValue + SnGain (32-bit, wrapping), so the
// next chip gets the next one, and the result is true. A run that gave none
// changes nothing, whatever the S/N boxes say by the time it ends.
bool AdvanceSerialNumber(const TRunSettings& run);

// "%u" for the decimal display, else "0x%0.8x".
std::string SerialNumberText(std::uint32_t value, bool decimal);
