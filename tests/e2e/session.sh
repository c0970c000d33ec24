# A private X session for driving a real program window: Xvfb, openbox, a session bus for
# accessibility, and the helpers the end-to-end scripts use. Source it from bash, then call
# session_start; session_stop runs from the EXIT trap and ends every process started here.
#
# Every background process is started with a parent-death signal, so a test runner that kills
# the script outright still takes the whole session down with it.

E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
PY=/usr/bin/python3           # the system Python: it has pyatspi
SESSION_PIDS=()               # started here, ended in reverse order
SESSION_TMP=
PROGRAM_PID=
PROGRAM_STATUS=

say() { printf '[e2e %5.1fs] %s\n' "$(( $(date +%s%N) / 1000000 - SESSION_T0 ))e-3" "$*"; }
fail() {
  printf '[e2e] FAIL: %s\n' "$*" >&2
  if [ -n "$PROGRAM_PID" ] && ! program_running; then
    printf '[e2e] the program is no longer running\n' >&2
  fi
  exit 1
}
SESSION_T0=$(( $(date +%s%N) / 1000000 ))

# Runs a command in the background, tied to this shell's life; its pid lands in $!.
spawn() { setpriv --pdeathsig KILL -- "$@" & }

# until_ok SECONDS COMMAND...: repeats COMMAND every 50 ms until it succeeds.
until_ok() {
  local limit=$1; shift
  local deadline=$(( $(date +%s%N) + limit * 1000000000 ))
  until "$@"; do
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

session_start() {
  SESSION_TMP=$(mktemp -d /tmp/scribolant-e2e.XXXXXX)
  export HOME=$SESSION_TMP/home XDG_CONFIG_HOME=$SESSION_TMP/config
  export XDG_CACHE_HOME=$SESSION_TMP/cache XDG_RUNTIME_DIR=$SESSION_TMP/runtime
  # Marks every process of this session, including those the buses start on their own.
  export SCRIBOLANT_E2E_SESSION=$SESSION_TMP
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  unset WAYLAND_DISPLAY SESSION_MANAGER
  for tool in Xvfb openbox wmctrl xdotool xwininfo xprop import convert compare dbus-daemon setpriv timeout; do
    command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/deps"
  done
  "$PY" -c 'import pyatspi' 2>/dev/null || fail "$PY has no pyatspi: run scripts/deps"

  # The display: Xvfb picks a free number and writes it when it is ready for clients.
  local dfile=$SESSION_TMP/display
  spawn Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$dfile" \
    2>"$SESSION_TMP/xvfb.log"
  SESSION_PIDS+=($!)
  until_ok 20 grep -q . "$dfile" || fail "Xvfb did not start: $(tail -3 "$SESSION_TMP/xvfb.log")"
  export DISPLAY=:$(head -1 "$dfile")

  # The window manager. It answers wmctrl before it has finished starting, and a window
  # mapped in that gap stays unmapped: ready means it manages desktops.
  spawn openbox --sm-disable >"$SESSION_TMP/openbox.log" 2>&1
  SESSION_PIDS+=($!)
  until_ok 20 wm_ready || fail "openbox did not start: $(tail -3 "$SESSION_TMP/openbox.log")"

  # A session bus of our own; the accessibility bus and registry are started on it on demand
  # and end with it.
  exec 4>"$SESSION_TMP/bus"
  spawn dbus-daemon --session --nofork --nopidfile --print-address=4 >"$SESSION_TMP/dbus.log" 2>&1
  SESSION_PIDS+=($!)
  exec 4>&-
  until_ok 20 grep -q . "$SESSION_TMP/bus" || fail "dbus-daemon did not start"
  export DBUS_SESSION_BUS_ADDRESS=$(head -1 "$SESSION_TMP/bus")
  say "session on $DISPLAY ready"
}

wm_ready() {
  wmctrl -n 1 >/dev/null 2>&1 &&
    xprop -root _NET_NUMBER_OF_DESKTOPS 2>/dev/null | grep -q '= 1$'
}

# program_start PROGRAM ARGS...: starts the program under test with accessibility on. A
# sanitizer build checks for leaks at exit too, unless ASAN_OPTIONS says otherwise: the exit
# status then tells.
program_start() {
  local asan=${ASAN_OPTIONS:-}
  case $asan in *detect_leaks=*) ;; *) asan=${asan:+$asan:}detect_leaks=1 ;; esac
  ASAN_OPTIONS=$asan QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1 QT_AUTO_SCREEN_SCALE_FACTOR=0 \
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 \
    spawn "$@" >"$SESSION_TMP/program.log" 2>&1
  PROGRAM_PID=$!
  SESSION_PIDS+=($PROGRAM_PID)
}

