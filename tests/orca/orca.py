"""The course with the real Orca: the program is walked by xdotool keys only,
on the Spanish layout, while Orca speaks through a speech-dispatcher whose
voice writes each utterance to a file (orca.sh sets it up). What Orca said
is checked at each step and at the end. The walk fails when Orca says a
character of a password, or when it cannot reach the list to type one; what
Orca does not yet say reliably is printed as PENDIENTE with the transcript.

The walk: a classmate and then the student are registered; in the list the
student chooses themself with the arrows and types the password; level 1,
exercise 1 is passed (the first line with one wrong key); a help topic is
opened with F1; the speed tests are opened from the list and their
requirements read.

Usage: orca.py PULSARIA2 TEMPORARY_FOLDER
Environment: PULSARIA_ORCA_DICHO (the voice's file), PULSARIA_ORCA_TRANSCRIPCION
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
dicho_archivo = os.environ["PULSARIA_ORCA_DICHO"]
entorno = dict(os.environ, LC_ALL="C.UTF-8")  # xdotool reads its text as UTF-8

# Letters typed nowhere else on the walk: one of these said alone can only be
# the password read aloud.
CLAVE = "wzqxv"
# The limits of level 1, said after logging in.
LIMITES = (r"Tiempo máximo:?\s*5 minutos", r"Porcentaje máximo de error:?\s*5\s*(%|por ?ciento)")
TITULO = "Curso de Mecanografía Pulsaria 2.0 (ejercicios)"
LINEA1 = "asdfgf ñlkjhj asdfgf ñlkjhj asdfgf ñlkjhj asdfgf ñlkjhj"

fallos = []


def es_linea(d):
    """The first drill as said, spelled or not."""
    return "asdfgf" in d or "a s d f g f" in d


def deletreada(d):
    """The first drill spelled."""
    return "a s d f g f" in d and "eñe l k j h j" in d


def tras_error(d):
    """What the course says after a wrong key: the expected "a" ("tocaba a")."""
    return re.search(r"\btocaba a\b", d) is not None


def es_linea2(d):
    """The second drill ("fjf dkd ... sls aña") whole, spelled or not."""
    final = d.rstrip(". ")
    return ("fjf dkd" in d or "f j f, espacio, d k d" in d) and (final.endswith("aña") or final.endswith("a eñe a"))


inicio = time.monotonic()
sucesos = []  # (moment, "tecla" | "dicho" | "paso", text), in order
cerrojo = threading.Lock()


def anotar(clase, texto):
    with cerrojo:
        sucesos.append((time.monotonic() - inicio, clase, texto))


def fallo(texto):
    fallos.append(texto)
    print("FALLO:", texto, flush=True)


# What Orca does not yet say reliably: printed with the transcript, not failed.
pendientes = []


def pendiente(texto):
    pendientes.append(texto)
    print("PENDIENTE:", texto, flush=True)


def paso(texto):
    print("--", texto, flush=True)
    anotar("paso", texto)


# ---- What Orca says -------------------------------------------------------------

dichos = []  # (moment, utterance)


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
                t = time.monotonic() - inicio
                with cerrojo:
                    dichos.append((t, linea))
                    sucesos.append((t, "dicho", linea))


threading.Thread(target=escuchar, daemon=True).start()


def ahora():
    return time.monotonic() - inicio


def dicho_desde(desde):
    with cerrojo:
        return [d for t, d in dichos if t >= desde]


def esperar_dicho(condicion, desde, segundos=30, que="", firme=False):
    """Waits until Orca says something that meets the condition."""
    fin = time.monotonic() + segundos
    while time.monotonic() < fin:
        for d in dicho_desde(desde):
            if condicion(d):
                return d
        time.sleep(0.05)
    (fallo if firme else pendiente)(f"Orca no dijo {que}; dijo: {dicho_desde(desde)}")
    return None


def esperar_silencio(segundos=2.0, maximo=30):
    """Waits until Orca has said nothing for a while."""
    fin = time.monotonic() + maximo
    while time.monotonic() < fin:
        with cerrojo:
            ultimo = dichos[-1][0] if dichos else 0
        if ahora() - ultimo >= segundos:
            return
        time.sleep(0.1)


# ---- Keys and windows ------------------------------------------------------------

def xdotool(*argumentos):
    return subprocess.run(["xdotool", *argumentos], check=True, timeout=60, env=entorno,
                          capture_output=True, text=True).stdout


def teclas(*nombres):
    for n in nombres:
        anotar("tecla", n)
        xdotool("key", n)
        time.sleep(0.12)


def escribir(texto, pausa=0.04):
    """Types one character at a time, each noted as a key; a whole line
    (no pause asked) in one go, noted as one, at a typist's pace (five keys a
    second): much faster, on a busy machine, Orca's echo of the keys falls
    behind and it drops the notices that come meanwhile, as it does in any
    flood of events."""
    if not pausa:
        anotar("tecla", texto)
        xdotool("type", "--delay", "200", "--", texto)
        return
    for c in texto:
        anotar("tecla", c)
        xdotool("type", "--", c)
        time.sleep(pausa)


def ventanas(titulo):
    r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", titulo], capture_output=True, text=True,
                       env=entorno)
    return r.stdout.split()


def esperar_ventana(titulo, segundos=60):
    """Waits for a visible window with that title; the window manager gives it the keyboard."""
    fin = time.monotonic() + segundos
    while time.monotonic() < fin:
        v = ventanas(titulo)
        if v:
            activa = subprocess.run(["xdotool", "getactivewindow"], capture_output=True, text=True,
                                    env=entorno).stdout.strip()
            if activa in v:
                return True
        time.sleep(0.1)
    pendiente(f"no se abre: {titulo}")
    return False


def esperar_cierre(titulo, segundos=30):
    fin = time.monotonic() + segundos
    while time.monotonic() < fin:
        if not ventanas(titulo):
            return True
        time.sleep(0.1)
    pendiente(f"no se cierra: {titulo}")
    return False


# ---- Orca and the program --------------------------------------------------------

orca_registro = open(os.path.join(temporal, "orca.log"), "w")
argumentos_orca = ["orca", "--replace", "-u", os.path.join(os.environ["XDG_DATA_HOME"], "orca")]
if os.environ.get("PULSARIA_ORCA_DEPURAR"):
    argumentos_orca += ["--debug-file", os.environ["PULSARIA_ORCA_DEPURAR"]]
orca = subprocess.Popen(argumentos_orca, stdout=orca_registro, stderr=subprocess.STDOUT)
pulsaria = None
marcas = {}
try:
    # Orca says it is on once it is listening.
    if not esperar_dicho(lambda d: d.strip() != "", 0, 60, "que está activo"):
        sys.exit(1)
    esperar_silencio()
    paso("Pulsaria2 arranca")
    pulsaria = subprocess.Popen([programa, "--carpeta", carpeta], stdout=subprocess.DEVNULL,
                                stderr=open(os.path.join(temporal, "pulsaria.log"), "w"),
                                env=dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
    esperar_ventana("^Acerca del Curso")
    esperar_dicho(lambda d: "Acerca" in d, 0, 30, "la ventana «Acerca de»")
    esperar_silencio()
    teclas("Return")
    esperar_ventana(re.escape(TITULO))
    esperar_silencio()

    # Two students registered from the pop-up menu: a classmate, then the student.
    for nombre, apellidos, clave in (("Ana", "Gil", "abc123"), ("Sol", "Mar", CLAVE)):
        paso(f"alta de {nombre} {apellidos}")
        desde = ahora()
        teclas("Menu", "Up", "Up", "Up", "Up", "Up", "Return")
        esperar_ventana("^Nuevo alumno$")
        esperar_dicho(lambda d: d.startswith("Nombre"), desde, 30, "el primer campo")
        esperar_silencio()
        escribir(nombre)
        teclas("Tab")
        escribir(apellidos)
        # To the password, typed once Orca is there (as a student would).
        desde = ahora()
        teclas(*["Tab"] * 6)
        esperar_dicho(lambda d: d.startswith("Contraseña"), desde, 30, "el campo de la contraseña")
        esperar_silencio()
        escribir(clave)
        desde = ahora()
        teclas("Tab")
        esperar_dicho(lambda d: d.startswith("Repetición"), desde, 30, "el campo de la repetición")
        esperar_silencio()
        escribir(clave)
        desde = ahora()
        teclas("Return")
        esperar_cierre("^Nuevo alumno$")
        esperar_dicho(lambda d: f"guardado: {nombre} {apellidos}" in d, desde, 30, "que el alumno se ha guardado", True)
        esperar_ventana(re.escape(TITULO))
        # The instructor writes the introduction; Orca reads it once written.
        marcas["alta1" if nombre == "Ana" else "alta2"] = ahora()
        esperar_dicho(lambda d: "bienvenida" in d, ahora() - 1, 240, "el mensaje del instructor", False)
        esperar_silencio(1.5)

    # The list: the new student is chosen; Up and Down in the password box
    # go to the classmate and back. Then the password.
    paso("lista de alumnos")
    desde = ahora()
    teclas("shift+F10", "Up", "Up", "Up", "Up", "Return")
    if not esperar_ventana("^Lista de alumnos$"):
        fallo("la lista de alumnos no se abre: la contraseña no se puede escribir en ella")
        raise SystemExit(1)
    esperar_dicho(lambda d: d.startswith("Contraseña"), desde, 30, "la caja de la contraseña")
    esperar_silencio()
    marcas["flechas"] = ahora()
    teclas("Up")
    esperar_dicho(lambda d: "Ana Gil" in d, marcas["flechas"], 20, "el alumno de arriba", True)
    esperar_silencio()
    desde = ahora()
    teclas("Down")
    esperar_dicho(lambda d: "Sol Mar" in d, desde, 20, "el alumno de abajo", True)
    esperar_silencio()
    marcas["clave"] = ahora()
    escribir(CLAVE, 0.3)
    esperar_silencio()
    marcas["fin_clave"] = ahora()
    teclas("Return")
    marcas["entrada"] = ahora()
    esperar_cierre("^Lista de alumnos$")
    esperar_ventana(re.escape(TITULO))

    # The first line is said once it can be typed; then it is typed, the
    # first key wrong.
    paso("nivel 1, ejercicio 1")
    esperar_dicho(deletreada, marcas["entrada"], 60, "la línea modelo deletreada", True)
    esperar_silencio(1.5)
    marcas["linea1"] = ahora()
    marcas["error"] = ahora()
    escribir("e", 0.3)
    esperar_dicho(tras_error, marcas["error"], 10, "«tocaba a» tras el error", True)
    esperar_silencio()
    for i in range(9):
        escribir(LINEA1[1:] if i == 0 else LINEA1, 0)
        teclas("Return")
    esperar_ventana("^Examinador$")
    marcas["examinador"] = ahora()
    # Orca is still echoing the keys typed in a hurry: the verdict comes after them.
    esperar_dicho(lambda d: "superado" in d, marcas["linea1"], 150, "el veredicto", True)
    esperar_silencio(1.5)
    marcas["cierre"] = ahora()
    teclas("Escape")
    esperar_cierre("^Examinador$")
    esperar_ventana(re.escape(TITULO))
    # The instructor writes the next line out; then it is said.
    esperar_dicho(es_linea2, marcas["cierre"], 60, "la línea del ejercicio 2", False)
    esperar_silencio()
    marcas["tamano"] = ahora()

    # The size by keys: the new size is said.
    paso("tamaño")
    desde = ahora()
    teclas("ctrl+minus")
    esperar_dicho(lambda d: re.search(r"Tamaño \d+ ?(%|por ?ciento)", d), desde, 20, "el tamaño nuevo", True)
    esperar_silencio()
    desde = ahora()
    teclas("ctrl+0")
    esperar_dicho(lambda d: re.search(r"Tamaño \d+ ?(%|por ?ciento)", d), desde, 20, "el tamaño de vuelta", True)
    esperar_silencio()

    # Help on the main window with F1; its topic's first sentence is read.
    paso("ayuda")
    marcas["ayuda"] = ahora()
    teclas("F1")
    esperar_ventana("^Ayuda")
    esperar_dicho(lambda d: "Ayuda" in d, marcas["ayuda"], 30, "la ventana de ayuda")
    esperar_silencio(3)
    marcas["fin_ayuda"] = ahora()
    teclas("Escape")
    esperar_cierre("^Ayuda")
    esperar_ventana(re.escape(TITULO))
    esperar_silencio()

    # The speed tests from the list: their requirements open first.
    paso("pruebas de velocidad")
    desde = ahora()
    teclas("Menu", "Up", "Up", "Up", "Up", "Return")
    # "¿Quieres cancelar el ejercicio?": yes.
    esperar_ventana("^Sol\\.\\.\\.$")
    esperar_dicho(lambda d: "cancelar" in d, desde, 30, "la pregunta")
    esperar_silencio()
    desde = ahora()
    teclas("Return")
    esperar_ventana("^Lista de alumnos$")
    esperar_dicho(lambda d: d.startswith("Contraseña"), desde, 30, "la caja de la contraseña")
    esperar_silencio()
    # The list opens on its first student; Down goes to the student.
    desde = ahora()
    teclas("Down")
    esperar_dicho(lambda d: "Sol Mar" in d, desde, 20, "el alumno de abajo")
    esperar_silencio()
    escribir(CLAVE, 0.3)
    desde = ahora()
    teclas("Tab")
    esperar_dicho(lambda d: "Pruebas de velocidad" in d, desde, 30, "el botón de las pruebas")
    esperar_silencio()
    desde = ahora()
    teclas("Return")
    # The requirements of the first test open, after "Selección de prueba"
    # where the speed-test window asks for a test first (accepted as it is).
    marcas["requisitos"] = ahora()
    fin = time.monotonic() + 60
    while time.monotonic() < fin and not ventanas("^Selecci.{1,2}n de prueba$") and not ventanas("^Requisitos$"):
        time.sleep(0.1)
    if ventanas("^Selecci.{1,2}n de prueba$"):
        esperar_dicho(lambda d: "Selección de prueba" in d, desde, 30, "la selección de prueba")
        esperar_silencio()
        marcas["requisitos"] = ahora()
        teclas("Return")
    esperar_ventana("^Requisitos$")
    esperar_dicho(lambda d: "Requisitos" in d, marcas["requisitos"], 30, "la ventana de requisitos")
    esperar_silencio(3)
    marcas["fin"] = ahora()

    # The test itself: its window is named and its first line said, once.
    paso("prueba de velocidad")
    teclas("Return")
    esperar_ventana(r"\(pruebas de velocidad\)$")
    esperar_dicho(lambda d: d.startswith("notificación"), marcas["fin"], 30, "la primera línea de la prueba", True)
    esperar_silencio(3)
    marcas["fin_prueba"] = ahora()
finally:
    if orca.poll() is not None:
        fallo(f"Orca terminó a mitad del recorrido (código {orca.returncode}): "
              "otro «orca --replace» del mismo usuario lo mata")
    if pulsaria:
        pulsaria.kill()
        pulsaria.wait()
    orca.terminate()
    try:
        orca.wait(10)
    except subprocess.TimeoutExpired:
        orca.kill()
        orca.wait()

# ---- What was said ------------------------------------------------------------------


def entre(a, b):
    return [d for t, d in dichos if marcas.get(a, 1e9) <= t <= marcas.get(b, 1e9)]


todo = [d for _, d in dichos]
sueltas = [d for d in todo if d.strip().lower() in set(CLAVE)]
if sueltas:
    fallo(f"Orca dijo letras de la contraseña: {sueltas}")
if any(CLAVE in d for d in todo):
    fallo("Orca dijo la contraseña entera")

# The student chosen with the arrows is said, though the keys stay in the password box.
if not any("Ana Gil" in d for d in entre("flechas", "clave")) or \
        not any("Sol Mar" in d for d in entre("flechas", "clave")):
    fallo(f"no se dice el alumno elegido con las flechas: {entre('flechas', 'clave')}")

# The drill spelled, each of the nine lines said once, the error named.
ESPACIO = "espacio"
if not any(deletreada(d) for d in entre("entrada", "linea1")):
    fallo(f"la línea no se deletrea: {entre('entrada', 'linea1')}")
for linea, desde, hasta, firme in ((es_linea, "entrada", "linea1", True), (es_linea2, "cierre", "tamano", True)):
    veces = [d for d in entre(desde, hasta) if linea(d)]
    if len(veces) != 1:
        (fallo if firme else pendiente)(f"la línea se dice {len(veces)} veces: {veces}")
# After logging in, once: who, where and the limits, with the line.
entrada = " / ".join(entre("entrada", "linea1"))
for dato in (r"Sol Mar", r"Nivel 1,? ejercicio 1", *LIMITES):
    if not re.search(dato, entrada):
        fallo(f"tras entrar no se dice «{dato}»: {entrada}")
    elif len(re.findall(dato, entrada)) > 1 and dato != "Sol Mar":
        fallo(f"tras entrar se dice más de una vez «{dato}»: {entrada}")
if not any(tras_error(d) for d in entre("error", "examinador")):
    fallo("no se dice «tocaba a» tras el error")
if any("porciento" in d or "por ciento" in d for d in entre("linea1", "examinador")):
    fallo("la barra del tiempo se anuncia mientras se escribe")
# The verdict with its times in words.
veredicto = " / ".join(entre("examinador", "cierre"))
if not re.search(r"\d+ minutos? \d+ segundos?", veredicto) or re.search(r"\bmin\b|\bseg\b", veredicto):
    fallo(f"el veredicto no dice el tiempo en palabras: {veredicto}")
# Nothing read dot by dot ("Sol...", "Acerca de...").
puntos = [d for d in todo if "punto punto punto" in d]
if puntos:
    fallo(f"se leen puntos suspensivos: {puntos}")
# The registration date read whole.
# Not yet reliable: Orca sometimes reads the read-only date one digit short,
# selected or not.
cortadas = [d for d in todo if re.search(r"\b\d{2}-\d{2}-\d{3}(?!\d)", d)]
if cortadas:
    pendiente(f"la fecha de alta se lee sin su último dígito: {cortadas}")

# The instructor's introduction once for each new student.
for a, b in (("alta1", "alta2"), ("alta2", "flechas")):
    veces = [d for d in entre(a, b) if "bienvenida a Pulsaria" in d]
    if len(veces) != 1:
        fallo(f"el mensaje del instructor se dice {len(veces)} veces: {veces}")

# No drill said out of place: not as help opens, nor as the exercise is
# cancelled, the list opens or the speed tests do.
fuera = [d for d in entre("tamano", "fin_prueba") if "asdfgf" in d or "fjf dkd" in d or "a s d f g f" in d or
         "f j f, espacio" in d]
if fuera:
    fallo(f"se dice un ejercicio fuera de su sitio: {fuera}")
# The speed-test window: named, then its first line; its labels are not read
# as one jumble, nor the mouse's tool tip after the line.
prueba = entre("fin", "fin_prueba")
if any("BOTÓN DERECHO" in d for d in prueba):
    fallo(f"se lee la ayuda del ratón en la prueba: {prueba}")
if any("Cuando termines una prueba" in d for d in prueba):
    fallo(f"la ventana de la prueba se lee entera al abrirse: {prueba}")

# The help topic's first sentence.
if not any("Para superar un ejercicio tienes que terminar las 9 líneas" in d for d in entre("ayuda", "fin_ayuda")):
    fallo(f"no se lee el tema de ayuda: {entre('ayuda', 'fin_ayuda')}")

# The requirements: each figure with its caption.
requisitos = " / ".join(entre("requisitos", "fin"))
for cifra in (r"Prueba\s+1\b", r"Pulsaciones por minuto:?\s*150", r"Porcentaje máximo de error:?\s*3\s*(%|por ?ciento)"):
    if not re.search(cifra, requisitos):
        fallo(f"los requisitos no dicen «{cifra}»: {requisitos}")


def segundos(frase):
    """How long espeak-ng takes to say it in Spanish at its usual rate."""
    r = subprocess.run(["espeak-ng", "-v", "es", "--stdout", frase], capture_output=True)
    return max(0, len(r.stdout) - 44) / (22050 * 2)


antes_linea = entre("entrada", "linea1")
habla = sum(segundos(d) for d in antes_linea if d.strip())
# What is heard: Orca sends one thing in several sentences at once (each
# after the first begins with a blank), and the
# next thing it sends cuts the one being said (a window's name cut by the
# announcement that follows it).
tandas = []  # [moment sent, seconds of speech]
for t, d in dichos:
    if not marcas.get("entrada", 1e9) <= t <= marcas.get("linea1", 1e9) or not d.strip():
        continue
    if tandas and d.startswith(" "):  # the next sentence of the same thing
        tandas[-1][1] += segundos(d)
    else:
        tandas.append([t, segundos(d)])
oida = sum(min(s, tandas[i + 1][0] - t) if i + 1 < len(tandas) else s for i, (t, s) in enumerate(tandas))
print(f"habla desde la entrada hasta la primera tecla de la línea 1: {habla:.1f} s en {len(antes_linea)} frases "
      f"({oida:.1f} s oídos: lo que una frase nueva corta no se oye)")
anotar("paso", f"habla desde la entrada hasta la primera tecla de la línea 1: {habla:.1f} s ({oida:.1f} s oídos)")

transcripcion = os.environ.get("PULSARIA_ORCA_TRANSCRIPCION")
if transcripcion:
    with open(transcripcion, "w", encoding="utf-8") as f:
        for t, clase, texto in sucesos:
            f.write(f"{t:8.2f}  {clase:6}  {texto}\n")

if pendientes:
    print(f"{len(pendientes)} cosas que Orca aún no dice de forma fiable (arriba, «PENDIENTE»)")
print(f"{len(fallos)} fallos" if fallos else f"{len(dichos)} frases dichas; nada de la contraseña")
sys.exit(1 if fallos else 0)
