"""The course with its own voice alone (no screen reader): the program is
walked by xdotool keys only, on the Spanish layout, while the course's voice
speaks through a speech-dispatcher whose voice writes each utterance to a file
(solo_voz.sh sets it up). The walk fails when something a blind student needs
is not said, or when a password character is.

First run: started with --con-voz, the About box is said; Control+Alt+V turns
the voice off, and the program is left. Second run, without the option: the
account remembers the voice off, so nothing is said until Control+Alt+V. Then
a student is registered from the menu (first with a repetition that does not
match, then right), a classmate too; the list is opened, the student chosen
with the arrows, the password typed, and the first line is said spelled.

Usage: solo_voz.py PULSARIA2 TEMPORARY_FOLDER
Environment: PULSARIA_VOZ_ARCHIVO (the voice's file), PULSARIA_VOZ_TRANSCRIPCION
(optional: where the keys and what was said are written).
"""
import os
import re
import subprocess
import sys
import threading
import time

programa, temporal = sys.argv[1:3]
carpeta = os.path.join(temporal, "carpeta")
dicho_archivo = os.environ["PULSARIA_VOZ_ARCHIVO"]
entorno = dict(os.environ, LC_ALL="C.UTF-8")  # xdotool reads its text as UTF-8
ESPERA = 120  # seconds a window or an utterance may take on a busy machine

# Letters typed nowhere else on the walk: one of these said alone can only be
# a password read aloud.
CLAVE = "wzqxv"
CLAVE_AMIGA = "wzqxz"
TITULO = "Curso de Mecanografía Pulsaria 2.0 (ejercicios)"

fallos = []
inicio = time.monotonic()
sucesos = []  # (moment, "tecla" | "dicho" | "paso", text)
dichos = []   # (moment, utterance)
cerrojo = threading.Lock()


def ahora():
    return time.monotonic() - inicio


def anotar(clase, texto):
    with cerrojo:
        sucesos.append((ahora(), clase, texto))


def fallo(texto):
    fallos.append(texto)
    print("FALLO:", texto, flush=True)


def paso(texto):
    print("--", texto, flush=True)
    anotar("paso", texto)


def escuchar():
    """Follows the voice's file; each utterance with the moment it arrived."""
    with open(dicho_archivo, encoding="utf-8", errors="replace") as f:
        resto = ""
        while True:
            trozo = f.read()
            if not trozo:
                time.sleep(0.02)
                continue
            resto += trozo
            *lineas, resto = resto.split("\n")
            for linea in lineas:
                with cerrojo:
                    dichos.append((ahora(), linea.strip()))
                    sucesos.append((ahora(), "dicho", linea.strip()))


threading.Thread(target=escuchar, daemon=True).start()


def dicho_desde(desde):
    with cerrojo:
        return [d for t, d in dichos if t >= desde]


def esperar_dicho(patron, desde, que, segundos=ESPERA):
    """Waits until the voice says something matching the regular expression
    (the service hands its voice a sentence at a time: utterances since
    `desde` are also matched joined)."""
    fin = time.monotonic() + segundos
    while time.monotonic() < fin:
        dicho = dicho_desde(desde)
        if any(re.search(patron, d) for d in dicho) or re.search(patron, " ".join(dicho)):
            return True
        time.sleep(0.05)
    fallo(f"la voz no dijo {que}; dijo: {dicho_desde(desde)}")
    return False


def esperar_silencio(segundos=1.0, maximo=60):
    fin = time.monotonic() + maximo
    while time.monotonic() < fin:
        with cerrojo:
            ultimo = dichos[-1][0] if dichos else 0
        if ahora() - ultimo >= segundos:
            return
        time.sleep(0.1)


def xdotool(*argumentos):
    return subprocess.run(["xdotool", *argumentos], check=True, timeout=60, env=entorno,
                          capture_output=True, text=True).stdout


def teclas(*nombres):
    for n in nombres:
        anotar("tecla", n)
        xdotool("key", n)
        time.sleep(0.15)


def escribir(texto):
    anotar("tecla", texto)
    xdotool("type", "--delay", "40", "--", texto)


def ventanas(titulo):
    r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", titulo], capture_output=True, text=True,
                       env=entorno)
    return r.stdout.split()


def esperar_ventana(titulo):
    """Waits for a visible window with that title holding the keyboard (the window manager gives it)."""
    fin = time.monotonic() + ESPERA
    while time.monotonic() < fin:
        v = ventanas(titulo)
        if v:
            activa = subprocess.run(["xdotool", "getactivewindow"], capture_output=True, text=True,
                                    env=entorno).stdout.strip()
            if activa in v:
                return True
        time.sleep(0.1)
    fallo(f"no se abre: {titulo}")
    raise SystemExit(1)


def esperar_cierre(titulo):
    fin = time.monotonic() + ESPERA
    while time.monotonic() < fin:
        if not ventanas(titulo):
            return
        time.sleep(0.1)
    fallo(f"no se cierra: {titulo}")
    raise SystemExit(1)


