/*
 * Checks the main and EEP checksum routines. Each stored 32-bit sum, its low sixteen bits and the
 * sixteen-bit checksum are compared against reference functions over spans of the memory images,
 * and each logged line against its exact expected text. Every expected line carries 10:21:07, so
 * the fixture's clock must read that time.
 */
#include <gtest/gtest.h>

#include "data/checksum_lines.h"
#include "text/format_text.h"
#include "window_state_fixture.h"

namespace {

class ChecksumLinesTest : public WindowStateTest {
 protected:
  void SetUp() override {
    WindowStateTest::SetUp();
    // The expectations below assume the pattern chip programs 0x1300 bytes from offset 0 and has a
    // 0x1000-byte EEP area.
    SelectPatternChip();
  }
  static std::span<const std::uint8_t> Eep(std::size_t count) {
    // std::span::first requires count to be no more than the EEP image size; every caller passes
    // 0x1000 or a count already cut to kEepImageSize.
    return std::span<const std::uint8_t>(MemoryImages.EepImage).first(count);
  }
};

TEST_F(ChecksumLinesTest, MainSumsCoverTheProgrammedRangeAndAreLogged) {
  ComputeMainChecksum();
  const std::uint32_t sum = ReferenceSum(Main(0, 0x1300));
  EXPECT_EQ(ObjectState.MainSum, sum);
  EXPECT_EQ(ObjectState.MainSumLow, static_cast<std::uint16_t>(sum));
  EXPECT_EQ(ObjectState.MainSum16, ReferenceChecksum16(Main(0, 0x1300)));
  // The computed main sum logs an empty line first, then the sum line ending with a period.
  EXPECT_EQ(memo.Lines, (std::vector<std::string>{
                            "", FormatText("> 10:21:07 Chip Main Flash ACC32 CheckSum = 0x%08X.", sum)}));
}

TEST_F(ChecksumLinesTest, EepSumsCoverTheEepAreaAndAreLogged) {
  ComputeEepChecksum();
  const std::uint32_t sum = ReferenceSum(Eep(0x1000));
  EXPECT_EQ(ObjectState.EepSum, sum);
  EXPECT_EQ(ObjectState.EepSumLow, static_cast<std::uint16_t>(sum));
  EXPECT_EQ(ObjectState.EepSum16, ReferenceChecksum16(Eep(0x1000)));
  // The EEP line has no empty line before it, three spaces before the equals sign and no final
  // period; the comparison is exact.
  EXPECT_EQ(memo.Lines,
            std::vector<std::string>{FormatText("> 10:21:07 Chip EEP Data ACC32 CheckSum   = 0x%08X", sum)});
}

// A chip without EEP carries no EEP sum of an earlier chip into the chip checksum.
TEST_F(ChecksumLinesTest, WithoutEepTheEepSumsAreZero) {
  // Nonzero earlier values make the clearing visible.
  ObjectState.EepSum = 0x12345;
  ObjectState.EepSum16 = 0x6789;
  ObjectState.EepSumLow = 0x2345;
  SelectedChip.EepSize = 0;
  ComputeMainChecksum();
  EXPECT_EQ(ObjectState.EepSum, 0u);
  EXPECT_EQ(ObjectState.EepSum16, 0);
  EXPECT_EQ(ObjectState.EepSumLow, 0);
  ObjectState.EepSum = 0x12345;
  // With no EEP area the sum covers zero bytes, so 0x00000000 is logged.
  ComputeEepChecksum();
  EXPECT_EQ(ObjectState.EepSum, 0u);
  EXPECT_EQ(memo.Lines.back(), "> 10:21:07 Chip EEP Data ACC32 CheckSum   = 0x00000000");
  // With EEP the main sums leave the EEP sums alone.
  SelectedChip.EepSize = 0x1000;
  ObjectState.EepSum = 0x12345;
  ComputeMainChecksum();
  EXPECT_EQ(ObjectState.EepSum, 0x12345u);
}

// The sixteen-bit sums go with the data length into every packet, so they
// cover the programmed range as the logged sum does.
TEST_F(ChecksumLinesTest, AMainReadBackSumsTheProgrammedRangeAndKeepsMainSum) {
  // The 0xCAFE marker shows that a read back recomputes MainSum16 and MainSumLow but leaves
  // MainSum, the loaded object's sum, as it was.
  ObjectState.MainSum = 0xCAFE;
  ShowReadMainChecksum();
  EXPECT_EQ(ObjectState.MainSum, 0xCAFEu);
  EXPECT_EQ(ObjectState.MainSum16, ReferenceChecksum16(Main(0, 0x1300)));
  EXPECT_EQ(ObjectState.MainSumLow, static_cast<std::uint16_t>(ReferenceSum(Main(0, 0x1300))));
  EXPECT_EQ(memo.Lines, std::vector<std::string>{FormatText("> 10:21:07 Read Chip Main Flash ACC32 CheckSum = 0x%08X.",
                                                            ReferenceSum(Main(0, 0x1300)))});
}

TEST_F(ChecksumLinesTest, AnEepReadBackDescribesTheDataReadAndKeepsEepSum) {
  ObjectState.EepSum = 0xCAFE;
  ShowReadEepChecksum();
  const std::uint32_t sum = ReferenceSum(Eep(0x1000));
  EXPECT_EQ(ObjectState.EepSum, 0xCAFEu);
  EXPECT_EQ(ObjectState.EepSum16, ReferenceChecksum16(Eep(0x1000)));
  EXPECT_EQ(ObjectState.EepSumLow, static_cast<std::uint16_t>(sum));
  EXPECT_EQ(memo.Lines,
            std::vector<std::string>{FormatText("> 10:21:07 Read Chip EEP Data ACC32 CheckSum = 0x%08X.", sum)});
}

// Lengths and sizes from a project or a family table never read outside the images.
TEST_F(ChecksumLinesTest, RangesAreCutToTheAreaAndTheImage) {
  // The first four numbers are the chip and object inputs. The last three are the expected main
  // start, programmed byte count and EEP byte count.
  struct Case {
    const char* what;
    std::uint32_t mainSize, base, dataLength, eepSize;
    std::size_t mainFirst, programmedCount, eepCount;
  };
  // Leaves 0x100 image bytes after a base offset of kNearEnd.
  constexpr std::uint32_t kNearEnd = kMainFlashImageSize - 0x100;
  // Example: "an offset near the end" asks for 0x20000 bytes from kNearEnd, and only 0x100 remain
  // in the image. "An offset past the end" sums nothing and so expects an empty span.
  const Case cases[] = {
      {"a length beyond the area", 0x20000, 0, 0xFFFFFFFF, 0x1000, 0, 0x20000, 0x1000},
      {"an area beyond the image", 0xFFFFFFFF, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0, kMainFlashImageSize, kEepImageSize},
      {"an offset near the end", 0x20000, kNearEnd, 0x20000, 0x1000, kNearEnd, 0x100, 0x1000},
      {"an offset past the end", 0x20000, kMainFlashImageSize, 0x20000, 0x1000, 0, 0, 0x1000},
      {"no data", 0x20000, 0, 0, 0x1000, 0, 0, 0x1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SelectedChip.MainSize = c.mainSize;
    SelectedChip.MainBaseOffset = c.base;
    ObjectState.MainDataLength = c.dataLength;
    SelectedChip.EepSize = c.eepSize;
    ComputeMainChecksum();
    EXPECT_EQ(ObjectState.MainSum, ReferenceSum(Main(c.mainFirst, c.programmedCount)));
    EXPECT_EQ(ObjectState.MainSum16, ReferenceChecksum16(Main(c.mainFirst, c.programmedCount)));
    // Clearing MainSum16 makes ShowReadMainChecksum prove that it computes the same range itself,
    // instead of passing on the value ComputeMainChecksum left.
    ObjectState.MainSum16 = 0;
    ShowReadMainChecksum();
    EXPECT_EQ(ObjectState.MainSum16, ReferenceChecksum16(Main(c.mainFirst, c.programmedCount)));
    ComputeEepChecksum();
    // The expected EEP count is the EEP size cut to kEepImageSize; the main-range inputs do not
    // affect it.
    EXPECT_EQ(ObjectState.EepSum, ReferenceSum(Eep(c.eepCount)));
  }
}

}  // namespace
