"""Reads the main window's on-screen keyboard through AT-SPI: every key is a
child with its caption as the name, the finger as the description, and its
own place inside the keyboard."""
import sys
import time

import pyatspi


def buscar(nodo, nombre):
    if nodo.name == nombre:
        return nodo
    for hijo in nodo:
        encontrado = buscar(hijo, nombre)
        if encontrado:
            return encontrado
    return None


teclado = None
for _ in range(50):
    for aplicacion in pyatspi.Registry.getDesktop(0):
        if aplicacion.name == "Pulsaria2":
            teclado = buscar(aplicacion, "Teclado en pantalla")
    if teclado:
        break
    time.sleep(0.2)
fallos = []
if not teclado:
    sys.exit("no aparece el teclado en pantalla")
if teclado.childCount != 60:
    fallos.append(f"{teclado.childCount} teclas")
caja = teclado.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
esperadas = {"A": "MEÑIQUE", "1 ! |": "MEÑIQUE", "Enter": "MEÑIQUE. Tecla Enter bloqueada.",
             "Bloq. May.": "MEÑIQUE. Tecla bloqueada.", "J": "ÍNDICE. Tecla guía."}
lugares = set()
for tecla in teclado:
    r = tecla.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if r.width <= 0 or r.height <= 0 or r.x < caja.x or r.y < caja.y or \
            r.x + r.width > caja.x + caja.width or r.y + r.height > caja.y + caja.height:
        fallos.append(f"{tecla.name!r} en {r.x},{r.y} {r.width}x{r.height}, fuera de {caja.x},{caja.y} {caja.width}x{caja.height}")
    lugares.add((r.x, r.y))
    if tecla.name in esperadas and tecla.description != esperadas.pop(tecla.name):
        fallos.append(f"{tecla.name!r}: {tecla.description!r}")
if esperadas:
    fallos.append(f"faltan {sorted(esperadas)}")
if len(lugares) != teclado.childCount:
    fallos.append("teclas en el mismo lugar")
print("\n".join(fallos) if fallos else f"{teclado.childCount} teclas leídas por AT-SPI")
sys.exit(1 if fallos else 0)
