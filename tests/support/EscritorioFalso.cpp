#include "tests/support/EscritorioFalso.h"

#include <QPointer>
#include <QWidget>

void EscritorioFalso::Mensaje(QWidget*, Icono icono, const QString& titulo, const QString& texto) {
    mensajes.append({icono, titulo, texto});
}

bool EscritorioFalso::Pregunta(QWidget*, const QString& titulo, const QString& texto) {
    preguntas << titulo + QLatin1Char('|') + texto;
    if (alPreguntar) alPreguntar(titulo, texto);
    return respuestas.isEmpty() ? true : respuestas.takeFirst();
}

int EscritorioFalso::EjecutarModal(QDialog& ventana) {
    const QString clase = QString::fromLatin1(ventana.metaObject()->className());
    modales << clase;
    QPointer<QDialog> guardia(&ventana);
    ventana.setResult(0);
    ventana.show();  // shown (offscreen) so that closing it runs its close path
    if (auto it = manejadores_.constFind(clase); it != manejadores_.constEnd()) {
        const auto manejador = it.value();  // a copy: the handler may replace itself
        manejador(ventana);
    }
    if (!guardia) return 0;
    if (ventana.isVisible()) ventana.close();
    return ventana.result();
}

bool EscritorioFalso::ImprimirVentana(QWidget& ventana) {
    if (!imprimirAcepta) return false;
    ++impresiones;
    (void)ventana.grab();  // the window's image, as the real printer would get it
    return true;
}
