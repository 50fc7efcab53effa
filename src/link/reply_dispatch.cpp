/*
 * Turns a programmer's received frame into a call of the step handler for the state that
 * programmer is in. DispatchReply SLIP-decodes RxFrameBuffers[ch] into PacketBuffers[ch] and sends
 * progress reports to ShowProgressReport. It drops packets that MatchAnswer does not take as the
 * awaited answer. Any other packet gets its handler from ProgOpCode[ch] through kDispatchTable and
 * a TReply from CheckedReply. TReply.Data is a view into that packet buffer, not a copy.
 */
#include "link/reply_dispatch.h"

#include <algorithm>

#include "data/program_state.h"
#include "link/awaited_answers.h"
#include "link/byte_order.h"
#include "link/channel_progress.h"
#include "link/firmware_upgrade.h"
#include "link/frame_coding.h"
#include "link/progress_report.h"
#include "link/result_report.h"
#include "link/step_handlers.h"

namespace {

constexpr std::uint8_t kProgressReportCode = 0xFD;
constexpr std::size_t kHeaderSize = 8;
constexpr std::uint16_t kShortPayload = 2;  // a short reply: result code and one more byte

void HandleFirmwareReply(const TReply& reply, int ch) { HandleFirmwareBlockReply(reply.Result, ch); }

// One row per operation state, found by its State. A FirstProgrammerOnly row gives every
// programmer but index 0 no handler, so such a reply is dropped.
struct TDispatchRow {
  std::uint8_t State;
  TReplyHandler Handler;
  bool FirstProgrammerOnly;  // the reads that only programmer 1 runs
};

// A state missing from this table has no handler, and its replies are dropped.
constexpr TDispatchRow kDispatchTable[] = {
    {kOpChipDataDownload, HandleChipDataReply, false},
    {kOpDriverDownload, HandleDriverReply, false},
    {kOpMainDownload, HandleMainDownloadReply, false},
    {kOpEepDownload, HandleEepDownloadReply, false},
    {kOpBlankCheck, HandleBlankCheckReply, false},
    {kOpErase, HandleEraseReply, false},
    {kOpProgramMain, HandleMainProgramReply, false},
    {kOpProgramEep, HandleEepProgramReply, false},
    {kOpVerifyMain, HandleMainVerifyReply, false},
    {kOpVerifyEep, HandleEepVerifyReply, false},
    {kOpWriteOption, HandleOptionWriteReply, false},
    {kOpReadOption, HandleOptionReadReply, false},
    {kOpReadMain, HandleMainReadReply, false},
    {kOpReadEep, HandleEepReadReply, false},
    {kOpReadChecksum, HandleChecksumReply, false},
    {kOpChipInfo, HandleChipInfoReply, true},
    {kOpReadMemory, HandleMemoryReadReply, true},
    {kOpFirmwareUpgrade, HandleFirmwareReply, false},
};

// Result is CheckReplyPacket's verdict. Argument is read from bytes 1..2 even when the check
// failed.
TReply CheckedReply(int ch, std::uint16_t decodedLength) {
  const std::span<const std::uint8_t> packet(CommBuffers.PacketBuffers[ch], decodedLength);
  TReply reply;
  reply.Result = CheckReplyPacket(packet, decodedLength);
  const std::uint16_t payloadLength = GetLe16(packet, 6);
  // Data is filled only after a passed check whose length field (bytes 6..7) counts more than the
  // 2 bytes of a short reply. A field of 6 gives packet bytes 8..13; a field of 2 or less leaves
  // Data empty.
  if (reply.Result == kStatusOk && payloadLength > kShortPayload) reply.Data = packet.subspan(kHeaderSize, payloadLength);
  reply.Argument = GetLe16(packet, 1);
  return reply;
}

}  // namespace

TReplyHandler ReplyHandlerFor(std::uint8_t state, int ch) {
  const auto row = std::ranges::find(kDispatchTable, state, &TDispatchRow::State);
  if (row == std::end(kDispatchTable) || (row->FirstProgrammerOnly && ch != 0)) return nullptr;
  return row->Handler;
}

void DispatchReply(int ch, std::uint16_t frameLength) {
  if (!IsProgrammerIndex(ch)) return;
  // The cap keeps the decoder inside RxFrameBuffers[ch] whatever length the frame claims.
  std::uint16_t sourceLength = std::min<std::uint16_t>(frameLength, kRxFrameBufferSize);
  std::uint16_t decodedLength = 0;
  if (SlipDecode(CommBuffers.RxFrameBuffers[ch], CommBuffers.PacketBuffers[ch], decodedLength, sourceLength) !=
      kStatusOk) {
    ReportResult(kPacketError, ch);
    return;
  }
  // Its own byte sum decides about a progress report, not the reply check.
  if (CommBuffers.PacketBuffers[ch][0] == kProgressReportCode) {
    ShowProgressReport(ch);
    return;
  }
  // Its header says what it answers, whatever its check says: an answer to
  // an earlier packet, or to none, may neither end the step nor fail it.
  const std::span<const std::uint8_t> packet(CommBuffers.PacketBuffers[ch], decodedLength);
  if (MatchAnswer(packet, ch) != TAnswerTo::Awaited) return;
  if (const TReplyHandler handler = ReplyHandlerFor(ProgrammerState.ProgOpCode[ch], ch))
    handler(CheckedReply(ch, decodedLength), ch);
}
