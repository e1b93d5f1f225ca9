#!/bin/sh
# Runs a test program in an X server of its own: xvfb-test.sh SCREEN PROGRAM [ARGUMENT...].
# Exits 77 (skipped) where Xvfb is missing, and the program's status otherwise.
# The server picks a free display number itself (-displayfd): xvfb-run -a looks for a free one
# and then starts the server, so two tests started at once could both take one number, and the
# second then talks to the first's server with the wrong key.
set -u
screen=$1
shift
command -v Xvfb >/dev/null || exit 77
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
server=$!
trap 'kill $server 2>/dev/null; wait $server 2>/dev/null; rm -rf "$dir"' EXIT
trap 'exit 143' TERM INT HUP
# Xvfb writes the number and a newline once it takes connections.
until [ "$(wc -l <"$dir/display")" -gt 0 ]; do
  if ! kill -0 $server 2>/dev/null; then
    echo "xvfb-test.sh: Xvfb did not start:" >&2
    cat "$dir/log" >&2
    exit 1
  fi
  sleep 0.02
done
DISPLAY=":$(cat "$dir/display")" "$@"
