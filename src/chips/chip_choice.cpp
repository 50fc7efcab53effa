/*
 * Makes a row of a vendor's part list the selected chip; the row is checked first, so a row out of
 * range leaves every record as it was.
 */
#include "chips/chip_choice.h"

#include <string>

#include "chips/family_setters.h"
#include "chips/part_lists.h"
#include "data/job_generation.h"
#include "data/program_state.h"

bool AcceptChipChoice(std::uint8_t vendorIndex, std::size_t row) {
  const TPartList& list = PartListFor(vendorIndex);
  if (row >= list.Names.size()) return false;

  ObjectState.ObjectLoaded = 0;
  ObjectState.ChipSelected = 1;
  SelectedChip.ChipFamilyIndex = vendorIndex;
  SessionTexts.ChipName = std::string(list.Names[row]);
  SetChipParamsForVendor(vendorIndex, SessionTexts.ChipName, static_cast<std::uint8_t>(row));
  // These are read after the setter, so the lengths take whatever sizes the setter left in
  // SelectedChip.
  ObjectState.MainDataLength = SelectedChip.MainSize;
  ObjectState.EepDataLength = SelectedChip.EepSize;
  NoteJobChanged();
  return true;
}
