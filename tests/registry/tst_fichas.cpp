/*
 * Drives the registration window and the student card with simulated keys and clicks, then
 * compares the stored files byte by byte and the messages, beeps and questions the test desktop
 * has recorded. Simple cases build the window directly and show it. Where the way in matters, a
 * handler is left with AlAbrir first and a change of tab then opens the window, so the handler
 * plays the user while it is open. The card cases also alter the files behind the open card, from
 * this process or another one, to see that saving and deleting respect what is there by then.
 */
#include "content/Contenido.h"
#include "registry/frmFicha.h"
#include "registry/frmNuevo.h"
#include "tests/support/BancoRegistro.h"

#include <QClipboard>
#include <QProcess>
#include <QtTest>

using Icono = Escritorio::Icono;

namespace {

// The notice expected beside the first lesson, with the limits of level 1.
const QString kAviso5 = QStringLiteral("Tiempo máximo: 5 minutos. Porcentaje máximo de error: 5%.");

// Types the four boxes that GUARDAR checks; the remaining ones stay as they were. An empty text
// types nothing, which is how a validation row leaves its box empty.
void Rellenar(VentanaDatosAlumno& v, const QString& nombre, const QString& apellidos, const QString& clave,
              const QString& repite) {
    Teclear(v.txtNombre, nombre);
    Teclear(v.txtApellidos, apellidos);
    Teclear(v.txtContrasena, clave);
    Teclear(v.txtRepiteContra, repite);
}

// Replaces the text of a one-line box as a user does: select all, type.
void Reescribir(QLineEdit* caja, const QString& texto) {
    // The typed text replaces the selection; without Ctrl+A it would be added to what the box
    // already holds.
    QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
    Teclear(caja, texto);
}

}  // namespace

// Each test builds its own BancoRegistro, so no files, messages or session pass from one to the
// next. Qt Test runs the private slots and pairs each with its "_data" table; AbrirFicha, at the
// end, is outside the slots and so is not taken for a test.
class tst_fichas : public QObject {
    Q_OBJECT
private slots:
    // GUARDAR refuses incomplete data: the first failing check is reported,
    // with a beep, and the focus goes to the box to fill in.
    void validacion_data() {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("apellidos");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("repite");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<int>("foco");  // 0 name, 1 surnames, 2 password, 3 repetition
        // Whether the refusal empties both password boxes, which is expected just when the two
        // texts differ.
        QTest::addColumn<bool>("vaciadas");
        const QString incompletos = QStringLiteral("Datos incompletos");
        // All four checks would fail here, and the name is the one reported: the order is name,
        // surnames, password, repetition.
        QTest::newRow("todo vacío") << "" << "" << "" << "" << "Escribe tu nombre." << incompletos << 0 << false;
        QTest::newRow("sin nombre") << "" << "Ruiz" << "abc" << "abc" << "Escribe tu nombre." << incompletos << 0
                                    << false;
        QTest::newRow("sin apellidos") << "Ana" << "" << "abc" << "abc" << "Escribe tus apellidos." << incompletos
                                       << 1 << false;
        // The password is missing and also differs from the repetition; the missing one is
        // reported, and the repetition stays typed.
        QTest::newRow("sin contraseña") << "Ana" << "Ruiz" << "" << "abc" << QStringLiteral("Escribe una contraseña.")
                                        << incompletos << 2 << false;
        // The focus goes to the repetition alone and the password is kept, as there is nothing yet
        // to compare it with.
        QTest::newRow("sin repetición") << "Ana" << "Ruiz" << "abc" << ""
                                        << QStringLiteral("Debes repetir la contraseña.")
                                        << QStringLiteral("Contraseña") << 3 << false;
        // Case counts. Since both boxes are emptied, the focus goes back to the first of them, not
        // to the repetition.
        QTest::newRow("otra letra") << "Ana" << "Ruiz" << "abc" << "abC" << QStringLiteral("Las contraseñas no coinciden.")
                                    << QStringLiteral("Contraseña diferente") << 2 << true;
        // A blank at the end counts as a character: passwords are not trimmed before they are
        // compared.
        QTest::newRow("un blanco de más") << "Ana" << "Ruiz" << "abc" << "abc "
                                          << QStringLiteral("Las contraseñas no coinciden.")
                                          << QStringLiteral("Contraseña diferente") << 2 << true;
    }
    void validacion() {
        QFETCH(QString, nombre);
        QFETCH(QString, apellidos);
        QFETCH(QString, clave);
        QFETCH(QString, repite);
        QFETCH(QString, texto);
        QFETCH(QString, titulo);
        QFETCH(int, foco);
        QFETCH(bool, vaciadas);
        BancoRegistro b;
        frmNuevo v(b.ctx, &b.principal);
        v.show();
        Rellenar(v, nombre, apellidos, clave, repite);
        QTest::mouseClick(v.cmdGuardar, Qt::LeftButton);

        QCOMPARE(b.escritorio.pitidos, 1);
        QCOMPARE(b.escritorio.mensajes.size(), 1);
        QCOMPARE(b.escritorio.mensajes[0].icono, Icono::Advertencia);
        QCOMPARE(b.escritorio.mensajes[0].titulo, titulo);
        QCOMPARE(b.escritorio.mensajes[0].texto, texto);
        // Same order as the numbers of the `foco` column, which is used as the index.
        QWidget* cajas[] = {v.txtNombre, v.txtApellidos, v.txtContrasena, v.txtRepiteContra};
        QCOMPARE(v.focusWidget(), cajas[foco]);
        QCOMPARE(v.txtContrasena->text(), vaciadas ? QString() : clave);
        QCOMPARE(v.txtRepiteContra->text(), vaciadas ? QString() : repite);
        QVERIFY(v.isVisible());
        // The refusal must come before anything is written: not even empty files may appear.
        QVERIFY(!QFile::exists(b.Ruta("Lista.rnd")));
        QVERIFY(!QFile::exists(b.Ruta("Ultimo.dat")));
    }

