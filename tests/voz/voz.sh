#!/usr/bin/env bash
# Runs a voice test against a speech-dispatcher of its own: its configuration,
# socket and logs in a temporary folder, one output module (the generic one)
# whose "speech" appends each text it is handed to a file and then takes
# three seconds, as a voice would. The test finds the file in
# PULSARIA_VOZ_ARCHIVO. The account's settings (XDG_CONFIG_HOME) are its own
# too, with "Con voz" chosen, so the program starts speaking. Each of the
# texts in VOZ_DEBE_DECIR (separated by |), when set, must be among what was said.
# Usage: voz.sh PROGRAM [arguments]
set -euo pipefail
programa=$1
shift
command -v speech-dispatcher >/dev/null || { echo "falta speech-dispatcher (scripts/setup lo instala)" >&2; exit 1; }

temporal=$(mktemp -d)
mkdir -p "$temporal/conf/modules" "$temporal/run" "$temporal/registro"
chmod 700 "$temporal/run"
archivo="$temporal/dicho.txt"
: >"$archivo"
cat >"$temporal/conf/speechd.conf" <<FIN
AddModule "archivo" "sd_generic" "archivo.conf"
DefaultModule archivo
DefaultLanguage "es"
# The module opens an audio output at start even though it plays nothing;
# libao falls back to its null output on a machine without sound.
AudioOutputMethod "libao"
FIN
cat >"$temporal/conf/modules/archivo.conf" <<FIN
GenericExecuteSynth "printf %s '\$DATA' >> '$archivo'; echo >> '$archivo'; sleep 3"
GenericLanguage "es" "es" "utf-8"
AddVoice "es" "MALE1" "es"
FIN

zocalo="$temporal/run/speechd.sock"
XDG_RUNTIME_DIR="$temporal/run" speech-dispatcher -s -t 0 -C "$temporal/conf" -c unix_socket -S "$zocalo" \
  -L "$temporal/registro" >"$temporal/registro/salida.txt" 2>&1 &
servidor=$!
trap 'kill "$servidor" 2>/dev/null; wait "$servidor" 2>/dev/null; rm -rf "$temporal"' EXIT
for _ in $(seq 600); do  # up to a minute on a busy machine
  [ -S "$zocalo" ] && break
  sleep 0.1
done
[ -S "$zocalo" ] || { cat "$temporal/registro/"* >&2; exit 1; }

export SPEECHD_ADDRESS="unix_socket:$zocalo"
export XDG_RUNTIME_DIR="$temporal/run"
export PULSARIA_VOZ_ARCHIVO="$archivo"
export XDG_CONFIG_HOME="$temporal/config"
mkdir -p "$XDG_CONFIG_HOME/Pulsaria"
printf '[sonido]\nvoz=true\n' >"$XDG_CONFIG_HOME/Pulsaria/Pulsaria2.conf"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
resultado=0
"$programa" "$@" || resultado=$?
echo "== dicho:"
cat "$archivo"
IFS='|' read -ra frases <<<"${VOZ_DEBE_DECIR:-}"
for frase in "${frases[@]}"; do
  [ -z "$frase" ] && continue
  grep -qF -- "$frase" "$archivo" || { echo "no se dijo: $frase" >&2; resultado=1; }
done
exit $resultado
