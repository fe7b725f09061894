#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// One student of Lista.rnd: eleven fixed-width Windows-1252 text fields laid
// end to end in 261 bytes. The fields hold the raw text of the file, blanks
// included; readers trim them.
class FichaAlumno {
public:
    static constexpr int Longitud = 261;

    // Offset and width of each field in the record.
    struct Campo {
        int Inicio;
        int Ancho;
    };
    static constexpr Campo CNombre{0, 16};
    static constexpr Campo CApellidos{16, 24};
    static constexpr Campo CDireccion{40, 90};
    static constexpr Campo CTelefono{130, 16};
    static constexpr Campo CCentro{146, 60};
    static constexpr Campo CCurso{206, 25};
    static constexpr Campo CFechaAlta{231, 12};
    static constexpr Campo CNivel{243, 3};
    static constexpr Campo CEjercicio{246, 2};
    static constexpr Campo CPrueba{248, 3};
    static constexpr Campo CContrasena{251, 10};
    // The personal fields (name to registration date) come first and end here;
    // progress and password follow.
    static constexpr int FinPersonales = 243;

    // Course limits a stored progress must respect.
    static constexpr int NivelMaximo = 30;
    static constexpr int EjercicioMaximo = 3;
    static constexpr int PruebaMaxima = 29;  // 29 = course completed

    QString FNombre;
    QString FApellidos;
    QString FDireccion;
    QString FTelefono;
    QString FCentro;
    QString FCurso;
    QString FFechaAlta;
    QString FNivel;
    QString FEjercicio;
    QString FPrueba;
    QString FContrasena;

    // A newly registered student: at the start of the course, no password in
    // the record (it is kept as a verifier beside the file).
    static FichaAlumno Nueva(const QString& nombre, const QString& apellidos, const QString& direccion,
                             const QString& telefono, const QString& centro, const QString& curso,
                             const QString& fechaAlta);

    // The exact 261 bytes: each value left-aligned, blank-padded and cut to
    // its field; a character outside Windows-1252 becomes '?'.
    QByteArray Bytes() const;
    // The record from its 261 bytes (shorter input is padded with blanks).
    static FichaAlumno DesdeBytes(const QByteArray& registro);
    // The record from its 261 characters, already decoded from Windows-1252
    // (the list decodes the whole file at once).
    static FichaAlumno DesdeTexto(QStringView registro);

    // Progress as numbers; -1 when the field does not hold a plain number.
    int Nivel() const;
    int Ejercicio() const;
    int Prueba() const;
    // True when level, exercise or test lies outside the course, so the
    // student cannot be started from this record.
    bool Danada() const;

    // A progress number as later writes store it: one blank in the place of
    // the sign (" 5", " 12").
    static QString TextoProgreso(int numero);
    // The text without blanks at either end (line breaks and other characters
    // are kept).
    static QString SinBlancos(const QString& texto);
};
