#!/usr/bin/env python3
"""Sound latency of Pulsaria2 on a real audio output: the time from a key event
on the main window to its key click starting to play at the audio sink.

Starts a private PulseAudio daemon whose default sink is a null sink, records
the sink's monitor with parec (every chunk stamped on arrival with
CLOCK_MONOTONIC), runs bench_sonido (the real main window on the real desktop
EscritorioQt and its players), which prints the CLOCK_MONOTONIC time just before
each key event, and finds each click's onset (first sample above a threshold
after the send). latency = arrival of the onset's chunk - send time. It also
reports the key events that gave no click, and how much of each click was
heard (a player that cuts the sound short shows here).

Underruns: after each key event the program keeps its window thread busy for
--bloqueo ms (default 50) while the click plays, as a window that builds itself
or a password hash does. An output fed from the window thread runs dry then.
Two counts: the program's own (the times its output found the queue empty
while a sound was playing), and the recording's: every recorded click is
compared sample by sample with its file (on the default 44,100 Hz mono sink
the samples pass unchanged), and a click that differs (a gap of silence, a
cut) counts as an underrun. On another sink rate, where the samples are
resampled, a click counts when it is audibly longer than its file.

The figure is an upper bound: it includes the recorder's own delay. That share
is estimated with a loopback reference: a short click written by pacat
(--latency-msec=1) straight to the same sink, timed from the write to its
arrival in the same recorder (the reference's own playback buffer included, so
it is an upper bound of the recorder's share too).

Needs: pulseaudio and pulseaudio-utils (Debian: apt-get install pulseaudio
pulseaudio-utils), and a build with the bench_sonido and sonidos targets:
  cmake -S . -B build/sonidolat -DCMAKE_BUILD_TYPE=Release
  cmake --build build/sonidolat --target bench_sonido sonidos
Usage: bench/latencia_sonido.py [build folder, default build/sonidolat]
         [--ensayos 30] [--intervalo 300] [--umbral 64] [--referencias 15]
         [--tasa-sumidero 44100] [--canales-sumidero 1] [--latencia-grabador 1]
         [--bloqueo 50] [--detalle] [--wav rec.wav] [--programa PATH (e.g. a variant's bench_sonido)]
Exit code 0 when every key event gave a click and no underrun was found.
"""
import argparse
import math
import os
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time
import wave

TASA = 44100
SUMIDERO = "pulsaria_nula"


def fallar(texto):
    print(f"latencia_sonido: {texto}", file=sys.stderr)
    sys.exit(1)


def percentil(valores, p):
    """Nearest-rank percentile."""
    orden = sorted(valores)
    return orden[max(0, math.ceil(p / 100 * len(orden)) - 1)]


