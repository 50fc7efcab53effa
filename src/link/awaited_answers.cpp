/*
 * Keeps, for each programmer, the headers of packets still owed an answer in OwedAnswers, with the
 * live count in OwedAnswerCount. AwaitAnswer appends the header of the packet in PacketBuffers.
 * MatchAnswer looks up a frame's header and uses Settle to drop that entry and all older ones.
 */
#include "link/awaited_answers.h"

#include <algorithm>

#include "data/program_state.h"
#include "link/channel_progress.h"

namespace {

std::span<TPacketHeader> Owed(int ch) {
  return std::span(ProgrammerState.OwedAnswers[ch]).first(ProgrammerState.OwedAnswerCount[ch]);
}

// Drops the owed headers before `end`, keeping those after it in order.
void Settle(int ch, std::size_t end) {
  const std::span<TPacketHeader> owed = Owed(ch);
  std::copy(owed.begin() + static_cast<std::ptrdiff_t>(end), owed.end(), owed.begin());
  ProgrammerState.OwedAnswerCount[ch] = static_cast<std::uint8_t>(owed.size() - end);
}

}  // namespace

void AwaitAnswer(int ch) {
  if (!IsProgrammerIndex(ch)) return;
  TPacketHeader header;
  std::copy_n(CommBuffers.PacketBuffers[ch], header.size(), header.begin());
  const std::span<TPacketHeader> owed = Owed(ch);
  std::uint8_t& count = ProgrammerState.OwedAnswerCount[ch];
  // std::remove drops an earlier identical header, so the count shrinks before the append.
  count = static_cast<std::uint8_t>(std::remove(owed.begin(), owed.end(), header) - owed.begin());
  // When the list is full, the oldest entry goes, so the append lands at index kOwedAnswersMax -
  // 1.
  if (count == kOwedAnswersMax) Settle(ch, 1);
  ProgrammerState.OwedAnswers[ch][count++] = header;
}

TAnswerTo MatchAnswer(std::span<const std::uint8_t> frame, int ch) {
  if (!IsProgrammerIndex(ch) || frame.size() < kPacketHeaderBytes) return TAnswerTo::Nothing;
  TPacketHeader header;
  std::copy_n(frame.begin(), header.size(), header.begin());
  const std::span<TPacketHeader> owed = Owed(ch);
  const auto answered = std::ranges::find(owed, header);
  if (answered == owed.end()) return TAnswerTo::Nothing;
  // Only the newest entry counts as awaited. With A, B and C owed, an answer to B leaves only C
  // and returns Earlier.
  const bool awaited = answered + 1 == owed.end();
  Settle(ch, static_cast<std::size_t>(answered - owed.begin()) + 1);
  return awaited ? TAnswerTo::Awaited : TAnswerTo::Earlier;
}
