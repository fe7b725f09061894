#include "session/frmMensajes.h"

#include "content/Contenido.h"
#include "course/ReglasCurso.h"
#include "platform/Numeros.h"
#include "session/Sesion.h"

frmMensajes::frmMensajes(Sesion& sesion) : s_(sesion) {
    Timer1.setInterval(50);
    connect(&Timer1, &QTimer::timeout, this, &frmMensajes::Tick);
}

void frmMensajes::Cargar() {
    Sesion& p = s_;
    if (p.superada) {
        posicion = 0;
        Mostrado.clear();
        p.HabilitarCaja(true);
        p.BloqueoTexto = true;
        // A level outside the course has no message: nothing to type out.
        if (p.ejercicio == 1)
            Mensaje = NivelValido(p.nivel) ? Contenido::MensajeNivel(p.nivel) : QString();
        else
            Mensaje = p.cadena;
        Timer1.start();
    }
    AplicarLimites();
}

void frmMensajes::Descargar() {
    Timer1.stop();
    Mensaje.clear();
    Mostrado.clear();
    posicion = 0;
}

void frmMensajes::AplicarLimites() {
    Sesion& p = s_;
    if (!p.personal && !p.complemen) {
        if (const auto limites = ReglaNivel(p.nivel)) {
            p.tiempomax = limites->tiempomax;
            p.porcenmax = limites->porcenmax;
        }
        p.segundosbarra = p.tiempomax * 60;
        p.PonerBarras();
    }
    const QString minutos = p.tiempomax == 1 ? QStringLiteral(" minuto. ") : QStringLiteral(" minutos. ");
    p.MostrarAviso(QStringLiteral("Tiempo máximo:") + ConSigno(p.tiempomax) + minutos +
                   QStringLiteral("Porcentaje máximo de error:") + ConSigno(p.porcenmax - 1) + QStringLiteral("%."));
}

void frmMensajes::Tick() {
    ++posicion;
    if (posicion <= Mensaje.size()) Mostrado += Mensaje.at(posicion - 1);
    // The box shows line breaks; the stored message ends its lines with CR LF.
    // The message's last line break is not shown: it would open a tenth line
    // below the nine the box holds, and the box, following the caret, would
    // scroll the first line (the level's first model line) out of sight.
    QString texto = QString(Mostrado).remove(QLatin1Char('\r'));
    if (Mostrado.size() >= Mensaje.size() && texto.endsWith(QLatin1Char('\n'))) texto.chop(1);
    s_.MostrarEnCaja(texto);
    if (posicion >= Mensaje.size() + 1) TerminarMensaje();
}

void frmMensajes::TerminarMensaje() {
    Timer1.stop();
    Sesion& p = s_;
    p.noescribir = false;
    if (p.ejercicio == 1) {
        p.menterminado = true;
        p.BloquearCaja(true);
        p.anuncios.Decir(Anuncios::Clase::Mensaje, QString(Mensaje).remove(QLatin1Char('\r')));
    } else {
        p.anuncios.Decir(Anuncios::Clase::Linea, p.cadena);
        p.MostrarEnCaja(QString());
        p.BloqueoTexto = false;
        p.BloquearCaja(false);
    }
    Descargar();
}
