#!/usr/bin/env bash
# PulsariaWeb on a real X server (run by x11.sh): with a browser it hands the
# address over and ends at once, showing nothing; with none it says so in a
# window of its own, which Enter closes, and then ends.
# Usage: x11.sh web.sh PULSARIAWEB [FOLDER-FOR-A-SCREENSHOT]
set -euo pipefail
programa=$1
fotos=${2:-}
temporal=$(mktemp -d)
trap 'rm -rf "$temporal"' EXIT
mkdir "$temporal/con" "$temporal/sin"
# The "browser": Qt hands the address to xdg-open, found on the PATH.
cat >"$temporal/con/xdg-open" <<FIN
#!/bin/sh
printf '%s\n' "\$1" >"$temporal/abierta"
FIN
chmod +x "$temporal/con/xdg-open"

fallo() { echo "FALLO: $*" >&2; exit 1; }

# With a browser: no window, the address opened.
timeout 120 env -u BROWSER -u DEFAULT_BROWSER PATH="$temporal/con" "$programa" || fallo "terminó con error"
for _ in $(seq 600); do [ -s "$temporal/abierta" ] && break; sleep 0.1; done  # xdg-open runs detached
[ "$(cat "$temporal/abierta" 2>/dev/null)" = "https://www.pulsaria.es/" ] || fallo "no abrió la dirección"
if xdotool search --name '^Web de Pulsaria$' >/dev/null 2>&1; then fallo "mostró un aviso teniendo navegador"; fi

# With none: the message, closed from the keyboard.
rm -f "$temporal/abierta"
env -u BROWSER -u DEFAULT_BROWSER PATH="$temporal/sin" "$programa" &
proceso=$!
ventana=""
for _ in $(seq 1200); do  # up to two minutes on a busy machine
  ventana=$(xdotool search --onlyvisible --name '^Web de Pulsaria$' 2>/dev/null | head -n1 || true)
  [ -n "$ventana" ] && break
  kill -0 "$proceso" 2>/dev/null || break
  sleep 0.1
done
[ -n "$ventana" ] || { kill "$proceso" 2>/dev/null; fallo "sin navegador no dijo nada"; }
[ -n "$fotos" ] && sleep 0.5 && import -window root "$fotos/web-sin-navegador.png"  # painted, for the picture
xdotool windowfocus --sync "$ventana" key Return
for _ in $(seq 1200); do
  kill -0 "$proceso" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$proceso" 2>/dev/null; then kill "$proceso"; fallo "el aviso no se cerró con Intro"; fi
wait "$proceso" || fallo "terminó con error tras el aviso"
[ ! -e "$temporal/abierta" ] || fallo "abrió algo sin navegador"
echo "PulsariaWeb: bien"
