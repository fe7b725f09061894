"""The course as a screen reader meets it, through AT-SPI: the real program
is walked by keys only (the About box, a new student registered, the list,
an exercise passed, the examiner closed) while a listener in another process
writes down every event a screen reader acts on. At each step the windows'
controls are checked against a table of roles and names; at the end, the
events: the announcements (a notification shown with the text, a line
spelled), the password boxes (no typed character in any event), the
instructor's writing (no change of the box while written: the announcement
says it, once), the student list (no focus or selection of its own while the
keys are in the password box) and the rest tab (never announced).

Usage: accesibilidad.py PULSARIA2 WORKING_FOLDER
       accesibilidad.py --oir EVENTS_FILE       (the listener)
"""
import os
import re
import subprocess
import sys
import time

import pyatspi

TIPOS = ["object:text-changed", "object:state-changed:showing", "object:state-changed:focused",
         "object:state-changed:selected", "object:property-change:accessible-name",
         "object:property-change:accessible-description", "window:activate"]


def oir(archivo):
    salida = open(archivo, "w", encoding="utf-8")

    def evento(e):
        try:
            papel, nombre = e.source.getRoleName(), e.source.name
        except Exception:  # the source may be gone already
            papel, nombre = "?", "?"
        datos = e.any_data if isinstance(e.any_data, str) else ""
        campos = [f"{time.monotonic():.3f}", e.type, papel, nombre, str(e.detail1), datos]
        salida.write("\t".join(c.replace("\t", " ").replace("\n", "\\n") for c in campos) + "\n")
        salida.flush()

    for tipo in TIPOS:
        pyatspi.Registry.registerEventListener(evento, tipo)
    open(archivo + ".listo", "w").close()
    pyatspi.Registry.start()


if len(sys.argv) == 3 and sys.argv[1] == "--oir":
    oir(sys.argv[2])
    sys.exit(0)

programa, carpeta = sys.argv[1:3]
fallos = []
entorno = dict(os.environ, LC_ALL="C.UTF-8")  # xdotool reads its text as UTF-8


def captura(nombre):
    """With PULSARIA_CAPTURAS set to a folder, a picture of the screen there."""
    if os.environ.get("PULSARIA_CAPTURAS"):
        subprocess.run(["import", "-window", "root", os.path.join(os.environ["PULSARIA_CAPTURAS"], nombre + ".png")])


def fallo(texto):
    fallos.append(texto)
    print("FALLO:", texto, flush=True)
    captura(f"fallo{len(fallos)}")


def xdotool(*argumentos):
    return subprocess.run(["xdotool", *argumentos], check=True, timeout=30, env=entorno,
                          capture_output=True, text=True).stdout


# Keys go into the X server's queue and reach the program in order; every
# step that depends on them waits for what they bring about.
def teclas(*nombres):
    xdotool("key", "--delay", "80", *nombres)


def escribir(texto, pausa=30):
    xdotool("type", "--delay", str(pausa), "--", texto)


# How long a window may take to open or close on a busy machine.
ESPERA = 120


def visibles(titulo):
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", titulo], capture_output=True,
                          text=True, env=entorno, timeout=60).stdout.split()


def esperar(titulo, segundos=ESPERA):
    """Waits for a visible window with that title and gives it the keyboard,
    as a window manager would, until it has it (Qt may replace the window it
    mapped first: one gone by then is looked up again)."""
    fin = time.monotonic() + segundos
    while time.monotonic() < fin:
        ventanas = visibles(titulo)
        if ventanas:
            subprocess.run(["xdotool", "windowfocus", "--sync", ventanas[-1]], capture_output=True, env=entorno,
                           timeout=60)
            foco = subprocess.run(["xdotool", "getwindowfocus"], capture_output=True, text=True, env=entorno,
                                  timeout=60).stdout.strip()
            if foco == ventanas[-1] and ventanas[-1] in visibles(titulo):
                return True
        time.sleep(0.1)
    fallo(f"no se abre: {titulo}")
    return False


def esperar_cierre(titulo, segundos=ESPERA):
    fin = time.monotonic() + segundos
    while time.monotonic() < fin:
        if not visibles(titulo):
            return True
        time.sleep(0.1)
    fallo(f"no se cierra: {titulo}")
    return False


