/*
 * Interprets each frame from an unlinked programmer. After decoding, a progress report goes to
 * ShowProgressReport, while stale answers and the start-packet answer are dropped. An identity
 * reply links the programmer, starts or fails its firmware upgrade, or unlinks it as not found.
 * The failed-upgrade test comes before every identity check, so a left-out programmer stays out
 * whatever it answers.
 */
#include "link/link_reply.h"

#include <algorithm>
#include <span>

#include "data/log_lines.h"
#include "data/program_state.h"
#include "link/awaited_answers.h"
#include "link/channel_progress.h"
#include "link/device_identity.h"
#include "link/firmware_upgrade.h"
#include "link/frame_coding.h"
#include "link/operation_views.h"
#include "link/progress_report.h"
#include "text/discovery_messages.h"
#include "text/format_text.h"

namespace {

constexpr std::uint8_t kProgressReportCode = 0xFD;
constexpr std::uint8_t kStartAnswerCode = 0xFA;
constexpr std::uint16_t kLinkedReplyTicks = 500;

// Counts the programmer in FoundDeviceCount, marks it linked and idle, and clears UpgradeFinished
// because an application identity has answered.
void Link(const TIdentityText& deviceText, int ch) {
  TProgrammerState& p = ProgrammerState;
  ++SessionState.FoundDeviceCount;
  p.DeviceLinked[ch] = 1;
  p.UpgradeFinished[ch] = 0;  // its firmware runs
  p.ProgOpCode[ch] = kOpIdle;
  p.ReplyTimeout[ch] = kLinkedReplyTicks;
  OperationViews().SetInfoPanelCaption(deviceText.data());
  LogChannelMessage(FormatText(TTextId::FindDeviceFormat, deviceText.data()), ch);
}

}  // namespace

void HandleLinkReply(int ch, std::uint16_t frameLength) {
  if (!IsProgrammerIndex(ch)) return;
  // Clamped to the frame buffer so SlipDecode never reads past it.
  std::uint16_t sourceLength = std::min<std::uint16_t>(frameLength, kRxFrameBufferSize);
  std::uint16_t decodedLength = 0;
  // SlipDecode fails frames under 8 bytes, so reply[0] below is always in range.
  if (SlipDecode(CommBuffers.RxFrameBuffers[ch], CommBuffers.PacketBuffers[ch], decodedLength, sourceLength) !=
      kStatusOk)
    return;
  const std::span<const std::uint8_t> reply(CommBuffers.PacketBuffers[ch], decodedLength);
  if (reply[0] == kProgressReportCode) {
    ShowProgressReport(ch);
    return;
  }
  // Dropped: a late answer to a packet sent before the search (one that
  // timed out or that a stop cut short), and the answer to the start packet.
  if (MatchAnswer(reply, ch) == TAnswerTo::Earlier || reply[0] == kStartAnswerCode) return;
  // Its upgrade failed in this run: it is left out, whatever it answers.
  if (UpgradeFailed(ch)) return;

  TIdentityText application = IdentityText(kApplicationIdentity);
  const std::uint8_t found = CheckDeviceIdReply(reply, application, kIdentityTextStart);
  // Older firmware after a finished upgrade means the new image did not start; without this test
  // the branch below would link the programmer and start the upgrade again.
  if (found == kIdentityOlderFirmware && ProgrammerState.UpgradeFinished[ch]) {
    FailUpgradeNotTaken(ch);
    return;
  }
  if (found == kIdentityMatches || found == kIdentityOlderFirmware) {
    Link(application, ch);
    if (found == kIdentityOlderFirmware) StartFirmwareUpgrade(ch);
    return;
  }
  TIdentityText bootLoader = IdentityText(kBootLoaderIdentity);
  if (CheckDeviceNameReply(reply, bootLoader, kIdentityTextStart) == kIdentityMatches) {
    if (ProgrammerState.UpgradeFinished[ch]) {
      FailUpgradeNotTaken(ch);
    } else if (SessionState.FirmwareLoaded) {
      StartFirmwareUpgrade(ch);
    } else if (!ProgrammerState.NoUpgradeLogged[ch]) {
      // The flag keeps this line from repeating at every reply.
      ProgrammerState.NoUpgradeLogged[ch] = 1;
      LogChannelMessage(Text(TTextId::BootLoaderNoFirmwareText), ch);
    }
    return;
  }
  ProgrammerState.DeviceLinked[ch] = 0;
  OperationViews().SetInfoPanelCaption(Text(TTextId::NoDeviceFoundText));
  LogChannelMessage(Text(TTextId::NoDeviceFoundText), ch);
}
