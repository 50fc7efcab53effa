/*
 * Runs a simulated unit behind a pseudo-terminal. The constructor opens the master side and keeps
 * the slave side open itself, then starts a thread that polls three things: the master, an eventfd
 * used to wake it, and an inotify watch that counts opens and closes of the slave. Incoming bytes
 * pass through a frame splitter into the Unit, and its replies are cut into timed chunks and
 * queued. The thread writes the head of the queue once it is due and the simulated line is free.
 * State that the thread and callers share sits behind mutex_, and callers that add output call
 * Wake so the poll picks up the new deadline. UnitGroup owns several units and writes their slave
 * paths into a connection settings file.
 */
#include "sim_pty.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace sim {

namespace {

// Paced output goes out in slices this long (about 1.4 ms at the real line
// speed), so a paced reply arrives spread out as it would from a unit.
constexpr std::size_t kPaceSlice = 128;
// How far behind its schedule the output line may fall and still be treated as busy by
// WriteOutput; past that, the next slice is timed from now.
constexpr auto kPaceLateness = std::chrono::milliseconds(2);

// Closes an open descriptor and sets it to -1, so a second call on the same variable does nothing.
void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

PtyUnit::PtyUnit(UnitSettings settings) : unit_(std::move(settings)) {
  // Reads errno before the closes can change it, releases the descriptors opened so far, then
  // throws; the thread is started only after every step has succeeded.
  const auto fail = [this](const char* what) {
    const int error = errno;
    CloseFd(watch_);
    CloseFd(wake_);
    CloseFd(slave_);
    CloseFd(master_);
    throw std::system_error(error, std::generic_category(), what);
  };
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0) fail("posix_openpt");
  // Both calls are needed before the slave side can be opened.
  if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0) fail("grantpt/unlockpt");
  char name[128];
  if (::ptsname_r(master_, name, sizeof name) != 0) fail("ptsname_r");
  path_ = name;
  // Raw on this side so every byte passes unchanged; the program sets its
  // own line settings when it opens the slave.
  termios settingsRaw{};
  if (::tcgetattr(master_, &settingsRaw) != 0) fail("tcgetattr");
  ::cfmakeraw(&settingsRaw);
  if (::tcsetattr(master_, TCSANOW, &settingsRaw) != 0) fail("tcsetattr");
  // A non-blocking master lets the read and write loops in ReadInput and WriteOutput stop on
  // EAGAIN instead of stalling the thread.
  if (::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK) != 0) fail("fcntl");
  // This descriptor keeps a slave open between the program's own opens; it is opened before the
  // inotify watch exists, so it is not counted among listeners. CountListeners also uses it to
  // clear the exclusive flag and flush input.
  slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ < 0) fail("open pty slave");
  wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake_ < 0) fail("eventfd");
  watch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  // Without inotify, listeners_ is never counted; WriteOutput then writes whether or not a program
  // has the port open.
  if (watch_ >= 0 && ::inotify_add_watch(watch_, name, IN_OPEN | IN_CLOSE) < 0) CloseFd(watch_);
  thread_ = std::thread(&PtyUnit::Run, this);
}

PtyUnit::~PtyUnit() { Close(); }

// Stops and joins the thread before closing the descriptors it polls; closing the master hangs up
// the program's side. On a second call the thread is no longer joinable and the descriptors are
// -1, so nothing more happens.
void PtyUnit::Close() {
  if (thread_.joinable()) {
    stop_ = true;
    Wake();
    thread_.join();
  }
  CloseFd(master_);
  CloseFd(slave_);
  CloseFd(wake_);
  CloseFd(watch_);
}

// The change runs under the lock, so the thread never reads settings while they are half changed.
void PtyUnit::Update(const std::function<void(UnitSettings&)>& change) {
  std::lock_guard lock(mutex_);
  change(unit_.settings);
}

std::vector<PacketRecord> PtyUnit::Received() const {
  std::lock_guard lock(mutex_);
  return unit_.records;
}

std::size_t PtyUnit::ReceivedCount() const {
  std::lock_guard lock(mutex_);
  return unit_.records.size();
}

// ReadInput notifies recorded_ after adding records. The predicate handles spurious wake-ups, and
// the call returns false if count is not reached within limit.
bool PtyUnit::WaitForPackets(std::size_t count, std::chrono::milliseconds limit) const {
  std::unique_lock lock(mutex_);
  return recorded_.wait_for(lock, limit, [&] { return unit_.records.size() >= count; });
}

int PtyUnit::Listeners() const {
  std::lock_guard lock(mutex_);
  return listeners_;
}

// Counts the bytes still unsent across all queued chunks, including the part of the head chunk
// that is already written.
std::size_t PtyUnit::Pending() const {
  std::lock_guard lock(mutex_);
  std::size_t bytes = 0;
  for (const Outgoing& out : queue_) bytes += out.bytes.size() - out.sent;
  return bytes;
}

std::size_t PtyUnit::BytesRead() const {
  std::lock_guard lock(mutex_);
  return bytesRead_;
}

