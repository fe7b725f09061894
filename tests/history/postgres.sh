#!/bin/bash
# A throwaway PostgreSQL server for the history's tests: initdb into a
# temporary folder as an unprivileged account (postgres refuses root, and CI
# runs as root), listening on a free port of 127.0.0.1 only, with password
# authentication; stopped and removed at the end, whatever happens.
#
#   postgres.sh COMMAND...   starts the server (PG_FSYNC=on: writes reach the
#                            disk as on a real server), runs COMMAND with
#                            PULSARIA2_HISTORIAL naming a setting file for
#                            it, and stops the server.
# Sourced, it gives the functions pg_iniciar, pg_parar, pg_arrancar, pg_sql.
set -u

pg_bin() {
    local d
    for d in /usr/lib/postgresql/15/bin /usr/lib/postgresql/*/bin; do
        [ -x "$d/initdb" ] && { echo "$d"; return 0; }
    done
    return 1
}

# Runs a command as the server's account.
pg_como() {
    if [ "$(id -u)" = 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}

pg_iniciar() {
    PG_BIN=$(pg_bin) || { echo "postgres.sh: no initdb (apt-get install postgresql)" >&2; return 1; }
    PG_DIR=$(mktemp -d /tmp/pulsaria-pg.XXXXXX)
    chmod 0755 "$PG_DIR"
    mkdir -m 0700 "$PG_DIR/datos"
    [ "$(id -u)" = 0 ] && chown nobody "$PG_DIR/datos"
    PG_PUERTO=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    # The superuser's password reaches initdb through a file, never the command line.
    local clave
    clave=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
    umask 077
    printf '%s\n' "$clave" > "$PG_DIR/clave-initdb"
    [ "$(id -u)" = 0 ] && chown nobody "$PG_DIR/clave-initdb"
    pg_como "$PG_BIN/initdb" -D "$PG_DIR/datos" -U pulsaria --pwfile="$PG_DIR/clave-initdb" \
        --auth-host=scram-sha-256 --auth-local=reject -E UTF8 --no-locale >"$PG_DIR/initdb.log" 2>&1 ||
        { cat "$PG_DIR/initdb.log" >&2; return 1; }
    rm -f "$PG_DIR/clave-initdb"
    # The client's side: a .pgpass file for psql, a password file and a setting for the program.
    printf '127.0.0.1:%s:*:pulsaria:%s\n' "$PG_PUERTO" "$clave" > "$PG_DIR/pgpass"
    printf '%s\n' "$clave" > "$PG_DIR/contrasena"
    chmod 0640 "$PG_DIR/contrasena"
    umask 022
    cat > "$PG_DIR/historial.conf" <<FIN
[historial]
destino=postgresql
servidor=127.0.0.1
puerto=$PG_PUERTO
base=pulsaria2
usuario=pulsaria
ssl=disable
archivo_contrasena=$PG_DIR/contrasena
FIN
    export PGPASSFILE="$PG_DIR/pgpass" PULSARIA2_HISTORIAL="$PG_DIR/historial.conf" PG_DIR PG_PUERTO
    pg_arrancar || return 1
    pg_sql postgres "CREATE DATABASE pulsaria2" >/dev/null || return 1
}

pg_arrancar() {
    pg_como "$PG_BIN/pg_ctl" -D "$PG_DIR/datos" -l "$PG_DIR/datos/servidor.log" -w -t 60 \
        -o "-c listen_addresses=127.0.0.1 -p $PG_PUERTO -c unix_socket_directories='' -c fsync=${PG_FSYNC:-off} -c max_connections=100" \
        start >/dev/null || { cat "$PG_DIR/datos/servidor.log" >&2; return 1; }
}

pg_parar() {
    pg_como "$PG_BIN/pg_ctl" -D "$PG_DIR/datos" -m "${1:-fast}" -w stop >/dev/null
}

# pg_sql BASE SQL: one statement through psql, unaligned output.
pg_sql() {
    "$PG_BIN/psql" -X -q -A -t -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$PG_PUERTO" -U pulsaria -d "$1" -c "$2"
}

pg_terminar() {
    [ -n "${PG_DIR:-}" ] || return 0
    [ -f "$PG_DIR/datos/postmaster.pid" ] && pg_parar immediate
    rm -rf "$PG_DIR"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    trap pg_terminar EXIT
    trap 'exit 1' INT TERM
    pg_iniciar || exit 1
    "$@"
    exit $?
fi