def aplicacion():
    fin = time.monotonic() + ESPERA
    while time.monotonic() < fin:
        for a in pyatspi.Registry.getDesktop(0):
            if a and a.name == "Pulsaria2":
                return a
        time.sleep(0.2)
    sys.exit("Pulsaria2 no aparece en el bus de accesibilidad")


def ventana(nombre):
    fin = time.monotonic() + 60
    while time.monotonic() < fin:
        for v in aplicacion():
            if v.name == nombre and v.getState().contains(pyatspi.STATE_SHOWING):
                return v
        time.sleep(0.2)
    fallo(f"ventana {nombre!r} no está en el árbol")
    return None


def nodos(raiz):
    yield raiz
    for hijo in raiz:
        if hijo is not None:
            yield from nodos(hijo)


def coincide(nombre, esperado):
    return re.fullmatch(esperado, nombre) if isinstance(esperado, re.Pattern) else nombre == esperado


def buscar(raiz, papel, nombre):
    for n in nodos(raiz):
        if n.getRoleName() == papel and coincide(n.name, nombre):
            return n
    return None


def comprobar(que, raiz, tabla):
    """Every (role, name) of the table is somewhere under `raiz`."""
    if raiz is None:
        return
    for papel, nombre in tabla:
        if not buscar(raiz, papel, nombre):
            fallo(f"{que}: falta {papel} {getattr(nombre, 'pattern', nombre)!r}")


INTRODUCCION = "Te doy la bienvenida a Pulsaria."
LINEA1 = "asdfgf ñlkjhj asdfgf ñlkjhj asdfgf ñlkjhj asdfgf ñlkjhj"
TITULO = "Curso de Mecanografía Pulsaria 2.0 (ejercicios)"
PRINCIPAL = [("frame", TITULO), ("page tab list", "Órdenes"), ("text", "Escribe aquí la línea modelo"),
             ("label", re.compile(r"Nivel: \d+")), ("label", re.compile(r"Ejercicio: \d+")),
             ("label", re.compile(r"Pulsaciones: \d+")), ("label", re.compile(r"Errores: \d+")),
             ("label", re.compile(r"Tiempo: [\d:]+")), ("label", re.compile(r"Fecha: .+")),
             ("progress bar", "Tiempo restante"), ("panel", "Teclado en pantalla"),
             ("label", "Modo curso")]
FICHAS = ["Nuevo alumno", "Lista de alumnos", "Ayuda", "Acerca de...", "Salir"]
ACERCA = [("dialog", "Acerca del Curso de Mecanografía Pulsaria 2.0"), ("push button", "ACEPTAR"),
          ("push button", "https://www.pulsaria.es/")]
NUEVO = [("dialog", "Nuevo alumno"), ("text", "Nombre:"), ("text", "Apellidos:"), ("text", "Dirección:"),
         ("text", "Teléfono:"), ("text", "Centro de enseñanza:"), ("text", "Curso:"), ("text", "Fecha de alta:"),
         ("password text", "Contraseña:"), ("password text", "Repetición:"), ("push button", "Ayuda")]
LISTA = [("dialog", "Lista de alumnos"), ("list", "Alumnos"), ("password text", "Contraseña"),
         ("push button", "Pruebas de velocidad"), ("push button", "Otro ejercicio"), ("push button", "Sonidos"),
         ("push button", "Ejercicios complementarios"), ("push button", "Ejercicio personalizado"),
         ("push button", "Mis progresos"), ("push button", "Resumen de la clase"), ("push button", "Ayuda"),
         ("push button", "EMPEZAR"), ("label", "Nivel: 1"), ("label", "Ejercicio: 1")]
EJERCICIO = [("text", "Escribe aquí la línea modelo"), ("label", re.compile(r"Pulsaciones: [1-9]\d*")),
             ("label", re.compile(r"Errores: \d+")), ("label", "Nivel: 1"), ("label", "Ejercicio: 1")]
# A frame, not a dialog: a screen reader would read every label as it opens
# (the verdict says it all); each figure of a row with its caption.
EXAMINADOR = [("frame", "Examinador"), ("label", "¡Ejercicio superado!"), ("label", "Alumno: Sol Mar"),
              ("label", "Nivel:"), ("label", re.compile(r"Pulsaciones: \d+ pulsaciones")),
              ("label", re.compile(r"Tiempo empleado: \d+ minutos? \d+ segundos?")), ("push button", "ACEPTAR"),
              ("push button", "IMPRIMIR"), ("push button", "Ayuda")]


