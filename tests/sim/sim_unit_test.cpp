/*
 * Tests that drive one sim::Unit directly, with no pseudo-terminal: each test hands Receive whole
 * frames and checks the decoded reply, the PacketRecord the unit keeps for each frame, and its
 * memory or job fields. Code and Data take a reply apart, Code for the short result reply and Data
 * for a reply that carries data. Request builders come from sim_test_support.h, and the firmware
 * packets are built here. Each case makes a fresh Unit, but within one case the order of frames
 * matters: erasing before the blank check, and firmware blocks from 0 up before the finish packet.
 */
#include <gtest/gtest.h>

#include <string>

#include "sim_test_support.h"
#include "sim_unit.h"

namespace {

using namespace simtest;
using sim::Bytes;

// The link probe goes out as the bare bytes A3 A5 35 between delimiters, with no length field or
// checksum; the identity test also expects these three bytes back at the head of the reply.
const Bytes kProbe = {0xC0, 0xA3, 0xA5, 0x35, 0xC0};

// The result code of a short reply (-1 for anything else).
int Code(const Bytes& reply) {
  const Bytes packet = Decode(reply);
  // A short reply is 8 header bytes, a 2-byte payload (result code, zero) and 2 checksum bytes, 12
  // in all, with the length field at offset 6 saying 2; a refusal with 0x2C gives 0x2C, and a
  // 4096-byte data reply gives -1.
  if (packet.size() != 12 || sim::Le16(packet, 6) != 2) return -1;
  return packet[8];
}

// Takes every byte between the 8-byte header and the 2 checksum bytes and ignores the length
// field, so a Truncate reply yields only the bytes actually present; a packet under 10 bytes
// yields an empty result.
Bytes Data(const Bytes& reply) {
  const Bytes packet = Decode(reply);
  if (packet.size() < 10) return {};
  return Bytes(packet.begin() + 8, packet.end() - 2);
}

// The identity text starts at offset 28 and the length field counts it without its closing zero:
// "Velmot200IND V1.06" gives length 18 and needs at least 28 + 19 bytes.
TEST(SimUnitIdentity, AnswersTheProbe) {
  const struct {
    const char* name;
    std::string identity;
  } cases[] = {{"default", "Velmot200IND V1.06"},
               {"older", sim::ApplicationIdentity("V1.05")},
               {"boot loader", sim::kBootLoaderIdentity}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim::UnitSettings settings;
    settings.identity = c.identity;
    sim::Unit unit(settings);
    const Bytes reply = Decode(unit.Receive(kProbe).frame);
    ASSERT_GE(reply.size(), 28 + c.identity.size() + 1);
    EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 3), (Bytes{0xA3, 0xA5, 0x35}));
    const std::size_t length = sim::Le16(reply, 6);
    ASSERT_EQ(length, c.identity.size());  // before the reply is read by it
    EXPECT_EQ(std::string(reply.begin() + 28, reply.begin() + 28 + static_cast<long>(length)), c.identity);
    EXPECT_EQ(reply[28 + length], 0);  // the last of the L + 1 text bytes ends the text
    EXPECT_EQ(unit.records.at(0).problem, "");
  }
  // A probe whose third byte is 36 still gets a record, and its problem names the bytes expected.
  sim::Unit unit;
  unit.Receive(Bytes{0xC0, 0xA3, 0xA5, 0x36, 0xC0});
  EXPECT_EQ(unit.records.at(0).problem, "link probe is not A3 A5 35");
}

TEST(SimUnitChipData, UnmasksAndKeepsAGoodBlock) {
  sim::Unit unit;
  // Stale job data shows that a good chip-data block starts a new job: job.main is cleared.
  unit.job.main = Bytes(100, 1);  // left from an earlier job
  const Bytes block = ChipDataBlock();
  // The block is masked with key 0xA55A; the unit keeps the unmasked first half and the key from
  // the argument.
  const Bytes reply = unit.Receive(ChipDataRequest(block, 0xA55A)).frame;
  EXPECT_EQ(Code(reply), 0);
  EXPECT_EQ(unit.records.at(0).problem, "");
  EXPECT_EQ(unit.job.chipData, block);
  EXPECT_EQ(unit.job.chipDataKey, 0xA55A);
  EXPECT_TRUE(unit.job.main.empty());
}

