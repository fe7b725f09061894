#!/usr/bin/env bash
# Runs a keyboard test program on its own Xvfb (a free display chosen by the
# server) with the Spanish layout, once per locale: UTF-8, none at all, and a
# locale name without a compose table.
# Usage: x11.sh PROGRAM [test arguments]
set -euo pipefail
programa=$1
shift
for herramienta in Xvfb xdotool setxkbmap; do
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
export DISPLAY=":$(head -n1 "$temporal/pantalla")"
export QT_QPA_PLATFORM=xcb
unset XCOMPOSEFILE
setxkbmap es  # kept: -noreset stops the server from going back to its default keymap when a client leaves

resultado=0
for idioma in C.UTF-8 "" es_ES; do
  echo "== LANG=${idioma:-(sin definir)}"
  if [ -n "$idioma" ]; then
    env -u LC_ALL -u LC_CTYPE LANG="$idioma" "$programa" "$@" || resultado=1
  else
    env -u LC_ALL -u LC_CTYPE -u LANG "$programa" "$@" || resultado=1
  fi
done
exit $resultado