class Grabador:
    """parec on the sink's monitor; every chunk read keeps its arrival time."""

    def __init__(self, entorno, latencia_ms):
        self.proceso = subprocess.Popen(
            ["parec", "-d", f"{SUMIDERO}.monitor", "--raw", "--format=s16le", f"--rate={TASA}",
             "--channels=1", f"--latency-msec={latencia_ms}", "--process-time-msec=1"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=entorno, bufsize=0)
        self.trozos = []  # (arrival ns, bytes)
        self.hilo = threading.Thread(target=self._leer, daemon=True)
        self.hilo.start()

    def _leer(self):
        fd = self.proceso.stdout.fileno()
        while True:
            datos = os.read(fd, 65536)
            llegada = time.monotonic_ns()
            if not datos:
                return
            self.trozos.append((llegada, datos))

    def parar(self):
        self.proceso.send_signal(signal.SIGINT)
        try:
            self.proceso.wait(timeout=3)
        except subprocess.TimeoutExpired:
            self.proceso.kill()
        self.hilo.join(timeout=3)

    def muestras(self):
        """Every sample with the arrival time of its chunk (parallel lists)."""
        crudo = bytearray()
        llegadas = []
        for llegada, datos in self.trozos:
            crudo += datos
            llegadas.append((len(crudo) // 2, llegada))  # samples received up to this chunk
        crudo = crudo[: len(crudo) // 2 * 2]
        valores = struct.unpack(f"<{len(crudo) // 2}h", bytes(crudo))
        return valores, llegadas


def inicios(valores, llegadas, envios, umbral, limite_ns):
    """For each send: (arrival time in ns of the chunk holding the first sample
    above the threshold among the samples that arrived after the send, audible
    length in ms up to the last sample above it, index of that first sample),
    or None when there is none within limite_ns of the send."""
    resultado = []
    for envio in envios:
        desde = max([h for h, t in llegadas if t <= envio], default=0)
        trozos = [(h, t) for h, t in llegadas if envio < t <= envio + limite_ns]
        hasta = trozos[-1][0] if trozos else desde
        audibles = [i for i in range(desde, hasta) if abs(valores[i]) > umbral]
        if not audibles:
            resultado.append(None)
            continue
        llegada = next(t for h, t in trozos if h > audibles[0])
        resultado.append((llegada, (audibles[-1] - audibles[0] + 1) * 1000.0 / TASA, audibles[0]))
    return resultado


def resumen(nombre, latencias_ms):
    if not latencias_ms:
        print(f"{nombre}: no onset found")
        return
    print(f"{nombre} (n={len(latencias_ms)}): median {statistics.median(latencias_ms):.1f} ms, "
          f"p90 {percentil(latencias_ms, 90):.1f} ms, max {max(latencias_ms):.1f} ms, "
          f"min {min(latencias_ms):.1f} ms")


def leer_mono(archivo):
    """The 16-bit samples of a WAV file, channels averaged, and its rate; None for other widths."""
    with wave.open(archivo, "rb") as w:
        if w.getsampwidth() != 2:
            return None
        datos = w.readframes(w.getnframes())
        canales, tasa = w.getnchannels(), w.getframerate()
    valores = struct.unpack(f"<{len(datos) // 2}h", datos)
    return [sum(valores[i:i + canales]) // canales for i in range(0, len(valores), canales)], tasa


def danados(valores, onsets, clic, umbral, exacto):
    """Per recorded click: (measure, damaged). Exact comparison: the click is
    aligned on its samples from 3 ms on (the sink may drop the first
    fraction of a millisecond of a stream that starts, before the monitor
    sees it: counted apart), then every later sample must match the file; the
    measure is the number of samples missing at the start, or None when the
    click could not be aligned at all. Otherwise: its audible length beyond
    the file's, in ms."""
    audibles = [i for i, v in enumerate(clic) if abs(v) > umbral]
    if not audibles:
        return []
    referencia = clic[audibles[0]:audibles[-1] + 1]
    largo_ms = len(referencia) * 1000.0 / TASA
    desde = min(TASA * 3 // 1000, len(referencia) // 2)
    tolerancia = 2
    resultado = []
    for o in onsets:
        if o is None:
            continue
        if not exacto:
            sobra = o[1] - largo_ms
            resultado.append((sobra, sobra > 2.0))
            continue
        base = None
        for desplazamiento in range(-400, 400):
            b = o[2] + desplazamiento
            if b + desde >= 0 and all(abs(valores[b + desde + k] - referencia[desde + k]) <= tolerancia
                                      for k in range(min(40, len(referencia) - desde))
                                      if b + desde + k < len(valores)):
                base = b
                break
        if base is None:
            resultado.append((None, True))
            continue
        tramo = valores[base:base + len(referencia)]
        roto = len(tramo) < len(referencia) or any(
            abs(tramo[k] - referencia[k]) > tolerancia for k in range(desde, len(referencia)))
        faltan = next((k for k in range(desde) if abs(tramo[k] - referencia[k]) <= tolerancia
                       and all(abs(tramo[j] - referencia[j]) <= tolerancia for j in range(k, desde))), desde)
        resultado.append((faltan, roto))
    return resultado


def tramo_audible(archivo, umbral):
    """(first, last) time in ms of the samples above the threshold in a WAV file."""
    with wave.open(archivo, "rb") as w:
        if w.getsampwidth() != 2:
            return None
        datos = w.readframes(w.getnframes())
        canales, tasa = w.getnchannels(), w.getframerate()
    valores = struct.unpack(f"<{len(datos) // 2}h", datos)
    audibles = [i // canales for i, v in enumerate(valores) if abs(v) > umbral]
    return (audibles[0] * 1000.0 / tasa, (audibles[-1] + 1) * 1000.0 / tasa) if audibles else None


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("construccion", nargs="?", default="build/sonidolat")
    parser.add_argument("--ensayos", type=int, default=30)
    parser.add_argument("--intervalo", type=int, default=300, help="ms between key events")
    parser.add_argument("--umbral", type=int, default=64, help="onset threshold, of 32767")
    parser.add_argument("--referencias", type=int, default=15, help="loopback reference clicks")
    parser.add_argument("--tasa-sumidero", type=int, default=TASA, help="null sink rate (e.g. 48000 as most cards)")
    parser.add_argument("--canales-sumidero", type=int, default=1, help="null sink channels")
    parser.add_argument("--latencia-grabador", type=int, default=1,
                        help="ms asked of the recorder; the null sink renders in blocks this short")
    parser.add_argument("--bloqueo", type=int, default=50,
                        help="ms the window thread is kept busy right after each key event (0: none)")
    parser.add_argument("--wav", help="also save the recording (and the send times, in a .txt beside it)")
    parser.add_argument("--detalle", action="store_true", help="print every trial")
    parser.add_argument("--programa", help="bench_sonido binary (default: <build>/bench/bench_sonido)")
    args = parser.parse_args()

    faltan = [h for h in ("pulseaudio", "parec", "pacat", "pactl") if shutil.which(h) is None]
    if faltan:
        fallar(f"missing {', '.join(faltan)}; install them with: "
               "sudo apt-get install pulseaudio pulseaudio-utils")
    construccion = os.path.abspath(args.construccion)
    programa = os.path.abspath(args.programa or os.path.join(construccion, "bench", "bench_sonido"))
    sonidos = os.path.join(construccion, "sonidos")
    if not os.access(programa, os.X_OK):
        fallar(f"{programa} not found; build it with: cmake --build {construccion} --target bench_sonido sonidos")
    if not os.path.isfile(os.path.join(sonidos, "Pulsar1.wav")):
        fallar(f"{sonidos}/Pulsar1.wav not found; build it with: cmake --build {construccion} --target sonidos")

    temporal = tempfile.mkdtemp(prefix="pulsaria_sonido_")
    pulso = os.path.join(temporal, "pulse")
    for d in ("run", "state", "home"):
        os.makedirs(os.path.join(pulso, d))
    # A private daemon: its own runtime folder and home, so it neither meets
    # nor disturbs a desktop's PulseAudio. Root is tolerated (with a warning).
    entorno = dict(os.environ, PULSE_RUNTIME_PATH=os.path.join(pulso, "run"),
                   PULSE_STATE_PATH=os.path.join(pulso, "state"), HOME=os.path.join(pulso, "home"),
                   PULSE_SERVER="unix:" + os.path.join(pulso, "run", "native"))
    entorno.pop("PULSE_SINK", None)
    # Without a session bus the daemon skips D-Bus, so a desktop's own sound
    # server (holding the bus names) cannot make it quit.
    entorno_demonio = {k: v for k, v in entorno.items()
                       if k not in ("DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY")}
    demonio = subprocess.Popen(
        ["pulseaudio", "--daemonize=no", "-n", "--exit-idle-time=-1", "--use-pid-file=no",
         "--log-target=stderr", "--log-level=error",
         f"--load=module-null-sink sink_name={SUMIDERO} rate={args.tasa_sumidero} "
         f"channels={args.canales_sumidero}",
         "--load=module-native-protocol-unix auth-anonymous=1"],
        env=entorno_demonio, stdout=subprocess.DEVNULL, stderr=open(os.path.join(temporal, "pulseaudio.log"), "w"))
    grabador = None
    try:
        for _ in range(50):
            if subprocess.run(["pactl", "info"], env=entorno, capture_output=True).returncode == 0:
                break
            if demonio.poll() is not None:
                fallar(f"pulseaudio did not start; see {temporal}/pulseaudio.log")
            time.sleep(0.1)
        else:
            fallar("pulseaudio did not answer within 5 s")
        subprocess.run(["pactl", "set-default-sink", SUMIDERO], env=entorno, check=True)

        carpeta = os.path.join(temporal, "trabajo")
        os.makedirs(carpeta)
        for f in os.listdir(sonidos):
            if f.lower().endswith(".wav"):
                shutil.copy(os.path.join(sonidos, f), carpeta)

        grabador = Grabador(entorno, args.latencia_grabador)
        time.sleep(0.5)

        # Loopback reference: a click of our own through pacat, written at a known time.
        # 20 ms: a full-scale-ish first sample, then a decaying tone.
        clic = struct.pack(f"<{TASA // 50}h",
                           *[int(12000 * math.exp(-i / 200) * math.cos(i / 3)) for i in range(TASA // 50)])
        pacat = subprocess.Popen(
            ["pacat", "--playback", "-d", SUMIDERO, "--raw", "--format=s16le", f"--rate={TASA}", "--channels=1",
             "--latency-msec=1", "--process-time-msec=1"],
            stdin=subprocess.PIPE, stderr=subprocess.DEVNULL, env=entorno, bufsize=0)
        for _ in range(50):  # the sink renders (and the monitor delivers) once pacat is connected
            if grabador.trozos:
                break
            time.sleep(0.1)
        time.sleep(0.3)
        referencias = []
        for _ in range(args.referencias):
            referencias.append(time.monotonic_ns())
            pacat.stdin.write(clic)
            time.sleep(args.intervalo / 1000)
        pacat.stdin.close()
        pacat.wait(timeout=5)
        time.sleep(0.3)

        salida = subprocess.run([programa, carpeta, str(args.ensayos), str(args.intervalo), str(args.bloqueo)],
                                cwd=carpeta,
                                env=dict(entorno, QT_QPA_PLATFORM="offscreen"), capture_output=True, text=True,
                                timeout=60 + args.ensayos * args.intervalo / 1000 * 2)
        time.sleep(0.3)
        grabador.parar()
    finally:
        if grabador is not None and grabador.proceso.poll() is None:
            grabador.proceso.kill()
        demonio.terminate()
        try:
            demonio.wait(timeout=5)
        except subprocess.TimeoutExpired:
            demonio.kill()

    if salida.returncode != 0:
        print(salida.stdout, salida.stderr, sep="\n", file=sys.stderr)
        fallar(f"bench_sonido ended with code {salida.returncode}")
    envios, atencion, archivo, fin = [], [], "?", "fin ?"
    for linea in salida.stdout.splitlines():
        partes = linea.split()
        if partes and partes[0] == "envio":
            envios.append(int(partes[1]))
            atencion.append(int(partes[2]) / 1e6)
            archivo = partes[3]
        elif partes and partes[0] == "fin":
            fin = linea
    valores, llegadas = grabador.muestras()
    limite = (args.intervalo - 20) * 1_000_000
    tam = [(b - a) for (a, _), (b, _) in zip([(0, 0)] + llegadas[:-1], llegadas)]

    ref = inicios(valores, llegadas, referencias, args.umbral, limite)
    ref_ms = [(o[0] - e) / 1e6 for o, e in zip(ref, referencias) if o is not None]
    onsets = inicios(valores, llegadas, envios, args.umbral, limite)
    lat_ms = [(o[0] - e) / 1e6 for o, e in zip(onsets, envios) if o is not None]
    duraciones = [o[1] for o in onsets if o is not None]
    ausentes = sum(o is None for o in onsets)
    if args.wav:
        with wave.open(args.wav, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(TASA)
            w.writeframes(struct.pack(f"<{len(valores)}h", *valores))
        with open(os.path.splitext(args.wav)[0] + ".txt", "w") as f:
            # Sample index at each send: the samples received when the send happened.
            for nombre, lista in (("referencia", referencias), ("envio", envios)):
                for e in lista:
                    recibidas = max([h for h, t in llegadas if t <= e], default=0)
                    f.write(f"{nombre} {e} {recibidas}\n")
    exacto = args.tasa_sumidero == TASA and args.canales_sumidero == 1
    leido = leer_mono(os.path.join(sonidos, archivo)) if archivo != "?" else None
    dano = danados(valores, onsets, leido[0], args.umbral, exacto) if leido and leido[1] == TASA else []
    dano_por_ensayo = iter(dano)
    if args.detalle:
        for i, (e, o) in enumerate(zip(envios, onsets), 1):
            d = next(dano_por_ensayo, None) if o else None
            marca = "" if d is None else (f", first {d[0]} samples not recorded" if exacto else
                                          f", {d[0]:+.1f} ms longer") + (" DAMAGED" if d[1] else "")
            print(f"  trial {i}: " + (f"{(o[0] - e) / 1e6:.1f} ms, audible {o[1]:.1f} ms{marca}" if o else "no onset"))
        for i, (e, o) in enumerate(zip(referencias, ref), 1):
            print(f"  reference {i}: " + (f"{(o[0] - e) / 1e6:.1f} ms, audible {o[1]:.1f} ms" if o else "no onset"))

    print(f"program: {programa}")
    print(f"sink: null sink, {args.tasa_sumidero} Hz, {args.canales_sumidero} channel(s); recorded mono {TASA} Hz")
    print(f"{fin}; key click {archivo}; {len(envios)} key events, {args.intervalo} ms apart; "
          f"onset threshold {args.umbral}/32767; window thread blocked {args.bloqueo} ms after each key event")
    tramo = tramo_audible(os.path.join(sonidos, archivo), args.umbral) if archivo != "?" else None
    if tramo is not None:
        print(f"{archivo}: audible from {tramo[0]:.2f} ms to {tramo[1]:.1f} ms of the file")
    print(f"recorder: parec --latency-msec={args.latencia_grabador}, {len(llegadas)} chunks, median "
          f"{statistics.median(tam) * 1000 / TASA:.2f} ms of audio per chunk" if tam else "recorder: no data")
    resumen("loopback reference (pacat write -> recorder arrival)", ref_ms)
    print(f"key event handling (send -> return of sendEvent), median {statistics.median(atencion):.2f} ms, "
          f"max {max(atencion):.2f} ms" if atencion else "")
    resumen("key event -> click onset at the sink (as recorded)", lat_ms)
    if duraciones:
        enteros = sum(d >= (tramo[1] - tramo[0]) * 0.9 for d in duraciones) if tramo else 0
        print(f"audible length of the recorded clicks: median {statistics.median(duraciones):.1f} ms, "
              f"min {min(duraciones):.1f} ms; {enteros} of {len(envios)} played (nearly) whole")
    if ausentes:
        print(f"WARNING: {ausentes} key event(s) without a click above the threshold within "
              f"{args.intervalo - 20} ms")
    programa_cuenta = next((int(p.split("=")[1]) for p in fin.split() if p.startswith("subejecuciones=")), None)
    grabadas = sum(d[1] for d in dano)
    print(f"underruns: {programa_cuenta if programa_cuenta is not None else '?'} counted by the program; "
          f"{grabadas} of {len(dano)} recorded clicks damaged (gap or cut), "
          + ("compared sample by sample with the file from 3 ms on" if exacto else "judged by their audible length"))
    perdidas = [d[0] for d in dano if d[0] is not None] if exacto else []
    if perdidas:
        print(f"samples of a click's start missing from the recording (the sink starting the stream): "
              f"median {statistics.median(perdidas)}, max {max(perdidas)} ({max(perdidas) * 1000 / TASA:.2f} ms)")
    if lat_ms and ref_ms:
        r = statistics.median(ref_ms)
        print(f"recorder's share (upper bound, loopback median): {r:.1f} ms; "
              f"program's share by median: {statistics.median(lat_ms) - r:.1f} ms")
        print(f"target: median under 20 ms as recorded: {'MET' if statistics.median(lat_ms) < 20 else 'NOT MET'}; "
              f"p90 under 20 ms: {'MET' if percentil(lat_ms, 90) < 20 else 'NOT MET'}")
    shutil.rmtree(temporal, ignore_errors=True)
    return 0 if lat_ms and not ausentes and not grabadas and not programa_cuenta else 1


if __name__ == "__main__":
    sys.exit(main())
