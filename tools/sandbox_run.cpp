// sandbox_run: makes the box of one candidate run inside a long-lived
// sandbox, starts the candidate in it and reports how it ended.
//
// The sandbox's process 1 (workbench/sandbox_init.py) spawns this program
// once a run. It enters namespaces of the run's own (user, mount, IPC and
// process ids), so that nothing a run leaves reaches the next: a fresh /box
// holding only the placed files and a fresh /tmp, both sized tmpfs file
// systems that vanish with the run, no System V IPC object or keyring of an
// earlier run, and a /proc that shows the run's own processes. Its first
// child is process 1 of the run's process namespace (the keeper): the
// candidate cannot signal or trace it, it reaps every process of the run,
// and when the candidate ends it ends the rest and reports.
//
//   sandbox_run [OPTION...] -- PROGRAM [ARGUMENT...]
//
// Descriptors: 0 standard input when --stdin is not given, 1 and 2 the
// candidate's standard output and error, 3 a SOCK_SEQPACKET socket to the
// sandbox's process 1, 4 onwards the files that --place names, in order.
// Messages on descriptor 3, one a packet, words "key=value":
//   to process 1   "ready pid=PID" with /box passed along (PID: the keeper,
//                  as process 1 sees it), or "failed step=WHAT errno=E"
//   from it        "go" once the keeper is where it must be (its control
//                  group); the candidate starts then
//   to process 1   "ended status=WAIT cpu_us=US maxrss_kib=KIB sum_kib=KIB
//                  over=none|cpu|memory" or "ended error=ERRNO"
// The candidate gets descriptors 0, 1 and 2 only, a fixed environment, no
// capability, no way to new privileges or user namespaces, and its limits
// as hard limits. Every figure comes from the keeper, whose descriptors it
// cannot reach.

#include <cerrno>
#include <cstddef>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <ctime>

#include <dirent.h>
#include <grp.h>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/capability.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kReport = 3;
constexpr int kFirstPlaced = 4;
constexpr int kMaxPlaced = 8;
constexpr int kMaxKept = 64;
constexpr const char* kBox = "/box";
constexpr const char* kTmp = "/tmp";
constexpr const char* kProgram = "/program";
constexpr const char* kPrograms = "/.programs";
constexpr long kPollNanoseconds = 10'000'000;   // how often sums over the run's processes are taken
constexpr int kKeyctlJoinSessionKeyring = 1;
#if defined(__x86_64__)
constexpr unsigned kNativeArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kNativeArch = AUDIT_ARCH_AARCH64;
#elif defined(__i386__)
constexpr unsigned kNativeArch = AUDIT_ARCH_I386;
#else
#error "the system call filter needs this machine's audit architecture"
#endif
constexpr unsigned kInsideId = 1000;            // the candidate's user and group inside: never root

// The candidate's whole environment.
char kPath[] = "PATH=/usr/local/bin:/usr/bin:/bin";
char kHome[] = "HOME=/box";
char kTmpdir[] = "TMPDIR=/tmp";
char kLang[] = "LANG=C.UTF-8";
char* kEnvironment[] = {kPath, kHome, kTmpdir, kLang, nullptr};

struct Settings {
  unsigned long long cpu_seconds = 0;       // RLIMIT_CPU of each process
  unsigned long long address_space = 0;     // RLIMIT_AS of each process; 0: none
  unsigned long long file_size = 0;         // RLIMIT_FSIZE
  unsigned long long processes = 0;         // RLIMIT_NPROC of the run's user; 0: none
  unsigned long long box_size = 0;          // bytes of /box
  unsigned long long tmp_size = 0;          // bytes of /tmp
  unsigned long long inodes = 0;            // files of each
  unsigned long long cpu_total_us = 0;      // where no control group counts: CPU of the whole run
  unsigned long long memory_total = 0;      // where no control group counts: resident bytes of the whole run
  unsigned long long user = 0;              // the box's own user and group on the host, when started by root
  unsigned long long group = 0;
  const char* placed[kMaxPlaced] = {};
  int placed_count = 0;
  const char* kept[kMaxKept] = {};        // paths under /tmp that the sandbox shows, shown again over the new /tmp
  int kept_count = 0;
  const char* stdin_name = nullptr;
  const char* program = nullptr;
  char** argv = nullptr;
};

void say(const char* text, int fd = -1) {
  struct iovec part = {const_cast<char*>(text), std::strlen(text)};
  struct msghdr message = {};
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  alignas(struct cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  if (fd >= 0) {
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    struct cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(header), &fd, sizeof(int));
  }
  while (sendmsg(kReport, &message, MSG_NOSIGNAL) < 0 && errno == EINTR) {
  }
}

