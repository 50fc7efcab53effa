// What the window's log memo holds and shows: its whole text, as the
// operator would copy it all, and where a line appears in sight.
#pragma once

#include <QPoint>
#include <QString>
#include <cstddef>
#include <optional>

#include "ui/log_memo.h"
#include "ui/main_window.h"

// The memo's lines, first to last, joined by line feeds.
inline QString MemoText(const TGenMFrmARM& window) {
  const TLogLineStore& lines = window.InfoMemo->Lines();
  QString text;
  for (std::size_t i = 0; i < lines.Count(); ++i) {
    if (i > 0) text += QLatin1Char('\n');
    text += QString::fromStdString(lines.Line(i));
  }
  return text;
}

// A point of the memo's viewport where the line is drawn; none while the
// line is out of sight.
inline std::optional<QPoint> PointOfLine(const TLogMemo& memo, std::size_t line) {
  for (int y = 0; y < memo.viewport()->height(); ++y) {
    const QPoint at(memo.viewport()->width() / 2, y);
    if (memo.LineAt(at) == line) return at;
  }
  return std::nullopt;
}
