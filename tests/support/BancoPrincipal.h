#pragma once

#include "course/frmMecanografia.h"
#include "help/frmAcerca.h"
#include "help/frmAyuda.h"
#include "platform/Contexto.h"
#include "tests/support/EscritorioFalso.h"

#include <QTemporaryDir>

// The main window loaded on the fake desktop in a fresh working folder, the
// About box closed with its ACEPTAR; the help, wherever it opens, is read and
// closed (tests that look into it set their own handler).
struct BancoPrincipal {
    QTemporaryDir carpeta;
    EscritorioFalso escritorio;
    Contexto ctx{escritorio, carpeta.path()};
    frmMecanografia principal{ctx};

    BancoPrincipal() {
        ctx.principal = &principal;
        escritorio.AlAbrir<frmAcerca>([](frmAcerca& a) { a.cmdAceptar->click(); });
        escritorio.AlAbrir<frmAyuda>([](frmAyuda& a) { a.close(); });
        principal.Cargar();
        principal.show();
    }

    // A student at work on a given model line, as the list leaves the window.
    void Empezar(const QString& modelo = QString(), int segundosbarra = 300) {
        principal.nombreyape = QStringLiteral("Ana Ruiz");
        principal.Nombre = QStringLiteral("Ana");
        principal.BloqueoTexto = false;
        principal.HabilitarCaja(true);
        principal.BloquearCaja(false);
        principal.MostrarMenusTrabajo(true);
        principal.Textos();
        if (!modelo.isEmpty()) principal.cadena = modelo;
        principal.segundosbarra = segundosbarra;
        principal.PonerBarras();
        escritorio.sonidos.clear();
    }
    QWidget* caja() { return principal.txtTexto; }
};
