-- Pulsaria2: the results history's tables on a school's PostgreSQL server.
--
-- Run once, in the history's database, as the role that will own the tables
-- (the administrator's, never the one the students' accounts use):
--
--   psql -h SERVIDOR -U pulsaria2_admin -d pulsaria2 -v alumnos=pulsaria2 \
--        -f /usr/share/pulsaria2/pulsaria2-servidor.sql
--
-- "alumnos" names the role every student account connects with (pulsaria2
-- when not given). That role may read and add results, and move a student's
-- place in the list (the program follows the student file's changes); it may
-- not change or delete a result, delete a student, empty or drop a table, or
-- add triggers. Deleting and copying run under the administrator's role.
--
-- The tables are the program's own (schema version 1): the program finds them
-- made and needs no right to create anything.

\set ON_ERROR_STOP on
\if :{?alumnos}
\else
\set alumnos pulsaria2
\endif

BEGIN;

CREATE TABLE esquema(version INTEGER NOT NULL);
INSERT INTO esquema(version) VALUES(1);
CREATE TABLE aulas(clave SERIAL PRIMARY KEY, nombre TEXT NOT NULL UNIQUE, carpeta TEXT NOT NULL DEFAULT '');
CREATE TABLE alumnos(clave BIGSERIAL PRIMARY KEY, aula INTEGER NOT NULL REFERENCES aulas(clave),
                     orden INTEGER, nombre TEXT NOT NULL, apellidos TEXT NOT NULL, alta TEXT NOT NULL,
                     UNIQUE(aula, orden));
CREATE TABLE resultados(id BIGSERIAL PRIMARY KEY, alumno BIGINT NOT NULL REFERENCES alumnos(clave),
                        fecha TEXT NOT NULL, modo INTEGER NOT NULL, nivel INTEGER NOT NULL,
                        ejercicio INTEGER NOT NULL, prueba INTEGER NOT NULL, pulsaciones INTEGER NOT NULL,
                        errores INTEGER NOT NULL, segundos INTEGER NOT NULL, ppm INTEGER NOT NULL,
                        porcen_error INTEGER NOT NULL, superado INTEGER NOT NULL, marca TEXT UNIQUE);
CREATE INDEX resultados_alumno ON resultados(alumno, id);
CREATE TABLE teclas(resultado BIGINT NOT NULL REFERENCES resultados(id),
                    esperado INTEGER NOT NULL, tecleado INTEGER NOT NULL, veces INTEGER NOT NULL);
CREATE INDEX teclas_resultado ON teclas(resultado);

-- Nobody else but the owner and the students' role.
REVOKE ALL ON esquema, aulas, alumnos, resultados, teclas FROM PUBLIC;
REVOKE ALL ON SEQUENCE aulas_clave_seq, alumnos_clave_seq, resultados_id_seq FROM PUBLIC;
REVOKE CREATE ON SCHEMA public FROM PUBLIC;

GRANT USAGE ON SCHEMA public TO :"alumnos";
GRANT SELECT ON esquema TO :"alumnos";
GRANT SELECT, INSERT ON aulas, alumnos, resultados, teclas TO :"alumnos";
GRANT USAGE ON SEQUENCE aulas_clave_seq, alumnos_clave_seq, resultados_id_seq TO :"alumnos";
-- A student's place in the list, and the working folder a classroom was last seen in.
GRANT UPDATE (orden, nombre, apellidos, alta) ON alumnos TO :"alumnos";
GRANT UPDATE (carpeta) ON aulas TO :"alumnos";

COMMIT;
