// measure RUNS -- COMMAND [ARGS...]
// measure --pairs RUNS -- COMMAND [ARGS...] --vs BASELINE [ARGS...]
//
// Runs COMMAND once untimed (to warm the caches), then RUNS more times, one
// after the other, in the current directory, and prints one line:
//
//   MEDIAN_MS PEAK_RSS_KIB
//
// MEDIAN_MS is the median wall-clock time of the timed runs in milliseconds
// (from fork to the end of wait4, three decimals); PEAK_RSS_KIB is the largest
// resident set size that any timed run reached (ru_maxrss), in KiB.
//
// With --pairs, COMMAND and BASELINE each run once untimed, then in turn
// RUNS times each (COMMAND, BASELINE, COMMAND, ...), so that a change in the
// machine's load touches both alike, and the line is
//
//   MEDIAN_MS BASELINE_MEDIAN_MS MEDIAN_RATIO CPU_MEDIAN_RATIO PEAK_RSS_KIB BASELINE_PEAK_RSS_KIB
//
// where MEDIAN_RATIO is the median of the pairs' wall-clock ratios
// COMMAND / BASELINE and CPU_MEDIAN_RATIO the same for processor time (user
// and system, from wait4).
//
// Each run gets /dev/null as standard input and standard output; its standard
// error passes through. With --stdout FILE first, COMMAND's standard output
// is FILE instead, created or emptied for every run (a program that writes
// a file is timed with the file's writing, without a shell to redirect it). A run that does not exit with status 0 stops the
// measurement: measure names the run and its status on standard error and
// exits with status 1. Wrong usage exits with status 2.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Run {
  double milliseconds;
  double cpu_milliseconds;
  long peak_rss_kib;
};

double Now() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Standard output of the timed command, when not /dev/null (--stdout).
const char* command_output = nullptr;

// Runs the command once, its standard output into `output` (nullptr:
// /dev/null); false (after a message) when it failed.
bool RunOnce(char** command, int number, Run* run, const char* output = nullptr) {
  const double start = Now();
  const pid_t child = fork();
  if (child < 0) {
    std::fprintf(stderr, "measure: fork: %s\n", std::strerror(errno));
    return false;
  }
  if (child == 0) {
    const int null = open("/dev/null", O_RDWR);
    const int out = output == nullptr ? null : open(output, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (null < 0 || out < 0 || dup2(null, STDIN_FILENO) < 0 || dup2(out, STDOUT_FILENO) < 0) _exit(127);
    close(null);
    if (out != null) close(out);
    execvp(command[0], command);
    std::fprintf(stderr, "measure: cannot run %s: %s\n", command[0], std::strerror(errno));
    _exit(127);
  }
  int status = 0;
  rusage usage;
  while (wait4(child, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      std::fprintf(stderr, "measure: wait4: %s\n", std::strerror(errno));
      return false;
    }
  }
  run->milliseconds = Now() - start;
  run->cpu_milliseconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                          static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
  run->peak_rss_kib = usage.ru_maxrss;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  if (WIFEXITED(status)) {
    std::fprintf(stderr, "measure: run %d of %s exited with status %d\n", number, command[0], WEXITSTATUS(status));
  } else {
    std::fprintf(stderr, "measure: run %d of %s ended by signal %d\n", number, command[0], WTERMSIG(status));
  }
  return false;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

[[noreturn]] void Usage() {
  std::fprintf(stderr,
               "usage: measure [--stdout FILE] RUNS -- COMMAND [ARGS...]\n"
               "       measure [--stdout FILE] --pairs RUNS -- COMMAND [ARGS...] --vs BASELINE [ARGS...]\n");
  std::exit(2);
}

long ParseRuns(const char* text) {
  char* end = nullptr;
  const long runs = std::strtol(text, &end, 10);
  if (*end != '\0' || runs < 1 || runs > 100000) Usage();
  return runs;
}

int Single(long runs, char** command) {
  Run run;
  if (!RunOnce(command, 0, &run, command_output)) return 1;  // warm-up, not counted
  std::vector<double> times;
  long peak = 0;
  for (long i = 1; i <= runs; ++i) {
    if (!RunOnce(command, static_cast<int>(i), &run, command_output)) return 1;
    times.push_back(run.milliseconds);
    peak = std::max(peak, run.peak_rss_kib);
  }
  std::printf("%.3f %ld\n", Median(times), peak);
  return 0;
}

int Pairs(long runs, char** command, char** baseline) {
  Run run;
  Run base;
  if (!RunOnce(command, 0, &run, command_output) || !RunOnce(baseline, 0, &base)) return 1;  // warm-ups
  std::vector<double> times, base_times, ratios, cpu_ratios;
  long peak = 0;
  long base_peak = 0;
  for (long i = 1; i <= runs; ++i) {
    if (!RunOnce(command, static_cast<int>(i), &run, command_output) ||
        !RunOnce(baseline, static_cast<int>(i), &base)) {
      return 1;
    }
    times.push_back(run.milliseconds);
    base_times.push_back(base.milliseconds);
    ratios.push_back(run.milliseconds / base.milliseconds);
    if (base.cpu_milliseconds > 0) cpu_ratios.push_back(run.cpu_milliseconds / base.cpu_milliseconds);
    peak = std::max(peak, run.peak_rss_kib);
    base_peak = std::max(base_peak, base.peak_rss_kib);
  }
  std::printf("%.3f %.3f %.3f %.3f %ld %ld\n", Median(times), Median(base_times), Median(ratios),
              cpu_ratios.empty() ? 0.0 : Median(cpu_ratios), peak, base_peak);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--stdout") == 0) {
    command_output = argv[2];
    argv[2] = argv[0];
    argv += 2;
    argc -= 2;
  }
  if (argc >= 2 && std::strcmp(argv[1], "--pairs") == 0) {
    if (argc < 7 || std::strcmp(argv[3], "--") != 0) Usage();
    const long runs = ParseRuns(argv[2]);
    char** command = argv + 4;
    char** baseline = nullptr;
    for (char** at = command; *at != nullptr; ++at) {
      if (std::strcmp(*at, "--vs") == 0) {
        *at = nullptr;  // ends COMMAND's arguments
        baseline = at + 1;
        break;
      }
    }
    if (baseline == nullptr || *baseline == nullptr || *command == nullptr) Usage();
    return Pairs(runs, command, baseline);
  }
  if (argc < 4 || std::strcmp(argv[2], "--") != 0) Usage();
  return Single(ParseRuns(argv[1]), argv + 3);
}