// Each case builds two 512-byte halves, masks them with the key the header names (0x0102), and
// expects both the result code and the exact problem text; faults in the block itself give 0x34,
// while a malformed parameter block gives 0x20.
TEST(SimUnitChipData, RefusesABadBlock) {
  const struct {
    const char* name;
    std::function<Bytes()> payload;
    int code;
    std::string problem;
  } cases[] = {
      {"second half differs",
       [] {
         Bytes both = Concat(ChipDataBlock(), ChipDataBlock());
         // Only the second copy changes, so the first half still passes its own checks and only
         // the comparison of the halves can fail.
         both[512 + 300] ^= 0x01;
         return both;
       },
       0x34, "chip-data halves differ"},
      {"no mark", [] { const Bytes b = ChipDataBlock([](Bytes& x) { x[3] = 'A'; }); return Concat(b, b); }, 0x34,
       "chip-data block lacks ROZI"},
      {"checksum",
       [] {
         // Byte 508 changes, then the 16-bit sum at 510 is rewritten over the first 510 bytes, so
         // the sum still passes and only the checksum check fails.
         Bytes b = ChipDataBlock();
         b[508] ^= 0x10;
         sim::PutLe16(b, 510, sim::Sum16(std::span(b).first(510)));  // the sum still fits
         return Concat(b, b);
       },
       0x34, "chip-data block checksum wrong"},
      {"sum",
       [] {
         Bytes b = ChipDataBlock();
         // Flipping the last byte spoils only the stored sum.
         b[511] ^= 0x01;
         return Concat(b, b);
       },
       0x34, "chip-data block sum wrong"},
      {"reserved parameter byte", [] { const Bytes b = ChipDataBlock([](Bytes& x) { x[4 + 13] = 1; }); return Concat(b, b); },
       0x20, "parameter block byte 13 is not 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Unit unit;
    const Bytes reply = unit.Receive(Request(sim::kCmdChipData, 0x0102, MaskChipData(c.payload(), 0x0102))).frame;
    EXPECT_EQ(Code(reply), c.code);
    EXPECT_EQ(unit.records.at(0).problem, c.problem);
  }
  // A block masked with another key than the packet names does not unmask.
  sim::Unit unit;
  const Bytes block = ChipDataBlock();
  // Unmasking with the header's key 0x0102 a block masked with 0x0103 leaves bytes that fail a
  // block check, so the answer is 0x34, not 0x20.
  EXPECT_EQ(Code(unit.Receive(Request(sim::kCmdChipData, 0x0102, MaskChipData(Concat(block, block), 0x0103))).frame), 0x34);
}

// The driver's argument becomes driverFileSize. A data block's argument is its address in KB, so
// block 8 lands at job.main[8192] and job.main grows to 8192 + 4096 bytes.
TEST(SimUnitDownload, StoresDriverAndDataBlocks) {
  sim::Unit unit;
  const Bytes driver = Pattern(2048, 3);
  EXPECT_EQ(Code(unit.Receive(Request(sim::kCmdDriver, 1234, driver)).frame), 0);
  const Bytes main = Pattern(4096, 5);
  EXPECT_EQ(Code(unit.Receive(Request(sim::kCmdMainData, 8, main)).frame), 0);
  const Bytes eep = Pattern(4096, 9);
  EXPECT_EQ(Code(unit.Receive(Request(sim::kCmdEepData, 0, eep)).frame), 0);
  EXPECT_EQ(unit.job.driver, driver);
  EXPECT_EQ(unit.job.driverFileSize, 1234);
  ASSERT_EQ(unit.job.main.size(), 8192u + 4096u);
  EXPECT_EQ(Bytes(unit.job.main.begin() + 8192, unit.job.main.end()), main);
  EXPECT_EQ(unit.job.eep, eep);
  // A short block is refused.
  EXPECT_EQ(Code(unit.Receive(Request(sim::kCmdMainData, 12, Bytes(4000))).frame), 0x20);
}

// Runs once for each blank value. The byte planted at main 0x100 makes the first blank check fail
// with 0x15, erasing blanks it, and the second check passes.
TEST(SimUnitMemory, EraseBlankProgramReadAndSums) {
  for (const bool zero : {false, true}) {
    SCOPED_TRACE(zero ? "blank 0x00" : "blank 0xFF");
    sim::UnitSettings settings;
    settings.blankIsZero = zero;
    sim::Unit unit(settings);
    const std::uint8_t blank = zero ? 0x00 : 0xFF;
    unit.main[0x100] = 0x5A;
    EXPECT_EQ(Code(unit.Receive(Command(0x93, sim::kSubBlankCheck)).frame), 0x15);
    EXPECT_EQ(Code(unit.Receive(Command(0x93, sim::kSubErase)).frame), 0);
    EXPECT_EQ(unit.main[0x100], blank);
    EXPECT_EQ(Code(unit.Receive(Command(0x93, sim::kSubBlankCheck)).frame), 0);

    const struct {
      std::uint8_t program, read;
      sim::Area area;
    } areas[] = {{0x95, 0x9B, sim::Area::Main}, {0x99, 0x9D, sim::Area::Eep}};
    for (const auto& a : areas) {
      const Bytes data = Pattern(4096, a.program);
      // Argument 4 is the block in KB, so the data must land at offsets 4096 to 8191 of the area,
      // while block 0 still reads blank.
      EXPECT_EQ(Code(unit.Receive(Command(a.program, 4, data)).frame), 0);
      EXPECT_EQ(Data(unit.Receive(Command(a.read, 4)).frame), data);
      EXPECT_EQ(Data(unit.Receive(Command(a.read, 0)).frame), Bytes(4096, blank));
      EXPECT_EQ(Bytes(unit.Memory(a.area).begin() + 4096, unit.Memory(a.area).begin() + 8192), data);
    }
    // Main data at 4 KB lies inside the 32 KB data length of the parameter
    // block; the EEP block at 4 KB lies outside the EEP size of 2 KB.
    EXPECT_EQ(Code(unit.Receive(Command(0x93, sim::kSubBlankCheck)).frame), 0x15);

    // The six data bytes are a 16-bit Checksum16 at offset 0 and a 32-bit byte sum at offset 2,
    // both over the first 0x8000 bytes of main, the data length that the comment above gives for
    // the parameter block.
    const Bytes sums = Data(unit.Receive(Command(0x93, sim::kSubChecksums)).frame);
    ASSERT_EQ(sums.size(), 6u);
    const auto covered = std::span(unit.main).first(0x8000);
    std::uint32_t acc = 0;
    for (const std::uint8_t b : covered) acc += b;
    EXPECT_EQ(sim::Le16(sums, 0), sim::Checksum16(covered));
    EXPECT_EQ(sim::Le32(sums, 2), acc);
  }
}

// The default EEP size is 2 KB (0x800), so offset 0x7FF is checked and 0x800 is not.
TEST(SimUnitMemory, EepOnlyNotBlankWithinItsSize) {
  sim::Unit unit;
  unit.eep[0x7FF] = 0;
  EXPECT_EQ(Code(unit.Receive(Command(0x93, sim::kSubBlankCheck)).frame), 0x15);
  unit.eep[0x7FF] = 0xFF;
  unit.eep[0x800] = 0;
  EXPECT_EQ(Code(unit.Receive(Command(0x93, sim::kSubBlankCheck)).frame), 0);
}

// The family byte, the second chip code, picks the option size the unit expects: 0xC0 gives 4096
// bytes, 0x04 gives 1024; the payload is the parameter block followed by the option bytes.
TEST(SimUnitMemory, OptionBytesByFamily) {
  for (const std::uint8_t family : {std::uint8_t{0x04}, std::uint8_t{0xC0}}) {
    SCOPED_TRACE(family);
    const sim::ChipCodes codes{0x55, family, 0};
    const std::size_t count = family == 0xC0 ? 4096 : 1024;
    const Bytes options = Pattern(count, 0x21);
    // The option packet's checksum leaves its last byte out.
    Bytes packet = sim::MakePacket(0x93, sim::kSubWriteOption, codes, Concat(ParameterBlock({}, codes), options));
    // e is the offset of the packet's checksum field, which is rewritten in place.
    const std::size_t e = packet.size() - 2;
    sim::PutLe16(packet, e, sim::Checksum16(std::span(packet).first(e - 1)));
    sim::Unit unit;
    EXPECT_EQ(Code(unit.Receive(Frame(packet)).frame), 0);
    EXPECT_EQ(unit.records.back().problem, "");
    EXPECT_EQ(Bytes(unit.option.begin(), unit.option.begin() + static_cast<long>(count)), options);
    // The option read must carry the same chip codes, so that the unit knows the family and
    // returns the same count.
    EXPECT_EQ(Data(unit.Receive(Command(0x93, sim::kSubReadOption, {}, {}, codes)).frame), options);

    // The ordinary checksum over every byte is wrong for this packet.
    const Bytes ordinary = sim::MakePacket(0x93, sim::kSubWriteOption, codes, Concat(ParameterBlock({}, codes), options));
    // The refusal below proves something only if the two checksums really differ for this pattern.
    ASSERT_NE(sim::Le16(ordinary, e), sim::Le16(packet, e));
    EXPECT_EQ(Code(unit.Receive(Frame(ordinary)).frame), 0x20);
    EXPECT_EQ(unit.records.back().problem, "packet checksum wrong");
  }
}

TEST(SimUnitMemory, ChipInfoAndRangeRead) {
  sim::Unit unit;
  EXPECT_EQ(Data(unit.Receive(Command(0x93, sim::kSubChipInfo)).frame), sim::ChipInformation());

  const Bytes main = Pattern(64, 1);
  const Bytes eep = Pattern(64, 2);
  std::copy(main.begin(), main.end(), unit.main.begin() + 0x20);
  std::copy(eep.begin(), eep.end(), unit.eep.begin() + 0x10);
  // A range read takes a 64-byte payload: a 32-bit address at offset 48 and a 16-bit length at 52.
  // 0x08000020 maps to main offset 0x20 and 0x10000010 to EEP offset 0x10; 0x20000000 lies in
  // neither area, and 0x07FFFFF0 starts 16 bytes below main.
  const auto rangeRead = [&](std::uint32_t address, std::uint16_t length) {
    Bytes payload = ParameterBlock();
    payload.resize(64);
    sim::PutLe32(payload, 48, address);
    sim::PutLe16(payload, 52, length);
    return unit.Receive(Request(0x93, sim::kSubReadRange, payload)).frame;
  };
  EXPECT_EQ(Data(rangeRead(0x08000020, 40)), Bytes(main.begin(), main.begin() + 40));
  EXPECT_EQ(Data(rangeRead(0x10000010, 16)), Bytes(eep.begin(), eep.begin() + 16));
  EXPECT_EQ(Code(rangeRead(0x20000000, 16)), 0x2C);
  EXPECT_EQ(Code(rangeRead(0x07FFFFF0, 32)), 0x2C);
}

// Each case sends one malformed frame to a fresh unit and expects the result code and the exact
// problem recorded for it.
TEST(SimUnitPacket, RefusesMalformedRequests) {
  const auto badChecksum = [] {
    Bytes packet = sim::MakePacket(0x93, sim::kSubBlankCheck, {}, ParameterBlock());
    // Flips a bit in the stored checksum only, so the frame still decodes and the length still
    // matches.
    packet.back() ^= 1;
    return Frame(packet);
  };
  const auto badLength = [] {
    Bytes packet = sim::MakePacket(0x93, sim::kSubBlankCheck, {}, ParameterBlock());
    // The length field says 79 while the payload holds the full 80-byte parameter block.
    sim::PutLe16(packet, 6, 79);
    return Frame(packet);
  };
  const auto argumentInBlock = [] {
    Bytes block = ParameterBlock();
    // Byte 10 of the parameter block is its argument field, which must be 0 whatever the header's
    // argument.
    block[10] = 1;
    return Request(0x93, sim::kSubBlankCheck, block);
  };
  // The block carries the codes 55 04 00 while the header keeps the codes Request puts there.
  const auto wrongCodes = [] { return Request(0x93, sim::kSubBlankCheck, ParameterBlock({}, {0x55, 4, 0})); };
  const struct {
    const char* name;
    Bytes frame;
    int code;
    std::string problem;
  } cases[] = {
      {"bad escape", {0xC0, 0x93, 0xDB, 0x01, 0xC0}, 0x20, "frame does not decode"},
      {"short", Frame({0x93, 0x05, 0x00, 0x55}), 0x20, "packet shorter than 10 bytes"},
      {"checksum", badChecksum(), 0x20, "packet checksum wrong"},
      {"length field", badLength(), 0x20, "length field does not match the packet"},
      {"block argument", argumentInBlock(), 0x20, "parameter block argument is not 0"},
      {"chip codes", wrongCodes(), 0x20, "parameter block chip codes differ from the header"},
      {"no parameter block", Request(0x9B, 0, Bytes(20)), 0x20, "payload shorter than 80 bytes"},
      {"unknown command", Request(0x42, 0, Bytes(2)), 0x25, "unknown command 0x42"},
      {"unknown sub-command", Command(0x93, 0x77), 0x25, "unknown sub-command 0x77"},
      {"beyond memory", Command(0x9B, 4096), 0x2C, "read block beyond the unit's memory"},
  };
  // "beyond memory" asks for block 4096 KB, which starts exactly at the end of the 4 MB main
  // memory.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Unit unit;
    EXPECT_EQ(Code(unit.Receive(c.frame).frame), c.code);
    EXPECT_EQ(unit.records.at(0).problem, c.problem);
  }
}

