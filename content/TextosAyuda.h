#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The texts of the help window, loaded once from the embedded content file
// ayuda.txt. Each text is a list of paragraphs.
namespace TextosAyuda {

constexpr int kConsejos = 5;
constexpr int kNormas = 6;
constexpr int kDedos = 6;    // entries of the keyboard page, 0..5
constexpr int kTemas = 20;   // topics with a text, 1..20 (topic 0 has none)

const QStringList& Preambulo();
const QStringList& Consejos();   // five paragraphs
const QStringList& Normas();     // six paragraphs

// Keyboard page: entry i (0..5) and its text.
const QString& EntradaDedo(int i);
const QStringList& Dedo(int i);

// Index page: entry of topic 0..20 and the text of topic 1..20.
const QString& EntradaTema(int tema);
const QStringList& Tema(int tema);

// One section of the file as read.
struct Seccion {
    QString nombre;
    QStringList parrafos;
};

// Every section in file order (for the content tests).
const QList<Seccion>& Secciones();

// Reads and checks the content of a help file: the expected sections, once
// each and in order, paragraph counts, and Windows-1252 characters only.
// On a defect returns an empty list and says why in `error`.
QList<Seccion> Leer(const QByteArray& contenido, QString* error);

}  // namespace TextosAyuda
