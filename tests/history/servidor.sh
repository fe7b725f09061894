#!/bin/bash
# The history on a PostgreSQL server with real processes:
#  - 30 copies storing results at once on a new database: none lost;
#  - the server stopped in the middle and started again: the results wait in
#    each copy's queue and every one is stored in the end;
#  - "Pulsaria2 --copiar-historial" run twice: the same rows after both, also
#    into a classroom whose record numbers another folder's students hold;
#  - two rooms whose folders have the same name, without aula=: two classrooms.
# Usage: servidor.sh AYUDANTE PULSARIA2
set -u
AYUDANTE=$1
PULSARIA2=$2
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
# The classroom of working folder $1 on the server, as its copies made it.
aula_de() { cat "$1/Aula.id"; }
# Rows of the classroom $1: "results distinct-results keystrokes students".
filas_aula() {
    pg_sql pulsaria2 "SELECT count(*) || ' ' || count(DISTINCT (r.segundos, r.ppm)) || ' ' ||
        (SELECT count(*) FROM teclas t JOIN resultados r2 ON r2.id = t.resultado JOIN alumnos a2 ON a2.clave = r2.alumno
          JOIN aulas u2 ON u2.clave = a2.aula WHERE u2.nombre = '$1') || ' ' || count(DISTINCT r.alumno)
        FROM resultados r JOIN alumnos a ON a.clave = r.alumno JOIN aulas u ON u.clave = a.aula WHERE u.nombre = '$1'"
}
# Starts copies 1..$2 in folder $1, $3 results each, $4 ms apart; their outputs in $1/salida-N.
lanzar() {
    mkdir -p "$1"
    pids=()
    for n in $(seq 1 "$2"); do
        "$AYUDANTE" "$1" "$n" "$3" "$4" >"$1/salida-$n" 2>&1 &
        pids+=($!)
    done
}
esperar() {
    local i=0 pid
    for pid in "${pids[@]}"; do
        i=$((i + 1))
        wait "$pid" || falla "la copia $i terminó mal: $(cat "$1/salida-$i")"
    done
}

echo "== 30 copies at once on a new database"
lanzar "$PG_DIR/aula-a" 30 20 0
esperar "$PG_DIR/aula-a"
comprueba "resultados, distintos, teclas y alumnos del aula a" "600 600 600 30" "$(filas_aula "$(aula_de "$PG_DIR/aula-a")")"
comprueba "aulas hechas por las 30 copias de una carpeta nueva" 1 "$(pg_sql pulsaria2 "SELECT count(*) FROM aulas WHERE nombre LIKE 'aula-a%'")"

echo "== the server stopped and started again while 10 copies store"
lanzar "$PG_DIR/aula-b" 10 30 150
sleep 1.5
pg_parar fast || falla "no se pudo parar el servidor"
sleep 3
pg_arrancar || falla "no se pudo arrancar el servidor"
esperar "$PG_DIR/aula-b"
comprueba "resultados, distintos, teclas y alumnos del aula b" "300 300 300 10" "$(filas_aula "$(aula_de "$PG_DIR/aula-b")")"
apartados=$(cat "$PG_DIR"/aula-b/salida-* | awk '/^guardados/ { s += $4 } END { print s + 0 }')
[ "$apartados" -gt 0 ] && echo "bien: $apartados resultados esperaron en la cola" ||
    falla "ningún resultado esperó en la cola: el servidor no llegó a faltar"

echo "== the copy command, twice"
cat >"$PG_DIR/carpeta.conf" <<FIN
[historial]
destino=carpeta
FIN
mkdir -p "$PG_DIR/aula-c"
for n in 1 2 3; do
    PULSARIA2_HISTORIAL="$PG_DIR/carpeta.conf" "$AYUDANTE" "$PG_DIR/aula-c" "$n" 5 0 >/dev/null ||
        falla "no se pudo preparar el historial de la carpeta"
done
[ -f "$PG_DIR/aula-c/Historial.db" ] || falla "no hay Historial.db en la carpeta"
filas_todas() {
    pg_sql pulsaria2 "SELECT a.orden, a.nombre, a.apellidos, r.fecha, r.ppm, r.segundos, t.esperado, t.tecleado, t.veces
        FROM resultados r JOIN alumnos a ON a.clave = r.alumno JOIN aulas u ON u.clave = a.aula
        LEFT JOIN teclas t ON t.resultado = r.id WHERE u.nombre = '$(aula_de "$PG_DIR/aula-c")' ORDER BY 1, 5, 7, 8"
}
for vez in 1 2; do
    env -u PULSARIA2_HISTORIAL "$PULSARIA2" --carpeta "$PG_DIR/aula-c" --historial "$PG_DIR/historial.conf" \
        --copiar-historial >"$PG_DIR/copia-$vez" 2>&1 || falla "la copia $vez terminó mal: $(cat "$PG_DIR/copia-$vez")"
    cat "$PG_DIR/copia-$vez"
    comprueba "resultados, distintos, teclas y alumnos del aula c tras la copia $vez" "15 15 15 3" "$(filas_aula "$(aula_de "$PG_DIR/aula-c")")"
    filas_todas >"$PG_DIR/filas-$vez"
