/*
 * Splits each logged text into lines kept in a TLogLineStore, and draws them as equal-height rows.
 * The vertical bar's value is the index of the top row in sight, and its range is counted in rows,
 * not pixels. paintEvent lays out only the rows that meet the region to redraw, caching each
 * layout in shown_ by line index. ForgetRowsOutOfSight drops layouts after every paint, so the
 * cache holds about a screenful. The selection is the pair anchor_/active_, set by the mouse and
 * the keyboard, and CopySelection reads it. widest_ only grows as wider lines are drawn, and a
 * queued UpdateScrollRanges widens the horizontal range.
 */
#include "ui/log_memo.h"

#include <QApplication>
#include <QByteArrayView>
#include <QClipboard>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <climits>
#include <cmath>
#include <string_view>

namespace {

constexpr int kMargin = 4;  // around the lines, as a text document's margin

// Calls add with each line of text, broken at CR LF, LF or CR; a text that
// ends with a break ends with an empty line.
template <typename Add>
void ForEachLine(std::string_view text, Add add) {
  for (;;) {
    const std::size_t end = text.find_first_of("\r\n");
    add(text.substr(0, end));
    if (end == std::string_view::npos) return;
    // A CR LF pair counts as one break, and a lone CR or LF as one; "a\r\nb\n" gives "a", "b" and
    // then an empty last line.
    const std::size_t next = text.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1;
    text.remove_prefix(next);
  }
}

// Setting a page step draws the bar again, even when it is the same step.
void SetPageStep(QScrollBar& bar, int step) {
  if (bar.pageStep() != step) bar.setPageStep(step);
}

}  // namespace

TLogMemo::TLogMemo(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  // With no lines yet the range is 0..0, so the value equals the maximum and the first added lines
  // keep the newest in sight.
  UpdateScrollRanges();
}

void TLogMemo::AddText(const std::string& text) {
  // A text that is not UTF-8 is kept as it is shown, each faulty byte
  // replaced.
  const bool utf8 = QByteArrayView(text.data(), static_cast<qsizetype>(text.size())).isValidUtf8();
  // QString::fromStdString decodes as UTF-8, replacing bad sequences, and toStdString encodes the
  // result as valid UTF-8; for valid text no copy is made.
  const std::string repaired = utf8 ? std::string() : QString::fromStdString(text).toStdString();
  // Index of the first new line, used below to find the first pixel row that needs redrawing.
  const std::size_t first = lines_.Count();
  ForEachLine(utf8 ? text : repaired, [this](std::string_view line) { lines_.Add(line); });
  // A scroll to the newest line draws all rows again; else only new rows in
  // sight are drawn.
  UpdateScrollRanges();
  // Viewport y of the first new row: with first 50, bar value 40 and rows 16 high, top is 4 +
  // 10*16 = 164. A jump to the newest line is redrawn in full by scrollContentsBy instead.
  const long long top = kMargin + (static_cast<long long>(first) - verticalScrollBar()->value()) * RowHeight();
  // New rows below the viewport are not in sight, so nothing is redrawn.
  if (top < viewport()->height()) {
    const int y = static_cast<int>(std::max(0LL, top));
    viewport()->update(0, y, viewport()->width(), viewport()->height() - y);
  }
}

// Cached layouts and the selection name line indexes that no longer exist, so they go too; zeroing
// widest_ lets the horizontal range shrink.
void TLogMemo::Clear() {
  lines_.Clear();
  shown_.clear();
  selected_ = false;
  anchor_ = active_ = 0;
  widest_ = 0;
  UpdateScrollRanges();
  viewport()->update();
}

void TLogMemo::CopySelection() const {
  if (!selected_) return;
  const auto [low, high] = std::minmax(anchor_, active_);
  QString text;
  for (std::size_t i = low; i <= high; ++i) {
    if (i > low) text += QLatin1Char('\n');
    text += QString::fromStdString(lines_.Line(i));
  }
  QApplication::clipboard()->setText(text);
}

std::optional<std::size_t> TLogMemo::LineAt(const QPoint& at) const {
  if (at.y() < kMargin) return std::nullopt;
  const std::size_t line = static_cast<std::size_t>(verticalScrollBar()->value()) +
                           static_cast<std::size_t>((at.y() - kMargin) / RowHeight());
  if (line >= lines_.Count()) return std::nullopt;
  return line;
}

// At least one pixel, so the divisions by the row height never divide by zero.
int TLogMemo::RowHeight() const { return std::max(1, fontMetrics().lineSpacing()); }

int TLogMemo::WholeRows() const { return std::max(1, (viewport()->height() - kMargin) / RowHeight()); }

// Keeps the newest line in sight when it was.
void TLogMemo::UpdateScrollRanges() {
  QScrollBar* bar = verticalScrollBar();
  // Read before setRange, which may clamp the value and lose whether the last row was in sight.
  const bool newestInSight = bar->value() == bar->maximum();
  const int rows = WholeRows();
  const int count = static_cast<int>(std::min<std::size_t>(lines_.Count(), INT_MAX));
  // The top row can go at most to count - rows, so the last line sits at the bottom: 100 lines and
  // 20 whole rows give 0..80.
  bar->setRange(0, std::max(0, count - rows));
  SetPageStep(*bar, rows);
  if (newestInSight) bar->setValue(bar->maximum());
  const int width = viewport()->width();
  // This range is in pixels: the widest line plus both margins, less the viewport's width.
  horizontalScrollBar()->setRange(0, std::max(0, widest_ + 2 * kMargin - width));
  SetPageStep(*horizontalScrollBar(), width);
}