TEST(SimUnitFaults, ChangeTheAnswer) {
  const Bytes read4 = Command(0x9B, 4);
  const Bytes read0 = Command(0x9B, 0);
  {
    SCOPED_TRACE("result code for one block");
    sim::UnitSettings s;
    // The fault names argument 4, so a read of block 0 is still done, and the record of the
    // faulted read keeps the code it was answered with.
    s.faults.push_back({0x9B, 4, sim::FaultKind::Result, 0x2C});
    sim::Unit unit(s);
    EXPECT_EQ(Data(unit.Receive(read0).frame).size(), 4096u);
    EXPECT_EQ(Code(unit.Receive(read4).frame), 0x2C);
    EXPECT_EQ(unit.records.at(1).replyCode, 0x2C);
  }
  {
    SCOPED_TRACE("only once");
    sim::UnitSettings s;
    // times = 1 limits the fault to the next matching request; 0x13 is simply the code it answers
    // with.
    s.faults.push_back({0x93, sim::kSubBlankCheck, sim::FaultKind::Result, 0x13, 0, 1});
    sim::Unit unit(s);
    EXPECT_EQ(Code(unit.Receive(Command(0x93, sim::kSubBlankCheck)).frame), 0x13);
    EXPECT_EQ(Code(unit.Receive(Command(0x93, sim::kSubBlankCheck)).frame), 0);
  }
  {
    SCOPED_TRACE("bad checksum");
    sim::UnitSettings s;
    // argument -1 matches every 0x9B request; the data is still sent, only the stored checksum
    // disagrees with Checksum16 over the bytes before it.
    s.faults.push_back({0x9B, -1, sim::FaultKind::BadChecksum});
    sim::Unit unit(s);
    const Bytes packet = Decode(unit.Receive(read4).frame);
    ASSERT_EQ(packet.size(), 8u + 4096u + 2u);
    EXPECT_NE(sim::Checksum16(std::span(packet).first(packet.size() - 2)), sim::Le16(packet, packet.size() - 2));
  }
  {
    SCOPED_TRACE("undecodable");
    sim::UnitSettings s;
    s.faults.push_back({0x9B, -1, sim::FaultKind::Undecodable});
    sim::Unit unit(s);
    Bytes frame = unit.Receive(read4).frame;
    // The faulty frame is followed by sim::kTailLength more bytes; cutting them off leaves a frame
    // that opens and closes with 0xC0 which DecodeFrame still refuses.
    frame.resize(frame.size() - sim::kTailLength);
    EXPECT_EQ(frame.front(), 0xC0);
    EXPECT_EQ(frame.back(), 0xC0);
    EXPECT_FALSE(sim::DecodeFrame(frame));
  }
  // Both kinds keep 100 data bytes: Truncate leaves the length field at 4096, ShortData sets it to
  // 100. In both cases the checksum at offset 108 covers the 108 bytes that are there.
  for (const auto& [kind, lengthField] : {std::pair{sim::FaultKind::Truncate, 4096}, std::pair{sim::FaultKind::ShortData, 100}}) {
    SCOPED_TRACE(lengthField == 4096 ? "truncated" : "short data");
    sim::UnitSettings s;
    s.faults.push_back({0x9B, -1, kind, 0, 100});
    sim::Unit unit(s);
    // Offset 0x1000 is the first byte of block 4, so the kept data must start with 0x42.
    unit.main[0x1000] = 0x42;
    const Bytes packet = Decode(unit.Receive(read4).frame);
    ASSERT_EQ(packet.size(), 8u + 100u + 2u);
    EXPECT_EQ(sim::Le16(packet, 6), lengthField);
    EXPECT_EQ(packet[8], 0x42);
    EXPECT_EQ(sim::Checksum16(std::span(packet).first(108)), sim::Le16(packet, 108));
  }
  {
    SCOPED_TRACE("lost request");
    sim::UnitSettings s;
    // A lost program request changes nothing: main[0] stays at the erased 0xFF and the record is
    // marked as not answered.
    s.faults.push_back({0x95, -1, sim::FaultKind::Silent});
    sim::Unit unit(s);
    EXPECT_TRUE(unit.Receive(Command(0x95, 0, Bytes(4096, 0))).frame.empty());
    EXPECT_EQ(unit.main[0], 0xFF);
    EXPECT_FALSE(unit.records.at(0).answered);
  }
  {
    SCOPED_TRACE("silent unit");
    sim::UnitSettings s;
    // A silent unit still records the command code of what it received.
    s.silent = true;
    sim::Unit unit(s);
    EXPECT_TRUE(unit.Receive(kProbe).frame.empty());
    EXPECT_EQ(unit.records.at(0).command, 0xA3);
  }
  {
    SCOPED_TRACE("read-back flip");
    sim::UnitSettings s;
    // Mask 0x80 at main offset 0x1003 turns the fourth byte of block 4 from 0xFF into 0x7F in the
    // reply only; the stored byte and its neighbours keep 0xFF.
    s.flips.push_back({sim::Area::Main, 0x1003, 0x80});
    sim::Unit unit(s);
    const Bytes data = Data(unit.Receive(read4).frame);
    ASSERT_EQ(data.size(), 4096u);
    EXPECT_EQ(data[3], 0x7F);
    EXPECT_EQ(data[4], 0xFF);
    EXPECT_EQ(unit.main[0x1003], 0xFF);
  }
}

