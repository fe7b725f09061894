#!/usr/bin/env bash
# The course with the desktop's real screen reader: Pulsaria2 on its own Xvfb
# (Spanish layout) with a light window manager, a session bus with the AT-SPI
# registry, and Orca speaking through a speech-dispatcher of our own whose
# voice writes every utterance to a file. Orca's settings live in a private
# HOME: speech on, Spanish, key echo on as a student would have it.
# orca.py walks the program by keys and checks what Orca said.
# Usage: orca.sh PULSARIA2 [TRANSCRIPT]
#   TRANSCRIPT, when given, receives the keys pressed and what was said.
set -euo pipefail
programa=$1
transcripcion=${2:-}
aqui=$(cd "$(dirname "$0")" && pwd)
for herramienta in Xvfb xdotool setxkbmap dbus-run-session /usr/libexec/at-spi-bus-launcher orca openbox; do
  command -v "$herramienta" >/dev/null || { echo "falta $herramienta (scripts/setup lo instala)" >&2; exit 1; }
done
source "$aqui/../x11/pantalla.sh"
# Each utterance is written at once: what was sent to the voice is what counts.
VOZ_PAUSA=0 VOZ_UNA_LINEA=1 source "$aqui/../voz/habla.sh"
trap 'kill "$servidor_voz" "$servidor" 2>/dev/null; wait "$servidor_voz" "$servidor" 2>/dev/null; rm -rf "$temporal"' EXIT

export HOME="$temporal/casa"
export XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache"
mkdir -p "$XDG_DATA_HOME/orca" "$XDG_CONFIG_HOME" "$temporal/carpeta"
python3 "$aqui/ajustes_orca.py" "$XDG_DATA_HOME/orca/user-settings.conf"
# Orca's own words in Spanish (Python's gettext reads LANGUAGE).
export LANGUAGE=es LC_ALL=C.UTF-8
export PULSARIA_ORCA_DICHO="$archivo"
export PULSARIA_ORCA_TRANSCRIPCION="$transcripcion"
# One walk at a time on a machine: Orca runs once per user, and "orca
# --replace" kills every other Orca of the user, another walk's included.
exec 9>"${TMPDIR:-/tmp}/pulsaria2-orca-$(id -u).lock"
flock 9
set +e
dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  lanzador=$!
  openbox --sm-disable >"$2/openbox.log" 2>&1 &
  gestor=$!
  trap "kill $lanzador $gestor 2>/dev/null" EXIT
  /usr/bin/python3 "$1/orca.py" "$3" "$2"' _ "$aqui" "$temporal" "$programa" 2>&1 |
  grep --line-buffered -v '^dbus-daemon\|^SpiRegistry'
exit "${PIPESTATUS[0]}"
