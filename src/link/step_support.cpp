/*
 * Helpers shared by the step handlers: result checks that report and return false, the block
 * cursor of the 4 KB transfers, and the image spans a block uses. BlockIndex is kept in KB, so
 * NextBlock adds 4 and BlockOffset multiplies by 1024. Every block span follows that index, so a
 * handler must use the current block before it calls NextBlock.
 */
#include "link/step_support.h"

#include <algorithm>

#include "data/program_state.h"
#include "data/run_settings.h"
#include "data/serial_number.h"
#include "link/command_packets.h"
#include "link/frame_coding.h"
#include "link/gauge.h"
#include "link/operation_views.h"
#include "link/packet_senders.h"
#include "link/result_report.h"

bool AcceptedResult(const TReply& reply, int ch) {
  // Any other code ends the operation through ReportResult.
  if (reply.Result == 0 || reply.Result == 6) return true;
  ReportResult(reply.Result, ch);
  return false;
}

bool DataArrived(const TReply& reply, std::size_t needed, int ch) {
  // Unlike AcceptedResult, a 6 fails here. ReportResult logs it as a success and ends the
  // operation, and the caller still gets false.
  if (reply.Result != 0) {
    ReportResult(reply.Result, ch);
    return false;
  }
  if (reply.Data.size() < needed) {
    ReportResult(kPacketError, ch);
    return false;
  }
  return true;
}

bool NextBlock(const TReply& reply, int ch, TBlockSender send, int gaugeExtra) {
  TProgrammerState& p = ProgrammerState;
  // The next block follows the one the reply names, not the stored index. A reply with Argument 8
  // sets BlockIndex to 12 and the gauge to 13 + gaugeExtra.
  p.BlockIndex[ch] = static_cast<std::uint16_t>(reply.Argument + kBlockStepKb);
  if (TGauge* gauge = p.ProgressGauges[ch]) gauge->SetPosition(p.BlockIndex[ch] + 1 + gaugeExtra);
  // BlockCount is compared in the same KB units. With BlockCount 16, blocks 0, 4, 8 and 12 are
  // sent.
  if (p.BlockIndex[ch] >= p.BlockCount[ch]) return false;
  send(p.BlockIndex[ch], ch);
  return true;
}

std::size_t BlockOffset(int ch) { return std::size_t{ProgrammerState.BlockIndex[ch]} * 1024; }

namespace {

// Of an image that the area starts at `base` of and spans areaBytes.
std::span<std::uint8_t> BlockInside(std::span<std::uint8_t> image, std::size_t base, std::size_t areaBytes, int ch) {
  // With areaBytes 10000 the blocks hold 4096, 4096 and 1808 bytes. From offset 12288 the block is
  // empty, because the area ends at the nearer of its size and the image's end.
  if (base >= image.size()) return {};
  const std::size_t offset = BlockOffset(ch);
  const std::size_t end = std::min(areaBytes, image.size() - base);
  if (offset >= end) return {};
  return image.subspan(base + offset, std::min(kStepBlockBytes, end - offset));
}

std::size_t MainAreaBytes() {
  const TSelectedChip& chip = SelectedChip;
  // An end before the start counts as 0 bytes, so every main block is then empty.
  return chip.MainEnd >= chip.MainStart ? std::size_t{chip.MainEnd} - chip.MainStart + 1 : 0;
}

}  // namespace

std::span<std::uint8_t> MainImageBlock(int ch) {
  return BlockInside(MemoryImages.MainFlashImage, SelectedChip.MainBaseOffset, MainAreaBytes(), ch);
}

std::span<std::uint8_t> EepImageBlock(int ch) { return BlockInside(MemoryImages.EepImage, 0, SelectedChip.EepSize, ch); }

std::span<std::uint8_t> MainReadBlock(int ch) {
  return BlockInside(MemoryImages.ReadCopyImage, SelectedChip.MainBaseOffset, MainAreaBytes(), ch);
}

// Cut to the EEP image, which the copy goes into.
std::span<std::uint8_t> EepReadBlock(int ch) {
  return BlockInside(std::span(MemoryImages.ReadCopyImage).first(kEepImageSize), 0, SelectedChip.EepSize, ch);
}

std::span<const std::uint8_t> MainBlockAsSent(int ch, TStepBlock& buffer) {
  const std::span<const std::uint8_t> image = MainImageBlock(ch);
  const std::span<std::uint8_t> block = std::span(buffer).first(image.size());
  std::ranges::copy(image, block.begin());
  // Only the copy in buffer gets the serial number, at the block's offset; the image keeps its
  // bytes.
  PutSerialNumber(RunSettingsOf(ch).SerialNumber, BlockOffset(ch), block);
  return block;
}

bool SendMainBlockRead(std::uint16_t block, int ch) { return SendCommand(kCmdMainBlock, block, ch); }
bool SendEepBlockRead(std::uint16_t block, int ch) { return SendCommand(kCmdEepBlock, block, ch); }

void CountProgrammedChip(int ch) {
  // The programmed count rises in every case. The serial-number view is refreshed only when
  // AdvanceSerialNumber returns true.
  if (AdvanceSerialNumber(RunSettingsOf(ch))) OperationViews().ShowSerialNumber();
  ++SessionState.ProgrammedCount;
}