// A firmware block as the upgrade sends it.
Bytes FirmwareBlock(const Bytes& image, unsigned block, std::uint16_t key, std::uint8_t salt) {
  // The 0x1020-byte payload holds 2048 encoded bytes, then 2048 random bytes, then 32 zeros. Each
  // image byte is XORed with a mask built from the key (low, high, low, 0) and with the random
  // byte at the same index; key 0xBEEF gives the mask EF BE EF 00.
  Bytes payload(sim::kFirmwareBlockPayload, 0);
  const std::uint8_t mask[4] = {static_cast<std::uint8_t>(key), static_cast<std::uint8_t>(key >> 8),
                                static_cast<std::uint8_t>(key), 0};
  for (std::size_t i = 0; i < 2048; ++i) {
    // Every fourth byte (i % 4 == 3) goes out as zero in both halves, so those image bytes never
    // reach the unit.
    const std::uint8_t random = (i % 4 == 3) ? 0 : static_cast<std::uint8_t>((i * 31 + salt) % 255);
    payload[2048 + i] = random;
    payload[i] = (i % 4 == 3) ? 0 : static_cast<std::uint8_t>((image[block * 2048 + i] ^ mask[i % 4]) ^ random);
  }
  // Byte 1 holds block × 4 and the unit records the block number; the key follows low byte first,
  // then the salt, and the length 0x1020 at offsets 6 and 7.
  Bytes packet = {0xB7, static_cast<std::uint8_t>(block * 4), static_cast<std::uint8_t>(key),
                  static_cast<std::uint8_t>(key >> 8), 0x12, salt, 0x20, 0x10};
  packet.reserve(packet.size() + payload.size() + 2);  // GCC 12 misreads the growth of a short vector
  packet.insert(packet.end(), payload.begin(), payload.end());
  sim::AppendChecksum(packet);
  return Frame(packet);
}

