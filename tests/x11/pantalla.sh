# Sourced by the X11 test scripts: a temporary folder ($temporal) and an
# Xvfb of our own in it (a free display chosen by the server, 1280x1024),
# DISPLAY pointed at it, with the Spanish layout kept for the whole run;
# both are removed when the script exits.
temporal=$(mktemp -d)
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$temporal/pantalla" 2>"$temporal/xvfb.log" &
servidor=$!
trap 'kill "$servidor" 2>/dev/null; wait "$servidor" 2>/dev/null; rm -rf "$temporal"' EXIT
for _ in $(seq 600); do  # up to a minute on a busy machine
  [ -s "$temporal/pantalla" ] && break
  sleep 0.1
done
[ -s "$temporal/pantalla" ] || { cat "$temporal/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$temporal/pantalla")"
export QT_QPA_PLATFORM=xcb
setxkbmap es  # kept: -noreset stops the server from going back to its default keymap when a client leaves
