// The window's log memo over a long run: every line the program logs stays
// in the memo, in order, and can be scrolled into sight; the log file that
// the close writes holds them all; and the operator selects lines with the
// mouse and copies them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/log_lines.h"
#include "started_window.h"
#include "ui/startup_forms.h"

namespace {

constexpr int kLines = 20000;  // far more than the memo shows at once

std::string Lines(const std::vector<std::string>& lines, const char* end) {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

class LogMemoTest : public WindowTest {};

TEST_F(LogMemoTest, EveryLineStaysInTheMemoInSightOnScrollingAndInTheLogFile) {
  const std::string log = Folder() + "shift.log";
  std::ofstream(Folder() + "DivAriR.cfg", std::ios::binary)
      << "[ConfigLog]\r\nEnLog\r\nCustomer\r\nCusDef1\r\nSpcFile=" << log << "\r\n[EndCfg]\r\n";
  TStartupForms forms(Startup());
  TGenMFrmARM& window = *forms.GenMFrmARM;
  window.show();
  window.Timer2->stop();  // no search: only these lines are logged

  std::vector<std::string> expected = {
      "> 09:05:07 Hello Velmot200IND User! ------ ",
      "> 09:05:07 File \"" + Folder() + "VelmotIND.FWR\" not found, Please confirm!",
  };
  for (int n = 0; n < kLines; ++n) {
    const std::string message = "Chip " + std::to_string(n) + " Main Flash Programming Success!";
    LogChannelMessage(message, n % kProgrammerMax);
    expected.push_back("> 09:05:07 C" + std::to_string(n % kProgrammerMax + 1) + " : " + message);
  }
  // A text with line breaks in it is as many lines; a byte that is no UTF-8
  // is shown and written as the replacement character.
  AddLog("a name\r\nwith\nbreaks");
  AddLog("a \xff byte");
  expected.insert(expected.end(), {"> 09:05:07 a name", "with", "breaks", "> 09:05:07 a \xEF\xBF\xBD byte"});
  QCoreApplication::processEvents();

  TLogMemo& memo = *window.InfoMemo;
  ASSERT_EQ(MemoText(window), QString::fromStdString(Lines(expected, "\n")).chopped(1));
  const std::size_t last = expected.size() - 1;
  EXPECT_TRUE(PointOfLine(memo, last)) << "the newest line is in sight";
  EXPECT_FALSE(PointOfLine(memo, 0));
  QTest::keyClick(&memo, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_TRUE(PointOfLine(memo, 0)) << "the first line is in sight at the top";
  EXPECT_FALSE(PointOfLine(memo, last));
  QTest::keyClick(&memo, Qt::Key_End, Qt::ControlModifier);
  EXPECT_TRUE(PointOfLine(memo, last));

  window.close();
  std::ifstream in(log, std::ios::binary);
  const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_TRUE(written == Lines(expected, "\r\n")) << "the log file differs from the lines logged";
}

TEST_F(LogMemoTest, TheOperatorSelectsLinesWithTheMouseAndCopiesThem) {
  StartWindow();
  window->Timer2->stop();
  for (int n = 1; n <= 5; ++n) window->AddLog("line " + std::to_string(n));
  TLogMemo& memo = *window->InfoMemo;
  const auto click = [&](std::size_t line, Qt::KeyboardModifiers modifiers = {}) {
    const std::optional<QPoint> at = PointOfLine(memo, line);
    ASSERT_TRUE(at) << line;
    QTest::mouseClick(memo.viewport(), Qt::LeftButton, modifiers, *at);
  };
  QApplication::clipboard()->clear();

  click(5);
  click(3, Qt::ShiftModifier);  // rows 3 to 5 ("line 2" to "line 4"), from the bottom up
  QTest::keyClick(&memo, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "> 09:05:07 line 2\n> 09:05:07 line 3\n> 09:05:07 line 4");

  const std::optional<QPoint> from = PointOfLine(memo, 0), to = PointOfLine(memo, 1);
  ASSERT_TRUE(from && to);
  QTest::mousePress(memo.viewport(), Qt::LeftButton, {}, *from);
  QMouseEvent drag(QEvent::MouseMove, *to, memo.viewport()->mapToGlobal(*to), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(memo.viewport(), &drag);
  QTest::mouseRelease(memo.viewport(), Qt::LeftButton, {}, *to);
  window->findChild<QAction*>("CopytoCli1")->trigger();
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
            "> 09:05:07 Hello Velmot200IND User! ------ \n> 09:05:07 File \"" + Folder() +
                "VelmotIND.FWR\" not found, Please confirm!");
}

}  // namespace