Bytes FirmwareFinish() {
  // A finish packet with length field 2 and a payload of two zero bytes, closed by its checksum.
  Bytes packet = {0xBD, 0x00, 0x52, 0x53, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00};
  sim::AppendChecksum(packet);
  return Frame(packet);
}

// Two 2048-byte blocks with different keys and salts make a 4096-byte image; each is acknowledged
// with 6, and a finish without a fault switches to identityAfterUpgrade.
TEST(SimUnitFirmware, DecodesBlocksAndTakesTheNewIdentity) {
  sim::UnitSettings s;
  s.identity = sim::ApplicationIdentity("V1.05");
  s.identityAfterUpgrade = sim::ApplicationIdentity("V1.07");
  sim::Unit unit(s);
  const Bytes image = Pattern(4096, 0x33);
  EXPECT_EQ(Code(unit.Receive(FirmwareBlock(image, 0, 0xBEEF, 1)).frame), 6);
  EXPECT_EQ(Code(unit.Receive(FirmwareBlock(image, 1, 0x1234, 2)).frame), 6);
  EXPECT_EQ(unit.records.at(1).argument, 1);
  EXPECT_EQ(Code(unit.Receive(FirmwareFinish()).frame), 6);
  for (std::size_t i = 0; i < image.size(); ++i) {
    ASSERT_EQ(unit.firmware[i], i % 4 == 3 ? 0 : image[i]) << "at " << i;  // the fourth bytes do not travel
  }
  EXPECT_EQ(unit.settings.identity, "Velmot200IND V1.07");
  EXPECT_EQ(unit.upgradesFinished, 1);
  for (const auto& record : unit.records) EXPECT_EQ(record.problem, "");
}