    // The first registration on an empty folder: record 1 at the start of the
    // course, count 1, no password in the clear anywhere, and the instructor
    // types the level-1 introduction into the main window.
    void alta_primer_alumno() {
        BancoRegistro b;
        frmNuevo v(b.ctx, &b.principal);
        v.show();
        // A fixed date, so the window has to take its day from the test bench and not from the
        // clock of the machine.
        QCOMPARE(v.txtFecha->text(), "16-12-2026");
        QVERIFY(v.txtFecha->isReadOnly());
        Rellenar(v, "Ana", QStringLiteral("Ruiz Gómez"), "Clave1", "Clave1");
        Teclear(v.txtDireccion, "Calle Mayor 3");
        // Enter in this box starts a new line instead of pressing a button; in the record the
        // break is stored as "\r\n".
        QTest::keyClick(v.txtDireccion, Qt::Key_Return);
        Teclear(v.txtDireccion, QStringLiteral("2º B"));
        Teclear(v.txtTelefono, "600123456");
        Teclear(v.txtCentro, "IES Sur");
        Teclear(v.txtCurso, QStringLiteral("1º A"));
        QTest::mouseClick(v.cmdGuardar, Qt::LeftButton);

        QVERIFY(!v.isVisible());
        QCOMPARE(v.result(), int(QDialog::Accepted));
        QVERIFY(b.escritorio.mensajes.isEmpty());
        // The count is kept as text, with a blank on each side and a line end.
        QCOMPARE(b.Leer("Ultimo.dat"), QByteArray(" 1 \r\n"));
        // The fields have fixed widths and no separators: 16 + 24 + 90 + 16 + 60 + 25 + 12 = 243
        // bytes of data, then 3 + 2 + 3 for the place in the course and 10 blanks, 261 in all.
        // Other tests here use 243 and 261 as offsets.
        const QByteArray esperado = Campo("Ana", 16) + Campo(QStringLiteral("Ruiz Gómez"), 24) +
                                    Campo(QStringLiteral("Calle Mayor 3\r\n2º B"), 90) + Campo("600123456", 16) +
                                    Campo("IES Sur", 60) + Campo(QStringLiteral("1º A"), 25) +
                                    Campo("16-12-2026", 12) + "1  " + "1 " + "0  " + QByteArray(10, ' ');
        QCOMPARE(b.Leer("Lista.rnd"), esperado);
        // The file must not show the typed password, yet the check that follows has to accept it.
        QVERIFY(!b.Leer("Claves.rnd").contains("Clave1"));
        QCOMPARE(b.Archivo().ComprobarContrasena(1, "Clave1").Valor(), true);

        // The introduction of level 1, then the limits of level 1.
        QVERIFY(!b.sesion.superada);
        // The introduction is still being typed when GUARDAR returns, and the notice is already
        // up; TerminarMensaje then carries the typing to its end.
        QVERIFY(b.mensajes.Escribiendo());
        QVERIFY(b.principal.cmdAviso->isVisible());
        QCOMPARE(b.principal.cmdAviso->text(), kAviso5);
        b.TerminarMensaje();
        // The text box separates lines with "\n" alone, so the carriage returns are taken out of
        // the expected text, and its last character is not expected in the box.
        QCOMPARE(b.principal.txtTexto->toPlainText(), QString(Contenido::MensajeNivel(1)).remove('\r').chopped(1));
        QVERIFY(b.sesion.menterminado);
        QVERIFY(b.sesion.CajaBloqueada());
        QCOMPARE(b.principal.sstFichas->currentIndex(), int(frmMecanografia::kFichaReposo));
        // Registering does not log the student in: the session still has no name.
        QCOMPARE(b.sesion.nombreyape, QString());  // not logged in
    }

