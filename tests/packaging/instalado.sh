#!/usr/bin/env bash
# The program as a school gets it: installed into a temporary DESTDIR, its
# menu entries and metadata valid, then started under Xvfb with a fresh HOME
# and no working folder. It must show the About box and the main window,
# create the folder with an empty archive, and find its installed sounds.
# Usage: instalado.sh BUILD_DIR
set -euo pipefail
construccion=$1
tmp=$(mktemp -d)
xvfb=""
programa=""
limpiar() {
  [ -n "$programa" ] && kill "$programa" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$tmp"
}
trap limpiar EXIT
fallo() { echo "FALLO: $*" >&2; exit 1; }

destino=$tmp/destino
DESTDIR=$destino cmake --install "$construccion" --prefix /usr --component programa >/dev/null
usr=$destino/usr

# What the installation holds.
for f in bin/Pulsaria2 bin/PulsariaWeb \
         share/applications/es.pulsaria.Pulsaria2.desktop share/applications/es.pulsaria.PulsariaWeb.desktop \
         share/applications/es.pulsaria.Pulsaria2ConVoz.desktop \
         share/icons/hicolor/scalable/apps/es.pulsaria.Pulsaria2.svg share/metainfo/es.pulsaria.Pulsaria2.metainfo.xml \
         share/doc/pulsaria2/copyright share/doc/pulsaria2/changelog.gz share/man/man1/Pulsaria2.1.gz; do
  [ -f "$usr/$f" ] || fallo "falta $f"
done
sonidos=$usr/share/pulsaria2/sonidos
[ "$(ls "$sonidos"/*.wav | wc -l)" -eq 27 ] || fallo "no están los 27 sonidos en $sonidos"
desktop-file-validate "$usr"/share/applications/*.desktop
appstreamcli validate --no-net "$usr/share/metainfo/es.pulsaria.Pulsaria2.metainfo.xml" >/dev/null
grep -q '^Categories=Education;' "$usr/share/applications/es.pulsaria.Pulsaria2.desktop" || fallo "categoría"
# The entry "con voz" starts the same program with the voice on.
grep -qx 'Name=Pulsaria 2.0 con voz' "$usr/share/applications/es.pulsaria.Pulsaria2ConVoz.desktop" || fallo "entrada con voz"
grep -qx 'Exec=Pulsaria2 --con-voz' "$usr/share/applications/es.pulsaria.Pulsaria2ConVoz.desktop" || fallo "--con-voz"
"$usr/bin/Pulsaria2" --help | grep -q -- '--con-voz' || fallo "--help no nombra --con-voz"

# The command line, without a display.
unset PULSARIA2_CARPETA DISPLAY
"$usr/bin/Pulsaria2" --version | grep -qx 'Pulsaria2 2.0' || fallo "--version"
ayuda=$("$usr/bin/Pulsaria2" --help)
grep -qx 'Carpeta de trabajo: /var/lib/pulsaria2' <<<"$ayuda" || fallo "--help no nombra la carpeta común"
grep -qx "Sonidos: $sonidos" <<<"$ayuda" || fallo "--help no nombra los sonidos instalados: $ayuda"
if "$usr/bin/Pulsaria2" --carpetas x 2>"$tmp/error"; then fallo "opción desconocida aceptada"; fi
grep -q '«--carpetas» no existe' "$tmp/error" || fallo "error de opción: $(cat "$tmp/error")"

# A display of our own.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/pantalla" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 300); do [ -s "$tmp/pantalla" ] && break; sleep 0.1; done
[ -s "$tmp/pantalla" ] || fallo "Xvfb no arranca"
export DISPLAY=:$(head -1 "$tmp/pantalla")
unset QT_QPA_PLATFORM

# Starts the installed program like the menu does (fresh HOME, started in it)
# on the working folder $1; waits for the About box, closes it, waits for
# the main window.
arrancar() {
  local carpeta=$1 casa=$tmp/casa-$RANDOM
  mkdir -p "$casa"
  (cd "$casa" && HOME=$casa XDG_CONFIG_HOME= XDG_DATA_HOME= PULSARIA2_CARPETA=$carpeta \
     exec "$usr/bin/Pulsaria2" 2>"$tmp/salida") &
  programa=$!
  timeout 60 xdotool search --sync --onlyvisible --name '^Acerca del Curso de Mecanografía Pulsaria 2.0$' >/dev/null \
    || fallo "no aparece el cuadro Acerca de"
  [ -f "$carpeta/Ultimop.dat" ] || fallo "no se ha creado $carpeta con Ultimop.dat"
  [ "$(od -An -c "$carpeta/Ultimop.dat" | tr -s ' ')" = " 0 \r \n" ] || fallo "Ultimop.dat no contiene 0"
  sleep 1  # the sounds load while the box is open
  # ACEPTAR; Qt may replace the window it first mapped, so the box is looked up again until the key lands.
  local acerca cerrado=""
  for _ in $(seq 30); do
    acerca=$(xdotool search --onlyvisible --name '^Acerca del Curso de Mecanografía Pulsaria 2.0$' | tail -1 || true)
    if [ -z "$acerca" ]; then cerrado=1; break; fi
    xdotool key --window "$acerca" Return 2>/dev/null || true
    sleep 1
  done
  [ -n "$cerrado" ] || fallo "no se puede cerrar el cuadro Acerca de"
  timeout 60 xdotool search --sync --onlyvisible --name '\(ejercicios\)$' >/dev/null \
    || fallo "no aparece la ventana principal"
  kill "$programa"
  wait "$programa" 2>/dev/null || true
  programa=""
}

arrancar "$tmp/aula/pulsaria2"
if grep -q 'no se encuentra el sonido' "$tmp/salida"; then fallo "sonidos no encontrados: $(cat "$tmp/salida")"; fi

# The same check fails when the installed sounds are missing, so it does see them.
mv "$sonidos" "$sonidos.fuera"
arrancar "$tmp/aula/pulsaria2"
mv "$sonidos.fuera" "$sonidos"
grep -q 'no se encuentra el sonido "Pulsar1.wav"' "$tmp/salida" || fallo "sin sonidos no hay aviso"

# PulsariaWeb hands the site to the browser and ends.
mkdir -p "$tmp/navegador"
printf '#!/bin/sh\necho "$@" > "%s/abierta"\n' "$tmp" > "$tmp/navegador/xdg-open"
chmod +x "$tmp/navegador/xdg-open"
HOME=$tmp PATH=$tmp/navegador:$PATH timeout 60 "$usr/bin/PulsariaWeb" || fallo "PulsariaWeb no termina"
for _ in $(seq 50); do [ -s "$tmp/abierta" ] && break; sleep 0.1; done
grep -qx 'https://www.pulsaria.es/' "$tmp/abierta" || fallo "PulsariaWeb no abre la web"
echo "instalado: correcto"