// An 8192-byte image has four blocks, so block 2 can be sent right after block 0 to skip one.
TEST(SimUnitFirmware, RefusesBadBlocks) {
  const Bytes image = Pattern(8192, 0x44);
  {
    SCOPED_TRACE("out of order");
    sim::UnitSettings s;
    s.identityAfterUpgrade = "changed";
    sim::Unit unit(s);
    EXPECT_EQ(Code(unit.Receive(FirmwareBlock(image, 0, 1, 1)).frame), 6);
    // The skipped block makes the upgrade faulty: the finish packet is still acknowledged with 6,
    // but no upgrade is counted and the identity stays unchanged.
    EXPECT_EQ(Code(unit.Receive(FirmwareBlock(image, 2, 1, 1)).frame), 0x15);
    EXPECT_EQ(unit.records.at(1).problem, "firmware block 2 out of order, expected 1");
    EXPECT_EQ(Code(unit.Receive(FirmwareFinish()).frame), 6);
    EXPECT_EQ(unit.upgradesFinished, 0);
    EXPECT_EQ(unit.settings.identity, sim::ApplicationIdentity());
  }
  {
    SCOPED_TRACE("fourth byte sent");
    sim::Unit unit;
    Bytes frame = FirmwareBlock(image, 0, 1, 1);
    Bytes packet = Decode(frame);
    // Offset 7 of the random half has 7 % 4 == 3, a fourth byte of group 1, so it must be 0; the
    // checksum is recomputed so that only this check fails.
    packet[8 + 2048 + 7] = 0x01;
    packet.resize(packet.size() - 2);
    sim::AppendChecksum(packet);
    EXPECT_EQ(Code(unit.Receive(Frame(packet)).frame), 0x20);
    EXPECT_EQ(unit.records.at(0).problem, "firmware block group 1 has a fourth byte");
  }
}