def arrancar(*opciones):
    return subprocess.Popen([programa, "--carpeta", carpeta, *opciones], stdout=subprocess.DEVNULL,
                            stderr=open(os.path.join(temporal, "pulsaria.log"), "a"))


def esperar_fin(proceso):
    try:
        proceso.wait(ESPERA)
    except subprocess.TimeoutExpired:
        fallo("el programa no termina con «Salir»")


def salir(proceso):
    """«Salir», the last entry of the menu; nothing typed, so the program ends."""
    esperar_ventana(re.escape(TITULO))
    teclas("Menu", "Up", "Return")
    esperar_fin(proceso)


def alta(nombre, apellidos, clave, repeticion=None):
    """The form from the menu: the name, the surname, Tab to the password."""
    desde = ahora()
    teclas("Menu")
    esperar_dicho(r"^menú$", desde, "que se abre el menú")
    for _ in range(5):
        teclas("Up")
    esperar_dicho(r"^Nuevo alumno$", desde, "la entrada «Nuevo alumno» del menú")
    teclas("Return")
    esperar_ventana("^Nuevo alumno$")
    esperar_dicho(r"Nombre, cuadro de texto", desde, "el primer campo del formulario")
    escribir(nombre)
    desde = ahora()
    teclas("Tab")
    esperar_dicho(r"^Apellidos, cuadro de texto", desde, "el campo de los apellidos")
    escribir(apellidos)
    desde = ahora()
    teclas(*["Tab"] * 6)
    esperar_dicho(r"^Contraseña, contraseña, 8 caracteres como máximo$", desde, "el campo de la contraseña")
    escribir(clave)
    desde = ahora()
    teclas("Tab")
    esperar_dicho(r"^Repetición, contraseña, 8 caracteres como máximo$", desde, "el campo de la repetición")
    escribir(repeticion or clave)
    marca = ahora()
    teclas("Return")  # GUARDAR
    return marca