[[noreturn]] void fail(const char* step) {
  char text[128];
  std::snprintf(text, sizeof text, "failed step=%s errno=%d", step, errno);
  say(text);
  _exit(1);
}

bool number(const char* text, unsigned long long& value) {
  if (text == nullptr || *text < '0' || *text > '9') return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtoull(text, &end, 10);
  return errno == 0 && *end == '\0';
}

bool parse(int argc, char** argv, Settings& settings) {
  struct Option {
    const char* name;
    unsigned long long* value;
  };
  const Option options[] = {
      {"--cpu", &settings.cpu_seconds},         {"--address-space", &settings.address_space},
      {"--file-size", &settings.file_size},     {"--processes", &settings.processes},
      {"--box-size", &settings.box_size},       {"--tmp-size", &settings.tmp_size},
      {"--inodes", &settings.inodes},           {"--cpu-total-us", &settings.cpu_total_us},
      {"--memory-total", &settings.memory_total}, {"--user", &settings.user},
      {"--group", &settings.group},
  };
  for (int i = 1; i < argc; ++i) {
    const char* option = argv[i];
    if (std::strcmp(option, "--") == 0) {
      settings.argv = argv + i + 1;
      return i + 1 < argc && argv[i + 1][0] == '/';
    }
    if (i + 1 >= argc) return false;
    const char* value = argv[++i];
    if (std::strcmp(option, "--place") == 0) {
      if (settings.placed_count == kMaxPlaced || std::strchr(value, '/') != nullptr) return false;
      settings.placed[settings.placed_count++] = value;
      continue;
    }
    if (std::strcmp(option, "--keep") == 0) {
      if (settings.kept_count == kMaxKept || std::strncmp(value, "/tmp/", 5) != 0) return false;
      settings.kept[settings.kept_count++] = value;
      continue;
    }
    if (std::strcmp(option, "--stdin") == 0) {
      settings.stdin_name = value;
      continue;
    }
    if (std::strcmp(option, "--program") == 0) {
      if (std::strchr(value, '/') != nullptr || value[0] == '.') return false;
      settings.program = value;
      continue;
    }
    bool known = false;
    for (const Option& candidate : options) {
      if (std::strcmp(option, candidate.name) == 0) {
        if (!number(value, *candidate.value)) return false;
        known = true;
      }
    }
    if (!known) return false;
  }
  return false;
}

bool write_file(const char* path, const char* text) {
  int fd = open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  size_t size = std::strlen(text);
  bool written = write(fd, text, size) == static_cast<ssize_t>(size);
  return close(fd) == 0 && written;
}

// The run's user namespace maps its one user and group, kInsideId inside,
// onto the box's own outside, as an unprivileged process may.
void map_identity(uid_t uid, gid_t gid) {
  char line[64];
  std::snprintf(line, sizeof line, "%u %u 1\n", kInsideId, uid);
  if (!write_file("/proc/self/uid_map", line)) fail("uid_map");
  if (!write_file("/proc/self/setgroups", "deny\n")) fail("setgroups");
  std::snprintf(line, sizeof line, "%u %u 1\n", kInsideId, gid);
  if (!write_file("/proc/self/gid_map", line)) fail("gid_map");
}

void mount_tmpfs(const char* where, unsigned long long size, unsigned long long inodes, const char* mode) {
  char options[128];
  std::snprintf(options, sizeof options, "size=%llu,nr_inodes=%llu,mode=%s", size, inodes, mode);
  if (mount("tmpfs", where, "tmpfs", MS_NOSUID | MS_NODEV, options) != 0) fail(where);
}

void copy_in(int from, const char* name) {
  int box = open(kBox, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (box < 0) fail("open box");
  int to = openat(box, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (to < 0) fail("place");
  // In the kernel while it can (a file to a file), else through a buffer (a pipe, say).
  for (;;) {
    ssize_t sent = sendfile(to, from, nullptr, 1 << 30);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) {
      if (sent == 0 || errno == EINVAL || errno == ENOSYS) break;
      fail("copy placed");
    }
  }
  char buffer[1 << 16];
  for (;;) {
    ssize_t got = read(from, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) fail("read placed");
    if (got == 0) break;
    for (ssize_t done = 0; done < got;) {
      ssize_t put = write(to, buffer + done, got - done);
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) fail("write placed");
      done += put;
    }
  }
  close(to);
  close(box);
  close(from);
}

