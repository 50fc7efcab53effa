// The log memo as the core sees it: every line goes to the end of the memo,
// which is never trimmed.
#pragma once

#include "data/operator_io.h"
#include "ui/log_memo.h"

class TInfoMemoLog final : public ILogMemo {
 public:
  explicit TInfoMemoLog(TLogMemo& memo) : memo_(memo) {}
  void AddLine(const std::string& line) override { memo_.AddText(line); }

 private:
  TLogMemo& memo_;
};