void TLogMemo::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const int height = RowHeight();
  const int x = kMargin - horizontalScrollBar()->value();
  const auto [low, high] = std::minmax(anchor_, active_);
  int widest = widest_;
  // The rows that meet the region to draw.
  const QRect region = event->rect();
  // Whole rows above the region to redraw are skipped: region top 100 with rows 16 high skips
  // (100-4)/16 = 6 rows and starts drawing at y 100.
  const int skipped = std::max(0, (region.top() - kMargin) / height);
  std::size_t line = static_cast<std::size_t>(verticalScrollBar()->value()) + static_cast<std::size_t>(skipped);
  for (int y = kMargin + skipped * height; line < lines_.Count() && y <= region.bottom(); ++line, y += height) {
    const QStaticText& text = ShownText(line);
    const bool selected = selected_ && line >= low && line <= high;
    if (selected) painter.fillRect(0, y, viewport()->width(), height, palette().highlight());
    painter.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter.drawStaticText(x, y, text);
    // Only drawn lines are measured, so widest grows as wider lines come into sight.
    widest = std::max(widest, static_cast<int>(std::ceil(text.size().width())));
  }
  ForgetRowsOutOfSight();
  // A scroll bar that appears changes the viewport: not while it paints.
  if (widest > widest_) {
    widest_ = widest;
    // Queued, so the range change and any resulting viewport resize run after this paint returns.
    QMetaObject::invokeMethod(
        this, [this] { UpdateScrollRanges(); }, Qt::QueuedConnection);
  }
}

const QStaticText& TLogMemo::ShownText(std::size_t line) {
  // try_emplace inserts an empty layout only when the line has none, and added says it must still
  // be laid out.
  const auto [at, added] = shown_.try_emplace(line);
  if (added) {
    // Plain text, so log lines that look like markup are drawn as written.
    at->second.setTextFormat(Qt::PlainText);
    at->second.setText(QString::fromStdString(lines_.Line(line)));
    // Laid out once with the widget's current font; later paints reuse it until the row leaves
    // sight.
    at->second.prepare(QTransform(), font());
  }
  return at->second;
}

void TLogMemo::ForgetRowsOutOfSight() {
  const std::size_t first = static_cast<std::size_t>(verticalScrollBar()->value());
  // One row past the whole rows, for the partly visible row at the bottom.
  const std::size_t end = first + static_cast<std::size_t>(WholeRows()) + 1;
  std::erase_if(shown_, [&](const auto& row) { return row.first < first || row.first >= end; });
}

void TLogMemo::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollRanges();
}

// Drawn again at the next paint, however many lines came and scrolled.
void TLogMemo::scrollContentsBy(int, int) { viewport()->update(); }

void TLogMemo::SelectTo(const QPoint& at, bool keepAnchor) {
  if (lines_.Empty()) return;
  QScrollBar* bar = verticalScrollBar();
  // Rows above the first in sight count from -1 up.
  const int y = at.y() - kMargin;
  // Floor division for points above the first row: with rows 16 high, y -1 to -16 gives row -1 and
  // y -17 gives row -2.
  const long long row = y >= 0 ? y / RowHeight() : -1 - (-y - 1) / RowHeight();
  const long long last = static_cast<long long>(lines_.Count()) - 1;
  // Clamped to the existing lines, so dragging above or below them selects the first or last.
  active_ = static_cast<std::size_t>(std::clamp(bar->value() + row, 0LL, last));
  if (!keepAnchor) anchor_ = active_;
  selected_ = true;
  const int active = static_cast<int>(std::min<std::size_t>(active_, INT_MAX));
  // Scrolls just enough to bring the active line in sight, as the top row when above or as the
  // bottom whole row when below; dragging past an edge scrolls the list.
  if (active < bar->value()) bar->setValue(active);
  if (active >= bar->value() + WholeRows()) bar->setValue(active - WholeRows() + 1);
  viewport()->update();
}

void TLogMemo::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
  // Shift extends only an existing selection; otherwise the click sets both ends to the clicked
  // line.
  SelectTo(event->position().toPoint(), selected_ && event->modifiers().testFlag(Qt::ShiftModifier));
}

void TLogMemo::mouseMoveEvent(QMouseEvent* event) {
  // A drag keeps the anchor from the press and moves only the active end.
  if (event->buttons().testFlag(Qt::LeftButton)) SelectTo(event->position().toPoint(), true);
}

void TLogMemo::keyPressEvent(QKeyEvent* event) {
  QScrollBar* bar = verticalScrollBar();
  if (event->matches(QKeySequence::Copy)) {
    CopySelection();
  } else if (event->matches(QKeySequence::SelectAll)) {
    // With no lines, Count() - 1 would wrap around, so select-all does nothing.
    if (lines_.Empty()) return;
    anchor_ = 0;
    active_ = lines_.Count() - 1;
    selected_ = true;
    viewport()->update();
  } else if (event->matches(QKeySequence::MoveToStartOfDocument) || event->key() == Qt::Key_Home) {
    bar->setValue(bar->minimum());
  } else if (event->matches(QKeySequence::MoveToEndOfDocument) || event->key() == Qt::Key_End) {
    bar->setValue(bar->maximum());
  } else {
    // Other keys, such as the arrows and page keys, go to the scroll area, which moves the bars.
    QAbstractScrollArea::keyPressEvent(event);
  }
}