def comprobar_principal():
    v = ventana(TITULO)
    comprobar("ventana principal", v, PRINCIPAL)
    if v is None:
        return None
    fichas = buscar(v, "page tab list", "Órdenes")
    if fichas and [f.name for f in fichas] != FICHAS:
        fallo(f"fichas expuestas: {[f.name for f in fichas]}")
    for hijo in v:
        if not hijo.name and hijo.getRoleName() in ("filler", "panel", "unknown"):
            fallo(f"ventana principal: {hijo.getRoleName()} sin nombre")
    caja = buscar(v, "text", "Escribe aquí la línea modelo")
    if caja and ("asdf" in caja.description or "BOTÓN" in caja.description):
        fallo(f"la caja describe {caja.description!r}: la línea se anuncia, no se repite en cada foco")
    return caja


def leer_eventos():
    eventos = []
    with open(eventos_archivo, encoding="utf-8") as f:
        for renglon in f:
            campos = renglon.rstrip("\n").split("\t")
            if len(campos) != 6:
                continue  # a line being written
            t, tipo, papel, nombre, detalle, datos = campos
            eventos.append((float(t), tipo, papel, nombre.replace("\\n", "\n"), int(detalle),
                            datos.replace("\\n", "\n")))
    return eventos


def anuncios(desde=0.0, hasta=1e18):
    """The texts of the notifications shown between two moments."""
    return [e[3] for e in leer_eventos() if desde <= e[0] <= hasta and e[1] == "object:state-changed:showing"
            and e[2] == "notification" and e[4] == 1]


def esperar_anuncio(condicion, desde, segundos):
    fin = time.monotonic() + segundos
    while time.monotonic() < fin:
        if any(condicion(a) for a in anuncios(desde)):
            return True
        time.sleep(0.3)
    return False


eventos_archivo = os.path.join(carpeta, "eventos.txt")
oyente = subprocess.Popen([sys.executable, __file__, "--oir", eventos_archivo])
fin = time.monotonic() + 60
while time.monotonic() < fin and not os.path.exists(eventos_archivo + ".listo"):
    time.sleep(0.1)
