#include "tests/support/EscritorioFalso.h"

#include <QPointer>
#include <QTest>
#include <QWidget>

// Outside a running test (a benchmark on the fake desktop) there is nothing to fail.
void EscritorioFalso::Falla(const QString& motivo) {
    if (QTest::currentTestFunction()) QTest::qFail(qPrintable(motivo), __FILE__, __LINE__);
}

void EscritorioFalso::Mensaje(QWidget*, Icono icono, const QString& titulo, const QString& texto) {
    mensajes.append({icono, titulo, texto});
    if (alAvisar) alAvisar(texto);
}

bool EscritorioFalso::Pregunta(QWidget*, const QString& titulo, const QString& texto) {
    preguntas << titulo + QLatin1Char('|') + texto;
    if (alAvisar) alAvisar(texto);
    if (alPreguntar) alPreguntar(titulo, texto);
    if (respuestas.isEmpty()) {
        Falla(QStringLiteral("Pregunta no prevista: ") + titulo + QLatin1Char('|') + texto);
        return false;  // No cancels the action
    }
    return respuestas.takeFirst();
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
    } else {
        Falla(QStringLiteral("Ventana abierta sin manejador: ") + clase);
    }
    if (!guardia) return 0;
    if (ventana.isVisible()) {
        Falla(QStringLiteral("Ventana que la prueba dejó abierta: ") + clase);
        ventana.close();
    }
    return ventana.result();
}

void EscritorioFalso::Cerrar(QWidget& ventana) {
    if (!ventana.isVisible()) return;
    const QList<bool> guion = respuestas;
    respuestas = {true};
    ventana.close();
    respuestas = guion;
}

bool EscritorioFalso::ImprimirVentana(QWidget& ventana) {
    if (!imprimirAcepta) return false;
    ++impresiones;
    (void)ventana.grab();  // the window's image, as the real printer would get it
    return true;
}