done
grep -q "15 resultados nuevos" "$PG_DIR/copia-1" || falla "la primera copia no dice los 15 resultados"
grep -q "0 resultados nuevos; 15 resultados ya estaban" "$PG_DIR/copia-2" || falla "la segunda copia no dice que ya estaban"
cmp -s "$PG_DIR/filas-1" "$PG_DIR/filas-2" && echo "bien: las mismas filas tras las dos copias" ||
    falla "las filas cambiaron con la segunda copia"

echo "== the copy, twice, into a classroom whose record numbers another folder's students hold"
cp "$PG_DIR/historial.conf" "$PG_DIR/compartida.conf"
echo "aula=Compartida" >>"$PG_DIR/compartida.conf"
mkdir -p "$PG_DIR/aula-d" "$PG_DIR/aula-e"
for n in 1 2 3; do
    PULSARIA2_HISTORIAL="$PG_DIR/compartida.conf" AYUDANTE_NOMBRE=Otro "$AYUDANTE" "$PG_DIR/aula-e" "$n" 2 0 >/dev/null ||
        falla "no se pudo guardar en el aula compartida"
    PULSARIA2_HISTORIAL="$PG_DIR/carpeta.conf" "$AYUDANTE" "$PG_DIR/aula-d" "$n" 5 0 >/dev/null ||
        falla "no se pudo preparar el historial de la carpeta d"
done
for vez in 1 2; do
    env -u PULSARIA2_HISTORIAL "$PULSARIA2" --carpeta "$PG_DIR/aula-d" --historial "$PG_DIR/compartida.conf" \
        --copiar-historial >"$PG_DIR/copia-d-$vez" 2>&1 || falla "la copia $vez terminó mal: $(cat "$PG_DIR/copia-d-$vez")"
    cat "$PG_DIR/copia-d-$vez"
    comprueba "resultados, distintos, teclas y alumnos del aula compartida tras la copia $vez" "21 15 21 6" \
        "$(filas_aula Compartida)"
done
grep -q "0 alumnos y 0 resultados nuevos; 15 resultados ya estaban" "$PG_DIR/copia-d-2" ||
    falla "la segunda copia al aula compartida no dice que ya estaban"

echo "== two rooms whose working folders have the same name, without aula="
for sala in sala1 sala2; do
    mkdir -p "$PG_DIR/$sala/pulsaria2"
    for n in 1 2; do
        "$AYUDANTE" "$PG_DIR/$sala/pulsaria2" "$n" 3 0 >/dev/null || falla "no se pudo guardar en $sala"
    done
done
aula1=$(aula_de "$PG_DIR/sala1/pulsaria2")
aula2=$(aula_de "$PG_DIR/sala2/pulsaria2")
[ -n "$aula1" ] && [ "$aula1" != "$aula2" ] && echo "bien: dos aulas, $aula1 y $aula2" ||
    falla "las dos salas comparten el aula «$aula1»"
comprueba "resultados, distintos, teclas y alumnos de la sala 1" "6 6 6 2" "$(filas_aula "$aula1")"
comprueba "resultados, distintos, teclas y alumnos de la sala 2" "6 6 6 2" "$(filas_aula "$aula2")"

# Without a server setting the command refuses and says why.
env -u PULSARIA2_HISTORIAL "$PULSARIA2" --carpeta "$PG_DIR/aula-c" --historial "$PG_DIR/carpeta.conf" \
    --copiar-historial >"$PG_DIR/copia-3" 2>&1 && falla "la copia sin servidor no debía terminar bien"
grep -q "carpeta de trabajo" "$PG_DIR/copia-3" || falla "la copia sin servidor no explica por qué: $(cat "$PG_DIR/copia-3")"

# The password is in no output.
clave=$(cat "$PG_DIR/contrasena")
if grep -rqF -- "$clave" "$PG_DIR"/aula-*/salida-* "$PG_DIR"/copia-*; then falla "la contraseña aparece en una salida"; fi

[ "$fallos" = 0 ] && echo "todo bien" || echo "$fallos fallos"
exit $((fallos > 0))
