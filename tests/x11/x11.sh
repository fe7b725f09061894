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

source "$(dirname "$0")/pantalla.sh"
unset XCOMPOSEFILE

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