proceso = None
try:
    # ---- First run: --con-voz -----------------------------------------------------
    paso("arranque con --con-voz")
    proceso = arrancar("--con-voz")
    esperar_ventana("^Acerca del Curso")
    esperar_dicho(r"^Voz activada$", 0, "«Voz activada» al arrancar con --con-voz")
    esperar_dicho(r"Acerca del Curso de Mecanografía Pulsaria 2\.0", 0, "el título del cuadro «Acerca de»")
    esperar_dicho(r"Control \+ Alt \+ V enciende o apaga la voz", 0, "la tecla de la voz en «Acerca de»")
    esperar_silencio()
    desde = ahora()
    teclas("ctrl+alt+v")
    esperar_dicho(r"^Voz desactivada$", desde, "«Voz desactivada» con Control+Alt+V")
    teclas("Return")
    esperar_cierre("^Acerca del Curso")
    salir(proceso)

    # ---- Second run: the voice remembered off; the key turns it on ---------------------
    paso("arranque sin opción: la voz sigue apagada")
    marca_arranque = ahora()
    proceso = arrancar()
    esperar_ventana("^Acerca del Curso")
    time.sleep(3)
    if dicho_desde(marca_arranque):
        fallo(f"con la voz apagada se dijo: {dicho_desde(marca_arranque)}")
    desde = ahora()
    teclas("ctrl+alt+v")
    esperar_dicho(r"^Voz activada$", desde, "«Voz activada» con Control+Alt+V")
    esperar_dicho(r"Acerca del Curso de Mecanografía Pulsaria 2\.0", desde, "el cuadro «Acerca de» tras encender la voz")
    esperar_dicho(r"ACEPTAR, botón", desde, "el botón del cuadro «Acerca de»")
    marca_acerca = ahora()
    esperar_silencio()
    if any(re.search(r"a s d f g f|asdfgf", d) for d in dicho_desde(marca_arranque)):
        fallo("la línea de muestra se dice sobre el cuadro «Acerca de»")
    desde = ahora()
    teclas("Return")
    esperar_cierre("^Acerca del Curso")
    esperar_ventana(re.escape(TITULO))
    esperar_dicho(re.escape(TITULO), desde, "el título de la ventana principal")
    esperar_silencio()

    # ---- Registration: a repetition that does not match, then right ----------------------
    paso("alta de Sol Mar, con la repetición equivocada")
    desde = alta("Sol", "Mar", CLAVE, CLAVE[:-1] + "j")
    esperar_dicho(r"Las contraseñas no coinciden", desde, "el aviso de las contraseñas")
    esperar_silencio()
    desde = ahora()
    teclas("Return")  # the message's ACEPTAR
    # Back in the form: where the focus went.
    esperar_dicho(r"^Nuevo alumno\.?$|Nuevo alumno\. ", desde, "el formulario al volver")
    esperar_dicho(r"Contraseña, contraseña, 8 caracteres como máximo", desde, "dónde quedó el foco tras el aviso")
    esperar_silencio()
    # The boxes are emptied: the password again, twice.
    escribir(CLAVE)
    desde = ahora()
    teclas("Tab")
    esperar_dicho(r"^Repetición, contraseña", desde, "el campo de la repetición")
    escribir(CLAVE)
    teclas("Return")
    esperar_cierre("^Nuevo alumno$")
    esperar_ventana(re.escape(TITULO))
    esperar_silencio(1.5)

    paso("alta de Ana Gil")
    alta("Ana", "Gil", CLAVE_AMIGA)
    esperar_cierre("^Nuevo alumno$")
    esperar_ventana(re.escape(TITULO))
    esperar_silencio(1.5)

    # ---- The list: Sol is student 1, Ana student 2 (the one just registered, chosen) -------
    paso("lista de alumnos")
    desde = ahora()
    teclas("shift+F10")
    esperar_dicho(r"^menú$", desde, "que se abre el menú")
    teclas("Up", "Up", "Up", "Up")
    esperar_dicho(r"^Lista de alumnos$", desde, "la entrada «Lista de alumnos» del menú")
    teclas("Return")
    esperar_ventana("^Lista de alumnos$")
    esperar_dicho(r"Lista de alumnos\.", desde, "el título de la lista")
    esperar_dicho(r"Contraseña, contraseña", desde, "la caja de la contraseña")
    esperar_dicho(r"Ana Gil", desde, "el alumno elegido al abrir la lista")
    esperar_silencio()
    desde = ahora()
    teclas("Up")
    esperar_dicho(r"Sol Mar", desde, "el alumno elegido con la flecha arriba")
    esperar_silencio()
    desde = ahora()
    teclas("Down")
    esperar_dicho(r"Ana Gil", desde, "el alumno elegido con la flecha abajo")
    esperar_silencio()
    desde = ahora()
    teclas("Up")
    esperar_dicho(r"Sol Mar", desde, "el alumno elegido con la flecha arriba")
    esperar_silencio()
    marca_clave = ahora()
    escribir(CLAVE)
    time.sleep(1)
    esperar_silencio()
    desde = marca_entrada = ahora()
    teclas("Return")  # EMPEZAR
    esperar_cierre("^Lista de alumnos$")
    esperar_ventana(re.escape(TITULO))
    # The instructor's message for a new student, then the first line spelled.
    esperar_dicho(r"a s d f g f, espacio, eñe l k j h j", desde, "la primera línea deletreada")
    esperar_silencio(1.5)
    marca_linea = ahora()

    # A wrong key: what was due.
    desde = ahora()
    escribir("e")
    esperar_dicho(r"^tocaba a$", desde, "«tocaba a» tras el error")
    esperar_silencio()

    paso("salir")
    desde = ahora()
    teclas("Menu", "Up")
    esperar_dicho(r"^Salir$", desde, "la entrada «Salir»")
    teclas("Return")
    # Something typed: "¿Quieres salir sin terminar el ejercicio?"
    esperar_dicho(r"salir sin terminar", desde, "la pregunta al salir")
    esperar_silencio()
    teclas("Return")
    esperar_fin(proceso)
finally:
    if proceso and proceso.poll() is None:
        proceso.kill()
        proceso.wait()
    time.sleep(0.5)

todo = [d for _, d in dichos]
sueltas = [d for d in todo if d.strip().lower() in set(CLAVE + CLAVE_AMIGA)]
if sueltas:
    fallo(f"la voz dijo letras de una contraseña: {sueltas}")
if any(c in d for d in todo for c in (CLAVE, CLAVE_AMIGA, "z q x", "zqx")):
    fallo("la voz dijo una contraseña")

def segundos(frase):
    """How long espeak-ng takes to say it in Spanish at its usual rate."""
    try:
        r = subprocess.run(["espeak-ng", "-v", "es", "--stdout", frase], capture_output=True, timeout=60)
    except (OSError, subprocess.TimeoutExpired):
        return 0
    return max(0, len(r.stdout) - 44) / (22050 * 2)


if "marca_entrada" in globals() and "marca_linea" in globals():
    antes_linea = [d for t, d in dichos if marca_entrada <= t <= marca_linea]
    habla = sum(segundos(d) for d in antes_linea if d)
    print(f"habla desde la entrada hasta la primera tecla de la línea 1: {habla:.1f} s en {len(antes_linea)} frases")
    anotar("paso", f"habla desde la entrada hasta la primera tecla de la línea 1: {habla:.1f} s")

transcripcion = os.environ.get("PULSARIA_VOZ_TRANSCRIPCION")
if transcripcion:
    with open(transcripcion, "w", encoding="utf-8") as f:
        for t, clase, texto in sucesos:
            f.write(f"{t:8.2f}  {clase:6}  {texto}\n")
print(f"{len(fallos)} fallos" if fallos else f"{len(dichos)} frases dichas; nada de las contraseñas")
sys.exit(1 if fallos else 0)
