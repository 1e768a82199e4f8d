# shellcheck shell=bash
# Sourced by scripts/windows.sh: runs i386 Linux programs (the 32-bit Wine
# loader and what it starts) under qemu-user emulation on a kernel that runs
# no 32-bit code, and takes it all back afterwards.
#
# binfmt_misc hands every i386 ELF program to /usr/bin/qemu-i386-static
# (Debian's qemu-user-static) once a handler for it is written to its register
# file; Debian registers none for i386 on amd64. A handler comes before the
# kernel's own ELF loader, so it also forces emulation where the kernel would
# run the program itself.
#
# What a run registers and mounts, it removes, and only that:
# - The handler has a fixed name of this project's own, so a handler of that
#   name is always one that a run of this stage registered.
# - Runs on one machine take turns through an flock on a file in /run/lock,
#   which the kernel releases however a run ends (SIGKILL included). A run
#   that holds it and finds the handler knows it for the leftover of an
#   interrupted run: nothing else can be using it. It removes it before the
#   probe, which would otherwise answer through it.
# - Before mounting binfmt_misc, a run leaves a mark beside the lock; a later
#   run that finds the mark with binfmt_misc still mounted takes that mount
#   for its own to undo.
# - A handler registered by anyone else is never touched: ours comes first
#   in the kernel's list and is removed by name.

i386_binfmt=/proc/sys/fs/binfmt_misc
i386_handler=tambril-solvers-i386
i386_qemu=/usr/bin/qemu-i386-static
i386_state_dir=/run/lock
[ -d "$i386_state_dir" ] && [ -w "$i386_state_dir" ] || i386_state_dir=/tmp
i386_lock=$i386_state_dir/$i386_handler.lock
i386_mount_mark=$i386_state_dir/$i386_handler.mounted
# ELF, 32-bit, little-endian, version 1, any OS ABI; executable or shared
# object (the mask leaves out the low bit of e_type); machine 3, i386.
i386_magic='\x7f\x45\x4c\x46\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
i386_mask='\xff\xff\xff\xff\xff\xff\xff\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
i386_has_turn=no
i386_mounted=no
i386_lock_fd=

i386_fail() {
  echo "windows: $*" >&2
  exit 1
}

# i386_remove_handler: our handler out of the kernel's list, if it is there.
i386_remove_handler() {
  local error
  [ -e "$i386_binfmt/$i386_handler" ] || return 0
  if ! error=$({ echo -1 >"$i386_binfmt/$i386_handler"; } 2>&1); then
    echo "windows: could not remove the i386 handler $i386_binfmt/$i386_handler: ${error##*: }" >&2
    return 1
  fi
}

# i386_take_turn: waits while another run of this stage on the machine holds
# the lock, then clears what an interrupted run left behind. The lock's
# descriptor must not reach long-lived processes (the persistent wineserver
# and Wine's services): close it for them with {i386_lock_fd}>&-.
i386_take_turn() {
  exec {i386_lock_fd}>>"$i386_lock" || i386_fail "cannot open the lock file $i386_lock"
  if ! flock -n "$i386_lock_fd"; then
    echo "windows: waiting for another run of this stage to end (it holds $i386_lock)" >&2
    flock -w 3600 "$i386_lock_fd" || i386_fail "another run of this stage has held $i386_lock for an hour"
  fi
  i386_has_turn=yes
  if [ -e "$i386_mount_mark" ]; then
    if [ -e "$i386_binfmt/register" ]; then
      i386_mounted=yes
    else
      rm -f "$i386_mount_mark"
    fi
  fi
  if [ -e "$i386_binfmt/$i386_handler" ]; then
    i386_remove_handler || exit 1
    echo "windows: removed the i386 handler $i386_handler that an interrupted run left registered" >&2
  fi
}

# i386_other_handler: "NAME (interpreter PATH)" of an enabled handler, not
# ours, that takes i386 ELF programs; nothing when there is none.
i386_other_handler() {
  local entry magic
  [ -e "$i386_binfmt/register" ] || return 0
  for entry in "$i386_binfmt"/*; do
    case ${entry##*/} in register | status | "$i386_handler") continue ;; esac
    [ "$(head -n 1 "$entry")" = enabled ] || continue
    grep -qx 'offset 0' "$entry" || continue
    magic=$(sed -n 's/^magic //p' "$entry")
    # 32-bit little-endian ELF whose e_machine (bytes 18 and 19) is 3.
    [[ $magic == 7f454c460101* && ${magic:36:4} == 0300 ]] || continue
    echo "${entry##*/} (interpreter $(sed -n 's/^interpreter //p' "$entry"))"
    return 0
  done
}

# i386_register: mounts binfmt_misc when it is not, and registers our handler.
# flag F: the kernel opens the interpreter now, so it serves every later run
# whatever the running program's mount namespace or root.
i386_register() {
  local error
  [ -d "$i386_binfmt" ] ||
    i386_fail "cannot emulate 32-bit code: no $i386_binfmt (this kernel has no binfmt_misc)"
  [ -x "$i386_qemu" ] ||
    i386_fail "cannot emulate 32-bit code: no $i386_qemu (package qemu-user-static)"
  if [ ! -e "$i386_binfmt/register" ]; then
    : >"$i386_mount_mark"
    if ! error=$(mount -t binfmt_misc binfmt_misc "$i386_binfmt" 2>&1); then
      rm -f "$i386_mount_mark"
      i386_fail "cannot emulate 32-bit code: mounting binfmt_misc on $i386_binfmt failed: $error"
    fi
    i386_mounted=yes
  fi
  if ! error=$({ printf '%s' ":$i386_handler:M::$i386_magic:$i386_mask:$i386_qemu:F" \
    >"$i386_binfmt/register"; } 2>&1); then
    i386_fail "cannot emulate 32-bit code: writing the i386 handler to $i386_binfmt/register failed: ${error##*: }"
  fi
}

# i386_release: removes our handler and undoes our mount; for the stage's exit
# path, so it reports what it cannot undo and goes on.
i386_release() {
  local others
  [ "$i386_has_turn" = yes ] || return 0
  i386_remove_handler || true
  if [ "$i386_mounted" = yes ]; then
    others=$(find "$i386_binfmt" -mindepth 1 -maxdepth 1 ! -name register ! -name status -printf '%f ')
    if [ -n "$others" ]; then
      echo "windows: binfmt_misc left mounted on $i386_binfmt: others registered ${others}meanwhile" >&2
      rm -f "$i386_mount_mark"
    elif umount "$i386_binfmt"; then
      rm -f "$i386_mount_mark"
    else
      echo "windows: could not unmount binfmt_misc from $i386_binfmt" >&2
    fi
  fi
}
