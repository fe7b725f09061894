#!/usr/bin/env bash
# Runs the zoom test program on its own Xvfb once per screen: 1280x1024,
# 1920x1080, 3840x2160, and 1920x1080 with the desktop at 200 %.
# Usage: tamano.sh PROGRAM CAPTURES_FOLDER
set -euo pipefail
programa=$1
capturas=$2
for herramienta in Xvfb xdotool setxkbmap; do
  command -v "$herramienta" >/dev/null || { echo "falta $herramienta (scripts/setup lo instala)" >&2; exit 1; }
done
mkdir -p "$capturas"

resultado=0
for pantalla in 1280x1024:1 1920x1080:1 3840x2160:1 1920x1080:2; do
  medida=${pantalla%:*}
  escala=${pantalla#*:}
  temporal=$(mktemp -d)
  Xvfb -displayfd 3 -noreset -screen 0 "${medida}x24" -nolisten tcp 3>"$temporal/pantalla" 2>"$temporal/xvfb.log" &
  servidor=$!
  for _ in $(seq 600); do  # up to a minute on a busy machine
    [ -s "$temporal/pantalla" ] && break
    sleep 0.1
  done
  if [ ! -s "$temporal/pantalla" ]; then
    cat "$temporal/xvfb.log" >&2
    kill "$servidor" 2>/dev/null || true
    exit 1
  fi
  echo "== $medida al ${escala}00 %"
  DISPLAY=":$(head -n1 "$temporal/pantalla")" setxkbmap -display ":$(head -n1 "$temporal/pantalla")" es
  DISPLAY=":$(head -n1 "$temporal/pantalla")" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$escala" \
    PULSARIA_CAPTURAS="$capturas" PULSARIA_PANTALLA="${medida}-x${escala}" \
    "$programa" || resultado=1
  kill "$servidor" 2>/dev/null || true
  wait "$servidor" 2>/dev/null || true
  rm -rf "$temporal"
done
exit $resultado