// The keeper's /proc shows the run's own processes, and its kernel
// settings read-only: a new one, over the machine's that the sandbox holds
// (a new one may be mounted only where one is fully in sight).
void mount_proc() {
  if (mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0) fail("proc");
  for (const char* covered : {"/proc/sys", "/proc/sysrq-trigger"}) {
    if (access(covered, F_OK) != 0) continue;
    if (mount(covered, covered, nullptr, MS_BIND | MS_REC, nullptr) != 0) fail(covered);
    if (mount(nullptr, covered, nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV | MS_NOEXEC,
              nullptr) != 0)
      fail(covered);
  }
}

// Makes path in the new /tmp, a folder like the one it stands for or an
// empty file, its parents folders anyone may pass through.
void make_place(const char* path, bool folder) {
  char parent[4096];
  std::snprintf(parent, sizeof parent, "%s", path);
  for (char* slash = parent + 5; (slash = std::strchr(slash, '/')) != nullptr; ++slash) {
    *slash = '\0';
    if (mkdir(parent, 0755) != 0 && errno != EEXIST) fail("keep parent");
    *slash = '/';
  }
  if (folder ? mkdir(path, 0755) != 0 && errno != EEXIST : mknod(path, S_IFREG | 0644, 0) != 0 && errno != EEXIST)
    fail("keep place");
}

// What the sandbox shows under /tmp (an interpreter's folder, say), shown
// again over the run's new /tmp, read-only.
void show_kept(const Settings& settings, const int* held) {
  for (int i = 0; i < settings.kept_count; ++i) {
    struct stat status;
    if (fstat(held[i], &status) != 0) fail("keep");
    make_place(settings.kept[i], S_ISDIR(status.st_mode));
    char from[64];
    std::snprintf(from, sizeof from, "/proc/self/fd/%d", held[i]);
    if (mount(from, settings.kept[i], nullptr, MS_BIND, nullptr) != 0) fail("keep");
    if (mount(nullptr, settings.kept[i], nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
              nullptr) != 0)
      fail("keep read-only");
    close(held[i]);
  }
}

// Everything of the box but its process ids: the mounts, the placed files.
void make_box(const Settings& settings) {
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) fail("private");
  int held[kMaxKept];
  for (int i = 0; i < settings.kept_count; ++i) {
    held[i] = open(settings.kept[i], O_PATH | O_CLOEXEC | O_NOFOLLOW);
    if (held[i] < 0) fail("keep");
  }
  mount_tmpfs(kBox, settings.box_size, settings.inodes, "0755");
  mount_tmpfs(kTmp, settings.tmp_size, settings.inodes, "1777");
  show_kept(settings, held);
  for (int i = 0; i < settings.placed_count; ++i) copy_in(kFirstPlaced + i, settings.placed[i]);
  if (settings.program != nullptr) {
    char from[4096];
    std::snprintf(from, sizeof from, "%s/%s", kPrograms, settings.program);
    if (mount(from, kProgram, nullptr, MS_BIND | MS_REC, nullptr) != 0) fail("bind program");
    if (mount(nullptr, kProgram, nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) != 0)
      fail("program read-only");
  }
  // The other candidates' programs go out of sight under an empty file system.
  if (mount("tmpfs", kPrograms, "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC | MS_RDONLY, "size=4k,nr_inodes=1") != 0)
    fail("hide programs");
}

void set_limit(int resource, unsigned long long value) {
  struct rlimit limit = {static_cast<rlim_t>(value), static_cast<rlim_t>(value)};
  if (setrlimit(resource, &limit) != 0) _exit(126);
}

// The candidate's system calls, filtered: no new user namespace (the only
// way an unprivileged process gets capabilities again), no keyring calls.
// clone3 hides its flags in memory, so it answers ENOSYS and the C library
// falls back to clone, whose flags can be read.
constexpr unsigned kDeny = SECCOMP_RET_ERRNO | EPERM;
#define LOAD(field) BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, field))
#define RETURN(value) BPF_STMT(BPF_RET | BPF_K, (value))
#define IF_EQUAL(value, skip_true, skip_false) BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, (value), (skip_true), (skip_false))

void filter_system_calls() {
  struct sock_filter program[] = {
      LOAD(arch),
      IF_EQUAL(kNativeArch, 1, 0),
      RETURN(SECCOMP_RET_KILL_PROCESS),                        // another ABI than the tool's: not filtered, not run
      LOAD(nr),
#ifdef __x86_64__
      BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, 0x40000000, 0, 1),   // the x32 numbers
      RETURN(kDeny),
#endif
      IF_EQUAL(SYS_clone3, 0, 1),
      RETURN(SECCOMP_RET_ERRNO | ENOSYS),
      IF_EQUAL(SYS_keyctl, 2, 0),
      IF_EQUAL(SYS_add_key, 1, 0),
      IF_EQUAL(SYS_request_key, 0, 1),
      RETURN(kDeny),
      IF_EQUAL(SYS_unshare, 1, 0),
      IF_EQUAL(SYS_clone, 0, 4),
#if defined(__s390x__)
      LOAD(args[1]),                                           // clone's flags come second there
#else
      LOAD(args[0]),
#endif
      BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, CLONE_NEWUSER, 0, 1),
      RETURN(kDeny),
      RETURN(SECCOMP_RET_ALLOW),
      RETURN(SECCOMP_RET_ALLOW),
  };
  struct sock_fprog filter = {static_cast<unsigned short>(sizeof program / sizeof program[0]), program};
  if (prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter, 0, 0) != 0) _exit(126);
}