std::size_t PtyUnit::BytesWritten() const {
  std::lock_guard lock(mutex_);
  return bytesWritten_;
}

// Queues the frame due immediately; Wake runs after the lock is released so the thread can
// recompute its timeout.
void PtyUnit::SendProgress(const ProgressReport& report) {
  {
    std::lock_guard lock(mutex_);
    QueueFrame(Unit::ProgressFrame(report), Clock::now());
  }
  Wake();
}

void PtyUnit::OnPacket(std::function<void(const PacketRecord&)> observer) {
  std::lock_guard lock(mutex_);
  observer_ = std::move(observer);
}

// Adds 1 to the eventfd counter, which makes the thread's ppoll return. A failed write is ignored,
// and once Close has run the descriptor is -1 and nothing is written.
void PtyUnit::Wake() {
  const std::uint64_t one = 1;
  if (wake_ >= 0) {
    [[maybe_unused]] const auto n = ::write(wake_, &one, sizeof one);
  }
}

// A rate of 0 means no pacing and zero time. Example: 128 bytes at 100000 bytes/s gives 128e9 /
// 100000 = 1,280,000 ns, or 1.28 ms.
std::chrono::nanoseconds PtyUnit::LineTime(std::size_t bytes) const {
  const std::uint32_t rate = unit_.settings.bytesPerSecond;
  if (rate == 0) return {};
  return std::chrono::nanoseconds(static_cast<std::int64_t>(bytes * 1'000'000'000ull / rate));
}

// Requires mutex_ to be held. Prepends the noise bytes, then splits the result into chunkSize
// pieces (one piece when chunkSize is 0), each later piece chunkGapMs after the one before.
// Example: 250 bytes with chunkSize 100 gives pieces of 100, 100 and 50 bytes at due, due+gap and
// due+2·gap. Returns the last due time so the next frame can follow it.
PtyUnit::Clock::time_point PtyUnit::QueueFrame(const Bytes& frame, Clock::time_point due) {
  const UnitSettings& s = unit_.settings;
  Bytes bytes = s.noise;
  bytes.insert(bytes.end(), frame.begin(), frame.end());
  const std::size_t chunk = s.chunkSize ? s.chunkSize : bytes.size();
  for (std::size_t at = 0; at < bytes.size(); at += chunk) {
    if (at > 0) due += std::chrono::milliseconds(s.chunkGapMs);
    const auto end = bytes.begin() + static_cast<std::ptrdiff_t>(std::min(at + chunk, bytes.size()));
    queue_.push_back({due, Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(at), end)});
  }
  return due;
}

// Each report waits its own gapMs after the last chunk of the previous frame, so the whole script
// is strictly ordered in time.
void PtyUnit::QueueScript(Clock::time_point after) {
  for (const ProgressReport& report : unit_.settings.script) {
    after = QueueFrame(Unit::ProgressFrame(report), after + std::chrono::milliseconds(report.gapMs));
  }
}

// The timeout is computed from the later of the head's due time and the end of the previous slice.
// An empty queue waits without a limit for input, a wake or a watch event. POLLOUT is requested
// only when something is due, because a writable master would otherwise end every poll at once.
void PtyUnit::Run() {
  while (!stop_) {
    bool writeNow = false;
    timespec wait{};
    timespec* timeout = nullptr;
    {
      std::lock_guard lock(mutex_);
      if (!queue_.empty()) {
        const auto due = std::max(queue_.front().due, outputFreeAt_);
        const auto now = Clock::now();
        if (due <= now) {
          writeNow = true;
        } else {
          const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(due - now).count();
          wait.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
          wait.tv_nsec = static_cast<long>(ns % 1'000'000'000);
          timeout = &wait;
        }
      }
    }
    pollfd fds[3] = {{master_, static_cast<short>(POLLIN | (writeNow ? POLLOUT : 0)), 0},
                     {wake_, POLLIN, 0},
                     {watch_, POLLIN, 0}};
    // Any ppoll error other than an interrupted call ends the thread.
    if (::ppoll(fds, watch_ >= 0 ? 3 : 2, timeout, nullptr) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // Drains the eventfd so it stops reporting readable.
    if (fds[1].revents & POLLIN) {
      std::uint64_t count = 0;
      [[maybe_unused]] auto n = ::read(wake_, &count, sizeof count);
    }
    // Before the input: an open is queued before the program can write.
    CountListeners();
    if (fds[0].revents & POLLIN) ReadInput();
    if (fds[0].revents & POLLOUT) WriteOutput();
  }
}

// Reads every pending event. IN_OPEN raises listeners_ and IN_CLOSE lowers it, without going below
// zero. When the last listener closes, the exclusive flag a program may have set is cleared so the
// next open can succeed, and bytes that were written but never read are discarded so they are not
// seen by the next opener.
void PtyUnit::CountListeners() {
  if (watch_ < 0) return;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(watch_, buffer, sizeof buffer);
    if (n <= 0) return;
    std::lock_guard lock(mutex_);
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      // Each record is the fixed event header plus len bytes of name.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if (event->mask & IN_OPEN) ++listeners_;
      if ((event->mask & IN_CLOSE) && listeners_ > 0 && --listeners_ == 0) {
        ::ioctl(slave_, TIOCNXCL);
        ::tcflush(slave_, TCIFLUSH);
      }
    }
  }
}

// Reads until the master has nothing more. Records and the observer are copied under the lock, and
// notification and observer calls happen after the lock is released, so an observer can call the
// unit's locking methods without deadlock.
void PtyUnit::ReadInput() {
  std::uint8_t buffer[4096];
  for (;;) {
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) return;
    std::vector<PacketRecord> recorded;
    std::function<void(const PacketRecord&)> observer;
    {
      std::lock_guard lock(mutex_);
      bytesRead_ += static_cast<std::size_t>(n);
      // With pacing, the bytes count as received when the line would have
      // carried the last of them.
      inputFreeAt_ = std::max(Clock::now(), inputFreeAt_) + LineTime(static_cast<std::size_t>(n));
      splitter_.Feed(std::span(buffer, static_cast<std::size_t>(n)));
      while (auto frame = splitter_.Next()) {
        const Reply reply = unit_.Receive(*frame);
        // Receive appends exactly one record per frame, so back() is this frame's record.
        recorded.push_back(unit_.records.back());
        // The reply is due when the line would have finished carrying the request, plus the
        // configured delay and any fault delay. The queue is sent strictly in order, so a late
        // reply also holds back every reply queued after it.
        auto due = inputFreeAt_ + std::chrono::milliseconds(unit_.settings.replyDelayMs + reply.delayMs);
        if (!reply.frame.empty()) due = QueueFrame(reply.frame, due);
        if (reply.startScript) QueueScript(due);
      }
      observer = observer_;
    }
    // Bytes that close no frame stay in the splitter until a later read completes the frame.
    if (recorded.empty()) continue;
    recorded_.notify_all();
    if (observer) {
      for (const PacketRecord& record : recorded) observer(record);
    }
  }
}

