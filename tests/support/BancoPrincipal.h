#pragma once

#include "app/VentanasCurso.h"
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
    Sesion& sesion = ctx.sesion;
    frmMecanografia principal{ctx};
    VentanasCurso ventanas{ctx, principal};

    BancoPrincipal() {
        ctx.ventanas = &ventanas;
        escritorio.AlAbrir<frmAcerca>([](frmAcerca& a) { a.cmdAceptar->click(); });
        escritorio.AlAbrir<frmAyuda>([](frmAyuda& a) { a.close(); });
        principal.Cargar();
        principal.show();
    }

    // A student at work on a given model line, as the list leaves the window.
    void Empezar(const QString& modelo = QString(), int segundosbarra = 300) {
        sesion.nombreyape = QStringLiteral("Ana Ruiz");
        sesion.Nombre = QStringLiteral("Ana");
        sesion.BloqueoTexto = false;
        sesion.HabilitarCaja(true);
        sesion.BloquearCaja(false);
        sesion.MostrarMenusTrabajo(true);
        sesion.Textos();
        if (!modelo.isEmpty()) sesion.cadena = modelo;
        sesion.segundosbarra = segundosbarra;
        sesion.PonerBarras();
        escritorio.sonidos.clear();
    }
    QWidget* caja() { return principal.txtTexto; }
};
