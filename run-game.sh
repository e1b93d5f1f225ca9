#!/bin/sh
# Installs what the build needs (Debian 12; QB_SKIP_SETUP=1 skips this on other systems),
# builds the game and the demo builder when a source changed since the last build, and runs the
# game in GAME_FOLDER (the demo game when none is given). A relative GAME_FOLDER is taken from
# the folder the script is called from.
# Usage: ./run-game.sh [game folder] [stage file]
set -eu
CALLER=$(pwd)
ROOT=$(cd "$(dirname "$0")" && pwd)
GAME=""
if [ $# -gt 0 ]; then
  case $1 in
    /*) GAME=$1 ;;
    *) GAME="$CALLER/$1" ;;
  esac
  if [ ! -d "$GAME" ]; then
    echo "run-game.sh: no game folder $1" >&2
    exit 1
  fi
  shift
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  echo "run-game.sh: no display to show the game on (DISPLAY is not set); run it in a desktop session or under xvfb-run" >&2
  exit 1
fi
cd "$ROOT"
if [ "${QB_SKIP_SETUP:-0}" != 1 ]; then . ./tools/setup-debian.sh; fi

# The build is skipped when its stamp lists the same source files and none is newer than it:
# even a build tool with nothing to do takes seconds over this project. The files are those
# outside the build folders, the tests and the benchmarks.
STAMP=build/run-game.stamp
sources() {
  find . \( -path ./.git -o -path './build*' -o -path ./tests -o -path ./bench \) -prune -o -type f "$@" -print
}
SOURCES=$(sources | LC_ALL=C sort | cksum)
if [ ! -x build/quillbramwood ] || [ ! -x build/tools/demo-game/quillbramwood-demo ] || [ ! -f "$STAMP" ] ||
   [ "$(cat "$STAMP")" != "$SOURCES" ] || [ -n "$(sources -newer "$STAMP" | head -n 1)" ]; then
  if [ ! -f build/CMakeCache.txt ]; then
    echo "run-game.sh: building the game and the demo builder in build/ for the first time: this takes several minutes"
    # A new folder is built with Ninja where it is installed; a folder configured before keeps
    # its generator (CMake refuses another), so one made by run-tests.sh serves as well.
    if command -v ninja >/dev/null 2>&1; then cmake -S . -B build -G Ninja >/dev/null
    else cmake -S . -B build >/dev/null
    fi
  else
    echo "run-game.sh: sources changed since the last build: building the game and the demo builder"
  fi
  # The stamp takes the time the build started, so that a file saved during the build counts
  # as changed next time.
  rm -f "$STAMP"
  touch build/run-game.started
  cmake --build build -j"$(nproc)" --target quillbramwood quillbramwood-demo
  echo "$SOURCES" > "$STAMP"
  touch -r build/run-game.started "$STAMP"
  rm -f build/run-game.started
fi

if [ -z "$GAME" ]; then
  GAME="$ROOT/build/demo-game"
  mkdir -p "$GAME"
  build/tools/demo-game/quillbramwood-demo "$GAME"
fi
cd "$GAME" && exec "$ROOT/build/quillbramwood" "$@"
