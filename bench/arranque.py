#!/usr/bin/env python3
"""Start-up of the real program under Xvfb: time from exec to the About box
mapped (the first window the program maps), and the peak resident memory.

Usage: bench/arranque.py [path/to/Pulsaria2] [runs]
Needs Xvfb and xev (x11-utils). Prints the median of the runs."""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

programa = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/release/app/Pulsaria2")
vueltas = int(sys.argv[2]) if len(sys.argv) > 2 else 5
pantalla = ":97"

xvfb = subprocess.Popen(["Xvfb", pantalla, "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
time.sleep(1.0)
entorno = dict(os.environ, DISPLAY=pantalla)
entorno.pop("QT_QPA_PLATFORM", None)

def pico_rss(pid):
    with open(f"/proc/{pid}/status") as f:
        for linea in f:
            if linea.startswith("VmHWM:"):
                return int(linea.split()[1]) / 1024.0
    return float("nan")

tiempos, memorias = [], []
try:
    for vuelta in range(vueltas + 1):  # the first run warms the disk cache
        carpeta = tempfile.mkdtemp()
        # xev reports every window mapped on the root: the first one is the About box.
        xev = subprocess.Popen(["stdbuf", "-oL", "xev", "-root", "-event", "substructure"], env=entorno,
                               stdout=subprocess.PIPE, text=True)
        time.sleep(0.3)
        inicio = time.monotonic()
        proceso = subprocess.Popen([programa, "--carpeta", carpeta], cwd=carpeta, env=entorno,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for linea in xev.stdout:
            if linea.startswith("MapNotify"):
                mapeado = time.monotonic()
                break
        time.sleep(1.0)  # let the program settle (sound players load meanwhile)
        memoria = pico_rss(proceso.pid)
        proceso.kill()
        proceso.wait()
        xev.kill()
        shutil.rmtree(carpeta)
        if vuelta > 0:
            tiempos.append((mapeado - inicio) * 1000)
            memorias.append(memoria)
finally:
    xvfb.kill()

print(f"exec to About box mapped: median {statistics.median(tiempos):.0f} ms over {vueltas} runs "
      f"({', '.join(f'{t:.0f}' for t in tiempos)})")
print(f"peak RSS: median {statistics.median(memorias):.1f} MB")
