/*
 * Runs another program as a filter: it gives the child its input through one pipe and collects its
 * output and error text through two others, within a time and a size limit. RunFilter makes the
 * pipes, spawns the child and hands the parent's three ends to Exchange, which has closed all of
 * them by the time it returns, whatever the outcome. The child is then reaped, after a kill if the
 * exchange was given up, and the FilterRun tells how far the run got.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "child_process.h"

extern char** environ;

namespace explain {
namespace {

constexpr std::size_t kErrorsKept = 4096;

// A pipe's two ends, closed on exec so that the child keeps only its own three.
struct Pipe {
  int read = -1;
  int write = -1;
  bool Open() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return false;
    read = ends[0];
    write = ends[1];
    return true;
  }
};

void Close(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// The monotonic clock keeps a change of the system's date from moving the deadline.
long long NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Feeds the child and drains its two outputs together, so that neither side
// waits on a full pipe; gives up at the deadline or past the output limit.
bool Exchange(int to_child, int from_child, int errors_from_child, std::string_view input, FilterRun* run) {
  std::size_t written = 0;
  const long long deadline = NowMs() + 1000LL * kFilterSeconds;
  int fds[3] = {to_child, from_child, errors_from_child};
  // With nothing to write, the child must see the end of its input at once.
  if (input.empty()) Close(fds[0]);
  char buffer[65536];
  // The end of both outputs ends the loop, not the end of the input: a child may answer before it
  // has read everything.
  while (fds[1] >= 0 || fds[2] >= 0) {
    pollfd polled[3];
    int count = 0;
    for (const int fd : fds) {
      if (fd >= 0) polled[count++] = pollfd{fd, static_cast<short>(fd == fds[0] ? POLLOUT : POLLIN), 0};
    }
    const long long left = deadline - NowMs();
    if (left <= 0) {
      run->reason = "took longer than " + std::to_string(kFilterSeconds) + " s";
      for (int& fd : fds) Close(fd);
      return false;
    }
    // On a timeout poll returns 0 and leaves every revents at 0, so the loop below does nothing
    // and the next round finds the deadline passed.
    const int ready = poll(polled, static_cast<nfds_t>(count), static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) {
      run->reason = std::string("cannot wait for it: ") + std::strerror(errno);
      for (int& fd : fds) Close(fd);
      return false;
    }
    for (int i = 0; i < count; ++i) {
      if (polled[i].revents == 0) continue;
      const int fd = polled[i].fd;
      if (fd == fds[0]) {
        const ssize_t n = ::write(fd, input.data() + written, input.size() - written);
        if (n > 0) written += static_cast<std::size_t>(n);
        // A child that stops reading early leaves the rest unread: its
        // status tells whether that mattered.
        if ((n < 0 && errno != EINTR && errno != EAGAIN) || written == input.size()) Close(fds[0]);
        continue;
      }
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) {
        Close(fd == fds[1] ? fds[1] : fds[2]);
        continue;
      }
      std::string& into = fd == fds[1] ? run->output : run->errors;
      into.append(buffer, static_cast<std::size_t>(n));
      // Error text past the limit is still read, then dropped: left in the pipe, it could block
      // the child.
      if (fd == fds[2] && into.size() > kErrorsKept) into.resize(kErrorsKept);
      if (run->output.size() > kFilterOutputLimit) {
        run->reason = "wrote more than " + std::to_string(kFilterOutputLimit >> 20) + " MiB";
        for (int& open_fd : fds) Close(open_fd);
        return false;
      }
    }
  }
  // Still open if the child closed both outputs before taking all of the input.
  Close(fds[0]);
  return true;
}

}  // namespace

FilterRun RunFilter(const std::vector<std::string>& arguments, std::string_view input) {
  FilterRun run;
  Pipe in, out, err;
  if (!in.Open() || !out.Open() || !err.Open()) {
    // The reason is built before the closes, which could change errno.
    run.reason = std::string("cannot make a pipe: ") + std::strerror(errno);
    for (int* fd : {&in.read, &in.write, &out.read, &out.write, &err.read, &err.write}) Close(*fd);
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copies made by dup2 stay open across exec, while the pipe ends themselves close there.
  posix_spawn_file_actions_adddup2(&actions, in.read, 0);
  posix_spawn_file_actions_adddup2(&actions, out.write, 1);
  posix_spawn_file_actions_adddup2(&actions, err.write, 2);
  std::vector<char*> argv;
  // The first argument names the program, looked up in PATH, so the list must not be empty.
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = -1;
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop the child's ends: while it held a write end itself, reading would never
  // reach the end of the output.
  Close(in.read);
  Close(out.write);
  Close(err.write);
  if (spawned != 0) {
    run.missing = spawned == ENOENT;
    run.reason = run.missing ? "not installed" : std::strerror(spawned);
    for (int* fd : {&in.write, &out.read, &err.read}) Close(*fd);
    return run;
  }
  run.started = true;
  // A blocking write of more than the pipe has room for would wait for the child, which may itself
  // be waiting for its output to be read.
  fcntl(in.write, F_SETFL, O_NONBLOCK);
  // A child that ends before reading all of its input must not end this
  // process with SIGPIPE.
  struct sigaction ignore {}, before {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &before);
  const bool exchanged = Exchange(in.write, out.read, err.read, input, &run);
  sigaction(SIGPIPE, &before, nullptr);
  // Without the kill, the wait below could last as long as the child cares to run.
  if (!exchanged) kill(child, SIGKILL);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!exchanged) return run;
  if (WIFEXITED(status)) {
    // Finished says only that the child exited by itself; a non-zero exit status counts too.
    run.finished = true;
    run.exit_status = WEXITSTATUS(status);
  } else {
    run.reason = "ended by signal " + std::to_string(WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  }
  return run;
}

}  // namespace explain
