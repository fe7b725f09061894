#pragma once

// Whole files read and written by the tests around the program's own writes.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtTest>

namespace prueba {

// The file's bytes; empty when it cannot be read.
inline QByteArray Leer(const QString& ruta) {
    QFile archivo(ruta);
    return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray();
}

// Replaces the file's content with `bytes`; the test fails if it cannot.
inline void Escribir(const QString& ruta, const QByteArray& bytes) {
    QFile archivo(ruta);
    QVERIFY(archivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(archivo.write(bytes), bytes.size());
}

}  // namespace prueba
