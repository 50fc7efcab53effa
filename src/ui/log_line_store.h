// The log memo's lines, stored once and end to end: their text in one chain
// of small blocks and where each line ends. A line costs its text and eight
// bytes, and adding one never moves the lines before it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

class TLogLineStore {
 public:
  void Add(std::string_view line);
  void Clear();

  std::size_t Count() const { return ends_.size(); }
  bool Empty() const { return ends_.empty(); }
  // Line i (0 is the oldest), as it was added.
  std::string Line(std::size_t i) const;

 private:
  std::deque<char> text_;
  std::deque<std::uint64_t> ends_;  // offset in text_ behind each line
};