void drop_capabilities() {
  for (int cap = 0; cap <= 63; ++cap) prctl(PR_CAPBSET_DROP, cap, 0, 0, 0);
  prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0);
  struct __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
  struct __user_cap_data_struct data[2] = {};
  syscall(SYS_capset, &header, data);
}

// In the candidate's process, between fork and exec: nothing here returns.
[[noreturn]] void become_candidate(const Settings& settings, int failure) {
  setsid();
  umask(022);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int number = 1; number < NSIG; ++number) signal(number, SIG_DFL);
  if (chdir(kBox) != 0) {
    int error = errno;
    (void)!write(failure, &error, sizeof error);
    _exit(127);
  }
  if (settings.stdin_name != nullptr) {
    int input = open(settings.stdin_name, O_RDONLY | O_NOFOLLOW);
    if (input < 0 || dup2(input, 0) < 0) {
      int error = errno;
      (void)!write(failure, &error, sizeof error);
      _exit(127);
    }
    close(input);
  }
  // Only 0, 1 and 2 go on; the failure pipe closes itself at the exec.
  for (int fd = 3; fd < 1024; ++fd) {
    if (fd != failure) close(fd);
  }
  syscall(SYS_keyctl, kKeyctlJoinSessionKeyring, nullptr);
  set_limit(RLIMIT_CPU, settings.cpu_seconds);
  set_limit(RLIMIT_FSIZE, settings.file_size);
  set_limit(RLIMIT_CORE, 0);
  if (settings.address_space != 0) set_limit(RLIMIT_AS, settings.address_space);
  if (settings.processes != 0) set_limit(RLIMIT_NPROC, settings.processes);
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) _exit(126);
  filter_system_calls();
  drop_capabilities();
  execve(settings.argv[0], settings.argv, kEnvironment);
  int error = errno;
  (void)!write(failure, &error, sizeof error);
  _exit(127);
}

// Sums over the run's live processes (every process of the sandbox's /proc
// but its process 1 and the keeper): CPU microseconds and resident bytes.
void sum_live(unsigned long long& cpu_us, unsigned long long& resident) {
  cpu_us = 0;
  resident = 0;
  static char self[32] = {};
  if (self[0] == '\0' && readlink("/proc/self", self, sizeof self - 1) <= 0) self[0] = '-';
  DIR* folder = opendir("/proc");
  if (folder == nullptr) return;
  static const long ticks = sysconf(_SC_CLK_TCK);
  static const long page = sysconf(_SC_PAGESIZE);
  while (struct dirent* entry = readdir(folder)) {
    if (entry->d_name[0] < '0' || entry->d_name[0] > '9' || std::strcmp(entry->d_name, "1") == 0 ||
        std::strcmp(entry->d_name, self) == 0)
      continue;
    char path[300];
    char text[1024];
    std::snprintf(path, sizeof path, "/proc/%s/stat", entry->d_name);
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    ssize_t size = read(fd, text, sizeof text - 1);
    close(fd);
    if (size <= 0) continue;
    text[size] = '\0';
    // Fields after the command's closing parenthesis: 14 utime, 15 stime, 24 rss.
    const char* rest = std::strrchr(text, ')');
    if (rest == nullptr) continue;
    unsigned long long field[25] = {};
    int index = 3;
    for (const char* p = rest + 2; *p != '\0' && index <= 24; ++index) {
      while (*p == ' ') ++p;
      field[index] = std::strtoull(p, const_cast<char**>(&p), 10);
      if (*p != ' ' && *p != '\0') {          // the state, a letter
        while (*p != ' ' && *p != '\0') ++p;
      }
    }
    cpu_us += (field[14] + field[15]) * 1'000'000ULL / ticks;
    resident += field[24] * page;
  }
  closedir(folder);
}