pulsaria = subprocess.Popen([programa, "--carpeta", carpeta], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
marcas = {}
try:
    # The About box: its drawn title and text are its description.
    esperar("^Acerca del Curso")
    acerca = ventana("Acerca del Curso de Mecanografía Pulsaria 2.0")
    comprobar("Acerca de", acerca, ACERCA)
    if acerca and "Curso de Mecanografía" not in acerca.description:
        fallo(f"Acerca de: descripción {acerca.description!r}")
    teclas("Return")
    esperar_cierre("^Acerca del Curso")
    esperar(re.escape(TITULO))

    # No student yet: the list says so in a message box, an alert whose text
    # a screen reader reads when it opens.
    marcas["aviso"] = time.monotonic()
    teclas("Menu", "Up", "Up", "Up", "Up", "Return")
    esperar("^Pulsaria$")
    aviso = ventana("Pulsaria")
    if aviso and (aviso.getRoleName() != "alert" or not buscar(aviso, "label", re.compile("No hay alumnos.*"))):
        fallo(f"el aviso no es una alerta con su texto: {aviso.getRoleName()} {[h.name for h in aviso]}")
    teclas("Return")
    esperar_cierre("^Pulsaria$")
    esperar(re.escape(TITULO))

    # A new student from the pop-up menu; the form's fields named by their captions.
    teclas("Menu", "Up", "Up", "Up", "Up", "Up", "Return")
    esperar("^Nuevo alumno$")
    comprobar("Nuevo alumno", ventana("Nuevo alumno"), NUEVO)
    escribir("Sol")
    teclas("Tab")
    escribir("Mar")
    teclas(*["Tab"] * 6)
    escribir("clave3")
    teclas("Tab")
    escribir("clave3")
    marcas["alta"] = time.monotonic()
    teclas("Return")
    esperar_cierre("^Nuevo alumno$")
    esperar(re.escape(TITULO))

    # While the instructor writes: the main window's controls.
    comprobar_principal()

    # The on-screen keyboard: every key with its finger, in its own place.
    teclado = buscar(aplicacion(), "panel", "Teclado en pantalla")
    if teclado:
        if teclado.childCount != 60:
            fallo(f"{teclado.childCount} teclas")
        caja = teclado.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        esperadas = {"A": "MEÑIQUE", "1 ! |": "MEÑIQUE", "Enter": "MEÑIQUE. Tecla Enter bloqueada.",
                     "Bloq. May.": "MEÑIQUE. Tecla bloqueada.", "J": "ÍNDICE. Tecla guía."}
        lugares = set()
        for tecla in teclado:
            r = tecla.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            if r.width <= 0 or r.height <= 0 or r.x < caja.x or r.y < caja.y or \
                    r.x + r.width > caja.x + caja.width or r.y + r.height > caja.y + caja.height:
                fallo(f"tecla {tecla.name!r} en {r.x},{r.y} {r.width}x{r.height}, fuera del teclado")
            lugares.add((r.x, r.y))
            if tecla.name in esperadas and tecla.description != esperadas.pop(tecla.name):
                fallo(f"tecla {tecla.name!r}: {tecla.description!r}")
        if esperadas:
            fallo(f"faltan las teclas {sorted(esperadas)}")
        if len(lugares) != teclado.childCount:
            fallo("teclas en el mismo lugar")
    else:
        fallo("no aparece el teclado en pantalla")

    # The instructor writes the level's introduction for the new student a
    # character at a time; once written, it is announced whole.
    if not esperar_anuncio(lambda a: INTRODUCCION in a, marcas["alta"], 45):
        fallo(f"no se anuncia el mensaje del instructor; anuncios: {anuncios(marcas['alta'])}")
    marcas["mensaje"] = time.monotonic()

    # The list: the picture buttons named, the password box named and mute.
    esperar(re.escape(TITULO))
    teclas("shift+F10", "Up", "Up", "Up", "Up", "Return")
    esperar("^Lista de alumnos$")
    lista = ventana("Lista de alumnos")
    comprobar("Lista de alumnos", lista, LISTA)
    escribir("clave3")
    clave = buscar(lista, "password text", "Contraseña") if lista else None
    if clave:
        texto = clave.queryText()
        leido = texto.getText(0, texto.characterCount)
        if "clave" in leido or "3" in leido:
            fallo(f"la contraseña se lee: {leido!r}")
    teclas("Return")
    esperar_cierre("^Lista de alumnos$")

    # The exercise, typed from what the typing box describes: the model line.
    esperar(re.escape(TITULO))
    comprobar_principal()
    if not buscar(ventana(TITULO), "label", LINEA1):
        fallo("la línea modelo no está en la ventana para repasarla")
    linea = LINEA1
    marcas["ejercicio"] = time.monotonic()
    for i in range(9):
        escribir(linea, 20)
        teclas("Return")
        if i == 0:
            comprobar("ejercicio en curso", ventana(TITULO), EJERCICIO)

    # The examiner: the verdict stays in the tree while it blinks; the
    # captions come before their values.
    esperar("^Examinador$")
    examinador = ventana("Examinador")
    comprobar("Examinador", examinador, EXAMINADOR)
    if examinador:
        for _ in range(6):
            superado = buscar(examinador, "label", "¡Ejercicio superado!")
            if not superado or not superado.getState().contains(pyatspi.STATE_SHOWING):
                fallo("«¡Ejercicio superado!» sale del árbol al parpadear")
                break
            captura(f"examinador{len(fallos)}-{time.monotonic():.2f}")
            time.sleep(0.25)
        nombres = [h.name for h in examinador]
        if "Nivel:" not in nombres or nombres[nombres.index("Nivel:") + 1:][:1] != ["1"]:
            fallo(f"el examinador no lee «Nivel:» antes de su valor: {nombres}")
    marcas["cierre"] = time.monotonic()
    teclas("Escape")
    # The instructor writes the next line out, then it can be typed.
    if not esperar_anuncio(lambda a: not a.startswith("¡"), marcas["cierre"], 15):
        fallo("no se anuncia la línea siguiente")
    time.sleep(0.5)
    marcas["fin"] = time.monotonic()
finally:
    pulsaria.kill()
    pulsaria.wait()
    oyente.kill()
    oyente.wait()

# ---- What was heard ---------------------------------------------------------
eventos = leer_eventos()

if not any(e[1] == "window:activate" and e[2] == "alert" and e[0] >= marcas.get("aviso", 1e18) for e in eventos):
    fallo("el aviso no se activa como alerta")
if any("Tab 5" in e[3] for e in eventos):
    fallo("la ficha de reposo se anuncia")

claves = [e for e in eventos if e[1].startswith("object:text-changed") and e[2] == "password text"]
if len(claves) < 12:
    fallo(f"solo {len(claves)} cambios de las contraseñas")
for e in claves:
    if set(e[5]) - {"*"}:
        fallo(f"una contraseña deja ver {e[5]!r} ({e[1]})")

avisos = [e[3] for e in eventos if e[1] == "object:state-changed:showing" and e[2] == "notification" and e[4] == 1]
veredictos = [a for a in avisos if a.startswith("¡Ejercicio superado!")]
if not veredictos:
    fallo(f"no se anuncia el veredicto; anuncios: {avisos}")
elif not re.search(r"Nivel: 1\. Ejercicio: 1\. .*Pulsaciones: \d+", veredictos[0]):
    fallo(f"el veredicto no dice sus cifras en orden: {veredictos[0]!r}")

# After the examiner, the instructor writes the next line into the box a
# character at a time: a screen reader is told nothing of the box while it is
# written, then hears the line once, spelled.
despues = [e for e in eventos if marcas.get("cierre", 1e18) <= e[0] <= marcas.get("fin", 0)]
escritos = [e for e in despues if e[1] == "object:text-changed:insert" and e[3] == "Escribe aquí la línea modelo"]
anuncios_linea = [e[3] for e in despues if e[1] == "object:state-changed:showing" and e[2] == "notification"
                  and e[4] == 1]
if escritos:
    fallo(f"la línea que escribe el instructor llega a la caja en {len(escritos)} cambios: {[e[5] for e in escritos][:5]}")
if len(anuncios_linea) != 1 or ", espacio, " not in anuncios_linea[0]:
    fallo(f"la línea siguiente no se anuncia una vez, deletreada: {anuncios_linea}")

# The introduction is only announced too, whole.
escritos = [e[5] for e in eventos if marcas.get("alta", 1e18) <= e[0] <= marcas.get("mensaje", 0)
            and e[1] == "object:text-changed:insert" and e[3] == "Escribe aquí la línea modelo"]
if escritos:
    fallo(f"el mensaje del instructor llega a la caja en {len(escritos)} cambios")

# The list is moved from the password box: it never takes the focus.
if any(e[1] == "object:state-changed:focused" and e[4] == 1 and e[2] in ("list item", "list") for e in eventos):
    fallo("la lista de alumnos toma el foco de un lector de pantalla")

# What a screen reader speaks on the walk: the window activated, the focus
# and the announcements.
textos_alerta = [e[3] for e in eventos if e[1] == "object:state-changed:showing" and e[2] == "label"
                 and e[3].startswith("No hay alumnos")][:1]
dicho = []
for t, tipo, papel, nombre, detalle, datos in eventos:
    if tipo == "window:activate":
        dicho.append(f"ventana: {nombre}" if papel != "alert" else
                     f"alerta: {nombre}: " + " ".join(n for n in textos_alerta))
    elif tipo == "object:state-changed:focused" and detalle == 1:
        dicho.append(f"foco: {papel} «{nombre}»")
    elif tipo == "object:state-changed:showing" and papel == "notification" and detalle == 1:
        dicho.append(f"anuncio: {nombre}")
    elif tipo == "object:text-changed:insert" and papel == "password text":
        dicho.append(f"contraseña: {datos}")
    elif tipo == "object:text-changed:insert" and nombre == "Escribe aquí la línea modelo" and len(datos) > 1:
        dicho.append(f"escrito en la caja: {datos}")
if os.environ.get("PULSARIA_LECTOR_DICHO"):
    with open(os.environ["PULSARIA_LECTOR_DICHO"], "w", encoding="utf-8") as f:
        f.write("\n".join(dicho) + "\n")

print(f"{len(fallos)} fallos" if fallos else f"{len(eventos)} sucesos oídos; {len(dicho)} dichos; árbol y sucesos en orden")
sys.exit(1 if fallos else 0)
