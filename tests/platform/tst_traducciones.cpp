/*
 * Checks that Qt's own texts turn Spanish once CargarTraduccionesQt has loaded a catalogue, and
 * that they stay English when it finds none. The order matters, because loading changes the whole
 * application: main runs the English check first, then loads the catalogue, then runs the other
 * slots in a second pass.
 */
#include "platform/TraduccionesQt.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// Qt's own dialogs must speak Spanish whatever locale the program starts in.
class TestTraducciones : public QObject {
    Q_OBJECT
private slots:
    // The temporary folder holds no catalogue, so loading from it must fail, and translate then
    // hands back its source text.
    void sinCatalogoSigueEnIngles() {
        QTemporaryDir vacia;
        QVERIFY(!CargarTraduccionesQt(*qApp, vacia.path()));
        QCOMPARE(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Print"));
    }

    void dialogosDeQtEnEspanol_data() {
        QTest::addColumn<QString>("contexto");
        QTest::addColumn<QString>("ingles");
        QTest::addColumn<QString>("espanol");
        QTest::newRow("imprimir") << "QPrintDialog" << "Print" << "Imprimir";
        QTest::newRow("impresora") << "QPrintWidget" << "Printer" << "Impresora";
        QTest::newRow("deshacer") << "QWidgetTextControl" << "&Undo" << "&Deshacer";
    }
    void dialogosDeQtEnEspanol() {
        QFETCH(QString, contexto);
        QFETCH(QString, ingles);
        QFETCH(QString, espanol);
        QCOMPARE(QCoreApplication::translate(contexto.toLatin1().constData(), ingles.toLatin1().constData()), espanol);
    }

    // The standard buttons of a message box, as the desktop's messages show them.
    void botonesEstandar() {
        QDialogButtonBox caja(QDialogButtonBox::Cancel | QDialogButtonBox::Yes | QDialogButtonBox::No);
        QCOMPARE(caja.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));
        // The ampersand marks the shortcut letter and its place may vary, so it is removed before
        // comparing.
        QCOMPARE(caja.button(QDialogButtonBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Sí"));
        QCOMPARE(caja.button(QDialogButtonBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("No"));
    }
};

int main(int argc, char* argv[]) {
    // Started in the C locale on purpose: the program is Spanish by design.
    qputenv("LANG", "C");
    qunsetenv("LC_ALL");
    QApplication aplicacion(argc, argv);
    TestTraducciones prueba;
    // Naming the slot in the arguments limits this pass to it; without a name qExec would run
    // every slot before the catalogue is loaded.
    const int antes = QTest::qExec(&prueba, QStringList{argv[0], QStringLiteral("sinCatalogoSigueEnIngles")});
    if (!CargarTraduccionesQt(aplicacion)) {
        qCritical("qtbase_es.qm not found: install qt6-translations-l10n");
        return 1;
    }
    QStringList resto{argv[0], QStringLiteral("dialogosDeQtEnEspanol"), QStringLiteral("botonesEstandar")};
    // qExec returns 0 when all passes, so joining both results with a bitwise or gives 0 only if
    // both passes succeeded.
    return antes | QTest::qExec(&prueba, resto);
}

#include "tst_traducciones.moc"
