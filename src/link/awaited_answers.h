// Which packet a programmer's answer answers. A unit answers the packets it
// is sent in order, and an answer repeats the header of the packet it
// answers: its command code and argument (packet bytes 0 .. 2; a block
// packet's argument is its block). Each programmer keeps the headers of the
// packets it has not answered yet; the newest is the one its step waits on.
#pragma once

#include <cstdint>
#include <span>

enum class TAnswerTo {
  Awaited,  // the packet the programmer's step waits on
  Earlier,  // an earlier packet, which timed out or a stop cut short
  Nothing,  // no packet the programmer owes an answer to
};

// The packet in PacketBuffers[ch] goes out to programmer ch, which then owes
// an answer to it. An earlier unanswered packet with the same header is
// forgotten: no answer tells the two apart, so the first that comes stands
// for the newest. Beyond kOwedAnswersMax the oldest is forgotten.
void AwaitAnswer(int ch);

// What a decoded frame of programmer ch answers, by the header it repeats.
// An answer settles its packet and every earlier one, which the unit, going
// in order, has passed without answering.
TAnswerTo MatchAnswer(std::span<const std::uint8_t> frame, int ch);
