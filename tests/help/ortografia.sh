#!/usr/bin/env bash
# Spelling of the help texts with hunspell's Spanish dictionary. Single
# letters and signs (key names) are left out, and the words of
# content/ayuda_palabras.txt (names, key names, enclitic forms) are accepted.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/../.." && pwd)
if ! command -v hunspell >/dev/null || [ ! -f /usr/share/hunspell/es_ES.dic ]; then
  echo "hunspell o su diccionario español no están instalados (scripts/setup los instala)"
  exit 77
fi
malas=$(grep -v '^#' "$raiz/content/ayuda.txt" | sed 's/[«»]/ /g' \
  | hunspell -d es_ES -p "$raiz/content/ayuda_palabras.txt" -l | grep -Ev '^.$' | sort -u || true)
if [ -n "$malas" ]; then
  echo "Palabras que el diccionario no conoce:"
  echo "$malas"
  exit 1
fi
