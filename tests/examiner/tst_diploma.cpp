// The diploma as printed: a landscape page, the certificate centred and as
// large as the page allows, drawn as text and lines, with "D./D.ª" before the
// name since the record does not say whether the student is a man or a woman.

#include "examiner/frmDiploma.h"
#include "platform/EscritorioQt.h"
#include "tests/support/BancoPrincipal.h"

#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Runs a tool of poppler-utils; its standard output.
QByteArray Poppler(const QString& herramienta, const QStringList& argumentos) {
    const QString ruta = QStandardPaths::findExecutable(herramienta);
    if (ruta.isEmpty()) qFatal("falta %s (scripts/setup instala poppler-utils)", qPrintable(herramienta));
    QProcess proceso;
    proceso.start(ruta, argumentos);
    if (!proceso.waitForFinished(60000) || proceso.exitCode() != 0) qFatal("%s falló", qPrintable(herramienta));
    return proceso.readAllStandardOutput();
}

// The smallest rectangle holding every pixel that is not paper white.
QRect Tinta(const QImage& imagen) {
    QRect caja;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x)
            if (imagen.pixel(x, y) != qRgb(255, 255, 255)) caja |= QRect(x, y, 1, 1);
    return caja;
}

}  // namespace

class tst_diploma : public QObject {
    Q_OBJECT

private slots:
    // IMPRIMIR asks for the landscape print, not a window's portrait one.
    void imprimeApaisado() {
        BancoPrincipal b;
        b.sesion.Nombre = QStringLiteral("Ana");
        frmDiploma d(b.ctx, &b.principal, nullptr);
        d.show();
        QTest::mouseClick(d.cmdImprimir, Qt::LeftButton);
        QCOMPARE(b.escritorio.laminas, 1);
        QCOMPARE(d.Impresiones(), 1);
        QTest::keyClick(&d, Qt::Key_Escape);
        QVERIFY(!d.isVisible());
    }

    // On a real PDF printer of each paper size, turned into a picture.
    void enPapel_data() {
        QTest::addColumn<int>("papel");  // QPageSize::PageSizeId
        QTest::newRow("A4") << int(QPageSize::A4);
        QTest::newRow("Letter") << int(QPageSize::Letter);
    }
    void enPapel() {
        QFETCH(int, papel);
        BancoPrincipal b;
        b.sesion.Nombre = QStringLiteral("Ana");
        b.sesion.DiploApellidos = QStringLiteral("Ruiz Núñez");
        frmDiploma d(b.ctx, &b.principal, nullptr);
        QPrinter impresora(QPrinter::HighResolution);
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setPageSize(QPageSize(QPageSize::PageSizeId(papel)));
        const QString pdf = b.carpeta.filePath("diploma.pdf");
        impresora.setOutputFileName(pdf);
        QVERIFY(EscritorioQt::PintarLamina(impresora, *d.picDiploma));

        QFile archivo(pdf);
        QVERIFY(archivo.open(QIODevice::ReadOnly));
        QVERIFY2(!archivo.readAll().contains("/Subtype /Image"), "the certificate was printed as a picture");
        const QString texto = QString::fromUtf8(Poppler("pdftotext", {"-layout", pdf, "-"}));
        QVERIFY2(texto.contains(QRegularExpression(QStringLiteral("D\\./D\\.ª +Ana"))), qPrintable(texto));
        QVERIFY2(texto.contains(QStringLiteral("Ruiz Núñez")), qPrintable(texto));
        QVERIFY2(texto.contains(QStringLiteral("16-12-2026")), qPrintable(texto));

        Poppler("pdftoppm", {"-r", "36", "-png", "-singlefile", pdf, b.carpeta.filePath("diploma")});
        const QImage pagina(b.carpeta.filePath("diploma.png"));
        QVERIFY(!pagina.isNull());
        QVERIFY(pagina.width() > pagina.height());  // landscape
        const QRect tinta = Tinta(pagina);
        const int izquierda = tinta.left(), derecha = pagina.width() - 1 - tinta.right();
        const int arriba = tinta.top(), abajo = pagina.height() - 1 - tinta.bottom();
        QVERIFY2(qAbs(izquierda - derecha) <= 2 && qAbs(arriba - abajo) <= 2,
                 qPrintable(QStringLiteral("margins %1 %2 %3 %4").arg(izquierda).arg(derecha).arg(arriba).arg(abajo)));
        // Filling it: only the printer's margins are left on the long side.
        QVERIFY2(tinta.width() >= pagina.width() * 0.85, qPrintable(QString::number(tinta.width())));
        QVERIFY(qAbs(tinta.width() * LaminaDiploma::kAlto - tinta.height() * LaminaDiploma::kAncho) <=
                2 * LaminaDiploma::kAncho);  // its own proportions
    }
};

QTEST_MAIN(tst_diploma)
#include "tst_diploma.moc"
