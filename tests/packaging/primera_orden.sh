#!/usr/bin/env bash
# The README's first command as a newcomer runs it: a fresh clone of the
# committed tree, nothing built, then `scripts/run --version` (installs what
# is missing, builds, installs, prints the version) and `scripts/run` again
# under Xvfb until the About box is mapped (the second run finds its build
# folder and must work as well as the first).
# Usage: primera_orden.sh SOURCE_DIR
set -euo pipefail
fuente=$1
git -C "$fuente" rev-parse --verify -q HEAD >/dev/null || { echo "no es un repositorio git: se omite"; exit 77; }

tmp=$(mktemp -d)
programa=""
xvfb=""
limpiar() {
  [ -n "$programa" ] && kill "$programa" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$tmp"
}
trap limpiar EXIT
fallo() { echo "FALLO: $*" >&2; exit 1; }

git clone -q "$fuente" "$tmp/clon"
cd "$tmp/clon"
[ ! -e build ] || fallo "el clon ya trae una carpeta build"

# A clean environment: what the caller's build or test run set must not help.
unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY PULSARIA2_CARPETA CMAKE_CXX_COMPILER_LAUNCHER
version=$(HOME=$tmp scripts/run --version 2>"$tmp/errores") || fallo "scripts/run --version: $(tail -20 "$tmp/errores")"
grep -qx 'Pulsaria2 2.0' <<<"$version" || fallo "scripts/run --version no dice la versión: $(tail -5 <<<"$version")"
echo "bien: scripts/run --version en un clon nuevo"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/pantalla" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 300); do [ -s "$tmp/pantalla" ] && break; sleep 0.1; done
[ -s "$tmp/pantalla" ] || fallo "Xvfb no arranca"
mkdir -p "$tmp/casa"
DISPLAY=:$(head -1 "$tmp/pantalla") HOME=$tmp/casa scripts/run >"$tmp/salida" 2>&1 &
programa=$!
DISPLAY=:$(head -1 "$tmp/pantalla") timeout 300 \
  xdotool search --sync --onlyvisible --name '^Acerca del Curso de Mecanografía Pulsaria 2.0$' >/dev/null \
  || fallo "scripts/run no muestra el cuadro Acerca de: $(tail -20 "$tmp/salida")"
kill -0 "$programa" 2>/dev/null || fallo "el programa ha terminado: $(tail -20 "$tmp/salida")"
[ -f trabajo/Ultimop.dat ] || fallo "no se ha preparado la carpeta de trabajo"
echo "bien: scripts/run muestra el cuadro Acerca de"