// The program knows which request an answer answers by its header: every
// reply but the identity's and the start packet's repeats the request's
// command code and argument (bytes 0 .. 2), also a refusal or a faulty reply.
TEST(SimUnitAnswers, EveryReplyRepeatsItsRequestsCommandAndArgument) {
  // The option write again carries a checksum that leaves its last byte out, as the unit requires
  // for this sub-command.
  Bytes option = sim::MakePacket(0x93, sim::kSubWriteOption, {}, Concat(ParameterBlock(), Pattern(1024, 1)));
  sim::PutLe16(option, option.size() - 2, sim::Checksum16(std::span(option).first(option.size() - 3)));
  Bytes range = ParameterBlock();
  range.resize(64);
  sim::PutLe32(range, 48, 0x08000000);
  sim::PutLe16(range, 52, 16);
  Bytes corrupt = sim::MakePacket(0x93, sim::kSubErase, {}, ParameterBlock());
  corrupt.back() ^= 1;
  const Bytes image = Pattern(4096, 4);
  const struct {
    const char* name;
    Bytes request;
    std::vector<sim::Fault> faults;
  } cases[] = {
      {"chip data", ChipDataRequest(ChipDataBlock(), 0xC0DB), {}},
      {"driver", Request(sim::kCmdDriver, 0x0567, Pattern(2048, 2)), {}},
      {"main data", Request(sim::kCmdMainData, 8, Pattern(4096, 3)), {}},
      {"EEP data", Request(sim::kCmdEepData, 0, Pattern(4096, 3)), {}},
      {"blank check", Command(0x93, sim::kSubBlankCheck), {}},
      {"erase", Command(0x93, sim::kSubErase), {}},
      {"checksums", Command(0x93, sim::kSubChecksums), {}},
      {"option read", Command(0x93, sim::kSubReadOption), {}},
      {"option write", Frame(option), {}},
      {"chip information", Command(0x93, sim::kSubChipInfo), {}},
      {"range read", Request(0x93, sim::kSubReadRange, range), {}},
      {"program main", Command(0x95, 0xC0, Pattern(4096, 5)), {}},
      {"program EEP", Command(0x99, 4, Pattern(4096, 5)), {}},
      {"read main", Command(0x9B, 0xDB), {}},
      {"read EEP", Command(0x9D, 4), {}},
      {"firmware block", FirmwareBlock(image, 0, 0x12DB, 1), {}},
      {"firmware finish", FirmwareFinish(), {}},
      {"refused", Command(0x95, 4, Pattern(4096, 5)), {{0x95, 4, sim::FaultKind::Result, 0x2C}}},
      {"cut short", Command(0x9B, 4), {{0x9B, 4, sim::FaultKind::Truncate, 0, 100}}},
      {"wrong checksum", Command(0x9B, 4), {{0x9B, 4, sim::FaultKind::BadChecksum}}},
      {"a request with a wrong checksum", Frame(corrupt), {}},
      {"unknown command", Request(0x77, 0x0102, Bytes(4)), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim::UnitSettings settings;
    settings.faults = c.faults;
    sim::Unit unit(settings);
    const Bytes request = Decode(c.request);
    const Bytes reply = Decode(unit.Receive(c.request).frame);
    ASSERT_GE(reply.size(), 8u);
    // Only bytes 0 to 2, the command code and argument, are compared, for refusals and faulty
    // replies alike.
    EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 3), Bytes(request.begin(), request.begin() + 3));
  }
}

