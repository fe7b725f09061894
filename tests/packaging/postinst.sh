#!/usr/bin/env bash
# The package's postinst ("configure", as dpkg-reconfigure runs it) on a
# working folder whose files a backup or root left with the wrong group and
# mode: every file the program keeps there, the history included, ends in the
# group "users", readable and writable by it and by nobody else; a symbolic
# link is left alone. /var/lib is replaced by a scratch folder in a mount
# namespace of the test's own, so the machine's folder is never touched.
# Usage: postinst.sh POSTINST
set -euo pipefail
postinst=$(realpath "$1")
if [ "$(id -u)" -ne 0 ] || ! getent group users >/dev/null || ! unshare --mount true 2>/dev/null; then
  echo "hace falta root, el grupo users y unshare --mount"
  exit 77
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/varlib"

unshare --mount --propagation private bash -euo pipefail -c '
  postinst=$1 raiz=$2
  mount --bind "$raiz" /var/lib
  carpeta=/var/lib/pulsaria2
  mkdir -m 0700 "$carpeta"
  archivos="Lista.rnd Ultimo.dat Claves.rnd ClaveProfesor.dat Listap.rnd Ultimop.dat Historial.db Historial.db-wal"
  for a in $archivos; do
    echo x > "$carpeta/$a"
    chgrp root "$carpeta/$a"
    chmod 0604 "$carpeta/$a"
  done
  echo ajeno > "$raiz/ajeno"
  chmod 0600 "$raiz/ajeno"
  ln -s /var/lib/ajeno "$carpeta/Historial.db-shm"
  sh "$postinst" configure
  fallo() { echo "FALLO: $*" >&2; exit 1; }
  [ "$(stat -c %G:%a "$carpeta")" = users:2775 ] || fallo "carpeta: $(stat -c %G:%a "$carpeta")"
  for a in $archivos; do
    [ "$(stat -c %G:%a "$carpeta/$a")" = users:660 ] || fallo "$a: $(stat -c %G:%a "$carpeta/$a")"
  done
  [ "$(stat -c %G:%a /var/lib/ajeno)" = root:600 ] || fallo "se ha seguido un enlace"
' postinst "$postinst" "$tmp/varlib"
echo "postinst: correcto"
