// The window's cost, measured as a player meets it: the game in a real window on a virtual X server
// of its own (Xvfb), playing bench/tour.script in real time. Prints the CPU per second while the title
// rests and while a story line waits for a tap, the longest frame over the tour of every scene and
// the sixteen songs, peak resident memory, and the time from exec to the first frame presented.
//   window_bench [MARISOT [TOUR]]
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

long long nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

pid_t spawn(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int devnull = open("/dev/null", O_WRONLY);
  posix_spawn_file_actions_adddup2(&actions, devnull, STDERR_FILENO);
  pid_t pid = 0;
  int err = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(devnull);
  if (err != 0) {
    std::fprintf(stderr, "window_bench: cannot run %s: %s\n", argv[0], std::strerror(err));
    std::exit(1);
  }
  return pid;
}

// CPU time so far, user and system, of every thread: the scheduler's own count in nanoseconds where the
// kernel keeps it (/proc/PID/task/*/schedstat), else the 10 ms ticks of /proc/PID/stat, which round a
// few percent of a core over a short while. A thread that ended is left out of the first.
double cpuSeconds(pid_t pid) {
  std::error_code ec;
  double ns = 0;
  bool found = false;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    std::ifstream in(task.path() / "schedstat");
    double run = 0;
    if (in >> run) ns += run, found = true;
  }
  if (found) return ns / 1e9;
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  auto close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream rest(text.substr(close + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i)
    if (i == 14 || i == 15) ticks += std::stod(field);
  return ticks / double(sysconf(_SC_CLK_TCK));
}

double statusMb(pid_t pid, const std::string& key) {  // VmRSS, VmHWM
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) / 1024.0;
  return 0;
}

struct Frame {
  long long start = 0, end = 0;
  bool presented = false;
};

std::vector<Frame> readFrames(const fs::path& file) {
  std::vector<Frame> out;
  std::ifstream in(file);
  Frame f;
  int p = 0;
  while (in >> f.start >> f.end >> p) {
    f.presented = p != 0;
    out.push_back(f);
  }
  return out;
}

// A private X server; its display is set for the games to come.
pid_t startXvfb() {
  int fds[2];
  if (pipe(fds) != 0) std::exit(1);
  pid_t pid = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x720x24", "-nolisten", "tcp"});
  close(fds[1]);
  std::string display;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') display += c;
  close(fds[0]);
  if (display.empty()) {
    std::fprintf(stderr, "window_bench: Xvfb did not start (is it installed?)\n");
    std::exit(1);
  }
  setenv("DISPLAY", (":" + display).c_str(), 1);
  return pid;
}

struct Mark {
  double wall = 0, cpu = 0, xcpu = 0, rss = 0;
};

}  // namespace

int main(int argc, char** argv) {
  std::string game = argc > 1 ? argv[1] : MARISOT_BINARY;
  std::string tour = argc > 2 ? argv[2] : MARISOT_TOUR;
  fs::path work = fs::temp_directory_path() / ("marisot-window-bench-" + std::to_string(getpid()));
  fs::create_directories(work);
  setenv("SDL_AUDIODRIVER", "dummy", 1);  // the mixer runs as with a sound card
  pid_t xvfb = startXvfb();

  // Exec to the first frame presented: a few cold starts.
  std::vector<double> firsts;
  for (int run = 0; run < 5; ++run) {
    fs::path frames = work / "first.txt";
    long long t0 = nowNs();
    pid_t pid =
        spawn({game, "--prefs", (work / "first.prefs").string(), "--frames", "30", "--frame-times", frames.string()});
    int status = 0;
    waitpid(pid, &status, 0);
    for (const Frame& f : readFrames(frames))
      if (f.presented) {
        firsts.push_back((f.end - t0) / 1e6);
        break;
      }
  }
  std::sort(firsts.begin(), firsts.end());

  // The tour, with marks read from the trace as it is written.
  fs::path trace = work / "tour.jsonl", frames = work / "tour.txt";
  fs::remove(work / "tour.prefs");
  long long t0 = nowNs();
  pid_t pid = spawn({game, "--prefs", (work / "tour.prefs").string(), "--input", tour, "--trace", trace.string(),
                     "--frame-times", frames.string()});
  std::map<std::string, Mark> marks;
  double peak = 0;
  std::size_t read = 0;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    std::ifstream in(trace);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    for (std::size_t end; (end = text.find('\n', read)) != std::string::npos; read = end + 1) {
      std::string line = text.substr(read, end - read);
      auto at = line.find("\"name\":\"bench ");
      if (line.find("\"ev\":\"dump\"") == std::string::npos || at == std::string::npos) continue;
      std::string name = line.substr(at + 14, line.find('"', at + 14) - at - 14);
      marks[name] = {(nowNs() - t0) / 1e9, cpuSeconds(pid), cpuSeconds(xvfb), statusMb(pid, "VmRSS")};
    }
    peak = std::max(peak, statusMb(pid, "VmHWM"));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(xvfb, SIGTERM);
  waitpid(xvfb, nullptr, 0);

  auto rate = [&](const char* from, const char* to, bool x) {
    if (!marks.count(from) || !marks.count(to)) return -1.0;
    const Mark &a = marks[from], &b = marks[to];
    return 100 * ((x ? b.xcpu - a.xcpu : b.cpu - a.cpu) / (b.wall - a.wall));
  };
  std::vector<Frame> tourFrames = readFrames(frames);
  double longest = 0, longestWork = 0;
  int over = 0, presented = 0;
  for (std::size_t i = 2; i < tourFrames.size(); ++i) {  // the first frame is the start-up's, below
    double gap = (tourFrames[i].start - tourFrames[i - 1].start) / 1e6;
    longest = std::max(longest, gap);
    longestWork = std::max(longestWork, (tourFrames[i].end - tourFrames[i].start) / 1e6);
    over += gap > 33.4;
    presented += tourFrames[i].presented;
  }

  std::printf("window benchmark (software renderer under Xvfb, %d frames toured, %d presented)\n",
              int(tourFrames.size()), presented);
  std::printf("  CPU while the title rests       %6.1f %% of a core (X server %.1f %%)\n",
              rate("title rests", "title rested", false), rate("title rests", "title rested", true));
  std::printf("  CPU while a story line waits    %6.1f %% of a core (X server %.1f %%)\n",
              rate("line waits", "line waited", false), rate("line waits", "line waited", true));
  std::printf("  longest frame over the tour     %6.1f ms (longest frame's work %.1f ms; %d over 33 ms)\n", longest,
              longestWork, over);
  if (tourFrames.size() > 1)
    std::printf("  the start-up's first frame      %6.1f ms\n", (tourFrames[1].start - tourFrames[0].start) / 1e6);
  std::printf("  resident memory on the title    %6.1f MB\n", marks["title rests"].rss);
  std::printf("  resident memory after the tour  %6.1f MB (peak %.1f MB)\n", marks["toured"].rss, peak);
  if (!firsts.empty())
    std::printf("  exec to first frame presented   %6.1f ms (median of %d; %.1f to %.1f)\n", firsts[firsts.size() / 2],
                int(firsts.size()), firsts.front(), firsts.back());
  fs::remove_all(work);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
