/*
 * Implements IOperationViews for the operation core on top of the main window. Most calls forward
 * to the window's routine of the same name. The two option-byte calls go to the display of the
 * selected chip family, and the caption call sets InfoPanel directly. The constructor installs
 * this object with SetOperationViews.
 */
#include "ui/window_operation_views.h"

#include <QLabel>

#include "chips/option_displays.h"
#include "data/program_state.h"
#include "ui/main_window.h"

TWindowOperationViews::TWindowOperationViews(TGenMFrmARM& window) : window_(window) { SetOperationViews(this); }

TWindowOperationViews::~TWindowOperationViews() {
  // Clears the installation only while it still points here, so an object installed later is not
  // removed by this one's destruction.
  if (&OperationViews() == this) SetOperationViews(nullptr);
}

void TWindowOperationViews::ShowSerialNumber() { window_.ShowSerialNumber(); }
void TWindowOperationViews::ShowReadMainChecksum() { window_.ShowReadMainChecksum(); }
void TWindowOperationViews::FillHexViewer(std::uint32_t first, std::uint32_t last) {
  window_.FillHexViewer(first, last);
}
void TWindowOperationViews::ShowReadEepChecksum() { window_.ShowReadEepChecksum(); }
void TWindowOperationViews::FillEepViewer() { window_.FillEepViewer(); }

void TWindowOperationViews::ShowReadOption(int ch, std::size_t payloadLength) {
  // The family index is read at call time, so the chip selected when the reply arrives chooses the
  // display.
  ShowReadOptionForVendor(SelectedChip.ChipFamilyIndex, ch, payloadLength);
}

std::size_t TWindowOperationViews::ReadOptionBytes() { return ReadOptionBytesForVendor(SelectedChip.ChipFamilyIndex); }

void TWindowOperationViews::SetInfoPanelCaption(const std::string& text) {
  window_.InfoPanel->setText(QString::fromStdString(text));
}
