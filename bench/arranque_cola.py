#!/usr/bin/env python3
"""Start-up of the real program with results waiting in the account's queue:
time from exec to the About box (the first window of a start) and to the main
window behind it (Return closes the About box as soon as it shows), under Xvfb
with the Spanish layout; every window mapped before the About box (what the
student sees meanwhile); and whether the start stored them all.

Usage: bench/arranque_cola.py BUILD [runs] [results]
  BUILD: a build folder holding app/Pulsaria2 and bench/llenar_cola (Release).
The queue (2,000 results by default) is made once by llenar_cola, by the
program's own code, under a throwaway account folder (HOME, XDG_*); each run
starts from a copy of it at the same path. Needs Xvfb, xev, xdotool,
setxkbmap. Prints each run and the median."""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

compilacion = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/release")
vueltas = int(sys.argv[2]) if len(sys.argv) > 2 else 3
resultados = int(sys.argv[3]) if len(sys.argv) > 3 else 2000
programa = os.path.join(compilacion, "app", "Pulsaria2")
llenar = os.path.join(compilacion, "bench", "llenar_cola")
principal = "Curso de Mecanografía Pulsaria 2.0 (ejercicios)"
acerca = "Acerca del Curso de Mecanografía Pulsaria 2.0"
limite = 600.0  # seconds a start may take before the run is given up

temporal = tempfile.mkdtemp(prefix="arranque-cola.")
trabajo = os.path.join(temporal, "vuelta")      # the same path every run: the queue's name depends on it
plantilla = os.path.join(temporal, "plantilla")
carpeta = os.path.join(trabajo, "carpeta")
cuenta = os.path.join(trabajo, "cuenta")


def entorno_cuenta(base):
    e = dict(os.environ, HOME=cuenta, XDG_DATA_HOME=os.path.join(cuenta, "datos"),
             XDG_CONFIG_HOME=os.path.join(cuenta, "config"), XDG_CACHE_HOME=os.path.join(cuenta, "cache"))
    e.update(base)
    return e


# An Xvfb of our own (a free display), with the Spanish layout.
lector, escritor = os.pipe()
xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(escritor), "-noreset", "-screen", "0", "1280x1024x24",
                         "-nolisten", "tcp"], pass_fds=(escritor,), stdout=subprocess.DEVNULL,
                        stderr=subprocess.DEVNULL)
os.close(escritor)
with os.fdopen(lector) as f:
    pantalla = ":" + f.readline().strip()
x = dict(DISPLAY=pantalla, QT_QPA_PLATFORM="xcb")
subprocess.run(["setxkbmap", "es"], env=dict(os.environ, **x), check=True)


def nombre(ventana):
    r = subprocess.run(["xdotool", "getwindowname", ventana], env=dict(os.environ, **x),
                       capture_output=True, text=True)
    return r.stdout.strip() if r.returncode == 0 else "?"


def una_vuelta():
    """One start: seconds to the About box (the first window of a start, shown once the queue
    is dealt with) and to the main window (behind it, mapped when the About box is closed by
    Return as soon as it shows), and every other window mapped before the About box."""
    shutil.rmtree(trabajo, ignore_errors=True)
    shutil.copytree(plantilla, trabajo, symlinks=True)
    xev = subprocess.Popen(["stdbuf", "-oL", "xev", "-root", "-event", "substructure"],
                           env=dict(os.environ, **x), stdout=subprocess.PIPE, text=True)
    time.sleep(0.5)  # xev listens before the program starts
    mapeadas = []  # (seconds, window, name)
    vistas = {acerca: threading.Event(), principal: threading.Event()}

    def leer(inicio):
        mapa = False
        for linea in xev.stdout:
            if linea.startswith("MapNotify"):
                mapa = True
                cuando = time.monotonic() - inicio
            elif mapa and " window 0x" in linea:
                mapa = False
                ventana = linea.split(" window ")[1].split(",")[0]
                mapeadas.append((cuando, ventana, nombre(ventana)))
                if mapeadas[-1][2] in vistas:
                    vistas[mapeadas[-1][2]].set()

    inicio = time.monotonic()
    proceso = subprocess.Popen([programa, "--carpeta", carpeta], cwd=trabajo, env=entorno_cuenta(x),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    threading.Thread(target=leer, args=(inicio,), daemon=True).start()
    if vistas[acerca].wait(limite):
        ventana = next(v for _, v, n in mapeadas if n == acerca)
        entorno_x = dict(os.environ, **x)
        for _ in range(30):  # Return closes the About box once it has the focus
            subprocess.run(["xdotool", "windowfocus", "--sync", ventana], env=entorno_x, timeout=30,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            subprocess.run(["xdotool", "key", "Return"], env=entorno_x, timeout=30)
            if vistas[principal].wait(1.0):
                break
    proceso.kill()
    proceso.wait()
    xev.kill()
    xev.wait()
    tiempo = {n: t for t, _, n in reversed(mapeadas)}
    t_acerca = tiempo.get(acerca)
    return t_acerca, tiempo.get(principal), [(t, n) for t, _, n in mapeadas if t_acerca is None or t < t_acerca]


try:
    os.makedirs(carpeta)
    os.makedirs(cuenta)
    hecho = subprocess.run([llenar, carpeta, str(resultados)], env=entorno_cuenta({}), capture_output=True,
                           text=True)
    print(f"queue: {hecho.stdout.strip()} {hecho.stderr.strip()}".strip())
    if hecho.returncode != 0:
        sys.exit(1)
    shutil.copytree(trabajo, plantilla, symlinks=True)
    tiempos = []
    for vuelta in range(1, vueltas + 1):
        t_acerca, t_principal, antes = una_vuelta()
        contado = subprocess.run([llenar, "--contar", carpeta], env=entorno_cuenta({}), capture_output=True,
                                 text=True).stdout.split()
        guardados, esperan = (contado + ["?", "?"])[:2]
        vistas = "; ".join(f"{t:.2f} s {n!r}" for t, n in antes) or "nothing"
        if t_acerca is None or t_principal is None:
            print(f"run {vuelta}: About box at {t_acerca}, main window at {t_principal} (limit {limite:.0f} s); "
                  f"mapped before: {vistas}")
            continue
        tiempos.append((t_acerca, t_principal))
        print(f"run {vuelta}: About box mapped at {t_acerca:.2f} s, main window at {t_principal:.2f} s; "
              f"mapped before the About box: {vistas}; history holds {guardados}, queue holds {esperan}")
    if tiempos:
        for i, que in enumerate(["About box (first window)", "main window"]):
            t = [v[i] for v in tiempos]
            print(f"exec to {que} with {resultados} queued results: median {statistics.median(t):.2f} s "
                  f"over {len(t)} runs ({', '.join(f'{v:.2f}' for v in t)})")
finally:
    xvfb.kill()
    xvfb.wait()
    shutil.rmtree(temporal, ignore_errors=True)
