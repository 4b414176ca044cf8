// The program as a player runs it, measured from outside: from the process start to its first
// drawn frame, the peak memory of a long offscreen run, and the share of a core an idle menu
// takes in a window. It runs this build's coachline, or the program COACHLINE_PROGRAM names
// (another build's, for a side-by-side). Offscreen unless SDL_VIDEODRIVER says otherwise; the
// idle menu needs a display (DISPLAY).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::string program() {
  const char* p = std::getenv("COACHLINE_PROGRAM");
  return p && *p ? p : COACHLINE_PROGRAM;
}

std::filesystem::path scratch(const std::string& what) {
  auto dir = std::filesystem::temp_directory_path() /
             ("cl_process_bench_" + what + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// A child running the program with `args`; its stdin and stdout are pipes when asked for.
struct Child {
  pid_t pid = -1;
  int in = -1, out = -1;
};

Child spawn(const std::vector<std::string>& args, bool pipes, bool window = false) {
  Child c;
  int toChild[2] = {-1, -1}, fromChild[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (pipes) {
    if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) return c;
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    posix_spawn_file_actions_addclose(&actions, toChild[1]);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  if (!window && !std::getenv("SDL_VIDEODRIVER")) env.emplace_back("SDL_VIDEODRIVER=offscreen");
  if (window)
    std::erase_if(env, [](const std::string& e) { return e.rfind("SDL_VIDEODRIVER=", 0) == 0; });
  std::vector<char*> argv, envp;
  const std::string prog = program();
  argv.push_back(const_cast<char*>(prog.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  if (posix_spawn(&c.pid, prog.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
    c.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  if (pipes) {
    ::close(toChild[0]);
    ::close(fromChild[1]);
    c.in = toChild[1];
    c.out = fromChild[0];
  }
  return c;
}

bool readLine(int fd, std::string& line) {
  line.clear();
  char ch;
  while (::read(fd, &ch, 1) == 1) {
    if (ch == '\n') return true;
    line += ch;
  }
  return false;
}

// Waits for the child; its peak resident memory in MB, or a negative number when it failed.
double reap(Child& c) {
  if (c.in >= 0) ::close(c.in);
  if (c.out >= 0) ::close(c.out);
  int status = 0;
  rusage usage{};
  if (c.pid < 0 || ::wait4(c.pid, &status, 0, &usage) < 0) return -1.0;
  c.pid = -1;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

const char* const kScenes[] = {"Showroom", "GamePlay", "MainMenu"};

// From the spawn until the console answers its first frame, which the program draws offscreen.
void BM_StartToFirstFrame(benchmark::State& state) {
  const std::string scene = kScenes[state.range(0)];
  const auto dir = scratch("start");
  for (auto _ : state) {
    const auto start = Clock::now();
    Child c = spawn({"--console", "--scene", scene, "--data-dir", dir.string()}, true);
    const std::string frame = "frames 1\n";
    std::string answer;
    const bool ok =
        c.pid > 0 && ::write(c.in, frame.data(), frame.size()) > 0 && readLine(c.out, answer);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const std::string quit = "quit\n";
    if (c.in >= 0) (void)!::write(c.in, quit.data(), quit.size());
    reap(c);
    if (!ok || answer.find("\"ok\":true") == std::string::npos) {
      state.SkipWithError("the program did not draw a frame");
      break;
    }
    state.SetIterationTime(seconds);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartToFirstFrame)
    ->ArgName("scene")
    ->DenseRange(0, 2)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// From the spawn until the first frame of the start scene (the pre-splash) has run: drawn
// offscreen (0), or headless (1), where nothing is drawn. The splash's own waits come after.
void BM_StartToFirstPreSplashFrame(benchmark::State& state) {
  const bool headless = state.range(0) == 1;
  const auto dir = scratch("presplash");
  for (auto _ : state) {
    const auto start = Clock::now();
    std::vector<std::string> args = {"--console", "--data-dir", dir.string()};
    if (headless) args.insert(args.begin(), "--headless");
    Child c = spawn(args, true);
    const std::string frame = "frames 1\nscene\n";
    std::string answer, scene;
    const bool ok =
        c.pid > 0 && ::write(c.in, frame.data(), frame.size()) > 0 && readLine(c.out, answer);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const bool read = ok && readLine(c.out, scene);
    const std::string quit = "quit\n";
    if (c.in >= 0) (void)!::write(c.in, quit.data(), quit.size());
    reap(c);
    if (!read || answer.find("\"ok\":true") == std::string::npos ||
        scene.find("\"PreSplash\"") == std::string::npos) {
      state.SkipWithError("the program did not run a frame of the pre-splash scene");
      break;
    }
    state.SetIterationTime(seconds);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartToFirstPreSplashFrame)
    ->ArgName("headless")
    ->DenseRange(0, 1)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// 600 frames of GamePlay drawn offscreen (Summer level 4, a Winter level, free mode), then a
// screenshot: the peak memory, and the seconds the run took.
void BM_OffscreenRunPeakMemory(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  const auto dir = scratch("memory");
  {
    std::ofstream settings(dir / "pick.txt");
    settings << "settings set LevelNoSummer int 4\nsettings set LevelNoWinter int 1\nquit\n";
  }
  Child pick = spawn(
      {"--headless", "--script", (dir / "pick.txt").string(), "--data-dir", dir.string()}, false);
  reap(pick);
  double peak = 0.0;
  for (auto _ : state) {
    const auto start = Clock::now();
    Child c = spawn({"--scene", "GamePlay", "--play-mode", std::to_string(mode), "--data-dir",
                     dir.string(), "--screenshot", (dir / "last.png").string(), "--frames", "600"},
                    false);
    peak = reap(c);
    if (peak < 0) {
      state.SkipWithError("the run failed");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  state.counters["peak_rss_MB"] = peak;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_OffscreenRunPeakMemory)
    ->ArgName("mode")
    ->DenseRange(0, 2)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

double cpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The fields after the command name (which may hold blanks) in parentheses.
  std::istringstream rest(stat.substr(stat.rfind(')') + 2));
  std::string field;
  long ticks = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i)
    if (i == 14 || i == 15) ticks += std::stol(field);
  return static_cast<double>(ticks) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The main menu in a window, left alone: the share of a core it takes once it has settled.
void BM_IdleMenuInAWindow(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display (set DISPLAY, e.g. to an Xvfb server)");
    return;
  }
  const auto dir = scratch("idle");
  double cores = 0.0;
  for (auto _ : state) {
    Child c = spawn({"--scene", "MainMenu", "--data-dir", dir.string()}, false, true);
    std::this_thread::sleep_for(std::chrono::seconds(3));  // loaded and settled
    const double before = cpuSeconds(c.pid);
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const double used = cpuSeconds(c.pid) - before;
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    ::kill(c.pid, SIGTERM);  // the real loop quits on it
    reap(c);
    cores = used / wall;
    state.SetIterationTime(wall);
  }
  state.counters["cores"] = cores;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_IdleMenuInAWindow)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
