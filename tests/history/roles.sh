#!/bin/bash
# A school's server set up with the project's own setup file
# (packaging/pulsaria2-servidor.sql): tables owned by an administrator's role,
# a students' role that may only add and read results.
#  - with psql, the students' role is refused UPDATE and DELETE of results,
#    TRUNCATE, DROP and CREATE TRIGGER;
#  - the program stores results under the students' role, and a deletion
#    there unplaces the student without deleting anything;
#  - a trigger of the owner that throws new results away: the program does not
#    count them stored, and they wait in its queue.
# Usage: roles.sh AYUDANTE SQL
set -u
AYUDANTE=$1
SQL=$2
. "$(dirname "$0")/postgres.sh"
trap pg_terminar EXIT
trap 'exit 1' INT TERM
pg_iniciar || exit 1
export QT_QPA_PLATFORM=offscreen

fallos=0
falla() { echo "FALLO: $*" >&2; fallos=$((fallos + 1)); }
comprueba() {  # comprueba QUÉ ESPERADO OBTENIDO
    if [ "$2" = "$3" ]; then echo "bien: $1 ($3)"; else falla "$1: se esperaba $2, salió $3"; fi
}

# Two roles with passwords of their own, and a database of the administrator's.
umask 077
for rol in admin alumnos; do
    clave=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
    pg_sql postgres "CREATE ROLE pulsaria2_$rol LOGIN PASSWORD '$clave'" >/dev/null || exit 1
    printf '127.0.0.1:%s:*:pulsaria2_%s:%s\n' "$PG_PUERTO" "$rol" "$clave" >>"$PG_DIR/pgpass"
    printf '%s\n' "$clave" >"$PG_DIR/contrasena-$rol"
    cat >"$PG_DIR/$rol.conf" <<FIN
[historial]
destino=postgresql
servidor=127.0.0.1
puerto=$PG_PUERTO
base=centro
usuario=pulsaria2_$rol
ssl=disable
archivo_contrasena=$PG_DIR/contrasena-$rol
FIN
done
umask 022
pg_sql postgres "CREATE DATABASE centro OWNER pulsaria2_admin" >/dev/null || exit 1
como() {  # como ROL SQL: one statement as that role in the database
    "$PG_BIN/psql" -X -q -A -t -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$PG_PUERTO" -U "pulsaria2_$1" -d centro -c "$2"
}
"$PG_BIN/psql" -X -q -h 127.0.0.1 -p "$PG_PUERTO" -U pulsaria2_admin -d centro -v alumnos=pulsaria2_alumnos \
    -f "$SQL" >"$PG_DIR/preparar.log" 2>&1 || { falla "el archivo de preparación falló: $(cat "$PG_DIR/preparar.log")"; exit 1; }
comprueba "dueño de las tablas" "pulsaria2_admin" \
    "$(pg_sql centro "SELECT DISTINCT tableowner FROM pg_tables WHERE schemaname = 'public'")"

echo "== the program under the students' role"
export PULSARIA2_HISTORIAL="$PG_DIR/alumnos.conf"
mkdir -p "$PG_DIR/aula-a"
for n in 1 2 3; do
    salida=$("$AYUDANTE" "$PG_DIR/aula-a" "$n" 4 0 2>&1) || falla "la copia $n no guardó: $salida"
done
comprueba "resultados guardados por el rol de los alumnos" 12 "$(pg_sql centro "SELECT count(*) FROM resultados")"
salida=$(AYUDANTE_BORRAR=1 "$AYUDANTE" "$PG_DIR/aula-a" 2 0 0 2>&1)
echo "$salida" | grep -q "borrado: bien" || falla "el borrado con el rol de los alumnos falló: $salida"
comprueba "el alumno borrado queda sin sitio, con sus resultados" "4" \
    "$(pg_sql centro "SELECT count(*) FROM resultados r JOIN alumnos a ON a.clave = r.alumno WHERE a.orden IS NULL")"
comprueba "los demás siguen en su sitio" "1 2" \
    "$(pg_sql centro "SELECT string_agg(orden::text, ' ' ORDER BY orden) FROM alumnos WHERE orden IS NOT NULL")"

echo "== what a student with psql may not do"
rechazado() {  # rechazado QUÉ SQL
    if salida=$(como alumnos "$2" 2>&1); then
        falla "el rol de los alumnos pudo: $1"
    elif echo "$salida" | grep -q "permission denied\|must be owner"; then
        echo "bien: rechazado $1"
    else
        falla "$1 falló por otra causa: $salida"
    fi
}
rechazado "cambiar resultados" "UPDATE resultados SET ppm = 999"
rechazado "cambiar teclas" "UPDATE teclas SET veces = 0"
rechazado "pasar un alumno a otra aula" "UPDATE alumnos SET aula = aula"
rechazado "borrar resultados" "DELETE FROM resultados"
rechazado "borrar alumnos" "DELETE FROM alumnos"
rechazado "vaciar una tabla" "TRUNCATE teclas"
rechazado "borrar una tabla" "DROP TABLE teclas"
rechazado "crear una tabla" "CREATE TABLE public.otra(x int)"
rechazado "poner un disparador" "CREATE FUNCTION pg_temp.tragar() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN RETURN NULL; END';
    CREATE TRIGGER tragar BEFORE INSERT ON resultados FOR EACH ROW EXECUTE FUNCTION pg_temp.tragar()"
comprueba "resultados intactos" 12 "$(pg_sql centro "SELECT count(*) FROM resultados")"

echo "== a trigger of the owner that throws results away"
como admin "CREATE FUNCTION tragar() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN RETURN NULL; END';
    CREATE TRIGGER tragar BEFORE INSERT ON resultados FOR EACH ROW EXECUTE FUNCTION tragar()" ||
    falla "no se pudo poner el disparador"
salida=$(AYUDANTE_ESPERA=1000 "$AYUDANTE" "$PG_DIR/aula-a" 3 5 0 2>&1) &&
    falla "la copia dio por guardados resultados tragados: $salida"
comprueba "guardados, apartados y pendientes con el disparador" "guardados 0 apartados 5 pendientes 5" \
    "$(echo "$salida" | grep '^guardados')"
comprueba "resultados en el servidor" 12 "$(pg_sql centro "SELECT count(*) FROM resultados")"
como admin "DROP TRIGGER tragar ON resultados" || falla "no se pudo quitar el disparador"
salida=$(AYUDANTE_ESPERA=10000 "$AYUDANTE" "$PG_DIR/aula-a" 3 0 0 2>&1) || falla "la cola no se vació: $salida"
comprueba "los apartados, guardados una vez sin el disparador" 17 "$(pg_sql centro "SELECT count(*) FROM resultados")"

[ "$fallos" = 0 ] && echo "todo bien" || echo "$fallos fallos"
exit $((fallos > 0))
