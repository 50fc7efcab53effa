// What the window's log costs per line: lines of the programmers, about 45
// characters each, go through the log path of the operation path
// (LogChannelMessage into the shown main window, offscreen). Prints, after
// 10,000 and after 300,000 lines, the growth of the resident size per line
// (and what it is beyond the line's own text) and the time per line of the
// last 10,000 lines, each followed by the event loop as a port event would
// be, so that the memo scrolls and paints as it does for a line that comes
// alone, and of the lines before them with the event loop once per 1,000
// lines; then how long the close takes to write the log file. Nothing
// asserts on the figures.
//   log_memo_bench [lines]
#include <malloc.h>
#include <unistd.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "data/log_lines.h"
#include "data/program_state.h"
#include "ui/startup_forms.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr long kFirstMark = 10'000;
constexpr long kWindow = 10'000;    // lines timed at each mark, each with the event loop after it
constexpr long kFillBatch = 1'000;  // lines per event loop before them

// What a unit in stand-alone programming reports for its chips.
constexpr std::array<const char*, 6> kMessages = {
    "Initial Programming Interface ....",
    "Do Main Flash Programming....",
    "Do Main Flash Verification....",
    "Progrmming Completed : Successed !",
    "OK=12, NG=1.",
    "Main Flash Programming Success!",
};

long ResidentBytes() {
  malloc_trim(0);  // what the heap holds free is no part of the log
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct TMark {
  long Lines;
  long Resident;
  double TextBytes;  // the lines' own text, in UTF-8
  double LastWindowSeconds;
};

// Line n of the run, of programmer n mod 10; returns its length.
std::size_t AddOneLine(long n) {
  const char* message = kMessages[static_cast<std::size_t>(n) % kMessages.size()];
  const int ch = static_cast<int>(n % kProgrammerMax);
  LogChannelMessage(message, ch);
  return std::strlen("> hh:mm:ss C : ") + std::to_string(ch + 1).size() + std::strlen(message);
}

void Print(const TMark& mark, long base) {
  const double perLine = static_cast<double>(mark.Resident - base) / static_cast<double>(mark.Lines);
  const double text = mark.TextBytes / static_cast<double>(mark.Lines);
  std::printf("%9ld lines: resident %7.1f bytes/line (text %4.1f, beyond it %7.1f); last %ld lines %6.2f us/line\n",
              mark.Lines, perLine, text, perLine - text, kWindow, mark.LastWindowSeconds / kWindow * 1e6);
}

}  // namespace

int main(int argc, char** argv) {
  const long total = argc > 1 ? std::atol(argv[1]) : 300'000;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir folder;
  const std::string dir = folder.path().toStdString() + "/";
  // The log goes to a file of the folder when the window closes.
  std::ofstream(dir + "DivAriR.cfg") << "[ConfigLog]\r\nEnLog\r\nCustomer\r\nCusDef0\r\nSpcFile=" << dir
                                     << "bench.log\r\n[EndCfg]\r\n";
  ResetProgramState();
  long lines = 0;
  {
    // No serial ports: nothing of the machine's is touched.
    TStartupForms forms(TWindowStartup{dir, {}, {dir + "sys", dir + "dev"}});
    TGenMFrmARM& window = *forms.GenMFrmARM;
    window.show();
    window.Timer2->stop();  // no search: only the log works
    QCoreApplication::processEvents();

    const long base = ResidentBytes();
    double text = 0;
    for (long mark : {kFirstMark, total}) {
      if (mark <= lines) continue;
      // Up to the timed lines the event loop runs once per batch, as when
      // lines come faster than the window paints.
      const long batchFrom = lines;
      const Clock::time_point batchStart = Clock::now();
      for (; lines < mark - kWindow; ++lines) {
        text += static_cast<double>(AddOneLine(lines));
        if (lines % kFillBatch == 0) QCoreApplication::processEvents();
      }
      const double batched = Seconds(Clock::now() - batchStart);
      const Clock::time_point windowStart = Clock::now();
      for (; lines < mark; ++lines) {
        text += static_cast<double>(AddOneLine(lines));
        QCoreApplication::processEvents();  // as after a port event
      }
      const double last = Seconds(Clock::now() - windowStart);
      Print({lines, ResidentBytes(), text, last}, base);
      if (lines - kWindow > batchFrom)
        std::printf("%9s lines %ld to %ld, event loop every %ld: %6.2f us/line\n", "", batchFrom + 1, lines - kWindow,
                    kFillBatch, batched / static_cast<double>(lines - kWindow - batchFrom) * 1e6);
    }
    const Clock::time_point closing = Clock::now();
    window.close();
    std::printf("close with %ld lines, log file written: %.3f s\n", lines, Seconds(Clock::now() - closing));
  }
  std::ifstream written(dir + "bench.log", std::ios::binary | std::ios::ate);
  std::printf("log file: %lld bytes\n", static_cast<long long>(written.tellg()));
  return 0;
}
