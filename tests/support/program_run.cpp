#include "program_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

#ifndef TEST_PROGRAM_LAUNCHER
#define TEST_PROGRAM_LAUNCHER ""
#endif

extern char** environ;

namespace test_support {
namespace {

std::string make_temp_dir(const char* prefix) {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/" + prefix + "XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp: " + std::string(std::strerror(errno)));
  return pattern;
}

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The standard channels of a child, in spawn file actions: each is a path to
// open or a descriptor of the test's to duplicate.
struct Channel {
  const char* path = nullptr;
  int flags = 0;
  int fd = -1;
};

// Starts `program` with `arguments` in `dir`, through the launcher when it is
// a Windows program.
pid_t spawn(const std::string& program, const std::vector<std::string>& arguments, const ScratchDir& dir,
            const Channel (&channels)[3]) {
  std::vector<std::string> words;
  const std::string launcher = TEST_PROGRAM_LAUNCHER;
  if (is_windows_program(program) && !launcher.empty()) words.push_back(launcher);
  words.push_back(program);
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int fd = 0; fd < 3; ++fd) {
    const Channel& channel = channels[fd];
    if (channel.path != nullptr) {
      posix_spawn_file_actions_addopen(&actions, fd, channel.path, channel.flags, 0600);
    } else {
      posix_spawn_file_actions_adddup2(&actions, channel.fd, fd);
    }
  }
  posix_spawn_file_actions_addchdir_np(&actions, dir.path().c_str());
  pid_t child = 0;
  // posix_spawn rather than fork: forking a sanitized test process copies
  // its whole shadow memory map and makes every run slow.
  const int spawn_error = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawn_error != 0) throw std::runtime_error("cannot run " + words[0] + ": " + std::strerror(spawn_error));
  return child;
}

void wait_for(pid_t child, RunResult* result) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("waitpid: " + std::string(std::strerror(errno)));
  }
  if (WIFEXITED(status)) {
    result->exited = true;
    result->exit_status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result->signal = WTERMSIG(status);
  }
}

}  // namespace

ScratchDir::ScratchDir() : path_(make_temp_dir("task-run-")) {}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  // Tests make files read-only; give write permission back so removal works.
  for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::remove_all(path_, ignored);
}

void ScratchDir::write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file(name));
}

std::optional<std::string> ScratchDir::read(const std::string& name) const {
  if (!exists(name)) return std::nullopt;
  return slurp(file(name));
}

bool ScratchDir::exists(const std::string& name) const {
  struct stat info;
  return lstat(file(name).c_str(), &info) == 0;
}

bool is_windows_program(const std::string& program) { return program.ends_with(".exe"); }

RunResult run_program(const std::string& program, const ScratchDir& dir, const std::vector<std::string>& arguments) {
  // Captured output goes to files outside the run directory, so the program
  // sees only what the test put there and no pipe can fill up.
  ScratchDir capture;
  const std::string out_path = capture.file("stdout");
  const std::string err_path = capture.file("stderr");
  constexpr int kCreate = O_WRONLY | O_CREAT | O_TRUNC;
  const Channel channels[3] = {{"/dev/null", O_RDONLY}, {out_path.c_str(), kCreate}, {err_path.c_str(), kCreate}};
  const pid_t child = spawn(program, arguments, dir, channels);

  RunResult result;
  wait_for(child, &result);
  result.standard_output = slurp(out_path);
  result.standard_error = slurp(err_path);
  return result;
}

TaskRun run_task(const std::string& program, const std::string& input_name, const std::string& input,
                 const std::string& output_name) {
  ScratchDir dir;
  dir.write(input_name, input);
  TaskRun task;
  task.run = run_program(program, dir);
  task.output = dir.read(output_name);
  return task;
}

BackgroundRun::BackgroundRun(const std::string& program, const ScratchDir& dir,
                             const std::vector<std::string>& arguments) {
  int input[2];
  int output[2];
  if (pipe2(input, O_CLOEXEC) != 0) throw std::runtime_error("pipe: " + std::string(std::strerror(errno)));
  if (pipe2(output, O_CLOEXEC) != 0) {
    const int error = errno;
    ::close(input[0]);
    ::close(input[1]);
    throw std::runtime_error("pipe: " + std::string(std::strerror(error)));
  }
  to_child_ = input[1];
  from_child_ = output[0];
  const std::string err_path = capture_.file("stderr");
  const Channel channels[3] = {{nullptr, 0, input[0]}, {nullptr, 0, output[1]},
                               {err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC}};
  try {
    child_ = spawn(program, arguments, dir, channels);
  } catch (...) {
    for (int fd : {input[0], input[1], output[0], output[1]}) ::close(fd);
    throw;
  }
  // The child's ends belong to the child alone, or their ends would never be seen.
  ::close(input[0]);
  ::close(output[1]);
}

BackgroundRun::~BackgroundRun() {
  if (finished_) return;
  try {
    finish();
  } catch (...) {
    // Nothing to tell from a destructor; the child has been waited for or is gone.
  }
}

std::string BackgroundRun::read_line() {
  for (;;) {
    const std::size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      if (line.ends_with('\r')) line.pop_back();
      return line;
    }
    char block[256];
    const ssize_t got = ::read(from_child_, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return std::exchange(pending_, std::string());
    pending_.append(block, static_cast<std::size_t>(got));
  }
}

RunResult BackgroundRun::finish() {
  RunResult result;
  if (finished_) return result;
  finished_ = true;
  ::close(to_child_);
  wait_for(child_, &result);
  // What it wrote is in the pipe by now. Read without waiting for the pipe's
  // end: a process that the child started may still hold it open.
  fcntl(from_child_, F_SETFL, O_NONBLOCK);
  char block[256];
  for (;;) {
    const ssize_t got = ::read(from_child_, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    pending_.append(block, static_cast<std::size_t>(got));
  }
  ::close(from_child_);
  result.standard_output = std::exchange(pending_, std::string());
  result.standard_error = slurp(capture_.file("stderr"));
  return result;
}

}  // namespace test_support
