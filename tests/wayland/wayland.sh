#!/usr/bin/env bash
# Runs a keyboard test program on its own headless Wayland compositor: sway
# with no screen and no input devices (wtype brings its own keyboard), in
# folders of its own, with no session bus.
# Usage: wayland.sh PROGRAM [test arguments]
set -euo pipefail
programa=$1
shift
for herramienta in sway wtype; do
  command -v "$herramienta" >/dev/null || { echo "falta $herramienta (scripts/setup lo instala)" >&2; exit 1; }
done

temporal=$(mktemp -d)
compositor="$temporal/compositor"  # the compositor's runtime folder, where its socket lies
cliente="$temporal/cliente"        # the program's own runtime folder
mkdir -m 0700 "$compositor" "$cliente"
printf 'xwayland disable\n' >"$temporal/config"
chmod 0644 "$temporal/config"
# sway refuses to run as root: there it runs as nobody, which must reach its
# folder and its configuration.
como=()
if [ "$(id -u)" -eq 0 ]; then
  chmod 0711 "$temporal"
  chown nobody:"$(id -g nobody)" "$compositor"
  como=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
fi
env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$compositor" HOME="$compositor" \
  WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
  "${como[@]}" sway -c "$temporal/config" >"$temporal/sway.log" 2>&1 &
servidor=$!
trap 'kill "$servidor" 2>/dev/null; wait "$servidor" 2>/dev/null; rm -rf "$temporal"' EXIT

enchufe=""
for _ in $(seq 600); do  # up to a minute on a busy machine
  enchufe=$(find "$compositor" -maxdepth 1 -type s -name 'wayland-*' | head -n1)
  [ -n "$enchufe" ] && break
  kill -0 "$servidor" 2>/dev/null || break
  sleep 0.1
done
[ -n "$enchufe" ] || { cat "$temporal/sway.log" >&2; exit 1; }

# An absolute WAYLAND_DISPLAY names the compositor's socket from another runtime folder.
env -u DISPLAY XDG_RUNTIME_DIR="$cliente" WAYLAND_DISPLAY="$enchufe" QT_QPA_PLATFORM=wayland \
  "$programa" "$@"
