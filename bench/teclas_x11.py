#!/usr/bin/env python3
"""CPU cost of a keystroke in the real program under a real X server (Xvfb):
logs a student in, starts the exercise and types 300 characters with xdotool
at about 30 ms per character; prints the program's own CPU time per keystroke
(utime + stime from /proc) and the X server's.

Usage: bench/teclas_x11.py [build folder, default build/release]"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time

construccion = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/release")
pantalla = ":96"
TICKS = os.sysconf("SC_CLK_TCK")

def cpu(pid):
    with open(f"/proc/{pid}/stat") as f:
        campos = f.read().rsplit(")", 1)[1].split()
    return (int(campos[11]) + int(campos[12])) / TICKS  # utime + stime, seconds

def xdotool(*args):
    return subprocess.run(["xdotool", *args], env=entorno, check=True, capture_output=True, text=True).stdout

xvfb = subprocess.Popen(["Xvfb", pantalla, "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
time.sleep(1.0)
entorno = dict(os.environ, DISPLAY=pantalla)
entorno.pop("QT_QPA_PLATFORM", None)
carpeta = tempfile.mkdtemp()
try:
    for wav in glob.glob(os.path.join(construccion, "sonidos", "*.wav")):
        shutil.copy(wav, carpeta)
    subprocess.run([os.path.join(construccion, "bench", "bench_alta_alumno"), carpeta, "clave"], check=True)
    programa = subprocess.Popen([os.path.join(construccion, "app", "Pulsaria2"), "--carpeta", carpeta],
                                cwd=carpeta, env=entorno,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    xdotool("search", "--sync", "--name", "Acerca del Curso")
    time.sleep(0.5)
    xdotool("key", "Return")                      # ACEPTAR of the About box
    ventana = xdotool("search", "--sync", "--name", r"\(ejercicios\)").split()[0]
    time.sleep(0.5)
    xdotool("mousemove", "--window", ventana, "330", "12", "click", "1")  # tab " Lista de alumnos"
    xdotool("search", "--sync", "--name", "^Lista de alumnos$")
    time.sleep(0.5)
    xdotool("type", "--delay", "30", "clave")
    xdotool("key", "Return")                      # EMPEZAR
    time.sleep(1.0)

    # Level 1, exercise 1 typed in plain ASCII ("n" for "ñ": a wrong character
    # costs the same as a right one), Enter after each 55 characters.
    linea = "asdfgf nlkjhj asdfgf nlkjhj asdfgf nlkjhj asdfgf nlkjhj"
    antes, antesX = cpu(programa.pid), cpu(xvfb.pid)
    inicio = time.monotonic()
    n = 0
    while n < 300:
        trozo = linea[: min(55, 300 - n)]
        xdotool("type", "--delay", "30", trozo)
        n += len(trozo)
        if len(trozo) == 55 and n < 300:
            xdotool("key", "--delay", "30", "Return")
            n += 1
    time.sleep(0.5)
    duracion = time.monotonic() - inicio
    despues, despuesX = cpu(programa.pid), cpu(xvfb.pid)
    print(f"{n} keystrokes in {duracion:.1f} s")
    print(f"program CPU per keystroke: {(despues - antes) * 1000 / n:.2f} ms")
    print(f"X server CPU per keystroke: {(despuesX - antesX) * 1000 / n:.2f} ms")
    subprocess.run(["import", "-window", "root", "/tmp/pulsaria_teclas_x11.png"], env=entorno)
    programa.kill()
finally:
    xvfb.kill()
    shutil.rmtree(carpeta, ignore_errors=True)
