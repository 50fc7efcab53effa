/*
 * Tests that the main window's settings controls reach the shared chip-control bytes and program
 * settings through CollectProgramSettings. They also check that a number field that fails to parse
 * raises EConvertError, that the serial-number boxes enable their controls and switch the number
 * between hex and decimal, and how the online serial number is prepared for the chips. Each test
 * changes a control and then collects again, so a check reads what the latest collection wrote
 * into the globals SelectedChip and ProgramSettings. WindowSerialNumberTest builds on the started
 * window with a pattern chip selected, a filled hex viewer and online numbering ticked.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <algorithm>
#include <functional>
#include <vector>

#include "data/integer_text.h"
#include "link/operation_views.h"
#include "started_window.h"
#include "ui/radio_group.h"

namespace {

using WindowSettingsTest = StartedWindowTest;

// The values a freshly started window collects; the cases in the next test change one control away
// from exactly these defaults.
TEST_F(WindowSettingsTest, TheLayoutsControlsCollectTheDefaultSettingsAndLogThem) {
  window->CollectProgramSettings();
  // A reference to the global, so the checks read what the collection just wrote.
  const TControlBytes& b = SelectedChip.ControlBytes;
  EXPECT_EQ(b.PifSpeedFlags, 0x00);
  EXPECT_EQ(b.VoltageFlags, 0x01);
  EXPECT_EQ(b.ResetPowerFlags, 0x00);
  EXPECT_EQ(b.ProgramStepFlags, 0x17);
  EXPECT_EQ(b.EraseFlags, 0x00);
  const TProgramSettings& s = ProgramSettings;
  EXPECT_EQ(s.AutoDetect, 0);
  EXPECT_EQ(s.ChipInTime, 17);
  EXPECT_EQ(s.ChipOutTime, 17);
  EXPECT_EQ(s.PowerUpTime, 10);
  EXPECT_EQ(s.PowerDownTime, 10);
  EXPECT_EQ(s.RunTime, 50);
  EXPECT_EQ(s.SnFlags, 0x04);
  EXPECT_EQ(s.SnSize, 4);
  EXPECT_EQ(s.SnGain, 1);
  EXPECT_EQ(s.SnValue, 0u);
  EXPECT_EQ(s.SnAddress, 0xFFF0u);
  EXPECT_EQ(s.DeviceAddress, 0);
  EXPECT_EQ(s.CountLimit, 0u);
  // No time prefix; the start-up length of 0x20000 shows five digits.
  EXPECT_EQ(Memo().back(), "> Chip Control Settting : 00,00,00, 00,00,20000, 00,01,00, 17,00,00, 00,00.");
}

// Each control reaches its own setting (the rules themselves are tested on
// the core's collection).
TEST_F(WindowSettingsTest, EachControlReachesItsSetting) {
  // Each case names the control for the failure trace, changes it on the window, reads back one
  // setting, and gives the value expected after the change.
  struct Case {
    const char* control;
    std::function<void(TGenMFrmARM&)> change;
    std::function<std::uint32_t()> setting;
    std::uint32_t expected;
  };
  // Reads SelectedChip.ControlBytes at call time, so a case sees the bytes of the latest
  // collection, not those present when the table was built.
  const auto bytes = [] { return SelectedChip.ControlBytes; };
  // Flag cases expect the default with the control's bits added or removed: ProgramStepFlags 0x17
  // becomes 0x57 with CheckBoxOpt and 0x3F with ChkBoxPrgEEP. SnFlags 0x04 becomes 0x44, 0x05, or
  // 0x00 when SNOrderChk is cleared. Spin values are scaled: 900 and 1200 collect as 30 and 40,
  // while 250, 300 and 1230 collect as 25, 30 and 123. Text fields accept "0x" and "$" hex
  // prefixes.
  const Case cases[] = {
      {"RadioGroupPIF", [](auto& w) { w.RadioGroupPIF->SetItemIndex(1); }, [&] { return bytes().PifSpeedFlags; }, 0x01},
      {"RadioGrpSpdF", [](auto& w) { w.RadioGrpSpdF->SetItemIndex(1); }, [&] { return bytes().PifSpeedFlags; }, 0x10},
      {"ChkBoxRunSHT", [](auto& w) { w.ChkBoxRunSHT->setChecked(true); }, [&] { return bytes().PifSpeedFlags; }, 0x20},
      {"RadioGpVolt", [](auto& w) { w.RadioGpVolt->SetItemIndex(0); }, [&] { return bytes().VoltageFlags; }, 0x00},
      {"ChkBoxBlkEr", [](auto& w) { w.ChkBoxBlkEr->setChecked(true); }, [&] { return bytes().VoltageFlags; }, 0x09},
      {"RadioGrpRST", [](auto& w) { w.RadioGrpRST->SetItemIndex(1); }, [&] { return bytes().ResetPowerFlags; }, 0x01},
      {"CheckBoxRun", [](auto& w) { w.CheckBoxRun->setChecked(true); }, [&] { return bytes().ResetPowerFlags; }, 0x04},
      {"ChkBoxVDD", [](auto& w) { w.ChkBoxVDD->setChecked(false); }, [&] { return bytes().ResetPowerFlags; }, 0x80},
      {"CheckBoxOpt", [](auto& w) { w.CheckBoxOpt->setChecked(true); }, [&] { return bytes().ProgramStepFlags; }, 0x57},
      {"ChkBoxPrgEEP", [](auto& w) { w.ChkBoxPrgEEP->setChecked(true); }, [&] { return bytes().ProgramStepFlags; },
       0x3F},
      {"ChkBoxCpErsM", [](auto& w) { w.ChkBoxCpErsM->setChecked(false); }, [&] { return bytes().EraseFlags; }, 0x01},
      {"ChkBoxErsEEP", [](auto& w) { w.ChkBoxErsEEP->setChecked(true); }, [&] { return bytes().EraseFlags; }, 0x02},
      {"ChkBoxAuto", [](auto& w) { w.ChkBoxAuto->setChecked(true); }, [] { return ProgramSettings.AutoDetect; }, 15},
      {"SpinEditIn", [](auto& w) { w.SpinEditIn->setValue(900); }, [] { return ProgramSettings.ChipInTime; }, 30},
      {"SpinEditOut", [](auto& w) { w.SpinEditOut->setValue(1200); }, [] { return ProgramSettings.ChipOutTime; }, 40},
      {"SpinEditVddTim", [](auto& w) { w.SpinEditVddTim->setValue(250); }, [] { return ProgramSettings.PowerUpTime; },
       25},
      {"SpinEditPWDTim", [](auto& w) { w.SpinEditPWDTim->setValue(300); },
       [] { return ProgramSettings.PowerDownTime; }, 30},
      {"SpinEditRTM", [](auto& w) { w.SpinEditRTM->setValue(1230); }, [] { return ProgramSettings.RunTime; }, 123},
      {"CheckBoxCtrl", [](auto& w) { w.CheckBoxCtrl->setChecked(true); }, [] { return ProgramSettings.SnFlags; }, 0x44},
      {"CheckBoxSN", [](auto& w) { w.CheckBoxSN->setChecked(true); }, [] { return ProgramSettings.SnFlags; }, 0x05},
      {"SNOrderChk", [](auto& w) { w.SNOrderChk->setChecked(false); }, [] { return ProgramSettings.SnFlags; }, 0x00},
      {"SpinEditNum", [](auto& w) { w.SpinEditNum->setValue(12345); }, [] { return ProgramSettings.CountLimit; },
       12345},
      {"GainEdit", [](auto& w) { w.GainEdit->setText("0x10"); }, [] { return ProgramSettings.SnGain; }, 16},
      {"SNEdit1", [](auto& w) { w.SNEdit1->setText("0x0000ABCD"); }, [] { return ProgramSettings.SnValue; }, 0xABCD},
      {"AddrEdit", [](auto& w) { w.AddrEdit->setText("$8001000"); }, [] { return ProgramSettings.SnAddress; },
       0x08001000},
      {"EditDevAdr", [](auto& w) { w.EditDevAdr->setText("0x5A"); }, [] { return ProgramSettings.DeviceAddress; },
       0x5A},
  };
  // ASSERT_NE on the value before the change makes sure no case can pass without its control
  // having an effect.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    // Collecting first makes `before` reflect the window's defaults rather than whatever the
    // globals held from an earlier test.
    window->CollectProgramSettings();
    const std::uint32_t before = c.setting();
    ASSERT_NE(before, c.expected);
    c.change(*window);
    window->CollectProgramSettings();
    EXPECT_EQ(c.setting(), c.expected);
    // Without the restart, a previous change would stay set; the two PifSpeedFlags cases, for
    // instance, would combine 0x01 and 0x10.
    StartAgain();  // the next control from the window's defaults
  }
}

// Called directly, the collection throws on "12a" and leaves the memo as it was. Reached through a
// control's handler, the same text ends as one prompt box and the window carries on.
TEST_F(WindowSettingsTest, ANumberFieldThatIsNoIntegerRaisesTheErrorThatTheHandlerShows) {
  window->SNEdit1->setText("12a");
  const QString memo = MemoText(*window);
  EXPECT_THROW(window->CollectProgramSettings(), EConvertError);
  // The throw by itself writes nothing to the log.
  EXPECT_EQ(MemoText(*window), memo);
  // Through a bound handler the text reaches one box and the window goes on.
  window->ChkBoxSNDP->click();
  // The box quotes the rejected text, and the edit keeps what was typed.
  EXPECT_EQ(prompts.Shown, std::vector<std::string>{"'12a' is not a valid integer value"});
  EXPECT_EQ(window->SNEdit1->text(), "12a");
}

// The five serial-number controls start disabled and follow CheckBoxSN's state, whether it changes
// by a click or by setChecked; SpinEditNum follows CheckBoxCtrl the same way.
TEST_F(WindowSettingsTest, TheSnBoxesEnableTheirControlsAndSwitchTheDisplay) {
  QWidget* const snControls[] = {window->AddrEdit, window->SNEdit1, window->GainEdit, window->SNOrderChk,
                                 window->ChkBoxPCSN};
  for (QWidget* control : snControls) EXPECT_FALSE(control->isEnabled());
  window->CheckBoxSN->click();
  for (QWidget* control : snControls) EXPECT_TRUE(control->isEnabled());
  window->CheckBoxSN->setChecked(false);  // as a project does
  for (QWidget* control : snControls) EXPECT_FALSE(control->isEnabled());

  EXPECT_FALSE(window->SpinEditNum->isEnabled());
  window->CheckBoxCtrl->click();
  EXPECT_TRUE(window->SpinEditNum->isEnabled());
  window->CheckBoxCtrl->setChecked(false);
  EXPECT_FALSE(window->SpinEditNum->isEnabled());

  // Each click on ChkBoxSNDP rewrites SNEdit1 in the other base: 0xFFFFFFFF shows as 4294967295
  // and returns as eight hex digits, and "$2A" is read as hex and shows as 42.
  window->SNEdit1->setText("0xFFFFFFFF");
  window->ChkBoxSNDP->click();
  EXPECT_EQ(window->SNEdit1->text(), "4294967295");
  window->ChkBoxSNDP->click();
  EXPECT_EQ(window->SNEdit1->text(), "0xFFFFFFFF");
  window->SNEdit1->setText("$2A");
  window->ChkBoxSNDP->click();
  EXPECT_EQ(window->SNEdit1->text(), "42");
  // None of these switches raises a prompt.
  EXPECT_TRUE(prompts.Shown.empty());
}

// The fixture for the online serial-number tests: a pattern chip, the viewer filled over its whole
// data, serial numbers and online numbering ticked, and the number set to 0x12345678.
class WindowSerialNumberTest : public WindowSettingsTest {
 protected:
  void SetUp() override {
    WindowSettingsTest::SetUp();
    SelectPatternChip();
    // 0x1300 data bytes at 16 per row give the 0x130 rows checked later.
    window->FillHexViewer(0, ObjectState.MainDataLength - 1);  // 0x130 rows
    window->CheckBoxSN->click();
    // CheckBoxSN comes first because ChkBoxPCSN stays disabled until it is ticked, and a click on
    // a disabled button does nothing.
    window->ChkBoxPCSN->click();
    window->SNEdit1->setText("0x12345678");
  }
};

// The number goes only into what the chips are sent: the image, the viewer
// and the data length keep the file's.
TEST_F(WindowSerialNumberTest, TheNumberIsGivenToTheChipsAndTheViewerKeepsTheFilesData) {
  // The four bytes land at image offsets 0xFFFE to 0x10001: inside the main flash, past the file's
  // 0x1300 data bytes.
  window->AddrEdit->setText("0x0800FFFE");
  window->CollectProgramSettings();
  EXPECT_EQ(ProgramSettings.SnOnline, 1);
  // Saved so the test can show that preparing leaves the image bytes as they were.
  const std::uint8_t before[4] = {MemoryImages.MainFlashImage[0xFFFE], MemoryImages.MainFlashImage[0xFFFF],
                                  MemoryImages.MainFlashImage[0x10000], MemoryImages.MainFlashImage[0x10001]};
  // Counts dataChanged on the viewer's model; zero afterwards means the viewer was not updated
  // with the number.
  QSignalSpy changed(&HexCells(), &QAbstractItemModel::dataChanged);
  ASSERT_TRUE(window->PrepareSerialNumberWhenOnline());
  const TSerialNumberBytes& number = ObjectState.OnlineSerialNumber;
  // First is the offset into the main flash, 0x0800FFFE less 0x08000000. The bytes are stored most
  // significant first, so 0x12345678 gives 12 34 56 78.
  EXPECT_EQ(number.First, 0xFFFEu);
  EXPECT_EQ(std::vector<std::uint8_t>(number.Bytes, number.Bytes + number.Size),
            (std::vector<std::uint8_t>{0x12, 0x34, 0x56, 0x78}));
  EXPECT_TRUE(std::equal(before, before + 4, MemoryImages.MainFlashImage + 0xFFFE));
  EXPECT_EQ(HexCells().rowCount(), 0x130);
  EXPECT_EQ(changed.size(), 0);
  // The data length stays at the file's 0x1300 even though the number lies beyond it.
  EXPECT_EQ(ObjectState.MainDataLength, 0x1300u);
  EXPECT_TRUE(prompts.Shown.empty());
}

// 0x0801FFFE plus four bytes runs past 0x0801FFFF, so preparing fails with a box, stores no number
// and stops the command.
TEST_F(WindowSerialNumberTest, ANumberOutsideTheMainAreaIsNotGivenAndStopsTheCommand) {
  window->AddrEdit->setText("0x0801FFFE");
  window->CollectProgramSettings();
  EXPECT_FALSE(window->PrepareSerialNumberWhenOnline());
  EXPECT_EQ(prompts.Shown, std::vector<std::string>{"S/N Address 0x0801FFFE (4 Bytes) is out of Main Flash "
                                                    "0x08000000 - 0x0801FFFF, no chip is programmed!"});
  EXPECT_EQ(ObjectState.OnlineSerialNumber.Size, 0);
}

// A second click clears ChkBoxPCSN, so SnOnline collects as 0 and preparing succeeds without a
// number, whatever the address.
TEST_F(WindowSerialNumberTest, WithoutOnlineSnNoNumberIsGivenAndTheCommandGoesOn) {
  window->ChkBoxPCSN->click();
  window->AddrEdit->setText("0x08000000");
  window->CollectProgramSettings();
  EXPECT_EQ(ProgramSettings.SnOnline, 0);
  EXPECT_TRUE(window->PrepareSerialNumberWhenOnline());
  EXPECT_EQ(ObjectState.OnlineSerialNumber.Size, 0);
  EXPECT_TRUE(prompts.Shown.empty());
}

// The number an advance moved on to shows as "S/N Decimal Display" says,
// and the next collection reads it back.
TEST_F(WindowSerialNumberTest, TheAdvancedNumberShowsAsTheDisplayBoxSaysAndIsCollectedBack) {
  // Each case has the operation views show SnValue with the display box in the given state, then
  // zeroes SnValue and collects. The value read back can only come from the edit's text: hex shows
  // eight digits, and decimal covers the largest 32-bit value.
  struct Case {
    bool decimal;
    std::uint32_t value;
    const char* shown;
  };
  const Case cases[] = {{false, 0x100, "0x00000100"}, {true, 0xFFFFFFFF, "4294967295"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    window->ChkBoxSNDP->setChecked(c.decimal);
    ProgramSettings.SnValue = c.value;
    OperationViews().ShowSerialNumber();
    EXPECT_EQ(window->SNEdit1->text(), c.shown);
    ProgramSettings.SnValue = 0;
    window->CollectProgramSettings();
    EXPECT_EQ(ProgramSettings.SnValue, c.value);
  }
}

}  // namespace
