// The main window's settings collection, serial numbers and the three S/N
// check boxes.
#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>

#include "data/integer_text.h"
#include "data/program_state.h"
#include "data/serial_number.h"
#include "data/settings_collection.h"
#include "ui/handler_guard.h"
#include "ui/main_window.h"
#include "ui/radio_group.h"

// CheckBoxSN and CheckBoxCtrl use toggled, which Qt emits on every change of the checked state,
// including setChecked from ShowProjectSettings. ChkBoxSNDP uses clicked, which only user
// interaction emits.
void TGenMFrmARM::BindSettingsHandlers() {
  // The enabled states follow their box also when a project sets it.
  connect(CheckBoxSN, &QCheckBox::toggled, this, GuardedSlot(this, &TGenMFrmARM::CheckBoxSNClick));
  connect(CheckBoxCtrl, &QCheckBox::toggled, this, GuardedSlot(this, &TGenMFrmARM::CheckBoxCtrlClick));
  // Only the operator's click rewrites the number; a project writes its own text.
  connect(ChkBoxSNDP, &QCheckBox::clicked, this, GuardedSlot(this, &TGenMFrmARM::ChkBoxSNDPClick));
}

// Takes a snapshot of every settings control as it stands now. The raw edit texts go along
// unparsed, and the namespace-scope collector does the parsing and storing. The `::` is needed:
// without it, the call inside this member would find this member function again and recurse.
void TGenMFrmARM::CollectProgramSettings() {
  // Each text edit becomes a std::string through QString::toStdString, which converts to UTF-8.
  const auto text = [](const QLineEdit* edit) { return edit->text().toStdString(); };
  // C++20 designated initializers must follow the member order of TSettingsControls. A new field
  // has to go in its declared place, and a field left out keeps its default.
  const TSettingsControls controls{
      .RadioGroupPIF = RadioGroupPIF->ItemIndex(),
      .RadioGrpSpdF = RadioGrpSpdF->ItemIndex(),
      .ChkBoxRunSHT = ChkBoxRunSHT->isChecked(),
      .RadioGpVolt = RadioGpVolt->ItemIndex(),
      .ChkBoxBlkEr = ChkBoxBlkEr->isChecked(),
      .RadioGrpRST = RadioGrpRST->ItemIndex(),
      .CheckBoxRun = CheckBoxRun->isChecked(),
      .ChkBoxVDD = ChkBoxVDD->isChecked(),
      .CheckBoxOpt = CheckBoxOpt->isChecked(),
      .ChkBoxPrgEEP = ChkBoxPrgEEP->isChecked(),
      .ChkBoxCpErsM = ChkBoxCpErsM->isChecked(),
      .ChkBoxErsEEP = ChkBoxErsEEP->isChecked(),
      .ChkBoxAuto = ChkBoxAuto->isChecked(),
      .SpinEditIn = SpinEditIn->value(),
      .SpinEditOut = SpinEditOut->value(),
      .SpinEditVddTim = SpinEditVddTim->value(),
      .SpinEditPWDTim = SpinEditPWDTim->value(),
      .SpinEditRTM = SpinEditRTM->value(),
      .CheckBoxCtrl = CheckBoxCtrl->isChecked(),
      .CheckBoxSN = CheckBoxSN->isChecked(),
      .SNOrderChk = SNOrderChk->isChecked(),
      .ChkBoxPCSN = ChkBoxPCSN->isChecked(),
      .SpinEditNum = SpinEditNum->value(),
      .GainEdit = text(GainEdit),
      .SNEdit1 = text(SNEdit1),
      .AddrEdit = text(AddrEdit),
      .EditDevAdr = text(EditDevAdr),
  };
  ::CollectProgramSettings(controls);
}

// Online S/N needs both boxes checked. Unchecking CheckBoxSN also disables ChkBoxPCSN, but leaves
// its check mark, so the first test here is the one that turns online S/N off.
bool TGenMFrmARM::OnlineSerialNumbers() const { return CheckBoxSN->isChecked() && ChkBoxPCSN->isChecked(); }

// Without online S/N this returns true and PrepareSerialNumber is never called. With it, the
// preparation's result decides whether the command goes on.
bool TGenMFrmARM::PrepareSerialNumberWhenOnline() { return !OnlineSerialNumbers() || PrepareSerialNumber(); }

// Shows the stored ProgramSettings.SnValue, not the edit's text, in the format ChkBoxSNDP selects.
void TGenMFrmARM::ShowSerialNumber() {
  SNEdit1->setText(QString::fromStdString(SerialNumberText(ProgramSettings.SnValue, ChkBoxSNDP->isChecked())));
}

// The address, value, gain, order and online S/N controls are enabled or disabled together with
// CheckBoxSN.
void TGenMFrmARM::CheckBoxSNClick() {
  const bool on = CheckBoxSN->isChecked();
  for (QWidget* control : std::initializer_list<QWidget*>{AddrEdit, SNEdit1, GainEdit, SNOrderChk, ChkBoxPCSN})
    control->setEnabled(on);
}

// Takes the number from the edit's current text rather than from ProgramSettings.SnValue, so a
// value typed but not yet collected is rewritten in the newly chosen format.
void TGenMFrmARM::ChkBoxSNDPClick() {
  const std::uint32_t value = StrToInt32(SNEdit1->text().toStdString());
  SNEdit1->setText(QString::fromStdString(SerialNumberText(value, ChkBoxSNDP->isChecked())));
}

// The count limit spin box can be edited only while CheckBoxCtrl is checked.
void TGenMFrmARM::CheckBoxCtrlClick() { SpinEditNum->setEnabled(CheckBoxCtrl->isChecked()); }
