#pragma once

// The typing windows as the keyboard tests on a real desktop (X, Wayland)
// drive them: a student at work on a given model text, keys sent by the
// desktop's own tools. A window under test is a Ventana; another typing
// window adds a subclass and one line in CrearVentana().
#include "speedtest/frmPruebas.h"
#include "tests/support/BancoRegistro.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <memory>

namespace tecleo {

// Qt on Wayland cannot make a window active by itself and does not wait for
// it: there the window shown is enough, and the focus is checked apart.
inline bool EsperarActiva(QWidget* w) {
    return QGuiApplication::platformName() == QLatin1String("wayland") ? QTest::qWaitForWindowExposed(w, 60000)
                                                                       : QTest::qWaitForWindowActive(w, 60000);
}

class Ventana {
public:
    virtual ~Ventana() = default;
    virtual QWidget* Principal() = 0;
    virtual void Preparar(const QString& modelo) = 0;
    virtual QWidget* Caja() = 0;   // the box being typed into
    virtual QString Texto() = 0;   // what the box shows
    virtual int Caracteres() = 0;  // characters the engine accepted on the line
    virtual int Pulsaciones() = 0; // weighted keystrokes
    virtual int Errores() = 0;
    virtual QLabel* AvisoMayusculas() = 0;
    virtual EscritorioFalso& Escritorio() = 0;
};

// The exercise window, left as the student list leaves it: the box disabled
// while a modal window with a focused password box is open over it, enabled
// by EMPEZAR, then the modal window closes.
class VentanaEjercicio : public Ventana {
public:
    QWidget* Principal() override { return &banco_.principal; }
    void Preparar(const QString& modelo) override {
        auto& p = banco_.principal;
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        banco_.sesion.HabilitarCaja(false);
        QDialog lista(&p);
        lista.setModal(true);
        QLineEdit clave(&lista);
        clave.setEchoMode(QLineEdit::Password);
        lista.show();
        QVERIFY(EsperarActiva(&lista));
        clave.setFocus();
        QTRY_COMPARE(QApplication::focusObject(), &clave);
        banco_.Empezar(modelo);
        lista.hide();
    }
    QWidget* Caja() override { return banco_.principal.txtTexto; }
    QString Texto() override { return banco_.principal.txtTexto->toPlainText(); }
    int Caracteres() override { return banco_.sesion.pulsaciones; }
    int Pulsaciones() override { return banco_.sesion.pulsatotal; }
    int Errores() override { return banco_.sesion.errores; }
    QLabel* AvisoMayusculas() override { return banco_.principal.lblAvisoBloqueo; }
    EscritorioFalso& Escritorio() override { return banco_.escritorio; }

private:
    BancoPrincipal banco_;
};

// The speed-test window with the model laid out as its text, shown over the
// main window as the student list leaves them.
class VentanaPruebas : public Ventana {
public:
    QWidget* Principal() override { return pruebas_.get(); }
    void Preparar(const QString& modelo) override {
        auto& p = banco_.principal;
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        banco_.sesion.nombreyape = QStringLiteral("Ana Ruiz");
        pruebas_ = std::make_unique<frmPruebas>(banco_.ctx, &p);
        pruebas_->ColocarTexto(modelo, QStringLiteral("Tema: Teclado."));
        pruebas_->lblNombreP->setText(banco_.sesion.nombreyape);  // as opening the window for a student does
        pruebas_->show();
        QVERIFY(QTest::qWaitForWindowExposed(pruebas_.get()));
    }
    QWidget* Caja() override { return pruebas_->txtComposicion[1]; }
    QString Texto() override { return pruebas_->txtComposicion[1]->text(); }
    int Caracteres() override { return pruebas_->pulsacionesP; }
    int Pulsaciones() override { return pruebas_->pulsatotalP; }
    int Errores() override { return pruebas_->erroresP; }
    QLabel* AvisoMayusculas() override { return pruebas_->lblAvisoBloqueoP; }
    EscritorioFalso& Escritorio() override { return banco_.escritorio; }

private:
    BancoRegistro banco_;
    std::unique_ptr<frmPruebas> pruebas_;
};

inline std::unique_ptr<Ventana> CrearVentana(const QString& nombre) {
    if (nombre == QLatin1String("ejercicio")) return std::make_unique<VentanaEjercicio>();
    if (nombre == QLatin1String("pruebas")) return std::make_unique<VentanaPruebas>();
    return nullptr;
}

// A model text of a full line: the given characters, then blanks.
inline QString Modelo(const QString& inicio) { return inicio.leftJustified(55, u' '); }

// Waits until the window and its box have the keyboard, and the desktop's
// focus changes have settled.
inline void EsperarFoco(Ventana& v) {
    QVERIFY(EsperarActiva(v.Principal()));  // given back when the modal window closed
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusObject(), v.Caja(), 60000);
    QGuiApplication::sync();  // every focus change the display server had in flight has arrived
    QCOMPARE(QApplication::focusObject(), v.Caja());
}

// The Caps Lock lock-out as the student sees it, after a key typed with Caps
// Lock on and, after a pause, keys typed with it off: the first beeped, showed
// the warning and was not taken; the rest were taken, the warning gone.
inline void ComprobarBloqueoMayusculas(Ventana& v, const QString& bloqueado, const QString& texto) {
    QTRY_COMPARE_WITH_TIMEOUT(v.Escritorio().pitidos, 1, 60000);
    QCOMPARE(v.Texto(), bloqueado);
    QVERIFY(v.AvisoMayusculas()->isVisible());

    QTRY_COMPARE_WITH_TIMEOUT(v.Texto(), texto, 60000);
    QVERIFY(!v.AvisoMayusculas()->isVisible());
    QCOMPARE(v.Escritorio().pitidos, 1);
    QCOMPARE(v.Caracteres(), int(texto.size()));
    QCOMPARE(v.Errores(), 0);
}

}  // namespace tecleo
