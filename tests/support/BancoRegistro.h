#pragma once

#include "registry/ArchivoAlumnos.h"
#include "registry/frmLista.h"
#include "tests/support/BancoPrincipal.h"

#include <QFile>
#include <QListWidget>
#include <QtTest>

// The main window with the instructor and the student list of a run, on the
// fake desktop in a fresh working folder.
struct BancoRegistro : BancoPrincipal {
    frmMensajes& mensajes = ctx.sesion.mensajes;
    frmLista& lista = ventanas.Lista();

    BancoRegistro() {
        escritorio.modales.clear();
    }

    ArchivoAlumnos Archivo() const { return ArchivoAlumnos(ctx.carpeta); }

    // A registered student, moved to a place in the course if asked.
    int Alta(const QString& nombre, const QString& apellidos, const QString& clave, int nivel = 1,
             int ejercicio = 1, int prueba = 0) {
        ArchivoAlumnos archivo = Archivo();
        const auto n = archivo.AltaFicha(
            FichaAlumno::Nueva(nombre, apellidos, QString(), QString(), QString(), QString(), "1-2-2026"), clave);
        if (!n) qFatal("AltaFicha: %s", qPrintable(n.Error()));
        if (nivel != 1 || ejercicio != 1 || prueba != 0) {
            const auto r = archivo.GrabarProgreso(*n, *archivo.LeerFicha(*n), CambioProgreso{nivel, ejercicio, prueba});
            if (!r) qFatal("GrabarProgreso: %s", qPrintable(r.Error()));
        }
        return *n;
    }

    QString Ruta(const QString& nombre) const { return ctx.carpeta + QLatin1Char('/') + nombre; }
    QByteArray Leer(const QString& nombre) const {
        QFile f(Ruta(nombre));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void Escribir(const QString& nombre, const QByteArray& bytes, qint64 posicion = -1) const {
        QFile f(Ruta(nombre));
        if (posicion < 0) {
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("no se puede escribir");
        } else if (!f.open(QIODevice::ReadWrite) || !f.seek(posicion)) {
            qFatal("no se puede escribir");
        }
        f.write(bytes);
    }
    // The three files of the student store, to show that nothing changed.
    QList<QByteArray> Archivos() const { return {Leer("Lista.rnd"), Leer("Ultimo.dat"), Leer("Claves.rnd")}; }

    // Lets the instructor finish typing out, as its timer would.
    void TerminarMensaje() {
        for (int i = 0; i < 2000 && mensajes.Escribiendo(); ++i) mensajes.Tick();
    }
};

// Types a text into a box as key presses; characters beyond ASCII come with
// their text, as a Spanish keyboard delivers them.
inline void Teclear(QWidget* caja, const QString& texto) {
    for (QChar c : texto) {
        if (c.unicode() < 128)
            QTest::keyClick(caja, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, caja, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// A click on line `fila` of a list.
inline void ClicFila(QListWidget* lista, int fila) {
    const QRect r = lista->visualItemRect(lista->item(fila));
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, r.center());
}

// A field of a record as the file stores it: Windows-1252, blank-filled.
inline QByteArray Campo(const QString& texto, int ancho) {
    QByteArray b = texto.toLatin1();
    return b + QByteArray(ancho - b.size(), ' ');
}