    // The boxes: field widths, passwords masked with "*", a click into a
    // password box empties it.
    void cajas() {
        BancoRegistro b;
        frmNuevo v(b.ctx, &b.principal);
        v.show();
        // The name field holds 16 characters, so the last two, "fa", are not accepted.
        Teclear(v.txtNombre, "Maximiliano Josefa");  // 18 characters
        QCOMPARE(v.txtNombre->text(), "Maximiliano Jose");
        Teclear(v.txtDireccion, QString(60, 'a'));
        QTest::keyClick(v.txtDireccion, Qt::Key_Return);  // a line break takes two bytes
        Teclear(v.txtDireccion, QString(40, 'b'));
        // The field takes 90 bytes: 60 letters and 2 for the line break leave room for 28 of the
        // 40 typed after it.
        QCOMPARE(v.txtDireccion->TextoFicha(), QString(60, 'a') + "\r\n" + QString(28, 'b'));
        Teclear(v.txtContrasena, "abcdefghij");
        // Ten characters are typed and eight are kept.
        QCOMPARE(v.txtContrasena->text(), "abcdefgh");
        QCOMPARE(v.txtContrasena->displayText(), "********");
        Teclear(v.txtRepiteContra, "abc");
        // Just the box that is clicked loses its text; the other keeps "abc" until its own click.
        QTest::mouseClick(v.txtContrasena, Qt::LeftButton);
        QCOMPARE(v.txtContrasena->text(), QString());
        QCOMPARE(v.txtRepiteContra->text(), "abc");
        QTest::mouseClick(v.txtRepiteContra, Qt::LeftButton);
        QCOMPARE(v.txtRepiteContra->text(), QString());
    }

    // A character the record cannot hold shows as the "?" it will be stored
    // as, where it was typed or pasted, in a line box and in a multi-line box.
    void fueraDelJuegoDeCaracteres_data() {
        QTest::addColumn<QString>("caja");
        QTest::addColumn<bool>("pegado");  // pasted, else typed
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("surname, n with acute, typed") << "apellidos" << false << QStringLiteral("Peńa") << "Pe?a";
        // In a QString this character takes two code units, a surrogate pair, but must become a
        // single "?".
        QTest::newRow("surname, outside the basic plane, pasted")
            << "apellidos" << true << QStringLiteral("Ruiz \U0001F600 Gil") << "Ruiz ? Gil";
        QTest::newRow("address, Greek letters, typed") << "direccion" << false << QStringLiteral("Calle αβ 3")
                                                        << "Calle ?? 3";
        QTest::newRow("address, pasted") << "direccion" << true << QStringLiteral("Plaza ź 1") << "Plaza ? 1";
    }
    void fueraDelJuegoDeCaracteres() {
        QFETCH(QString, caja);
        QFETCH(bool, pegado);
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        BancoRegistro b;
        frmNuevo v(b.ctx, &b.principal);
        v.show();
        // The two boxes have different classes, so one branch is cast to QWidget* to give the
        // conditional a common type.
        QWidget* c = caja == "apellidos" ? static_cast<QWidget*>(v.txtApellidos) : v.txtDireccion;
        // TextoFicha gives the text of the multi-line box in the form of the record, with its line
        // breaks as "\r\n".
        const auto enCaja = [&] { return caja == "apellidos" ? v.txtApellidos->text() : v.txtDireccion->TextoFicha(); };
        if (pegado) {
            // Pasting inserts the text in one go, while Teclear sends it key by key, so the
            // replacement must work on both ways in.
            QApplication::clipboard()->setText(texto);
            QTest::keyClick(c, Qt::Key_V, Qt::ControlModifier);
        } else {
            Teclear(c, texto);
        }
        QCOMPARE(enCaja(), esperado);
        // Replacing a character must not move the caret: if it did, this "x" would land in the
        // middle of the text.
        Teclear(c, "x");  // the caret stayed at the end
        QCOMPARE(enCaja(), esperado + "x");
    }

