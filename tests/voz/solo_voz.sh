#!/usr/bin/env bash
# The course with its own voice alone, no screen reader: Pulsaria2 on its own
# Xvfb (Spanish layout) with a light window manager and no accessibility bus,
# speaking through a speech-dispatcher of our own whose voice writes every
# utterance to a file. solo_voz.py walks the program by keys and checks what
# the voice said.
# Usage: solo_voz.sh PULSARIA2 [TRANSCRIPT]
#   TRANSCRIPT, when given, receives the keys pressed and what was said.
set -euo pipefail
programa=$1
transcripcion=${2:-}
aqui=$(cd "$(dirname "$0")" && pwd)
for herramienta in Xvfb xdotool setxkbmap openbox; do
  command -v "$herramienta" >/dev/null || { echo "falta $herramienta (scripts/setup lo instala)" >&2; exit 1; }
done
source "$aqui/../x11/pantalla.sh"
# Each utterance is written at once: what was sent to the voice is what counts.
VOZ_PAUSA=0 VOZ_UNA_LINEA=1 source "$aqui/habla.sh"
openbox --sm-disable >"$temporal/openbox.log" 2>&1 &
gestor=$!
trap 'kill "$gestor" "$servidor_voz" "$servidor" 2>/dev/null; wait "$gestor" "$servidor_voz" "$servidor" 2>/dev/null; rm -rf "$temporal"' EXIT
# The account's settings are the test's own; no screen reader can be reached.
export XDG_CONFIG_HOME="$temporal/config"
mkdir -p "$XDG_CONFIG_HOME" "$temporal/carpeta"
unset DBUS_SESSION_BUS_ADDRESS QT_LINUX_ACCESSIBILITY_ALWAYS_ON
export PULSARIA_VOZ_ARCHIVO="$archivo" PULSARIA_VOZ_TRANSCRIPCION="$transcripcion"
python3 "$aqui/solo_voz.py" "$programa" "$temporal"
