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
source "$(dirname "$0")/pantalla.sh"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
mkdir "$temporal/carpeta"
dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  lanzador=$!
  trap "kill $lanzador 2>/dev/null" EXIT
  /usr/bin/python3 "$3" "$1" "$2"' _ "$programa" "$temporal/carpeta" "$(dirname "$0")/accesibilidad.py" 2>&1 |
  grep -v '^dbus-daemon\|^SpiRegistry'
exit "${PIPESTATUS[0]}"
