#!/usr/bin/env python3
"""CPU cost of a keystroke in the real program under a real X server (Xvfb),
against a bare QPlainTextEdit typed the same way in the same run.

Types 300 characters with xdotool at about 30 ms per character into: a bare
QPlainTextEdit (bench/editor_simple), the exercise window (a student logged
in, level 1, Enter after each 55 characters) and the speed-test window (a
student at speed test 1). Prints each program's own CPU time per keystroke
(the scheduler's run time of all its threads, /proc/PID/task/*/schedstat), the X server's, and the ratios to the bare box.

Runs at 100 % and with the desktop at 200 % (QT_SCALE_FACTOR=2), each for the
given number of batches, and prints the median and range of the ratios.

Usage: bench/teclas_x11.py [build folder, default build/release] [batches, default 1]"""
import glob
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

construccion = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/release")
LOTES = int(sys.argv[2]) if len(sys.argv) > 2 else 1
TECLAS = 300
LINEA = "asdfgf nlkjhj asdfgf nlkjhj asdfgf nlkjhj asdfgf nlkjhj"

def cpu(pid):
    """CPU seconds the process has run so far, all its threads, to the
    nanosecond (the scheduler's own count; utime and stime move in ticks of
    10 ms, too coarse for 300 keys)."""
    total = 0
    for tarea in glob.glob(f"/proc/{pid}/task/*/schedstat"):
        try:
            with open(tarea) as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass  # a thread that ended meanwhile
    return total / 1e9

def xdotool(*args):
    return subprocess.run(["xdotool", *args], env=entorno, check=True, capture_output=True, text=True).stdout

def medir(pid, teclear):
    """CPU seconds per keystroke of the program and of the X server while typing."""
    antes, antesX = cpu(pid), cpu(xvfb.pid)
    n = teclear()
    time.sleep(0.5)
    return (cpu(pid) - antes) * 1000 / n, (cpu(xvfb.pid) - antesX) * 1000 / n, n

def teclear_seguido():
    texto = (LINEA + " ") * (TECLAS // 56 + 1)
    xdotool("type", "--delay", "30", texto[:TECLAS])
    return TECLAS

def teclear_lineas():
    n = 0
    while n < TECLAS:
        trozo = LINEA[: min(55, TECLAS - n)]
        xdotool("type", "--delay", "30", trozo)
        n += len(trozo)
        if len(trozo) == 55 and n < TECLAS:
            xdotool("key", "--delay", "30", "Return")
            n += 1
    return n

def carpeta_con_alumno(prueba=None):
    carpeta = tempfile.mkdtemp()
    for wav in glob.glob(os.path.join(construccion, "sonidos", "*.wav")):
        shutil.copy(wav, carpeta)
    orden = [os.path.join(construccion, "bench", "bench_alta_alumno"), carpeta, "clave"]
    subprocess.run(orden + ([str(prueba)] if prueba else []), check=True)
    return carpeta

def entrar(carpeta):
    """Starts Pulsaria2 and logs the student in from the list."""
    programa = subprocess.Popen([os.path.join(construccion, "app", "Pulsaria2"), "--carpeta", carpeta],
                                cwd=carpeta, env=entorno,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    xdotool("search", "--sync", "--name", "Acerca del Curso")
    time.sleep(0.5)
    xdotool("key", "Return")                      # ACEPTAR of the About box
    ventana = xdotool("search", "--sync", "--name", r"\(ejercicios\)").split()[0]
    time.sleep(0.5)
    xdotool("mousemove", "--window", ventana, str(330 * escala), str(12 * escala), "click", "1")  # tab " Lista de alumnos"
    xdotool("search", "--sync", "--name", "^Lista de alumnos$")
    time.sleep(0.5)
    xdotool("type", "--delay", "30", "clave")
    xdotool("key", "Return")                      # EMPEZAR
    time.sleep(1.0)
    return programa

def xvfb_nuevo(pantalla):
    """Starts an Xvfb of that size; returns it and the environment to reach it."""
    global xvfb, entorno
    lector, escritor = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(escritor), "-screen", "0", pantalla + "x24", "-nolisten", "tcp"],
                            pass_fds=(escritor,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(escritor)
    with os.fdopen(lector) as f:
        entorno = dict(os.environ, DISPLAY=":" + f.readline().strip())
    entorno.pop("QT_QPA_PLATFORM", None)
    entorno["QT_SCALE_FACTOR"] = str(escala)

def lote(nombre_escala):
    """One batch at the present scale: the bare box, the exercise window and
    the speed-test window, each typed the same way."""
    carpetas = []
    resultados = {}
    try:
        # The yardstick: a bare QPlainTextEdit.
        editor = subprocess.Popen([os.path.join(construccion, "bench", "editor_simple")], env=entorno,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        ventana = xdotool("search", "--sync", "--name", "^Editor simple$").split()[0]
        time.sleep(0.5)
        xdotool("mousemove", "--window", ventana, "100", "100", "click", "1")
        resultados["bare QPlainTextEdit"] = medir(editor.pid, teclear_seguido)
        editor.kill()

        # The exercise window, level 1, exercise 1.
        carpetas.append(carpeta_con_alumno())
        programa = entrar(carpetas[-1])
        resultados["exercise window"] = medir(programa.pid, teclear_lineas)
        subprocess.run(["import", "-window", "root", f"/tmp/pulsaria_teclas_x11_{nombre_escala}.png"], env=entorno)
        programa.kill()

        # The speed-test window, test 1: its requirements first, then the
        # lines advance by themselves.
        carpetas.append(carpeta_con_alumno(1))
        programa = entrar(carpetas[-1])
        xdotool("search", "--sync", "--name", "^Requisitos$")
        time.sleep(0.3)
        xdotool("key", "Return")                      # ACEPTAR of the requirements
        xdotool("search", "--sync", "--name", r"\(pruebas de velocidad\)")
        time.sleep(0.5)
        resultados["speed-test window"] = medir(programa.pid, teclear_seguido)
        subprocess.run(["import", "-window", "root", f"/tmp/pulsaria_pruebas_x11_{nombre_escala}.png"], env=entorno)
        programa.kill()
    finally:
        for carpeta in carpetas:
            shutil.rmtree(carpeta, ignore_errors=True)
    base = resultados["bare QPlainTextEdit"][0]
    for nombre, (programa_ms, x_ms, n) in resultados.items():
        print(f"  {nombre}: {n} keystrokes, program CPU {programa_ms:.2f} ms per keystroke "
              f"({programa_ms / base:.2f} x the bare box), X server {x_ms:.2f} ms", flush=True)
    return {nombre: r[0] / base for nombre, r in resultados.items() if nombre != "bare QPlainTextEdit"}

# At 100 % and with the desktop at 200 % (QT_SCALE_FACTOR=2 on a screen big
# enough for the main window at twice its size).
ESCALAS = [(1, "1280x800"), (2, "2560x1600")]
razones = {}
for escala, pantalla in ESCALAS:
    for n in range(LOTES):
        xvfb_nuevo(pantalla)
        try:
            print(f"{escala * 100} %, batch {n + 1}:", flush=True)
            for nombre, razon in lote(f"{escala * 100}").items():
                razones.setdefault((escala, nombre), []).append(razon)
        finally:
            xvfb.kill()
print("Ratios to the bare box (median, range over the batches):")
for (escala, nombre), valores in razones.items():
    print(f"  {nombre} at {escala * 100} %: {statistics.median(valores):.2f} "
          f"({min(valores):.2f} to {max(valores):.2f}, {len(valores)} batches)")