TEST(SimUnitStandAlone, StartPacketStartsTheScript) {
  sim::Unit unit;
  // The exact start frame; the unit answers with a short packet of code 0xFA and sets startScript,
  // so that the runner plays the script.
  const Bytes reset = {0xC0, 0x8A, 0x52, 0x45, 0x53, 0x54, 0xA8, 0x02, 0x00, 0x00, 0x00, 0xCD, 0x02, 0xC0};
  const sim::Reply reply = unit.Receive(reset);
  EXPECT_TRUE(reply.startScript);
  const Bytes packet = Decode(reply.frame);
  ASSERT_EQ(packet.size(), 12u);
  EXPECT_EQ(packet[0], 0xFA);
  EXPECT_EQ(unit.records.at(0).problem, "");

  // Another 0x8A packet with a good checksum is no start packet.
  const sim::Reply other = unit.Receive(Request(0x8A, 0x4552, Bytes{0, 0}, {0x53, 0x58, 0xA8}));
  EXPECT_FALSE(other.startScript);
  EXPECT_EQ(Code(other.frame), 0x20);
}

TEST(SimUnitStandAlone, ProgressReports) {
  // Three blocks give three 0x40 reports between erase and verification; current counts from 0, so
  // the third report carries 2 of 3, and the final result 0x15 fails the chip.
  const auto script = sim::StandAloneScript(3, 0x15);
  std::vector<int> stages;
  for (const auto& report : script) stages.push_back(report.stage);
  EXPECT_EQ(stages, (std::vector<int>{0x10, 0x20, 0x30, 0x40, 0x40, 0x40, 0x70, 0xF0}));
  EXPECT_EQ(script[5].current, 2);
  EXPECT_EQ(script[5].total, 3);
  EXPECT_EQ(script.back().result, 0x15);

  for (const bool bad : {false, true}) {
    // The frame holds FD, stage, result, then current and total low byte first, then one byte that
    // brings the byte sum to 0: FD+40+00+02+01+04+03 is 0x147, so the last byte is 0xB9 and the
    // sum is 0x200.
    sim::ProgressReport report{0x40, 0, 0x0102, 0x0304};
    report.badSum = bad;
    const Bytes packet = Decode(sim::Unit::ProgressFrame(report));
    ASSERT_EQ(packet.size(), 8u);
    EXPECT_EQ(Bytes(packet.begin(), packet.begin() + 7), (Bytes{0xFD, 0x40, 0x00, 0x02, 0x01, 0x04, 0x03}));
    EXPECT_EQ(sim::Sum16(packet) % 256 == 0, !bad);
  }
}

}  // namespace
