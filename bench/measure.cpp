// measure RUNS -- COMMAND [ARGS...]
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
// Each run gets /dev/null as standard input and standard output; its standard
// error passes through. A run that does not exit with status 0 stops the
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
  long peak_rss_kib;
};

double Now() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Runs the command once; false (after a message) when it failed.
bool RunOnce(char** command, int number, Run* run) {
  const double start = Now();
  const pid_t child = fork();
  if (child < 0) {
    std::fprintf(stderr, "measure: fork: %s\n", std::strerror(errno));
    return false;
  }
  if (child == 0) {
    const int null = open("/dev/null", O_RDWR);
    if (null < 0 || dup2(null, STDIN_FILENO) < 0 || dup2(null, STDOUT_FILENO) < 0) _exit(127);
    close(null);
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
  run->peak_rss_kib = usage.ru_maxrss;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  if (WIFEXITED(status)) {
    std::fprintf(stderr, "measure: run %d of %s exited with status %d\n", number, command[0], WEXITSTATUS(status));
  } else {
    std::fprintf(stderr, "measure: run %d of %s ended by signal %d\n", number, command[0], WTERMSIG(status));
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  char* end = nullptr;
  const long runs = argc >= 4 ? std::strtol(argv[1], &end, 10) : 0;
  if (argc < 4 || *end != '\0' || runs < 1 || runs > 100000 || std::strcmp(argv[2], "--") != 0) {
    std::fprintf(stderr, "usage: measure RUNS -- COMMAND [ARGS...]\n");
    return 2;
  }
  char** command = argv + 3;

  Run run;
  if (!RunOnce(command, 0, &run)) return 1;  // warm-up, not counted
  std::vector<Run> timed;
  for (long i = 1; i <= runs; ++i) {
    if (!RunOnce(command, static_cast<int>(i), &run)) return 1;
    timed.push_back(run);
  }

  std::vector<double> times;
  long peak = 0;
  for (const Run& each : timed) {
    times.push_back(each.milliseconds);
    peak = std::max(peak, each.peak_rss_kib);
  }
  std::sort(times.begin(), times.end());
  const std::size_t middle = times.size() / 2;
  const double median = times.size() % 2 == 1 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
  std::printf("%.3f %ld\n", median, peak);
  return 0;
}