# alive PID: the process runs (a finished child that was not reaped yet does not count).
alive() { [ -r "/proc/$1/status" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null; }

program_running() { [ -z "$PROGRAM_STATUS" ] && alive "$PROGRAM_PID"; }

# program_wait_exit SECONDS: waits for the program to end; its exit status lands in PROGRAM_STATUS.
program_wait_exit() {
  until_ok "$1" eval '! alive "$PROGRAM_PID"' || return 1
  local status=0
  wait "$PROGRAM_PID" || status=$?
  PROGRAM_STATUS=$status
}

program_log() { cat "$SESSION_TMP/program.log" 2>/dev/null; }

# session_processes: the ids of the running processes that carry this session's mark; the
# accessibility daemons that the bus starts are not our children, so they are found this way.
session_processes() {
  [ -n "$SESSION_TMP" ] || return 0
  local f
  for f in $(env -u SCRIBOLANT_E2E_SESSION grep -lzxF "SCRIBOLANT_E2E_SESSION=$SESSION_TMP" \
               /proc/[0-9]*/environ 2>/dev/null); do
    f=${f#/proc/}
    echo "${f%/environ}"
  done
}

# stop_pid PID: asks the process to end, and ends it after 2 s if it has not.
stop_pid() {
  kill -TERM "$1" 2>/dev/null || return 0
  for _ in $(seq 40); do alive "$1" || break; sleep 0.05; done
  kill -KILL "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

session_stop() {
  local i pid
  for (( i=${#SESSION_PIDS[@]}-1; i>=0; i-- )); do
    stop_pid "${SESSION_PIDS[i]}"
  done
  SESSION_PIDS=()
  # The accessibility daemons end by themselves once their bus is gone: give them a moment.
  for _ in $(seq 40); do
    [ -n "$(session_processes)" ] || break
    sleep 0.05
  done
  for pid in $(session_processes); do stop_pid "$pid"; done
  [ -n "$SESSION_TMP" ] && rm -rf "$SESSION_TMP"
  SESSION_TMP=
}

# demo_start PROGRAM: the session, then the demonstration program in it, with its main window
# found and registered on the accessibility bus: the window in $W, its origin on the screen in
# $OX, $OY. The working folder is the session's.
demo_start() {
  session_start
  cd "$SESSION_TMP" || exit 1
  program_start "$1"
  W=$(find_window '^TScribolant Example \(.*\)$' 30) || fail "the main window did not appear"
  atspi ready 30 >/dev/null || fail "the program did not register with the accessibility bus"
  read -r OX OY < <(window_origin "$W")
}

# session_traps: on exit, a failing script prints the program's output and, when the caller's
# $artifacts names a folder, keeps there the screenshots, the logs and what the accessibility bus
# shows of the window $W; then the session stops. Signals end the script with their status.
session_on_exit() {
  local status=$?
  if [ "$status" -ne 0 ] && [ -n "$SESSION_TMP" ]; then
    echo "---- program output ----" >&2
    program_log | tail -60 >&2
    if [ -n "${artifacts:-}" ]; then
      if [ -n "${W:-}" ] && program_running; then
        ( shot "$W" "$SESSION_TMP/at-failure.png" ) 2>/dev/null || true
        atspi dump 5 >"$SESSION_TMP/accessible.txt" 2>&1 || true
      fi
      rm -rf "$artifacts" && mkdir -p "$artifacts"
      cp "$SESSION_TMP"/*.png "$SESSION_TMP"/*.log "$SESSION_TMP"/*.txt "$artifacts"/ 2>/dev/null || true
      echo "screenshots and logs kept in $artifacts" >&2
    fi
  fi
  session_stop
  exit "$status"
}
session_traps() {
  trap session_on_exit EXIT
  trap 'exit 130' INT TERM HUP
  trap 'exit 141' PIPE
}

# find_window REGEX SECONDS: prints the id of the first shown window whose title matches.
find_window() {
  local deadline=$(( $(date +%s%N) + $2 * 1000000000 )) w
  while :; do
    w=$(timeout 5 xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) || true
    [ -z "$w" ] || { echo "$w"; return 0; }
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# window_origin W: prints the absolute X and Y of the window's client area.
window_origin() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}'
}

# shot W FILE [GEOMETRY]: a screenshot of the window's client area, or of a part of it
# (WxH+X+Y in window pixels).
shot() {
  local crop=()
  [ -z "${3:-}" ] || crop=(-crop "$3" +repage)
  timeout 15 import -window "$1" miff:- | convert miff:- "${crop[@]}" "png24:$2" ||
    fail "no screenshot of window $1"
}

same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }

# settle W FILE GEOMETRY SECONDS [COMMAND ARGS...]: waits until the part of the window is
# stable (two screenshots 100 ms apart alike) and COMMAND, if given, succeeds on it; leaves
# the last screenshot in FILE. Waiting for the expected picture, not just a still one, keeps a
# slow machine that paused between two events from being read half-way.
settle() {
  local w=$1 file=$2 geometry=$3 limit=$4
  shift 4
  local deadline=$(( $(date +%s%N) + limit * 1000000000 ))
  shot "$w" "$file" "$geometry"
  while :; do
    sleep 0.1
    shot "$w" "$file.next" "$geometry"
    if same "$file" "$file.next" && { [ $# -eq 0 ] || "$@"; }; then
      rm -f "$file.next"
      return 0
    fi
    mv "$file.next" "$file"
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
  done
}

differs() { ! same "$1" "$2"; }

# changed_box A B: prints "LEFT TOP RIGHT BOTTOM" (right and bottom exclusive) of the pixels
# that differ between two pictures of the same size, or nothing when they are alike.
changed_box() {
  local box
  box=$(convert "$1" "$2" -compose difference -composite -separate -evaluate-sequence max \
    -threshold 0 -format '%@' info:)
  # A picture without any difference trims to nothing: ImageMagick reports a 0x0 box then.
  case $box in 0x0*|'') return 0 ;; esac
  echo "$box" | awk -F'[x+]' '{print $3, $4, $3+$1, $4+$2}'
}

# count_colour FILE GEOMETRY COLOUR: how many pixels of the part of the picture are exactly
# COLOUR.
count_colour() {
  convert "$1" -crop "$2" +repage \( +clone -fill "$3" -colorize 100 \) \
    -compose difference -composite -separate -evaluate-sequence max -threshold 0 -negate \
    -format '%[fx:round(mean*w*h)]' info:
}

# xdo ARGS...: xdotool with a time limit, so a lost event cannot hang the test.
xdo() { timeout 15 xdotool "$@"; }

# click W X Y: a left click at window pixel (X, Y).
click() { xdo mousemove --window "$1" "$2" "$3" click 1; }

# drag W X1 Y1 X2 Y2 [STEPS] [hold]: presses the left button at (X1, Y1) and moves in STEPS
# steps to (X2, Y2), with a short pause between events so Qt does not merge the moves; the
# button is released there unless the last argument is "hold".
drag() {
  local w=$1 x1=$2 y1=$3 x2=$4 y2=$5 steps=${6:-4} hold=${7:-}
  local args=(mousemove --window "$w" "$x1" "$y1" mousedown 1 sleep 0.03) i
  for (( i=1; i<=steps; i++ )); do
    args+=(mousemove --window "$w" $(( x1 + (x2 - x1) * i / steps )) $(( y1 + (y2 - y1) * i / steps )) sleep 0.03)
  done
  [ "$hold" = hold ] || args+=(mouseup 1)
  xdo "${args[@]}"
}

release() { xdo mouseup 1; }

# atspi COMMAND ARGS...: the accessibility reader, for the program under test.
atspi() { local c=$1; shift; timeout 60 "$PY" "$E2E_DIR/atspi.py" "$c" "$PROGRAM_PID" "$@"; }