    // An over-long paste into a multi-line box keeps what fits the field, at
    // the caret, and the text after the caret stays.
    void pegar_cortado_data() {
        QTest::addColumn<QString>("caja");
        QTest::addColumn<QString>("pegado");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("address, empty") << "direccion" << QString(120, 'x') << QString(90, 'x');
        // The caret stands between "ab" and "cd". The two breaks grow to "\r\n", so "1", "2" and
        // the breaks take 6 bytes; with the 4 letters already there, 80 of the 100 "y" fit: 2 + 6
        // + 80 + 2 = 90.
        QTest::newRow("address, between letters")
            << "direccion" << "1\n2\n" + QString(100, 'y') << "ab1\r\n2\r\n" + QString(80, 'y') + "cd";
        // The school field takes 60: with "abcd" after the caret, 56 of the 70 "z" fit.
        QTest::newRow("school") << "centro" << QString(70, 'z') << QString(56, 'z') + "abcd";
    }
    void pegar_cortado() {
        QFETCH(QString, caja);
        QFETCH(QString, pegado);
        QFETCH(QString, esperado);
        BancoRegistro b;
        frmNuevo v(b.ctx, &b.principal);
        v.show();
        CajaVariasLineas* c = caja == "direccion" ? v.txtDireccion : v.txtCentro;
        // Of the two address rows, the one whose text starts with "1" is pasted between letters;
        // the other goes into an empty box.
        if (caja == "direccion" && pegado.startsWith('1')) {
            Teclear(c, "abcd");
            QTest::keyClick(c, Qt::Key_Left);
            QTest::keyClick(c, Qt::Key_Left);
        } else if (caja == "centro") {
            Teclear(c, "abcd");
            QTest::keyClick(c, Qt::Key_Home);
        }
        QApplication::clipboard()->setText(pegado);
        QTest::keyClick(c, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(c->TextoFicha(), esperado);
        // The size is taken from the record's form, where each line break counts as two.
        QVERIFY(c->TextoFicha().size() <= (caja == "direccion" ? 90 : 60));
    }

    // A name of blanks is not empty: stored as blanks, listed as an empty name.
    void nombre_en_blanco() {
        BancoRegistro b;
        frmNuevo v(b.ctx, &b.principal);
        v.show();
        Rellenar(v, "   ", "Ruiz", "abc", "abc");
        QTest::mouseClick(v.cmdGuardar, Qt::LeftButton);
        QVERIFY(b.escritorio.mensajes.isEmpty());
        // Shorter texts are filled up with blanks, so a name of three blanks cannot be told from
        // an empty field once stored.
        QCOMPARE(b.Leer("Lista.rnd").left(16), QByteArray(16, ' '));
        QString linea;
        b.escritorio.AlAbrir<frmLista>([&](frmLista& l) {
            // Row 0 of the list is its heading, so student 1 is row 1.
            linea = l.lstLista->item(1)->text();
            b.escritorio.Cerrar(l);
        });
        b.lista.Abrir();
        // Two blanks after the dot: one follows the number, the other separates the empty name
        // from the surnames.
        QCOMPARE(linea, " 1.  Ruiz");
    }

    // Leaving without saving, by any way: rest tab, typing box disabled, the
    // notice hidden, nothing stored.
    void cerrar_sin_guardar_data() {
        QTest::addColumn<int>("forma");  // 0 CANCELAR, 1 Esc, 2 close box
        QTest::newRow("CANCELAR") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("cierre") << 2;
    }
    void cerrar_sin_guardar() {
        QFETCH(int, forma);
        BancoRegistro b;
        // Set to -1 so that the comparison with tab 0 also proves that the handler ran.
        int fichaDurante = -1;
        b.escritorio.AlAbrir<frmNuevo>([&](frmNuevo& v) {
            fichaDurante = b.principal.sstFichas->currentIndex();
            Rellenar(v, "Ana", "Ruiz", "abc", "abc");
            // The typing box and the notice are switched on by hand: otherwise the checks after
            // closing would pass even if closing did nothing to them.
            b.sesion.HabilitarCaja(true);
            b.sesion.MostrarAviso("aviso");
            if (forma == 0) QTest::mouseClick(v.cmdCancelar, Qt::LeftButton);
            if (forma == 1) QTest::keyClick(v.txtNombre, Qt::Key_Escape);
            // CANCELAR and Esc must have closed the window by now; in the third case nothing has
            // been done yet, and Cerrar closes it through the test desktop.
            QCOMPARE(v.isVisible(), forma == 2);
            if (forma == 2) b.escritorio.Cerrar(v);
        });
        // Choosing tab 0 opens the registration window, and the call returns once the handler has
        // closed it.
        b.principal.sstFichas->setCurrentIndex(0);
        QCOMPARE(b.escritorio.modales, QStringList{"frmNuevo"});
        QCOMPARE(fichaDurante, 0);
        QCOMPARE(b.principal.sstFichas->currentIndex(), int(frmMecanografia::kFichaReposo));
        QVERIFY(!b.sesion.CajaHabilitada());
        QVERIFY(b.principal.cmdAviso->isHidden());
        QVERIFY(!QFile::exists(b.Ruta("Lista.rnd")));
        QVERIFY(b.escritorio.mensajes.isEmpty());
    }

    // At 32,767 students the file refuses the registration: the error is
    // shown and the window stays open with nothing stored.
    void alta_rechazada_al_maximo() {
        BancoRegistro b;
        // The count and the size of the list must agree, so that the file is refused for being
        // full and not for being damaged.
        b.Escribir("Ultimo.dat", " 32767 \r\n");
        {
            // Resizing gives the file its full length without writing any record. The inner block
            // closes it before the window opens it.
            QFile lista(b.Ruta("Lista.rnd"));
            QVERIFY(lista.open(QIODevice::WriteOnly));
            QVERIFY(lista.resize(qint64(32767) * FichaAlumno::Longitud));
        }
        frmNuevo v(b.ctx, &b.principal);
        v.show();
        Rellenar(v, "Ana", "Ruiz", "abc", "abc");
        QTest::mouseClick(v.cmdGuardar, Qt::LeftButton);
        QCOMPARE(b.escritorio.mensajes.size(), 1);
        QCOMPARE(b.escritorio.mensajes[0].icono, Icono::Error);
        QVERIFY(b.escritorio.mensajes[0].texto.contains(QStringLiteral("No caben más alumnos")));
        QCOMPARE(b.escritorio.pitidos, 1);
        QVERIFY(v.isVisible());
        // The instructor must not start the first lesson for a student who was not stored.
        QVERIFY(!b.mensajes.Escribiendo());
        QCOMPARE(b.Leer("Ultimo.dat"), QByteArray(" 32767 \r\n"));
        // Count and size are both checked, so that a record added without its count, or the
        // reverse, would show.
        QCOMPARE(QFileInfo(b.Ruta("Lista.rnd")).size(), qint64(32767) * FichaAlumno::Longitud);
    }

    // IMPRIMIR prints the window unless the printer dialog is cancelled; the
    // window stays as it was either way.
    void imprimir_data() {
        QTest::addColumn<bool>("tarjeta");
        QTest::addColumn<bool>("acepta");
        QTest::newRow("nuevo, impreso") << false << true;
        QTest::newRow("nuevo, cancelado") << false << false;
        QTest::newRow("ficha, impresa") << true << true;
    }
    void imprimir() {
        QFETCH(bool, tarjeta);
        QFETCH(bool, acepta);
        BancoRegistro b;
        b.Alta("Ana", "Ruiz", "abc");
        // The card's constructor receives the password but no record number, so the chosen student
        // has to be set in the session beforehand.
        b.sesion.orden = 1;
        b.escritorio.imprimirAcepta = acepta;
        // Held through the shared base class, so that one body serves the registration window and
        // the card.
        std::unique_ptr<VentanaDatosAlumno> v;
        if (tarjeta)
            v = std::make_unique<frmFicha>(b.ctx, &b.principal, "abc");
        else
            v = std::make_unique<frmNuevo>(b.ctx, &b.principal);
        v->show();
        QTest::mouseClick(v->cmdImprimir, Qt::LeftButton);
        // The printer dialog's answer alone decides whether something is printed; a cancelled one
        // is not an error and brings no message.
        QCOMPARE(b.escritorio.impresiones, acepta ? 1 : 0);
        QVERIFY(v->isVisible());
        QVERIFY(b.escritorio.mensajes.isEmpty());
    }

    // F1 from any box, or the help icon, opens the help window (its topics are checked with the help).
    void ayuda_data() {
        QTest::addColumn<bool>("tarjeta");
        QTest::addColumn<bool>("tecla");
        QTest::newRow("nuevo, F1") << false << true;
        QTest::newRow("nuevo, icono") << false << false;
        QTest::newRow("ficha, F1") << true << true;
        QTest::newRow("ficha, icono") << true << false;
    }
    void ayuda() {
        QFETCH(bool, tarjeta);
        QFETCH(bool, tecla);
        BancoRegistro b;
        b.Alta("Ana", "Ruiz", "abc");
        b.sesion.orden = 1;
        std::unique_ptr<VentanaDatosAlumno> v;
        if (tarjeta)
            v = std::make_unique<frmFicha>(b.ctx, &b.principal, "abc");
        else
            v = std::make_unique<frmNuevo>(b.ctx, &b.principal);
        v->show();
        QCOMPARE(v->picAyuda->toolTip(), "AYUDA");
        if (tecla)
            QTest::keyClick(v->txtCentro, Qt::Key_F1);
        else
            QTest::mouseClick(v->picAyuda, Qt::LeftButton);
        QCOMPARE(b.escritorio.modales, QStringList{"frmAyuda"});
        // The sound belongs to the click on the icon; F1 opens the same window in silence.
        QCOMPARE(b.escritorio.sonidos, tecla ? QStringList() : QStringList{"ayuda.wav"});
        // The key must be taken by the help and leave nothing in the box that had the focus.
        QCOMPARE(v->txtCentro->toPlainText(), QString());
    }

    // ---- The card, opened from the list as the student does -------------------

    // Changing only the telephone keeps the place in the course and the password;
    // the other students are untouched; closing leaves no student selected.
    void ficha_guardar_conserva_progreso() {
        BancoRegistro b;
        b.Alta("Ana", "Ruiz", "clave1");
        // The student in the middle gets a place in the course different from a new one, so a save
        // that reset it would show. The record has neighbours on both sides, which a write at a
        // wrong offset would damage.
        b.Alta("Luis", QStringLiteral("Pérez"), "clave2", 30, 3, 7);
        b.Alta("Eva", "Sanz", "clave3");
        const QByteArray antes = b.Leer("Lista.rnd");
        QString rotuloDurante;
        AbrirFicha(b, 2, "clave2", [&](frmFicha& f) {
            rotuloDurante = b.principal.sstFichas->tabText(b.principal.sstFichas->currentIndex());
            QCOMPARE(f.txtNombre->text(), "Luis");
            QCOMPARE(f.txtApellidos->text(), QStringLiteral("Pérez"));
            QCOMPARE(f.txtFecha->text(), "1-2-2026");
            // The card starts with the password typed in the list in both boxes, so saving without
            // touching them passes the checks and keeps it.
            QCOMPARE(f.txtContrasena->text(), "clave2");
            QCOMPARE(f.txtRepiteContra->text(), "clave2");
            Reescribir(f.txtTelefono, "699000111");
            QTest::mouseClick(f.cmdGuardar, Qt::LeftButton);
            QVERIFY(!f.isVisible());
        });
        QCOMPARE(rotuloDurante, "Ficha del alumno");
        QVERIFY(b.escritorio.mensajes.isEmpty());
        const QByteArray despues = b.Leer("Lista.rnd");
        QCOMPARE(despues.size(), antes.size());
        QByteArray esperado = antes;
        // The expected file is the earlier one with 16 bytes changed. Record 2 starts at byte 261,
        // and the telephone's own offset is added to that.
        esperado.replace(261 + FichaAlumno::CTelefono.Inicio, 16, Campo("699000111", 16));
        QCOMPARE(despues, esperado);
        // The last three numbers start at byte 243 of the record: " 30", " 3" and " 7 " make the 8
        // bytes compared.
        QCOMPARE(despues.mid(261 + 243, 8), QByteArray(" 30 3 7 "));
        QCOMPARE(b.Archivo().ComprobarContrasena(2, "clave2").Valor(), true);
        // Order 0 means that no student is selected.
        QCOMPARE(b.sesion.orden, 0);
        // The list's tab bore the card's title while the card was open and must get its own back.
        QCOMPARE(b.principal.sstFichas->tabText(1), "Lista de alumnos");
        QCOMPARE(b.principal.sstFichas->currentIndex(), int(frmMecanografia::kFichaReposo));
        QVERIFY(!b.sesion.CajaHabilitada());
    }

    // A new password on the card replaces the old one.
    void ficha_cambia_contrasena() {
        BancoRegistro b;
        b.Alta("Ana", "Ruiz", "clave1");
        AbrirFicha(b, 1, "clave1", [&](frmFicha& f) {
            // The click empties the box, so the new password is typed without selecting the old
            // one first.
            QTest::mouseClick(f.txtContrasena, Qt::LeftButton);
            Teclear(f.txtContrasena, "nueva");
            QTest::mouseClick(f.txtRepiteContra, Qt::LeftButton);
            Teclear(f.txtRepiteContra, "nueva");
            QTest::keyClick(f.txtRepiteContra, Qt::Key_Return);  // Enter is CERRAR: nothing saved
            QVERIFY(!f.isVisible());
        });
        // The old password still opens after leaving with Enter; the second visit types the same
        // and saves it with GUARDAR.
        QCOMPARE(b.Archivo().ComprobarContrasena(1, "clave1").Valor(), true);
        AbrirFicha(b, 1, "clave1", [&](frmFicha& f) {
            QTest::mouseClick(f.txtContrasena, Qt::LeftButton);
            Teclear(f.txtContrasena, "nueva");
            QTest::mouseClick(f.txtRepiteContra, Qt::LeftButton);
            Teclear(f.txtRepiteContra, "nueva");
            QTest::mouseClick(f.cmdGuardar, Qt::LeftButton);
        });
        // Both are checked: accepting the new password is not enough if the old one still opened
        // the card.
        QCOMPARE(b.Archivo().ComprobarContrasena(1, "clave1").Valor(), false);
        QCOMPARE(b.Archivo().ComprobarContrasena(1, "nueva").Valor(), true);
    }

    // No to the deletion question: the files stay as they were and the card open.
    void ficha_borrar_no() {
        BancoRegistro b;
        b.Alta("Ana", "Ruiz", "clave1");
        b.Alta("Luis", QStringLiteral("Pérez"), "clave2");
        const QList<QByteArray> antes = b.Archivos();
        // Answers the test desktop gives to the questions of the program: false is No.
        b.escritorio.respuestas = {false};
        AbrirFicha(b, 2, "clave2", [&](frmFicha& f) {
            // Taken just before the click, so that beeps made on the way to the card do not count.
            const int pitidos = b.escritorio.pitidos;
            QTest::mouseClick(f.cmdBorrar, Qt::LeftButton);
            QCOMPARE(b.escritorio.pitidos, pitidos + 1);
            QVERIFY(f.isVisible());
            QTest::mouseClick(f.cmdCerrar, Qt::LeftButton);
        });
        // Questions are recorded as title and text joined by a bar. The whole text is compared,
        // because it tells the student what will be lost.
        QCOMPARE(b.escritorio.preguntas, QStringList{QStringLiteral("Borrar ficha|¿Seguro que deseas borrar la ficha?\n\nSe borrarán los datos del "
                                                     "alumno, su avance en el curso y su historial de resultados, y no "
                                                     "se podrá deshacer.")});
        QCOMPARE(b.Archivos(), antes);
        QVERIFY(b.escritorio.mensajes.isEmpty());
    }

    // Deleting the student in the middle: the later ones move one place up,
    // keep their passwords, and the list shows them so.
    void ficha_borrar_en_medio() {
        BancoRegistro b;
        b.Alta("Ana", "Ruiz", "clave1");
        b.Alta("Luis", QStringLiteral("Pérez"), "clave2");
        // The last student has a place in the course of her own, so the move has to carry the
        // whole record and not just the name.
        b.Alta("Eva", "Sanz", "clave3", 5, 2, 0);
        const QByteArray antes = b.Leer("Lista.rnd");
        AbrirFicha(b, 2, "clave2", [&](frmFicha& f) {
            b.escritorio.respuestas = {true};
            QTest::mouseClick(f.cmdBorrar, Qt::LeftButton);
            QVERIFY(!f.isVisible());
        });
        QCOMPARE(b.escritorio.mensajes.size(), 1);
        QCOMPARE(b.escritorio.mensajes[0].icono, Icono::Informacion);
        QCOMPARE(b.escritorio.mensajes[0].titulo, QStringLiteral("Fin de la operación"));
        QCOMPARE(b.escritorio.mensajes[0].texto, "La ficha ha sido borrada.");
        QCOMPARE(b.Leer("Ultimo.dat"), QByteArray(" 2 \r\n"));
        // The file keeps its length: record 3 is copied over record 2, and its old copy stays at
        // the end. The count of 2 in Ultimo.dat is what leaves it out, so the size of the list
        // alone does not tell how many students there are.
        QCOMPARE(b.Leer("Lista.rnd"), antes.left(261) + antes.mid(522) + antes.mid(522));
        // The password has moved with its record: Eva is now number 2 and still enters with
        // "clave3".
        QCOMPARE(b.Archivo().ComprobarContrasena(2, "clave3").Valor(), true);
        QCOMPARE(b.sesion.orden, 0);

        QStringList lineas;
        b.escritorio.AlAbrir<frmLista>([&](frmLista& l) {
            for (int i = 0; i < l.lstLista->count(); ++i) lineas << l.lstLista->item(i)->text();
            b.escritorio.Cerrar(l);
        });
        b.principal.sstFichas->setCurrentIndex(1);
        // The heading and two students: the leftover third record must not be listed.
        QCOMPARE(lineas, (QStringList{"LISTA DE ALUMNOS", " 1. Ana Ruiz", " 2. Eva Sanz"}));
    }

    // A file that fails under the card: the file's message, and the card stays
    // open with nothing changed.
    void ficha_fallo_de_archivo_data() {
        QTest::addColumn<bool>("borrar");
        QTest::newRow("GUARDAR") << false;
        QTest::newRow("BORRAR") << true;
    }
    void ficha_fallo_de_archivo() {
        QFETCH(bool, borrar);
        BancoRegistro b;
        b.Alta("Ana", "Ruiz", "clave1");
        b.Alta("Luis", QStringLiteral("Pérez"), "clave2");
        const QByteArray lista = b.Leer("Lista.rnd");
        AbrirFicha(b, 1, "clave1", [&](frmFicha& f) {
            // Done from inside the handler, because the list and the card have to open with a good
            // count first.
            b.Escribir("Ultimo.dat", "x\r\n");  // damaged while the card is open
            Reescribir(f.txtTelefono, "1");
            // BORRAR asks before touching the files, so it needs a Yes to reach the failure;
            // GUARDAR asks nothing.
            if (borrar) b.escritorio.respuestas = {true};
            QTest::mouseClick(borrar ? f.cmdBorrar : f.cmdGuardar, Qt::LeftButton);
            QVERIFY(f.isVisible());
            QTest::mouseClick(f.cmdCerrar, Qt::LeftButton);
        });
        QCOMPARE(b.escritorio.mensajes.size(), 1);
        QCOMPARE(b.escritorio.mensajes[0].icono, Icono::Error);
        QVERIFY(b.escritorio.mensajes[0].texto.contains(QStringLiteral("dañado")));
        // The telephone typed before the failure must not have reached the list either.
        QCOMPARE(b.Leer("Lista.rnd"), lista);
    }

    // Another copy deletes an earlier student while the card is open, so the
    // card's record number holds the next student, or none. Saving or deleting
    // refuses with a beep and says what happened and what to do; nothing is
    // written, and the student whose record took the number keeps it.
    void ficha_tras_borrado_ajeno_data() {
        QTest::addColumn<bool>("borrar");
        QTest::addColumn<int>("fila");  // the card's student: 2 Luis (Eva moves to 2), 3 Eva (3 no longer exists)
        QTest::newRow("GUARDAR, the next student in its place") << false << 2;
        QTest::newRow("BORRAR, the next student in its place") << true << 2;
        QTest::newRow("GUARDAR, past the last student") << false << 3;
        QTest::newRow("BORRAR, past the last student") << true << 3;
    }
    void ficha_tras_borrado_ajeno() {
        QFETCH(bool, borrar);
        QFETCH(int, fila);
        BancoRegistro b;
        b.Alta("Ana", "Ruiz", "clave1");
        b.Alta("Luis", QStringLiteral("Pérez"), "clave2");
        b.Alta("Eva", "Sanz", "clave3", 5, 2, 0);
        QList<QByteArray> tras;
        int pitidos = 0;
        // The passwords follow the numbers at registration: row 2 enters with "clave2", row 3 with
        // "clave3".
        AbrirFicha(b, fila, QStringLiteral("clave%1").arg(fila), [&](frmFicha& f) {
            QProcess otra;
            // The helper is a separate process, so the deletion reaches the open card through the
            // files alone, as from another computer of the classroom.
            otra.start(QStringLiteral(AYUDANTE), {QStringLiteral("borrar"), b.ctx.carpeta, QStringLiteral("1")});
            QVERIFY(otra.waitForFinished(60'000));
            QCOMPARE(otra.exitCode(), 0);
            // Taken after the other deletion and before the click: this is the state that the
            // refused operation must leave in place.
            tras = b.Archivos();
            Reescribir(f.txtTelefono, "699000111");
            pitidos = b.escritorio.pitidos;
            if (borrar) b.escritorio.respuestas = {true};
            QTest::mouseClick(borrar ? f.cmdBorrar : f.cmdGuardar, Qt::LeftButton);
            QVERIFY(f.isVisible());
            QCOMPARE(b.escritorio.pitidos, pitidos + (borrar ? 2 : 1));  // the question's, then the refusal's
            QTest::mouseClick(f.cmdCerrar, Qt::LeftButton);
        });
        QCOMPARE(b.escritorio.mensajes.size(), 1);
        QCOMPARE(b.escritorio.mensajes[0].icono, Icono::Error);
        QCOMPARE(b.escritorio.mensajes[0].titulo, QStringLiteral("Ficha del alumno"));
        // The same function gives the text for both cases; its argument chooses between nothing
        // deleted and nothing saved.
        QCOMPARE(b.escritorio.mensajes[0].texto, ArchivoAlumnos::TextoFichaCambiada(borrar));
        QVERIFY(b.escritorio.mensajes[0].texto.contains(borrar ? QStringLiteral("No se ha borrado nada.")
                                                              : QStringLiteral("No se ha grabado nada.")));
        QCOMPARE(b.Archivos(), tras);
        // Ana is gone in every row, so two students remain, Luis as 1 and Eva as 2. In the rows
        // for Luis the number his card was opened with now belongs to Eva, whose record and
        // password must be whole.
        QCOMPARE(*b.Archivo().LeerUltimo(), 2);
        QCOMPARE(FichaAlumno::SinBlancos(b.Archivo().LeerFicha(2)->FNombre), "Eva");
        QCOMPARE(b.Archivo().ComprobarContrasena(2, "clave3").Valor(), true);
    }

    // Another copy moves the student on while the card is open: saving the
    // card changes the data typed, never the place in the course.
    void ficha_tras_progreso_ajeno() {
        BancoRegistro b;
        b.Alta("Ana", "Ruiz", "clave1", 5, 2, 0);
        AbrirFicha(b, 1, QStringLiteral("clave1"), [&](frmFicha& f) {
            // A second object on the same folder stands for the other copy. It moves the student
            // from level 5, exercise 2, to level 8, exercise 1, after the card has read its data.
            ArchivoAlumnos otra(b.ctx.carpeta);
            QVERIFY(otra.GrabarProgreso(1, *otra.LeerFicha(1), CambioProgreso{8, 1, std::nullopt}));
            Reescribir(f.txtTelefono, "699000111");
            QTest::mouseClick(f.cmdGuardar, Qt::LeftButton);
        });
        QVERIFY(b.escritorio.mensajes.isEmpty());
        const FichaAlumno ficha = *b.Archivo().LeerFicha(1);
        QCOMPARE(FichaAlumno::SinBlancos(ficha.FTelefono), "699000111");
        // The numbers are stored with blanks around them, so they are trimmed before comparing. If
        // the card wrote back what it had read on opening, 5 and 2 would appear here.
        QCOMPARE(ficha.FNivel.trimmed(), "8");
        QCOMPARE(ficha.FEjercicio.trimmed(), "1");
    }

private:
    // Through the main window: the list tab, the student's line and password,
    // FICHA; the card then runs `manejador`.
    template <class F>
    static void AbrirFicha(BancoRegistro& b, int fila, const QString& clave, F manejador) {
        // Both handlers must be in place before the tab changes, because that call opens the list
        // and returns after the card has closed. The heading takes row 0, so `fila` is both the
        // row and the student's number.
        b.escritorio.AlAbrir<frmLista>([fila, clave](frmLista& l) {
            ClicFila(l.lstLista, fila);
            Teclear(l.txtContrasenaL, clave);
            QTest::mouseClick(l.cmdFicha, Qt::LeftButton);
        });
        // A failed check inside `manejador` leaves just the handler, not the test: the code after
        // AbrirFicha still runs.
        b.escritorio.AlAbrir<frmFicha>(manejador);
        b.principal.sstFichas->setCurrentIndex(1);
    }
};

// Creates the QApplication that the windows and the clipboard need before any test runs.
QTEST_MAIN(tst_fichas)
#include "tst_fichas.moc"
