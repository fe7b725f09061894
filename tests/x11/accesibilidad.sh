#!/usr/bin/env bash
# The course as a screen reader finds it: Pulsaria2 on its own Xvfb and
# session bus with the AT-SPI registry, driven with xdotool keys and read
# with pyatspi (accesibilidad.py walks it and checks what it reads).
# Usage: accesibilidad.sh PULSARIA2
# With PULSARIA_LECTOR_DICHO set to a file, the list of what a screen reader
# would speak on the walk is written there.
set -euo pipefail
programa=$1
for herramienta in Xvfb xdotool setxkbmap dbus-run-session /usr/libexec/at-spi-bus-launcher; do
  command -v "$herramienta" >/dev/null || { echo "falta $herramienta (scripts/setup lo instala)" >&2; exit 1; }
done
temporal=$(mktemp -d)
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$temporal/pantalla" 2>"$temporal/xvfb.log" &
servidor=$!
trap 'kill "$servidor" 2>/dev/null; wait "$servidor" 2>/dev/null; rm -rf "$temporal"' EXIT
for _ in $(seq 100); do
  [ -s "$temporal/pantalla" ] && break
  sleep 0.1
done
[ -s "$temporal/pantalla" ] || { cat "$temporal/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$temporal/pantalla")" QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
setxkbmap es  # kept: -noreset stops the server from going back to its default keymap when a client leaves
mkdir "$temporal/carpeta"
dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  lanzador=$!
  trap "kill $lanzador 2>/dev/null" EXIT
  /usr/bin/python3 "$3" "$1" "$2"' _ "$programa" "$temporal/carpeta" "$(dirname "$0")/accesibilidad.py" 2>&1 |
  grep -v '^dbus-daemon\|^SpiRegistry'
exit "${PIPESTATUS[0]}"
