// Which packet an answer answers: a unit answers in order and repeats the
// header (command code and argument) of the packet it answers; a linked
// programmer's step takes only the answer to the packet it waits on.
#include "link/awaited_answers.h"

#include <gtest/gtest.h>

#include "link/operation_starters.h"
#include "operation_fixture.h"

namespace {

constexpr int kCh = 1;

class AwaitedAnswerTest : public OperationTest {
 protected:
  // The packet with this header goes out to kCh.
  static void Sent(TPacketHeader header) {
    std::copy(header.begin(), header.end(), CommBuffers.PacketBuffers[kCh]);
    AwaitAnswer(kCh);
  }
  static Bytes Short(std::uint8_t code, std::uint16_t argument, std::uint8_t result) {
    const std::uint8_t payload[2] = {result, 0};
    return sim::MakePacket(code, argument, {}, payload);
  }
  // The packet framed and received as the unit sent it.
  void Arrives(const Bytes& packet) { Feed(kCh, sim::EncodeFrame(packet)); }
};

// While the Prog. waits on its block 4, frames that answer something else
// change nothing, whatever their check says; then the block's own answer
// ends the step.
TEST_F(AwaitedAnswerTest, AStepTakesOnlyTheAnswerToThePacketItWaitsOn) {
  ProgrammerState.DeviceLinked[kCh] = 1;
  StartProgramMain(kCh);
  Arrives(Short(0x95, 0, 0));
  ASSERT_EQ(ProgrammerState.BlockIndex[kCh], 4);
  memo.Lines.clear();
  Bytes corrupt = Short(0x95, 0, 0);
  corrupt.back() ^= 0xFF;
  const struct {
    const char* name;
    Bytes packet;
  } others[] = {
      {"block 0 answered again", Short(0x95, 0, 0)},
      {"block 0 refused", Short(0x95, 0, 0x2C)},
      {"block 0 with a wrong checksum", corrupt},
      {"a read-back block", sim::MakePacket(0x9B, 4, {}, Bytes(4096, 0x00))},
      {"the blank check", Short(0x93, 5, 0)},
  };
  for (const auto& other : others) {
    SCOPED_TRACE(other.name);
    Arrives(other.packet);
    EXPECT_TRUE(memo.Lines.empty());
    EXPECT_EQ(ProgrammerState.ProgOpCode[kCh], kOpProgramMain);
    EXPECT_EQ(ProgrammerState.ChannelBusy[kCh], 1);
    EXPECT_EQ(ProgrammerState.BlockIndex[kCh], 4);
  }
  Arrives(Short(0x95, 4, 0));
  EXPECT_EQ(memo.Lines, std::vector<std::string>{Line(kCh, "Main Flash Programming Success!")});
  EXPECT_EQ(ProgrammerState.ChannelBusy[kCh], 0);
}

// The acknowledgement of a download's start packet comes after the download
// has ended, maybe while the next command waits: it is no blank check's
// answer, whatever its result says.
TEST_F(AwaitedAnswerTest, TheStartPacketsAcknowledgementAnswersNoLaterCommand) {
  ProgrammerState.DeviceLinked[kCh] = 1;
  StartBlankCheck(kCh);
  memo.Lines.clear();
  Arrives(Short(0xFA, 0, 0));
  EXPECT_TRUE(memo.Lines.empty());
  EXPECT_EQ(ProgrammerState.ChannelBusy[kCh], 1);
  Arrives(Short(0x93, 5, 0x15));
  EXPECT_EQ(memo.Lines, std::vector<std::string>{Line(kCh, "Chip is not blank!")});
}

// Packets A, B, C... sent in that order, then the answers as they come.
TEST_F(AwaitedAnswerTest, AnswersSettleTheirPacketAndEveryEarlierOne) {
  const TPacketHeader a = {0x93, 0x05, 0x00}, b = {0x95, 0x00, 0x00}, c = {0x95, 0x04, 0x00};
  using enum TAnswerTo;
  struct Case {
    const char* name;
    std::vector<TPacketHeader> sent;
    std::vector<TPacketHeader> answers;
    std::vector<TAnswerTo> seen;
  };
  const Case cases[] = {
      {"in order", {a, b}, {a, b, b}, {Earlier, Awaited, Nothing}},
      {"an earlier packet never answered", {a, b}, {b, a}, {Awaited, Nothing}},
      {"the middle one answered first", {a, b, c}, {b, a, c}, {Earlier, Nothing, Awaited}},
      {"the same header again: the newest stands", {a, b, a}, {a, b, a}, {Awaited, Nothing, Nothing}},
      {"nothing sent", {}, {a}, {Nothing}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ProgrammerState.OwedAnswerCount[kCh] = 0;
    for (const TPacketHeader& header : k.sent) Sent(header);
    std::vector<TAnswerTo> seen;
    for (const TPacketHeader& header : k.answers) seen.push_back(MatchAnswer(Short(header[0], header[1], 0), kCh));
    EXPECT_EQ(seen, k.seen);
  }
  // The oldest of more than a unit would answer late is forgotten.
  ProgrammerState.OwedAnswerCount[kCh] = 0;
  for (std::uint8_t block = 0; block <= kOwedAnswersMax; ++block) Sent({0x9B, block, 0});
  EXPECT_EQ(MatchAnswer(Short(0x9B, 0, 0), kCh), TAnswerTo::Nothing);
  EXPECT_EQ(MatchAnswer(Short(0x9B, 1, 0), kCh), TAnswerTo::Earlier);
  EXPECT_EQ(MatchAnswer(Short(0x9B, kOwedAnswersMax, 0), kCh), TAnswerTo::Awaited);
}

}  // namespace