// Makes one write per call, at most kPaceSlice bytes when paced; the rest waits for the next loop
// turn.
void PtyUnit::WriteOutput() {
  std::lock_guard lock(mutex_);
  if (queue_.empty()) return;
  Outgoing& head = queue_.front();
  const auto now = Clock::now();
  if (std::max(head.due, outputFreeAt_) > now) return;
  // Drops only the head chunk; later chunks are dropped on later turns.
  if (watch_ >= 0 && listeners_ == 0) {  // no one listens: lost
    queue_.pop_front();
    return;
  }
  std::size_t count = head.bytes.size() - head.sent;
  if (unit_.settings.bytesPerSecond != 0) count = std::min(count, kPaceSlice);
  if (count > 0) {
    const ssize_t n = ::write(master_, head.bytes.data() + head.sent, count);
    if (n < 0) {
      // An error other than EAGAIN or EINTR discards all queued output.
      if (errno != EAGAIN && errno != EINTR) queue_.clear();
      return;
    }
    head.sent += static_cast<std::size_t>(n);
    bytesWritten_ += static_cast<std::size_t>(n);
    // A line that is still sending keeps its schedule, so that a late
    // wake-up of this thread does not slow the line down; an idle one
    // starts now.
    const auto from = outputFreeAt_ + kPaceLateness >= now ? outputFreeAt_ : now;
    // Example with 1.28 ms per slice: if the line was free at 10.0 ms and now is 11.5 ms, 10.0 + 2
    // ≥ 11.5, so the next free time is 11.28 ms. If now is 13.0 ms, it is 14.28 ms.
    outputFreeAt_ = from + LineTime(static_cast<std::size_t>(n));
  }
  if (head.sent == head.bytes.size()) queue_.pop_front();
}

UnitGroup::UnitGroup(std::size_t count, const UnitSettings& settings)
    : UnitGroup(std::vector<UnitSettings>(count, settings)) {}

UnitGroup::UnitGroup(const std::vector<UnitSettings>& settings) {
  for (const UnitSettings& s : settings) units_.push_back(std::make_unique<PtyUnit>(s));
}

std::vector<std::string> UnitGroup::Paths() const {
  std::vector<std::string> paths;
  for (const auto& unit : units_) paths.push_back(unit->Path());
  return paths;
}

// Throws when the stream failed to open or write.
void UnitGroup::WriteConfigIni(const std::filesystem::path& folder) const {
  std::ofstream out(folder / "ConfigVmg.ini", std::ios::binary);
  out << ConfigIniText(Paths());
  if (!out) throw std::system_error(errno, std::generic_category(), "write ConfigVmg.ini");
}

// Example: two paths give TOTDEV=2 followed by DEV1= and DEV2= lines; numbering starts at 1.
std::string ConfigIniText(const std::vector<std::string>& paths) {
  std::string text = "; Velmot200IND programmer units\n[Connection]\n";
  text += "TOTDEV=" + std::to_string(paths.size()) + "\n";
  for (std::size_t i = 0; i < paths.size(); ++i) text += "DEV" + std::to_string(i + 1) + "=" + paths[i] + "\n";
  return text;
}

}  // namespace sim