unsigned long long reaped_cpu_us(const struct rusage& usage) {
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1'000'000ULL + usage.ru_utime.tv_usec +
         usage.ru_stime.tv_usec;
}

[[noreturn]] void keep(const Settings& settings) {
  mount_proc();
  char go[16];
  ssize_t got;
  while ((got = recv(kReport, go, sizeof go, 0)) < 0 && errno == EINTR) {
  }
  if (got != 2 || std::memcmp(go, "go", 2) != 0) _exit(1);
  bool polling = settings.cpu_total_us != 0 || settings.memory_total != 0;
  sigset_t child;
  sigemptyset(&child);
  sigaddset(&child, SIGCHLD);
  sigprocmask(SIG_BLOCK, &child, nullptr);
  int failure[2];
  if (pipe2(failure, O_CLOEXEC) != 0) fail("pipe");
  pid_t candidate = fork();
  if (candidate < 0) fail("fork candidate");
  if (candidate == 0) {
    close(failure[0]);
    become_candidate(settings, failure[1]);
  }
  close(failure[1]);
  int error = 0;
  char text[256];
  if (read(failure[0], &error, sizeof error) == static_cast<ssize_t>(sizeof error)) {
    waitpid(candidate, nullptr, 0);
    std::snprintf(text, sizeof text, "ended error=%d", error);
    say(text);
    _exit(0);
  }
  close(failure[0]);
  int status = 0;
  const char* over = "none";
  unsigned long long peak_sum = 0;
  bool ended = false;
  struct timespec interval = {0, kPollNanoseconds};
  while (!ended) {
    if (polling) {
      unsigned long long live_cpu = 0, resident = 0;
      sum_live(live_cpu, resident);
      struct rusage reaped = {};
      getrusage(RUSAGE_CHILDREN, &reaped);
      if (resident > peak_sum) peak_sum = resident;
      if (settings.memory_total != 0 && resident > settings.memory_total) {
        over = "memory";
        break;
      }
      if (settings.cpu_total_us != 0 && live_cpu + reaped_cpu_us(reaped) > settings.cpu_total_us) {
        over = "cpu";
        break;
      }
      siginfo_t info;
      sigtimedwait(&child, &info, &interval);
    }
    for (;;) {
      int reaped_status = 0;
      pid_t pid = waitpid(-1, &reaped_status, polling ? WNOHANG : 0);
      if (pid < 0 && errno == EINTR) continue;
      if (pid <= 0) break;
      if (pid == candidate) {
        status = reaped_status;
        ended = true;
        break;
      }
    }
  }
  // The candidate's end ends the run: what it left goes too, then the sums.
  kill(-1, SIGKILL);
  if (!ended) kill(candidate, SIGKILL);
  for (;;) {
    int reaped_status = 0;
    pid_t pid = waitpid(-1, &reaped_status, 0);
    if (pid < 0 && errno == EINTR) continue;
    if (pid < 0) break;
    if (pid == candidate) status = reaped_status;
  }
  struct rusage usage = {};
  getrusage(RUSAGE_CHILDREN, &usage);
  std::snprintf(text, sizeof text, "ended status=%d cpu_us=%llu maxrss_kib=%ld sum_kib=%llu over=%s", status,
                reaped_cpu_us(usage), usage.ru_maxrss, peak_sum >> 10, over);
  say(text);
  _exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  if (!parse(argc, argv, settings)) {
    errno = EINVAL;
    fail("usage");
  }
  prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
  // Started by root, the box becomes its own user first: whatever it does
  // outside its namespaces, it does with that user's rights.
  if (settings.user != 0) {
    if (setgroups(0, nullptr) != 0) fail("setgroups");
    if (setresgid(settings.group, settings.group, settings.group) != 0) fail("setresgid");
    if (setresuid(settings.user, settings.user, settings.user) != 0) fail("setresuid");
  }
  uid_t uid = getuid();
  gid_t gid = getgid();
  if (unshare(CLONE_NEWUSER | CLONE_NEWNS | CLONE_NEWIPC | CLONE_NEWPID) != 0) fail("unshare");
  // A process writes its own maps only while its /proc files are its own:
  // dumpable for that moment, when no other process of the box's user lives.
  prctl(PR_SET_DUMPABLE, 1, 0, 0, 0);
  map_identity(uid, gid);
  prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
  make_box(settings);
  int box = open(kBox, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (box < 0) fail("open box");
  pid_t keeper = fork();
  if (keeper < 0) fail("fork keeper");
  if (keeper == 0) {
    close(box);
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    keep(settings);
  }
  char text[64];
  std::snprintf(text, sizeof text, "ready pid=%d", keeper);
  say(text, box);
  return 0;
}
