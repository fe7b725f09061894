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
temporal=$(mktemp -d)
source "$(dirname "$0")/habla.sh"
trap 'kill "$servidor_voz" 2>/dev/null; wait "$servidor_voz" 2>/dev/null; rm -rf "$temporal"' EXIT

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
