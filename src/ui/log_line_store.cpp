/*
 * Keeps every added line end to end in one character chain and records the offset just past each
 * one, so line i runs from the previous line's end (zero for the first) to its own end; Clear
 * drops both.
 */
#include "ui/log_line_store.h"

void TLogLineStore::Add(std::string_view line) {
  text_.insert(text_.end(), line.begin(), line.end());
  ends_.push_back(text_.size());
}

void TLogLineStore::Clear() {
  text_ = {};
  ends_ = {};
}

std::string TLogLineStore::Line(std::size_t i) const {
  const std::uint64_t begin = i == 0 ? 0 : ends_[i - 1];
  const auto first = text_.begin() + static_cast<std::ptrdiff_t>(begin);
  return std::string(first, first + static_cast<std::ptrdiff_t>(ends_[i] - begin));
}
