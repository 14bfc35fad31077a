# Shell functions for the wrappers that start a display or a compositor for
# a test: sourced, not run.

# True while the process runs (a zombie has ended).
running() {
  [ -r "/proc/$1/status" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status"
}

# Ends the processes: politely, then by force after 3 s.
end_processes() {
  local pid
  for pid in "$@"; do
    kill "$pid" 2>/dev/null
  done
  for _ in $(seq 30); do
    local left=""
    for pid in "$@"; do
      running "$pid" && left=yes
    done
    [ -z "$left" ] && break
    sleep 0.1
  done
  for pid in "$@"; do
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
}

# Runs the test program in the background, its pid in test_pid so that the
# wrapper's traps can end it, and exits with its status.
run_test_program() {
  "$@" &
  test_pid=$!
  wait "$test_pid"
  local status=$?
  test_pid=""
  exit "$status"
}
