// The window's log memo: a read-only view of the log's lines, one row each,
// all rows as high as one line of text. It keeps the lines in a compact
// store and draws only the rows in sight, so a line costs little memory and
// adding one costs the same however long the log has grown. Rows are
// selected with the mouse (a click, a drag, Shift+click), Ctrl+A selects all
// and Ctrl+C copies the selected lines. While the newest line is in sight,
// each new line is scrolled into sight.
#pragma once

#include <QAbstractScrollArea>
#include <QStaticText>
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>

#include "ui/log_line_store.h"

class TLogMemo : public QAbstractScrollArea {
 public:
  explicit TLogMemo(QWidget* parent = nullptr);

  // One logged text: a line, or several where it holds line breaks.
  void AddText(const std::string& text);
  void Clear();
  // The selected lines, one per line, to the clipboard; nothing when none is.
  void CopySelection() const;

  const TLogLineStore& Lines() const { return lines_; }
  // The line drawn at a point of the viewport, if any.
  std::optional<std::size_t> LineAt(const QPoint& at) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int RowHeight() const;
  // Rows that fit whole in the viewport, at least one.
  int WholeRows() const;
  void UpdateScrollRanges();
  // The line laid out for drawing; kept while its row is in sight, so that
  // a scroll by a line lays out only the line that comes into sight.
  const QStaticText& ShownText(std::size_t line);
  void ForgetRowsOutOfSight();
  // Selects from the anchor to the line at the point (the nearest line when
  // the point is above or below them all).
  void SelectTo(const QPoint& at, bool keepAnchor);

  TLogLineStore lines_;
  std::unordered_map<std::size_t, QStaticText> shown_;
  std::size_t anchor_ = 0, active_ = 0;  // the selection's ends, in either order
  bool selected_ = false;
  int widest_ = 0;  // the widest line drawn so far, for the horizontal range
};
