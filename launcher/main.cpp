// PulsariaWeb: opens the product's web site in the user's browser and ends.
// On a machine with no browser it says so, in its own words: it shares no
// code with the course.
#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

int main(int argc, char* argv[]) {
    QApplication aplicacion(argc, argv);
    const QString direccion = QStringLiteral("https://www.pulsaria.es/");
    if (QDesktopServices::openUrl(QUrl(direccion))) return 0;
    QApplication::beep();
    QMessageBox aviso(QMessageBox::Warning, QStringLiteral("Web de Pulsaria"),
                      QStringLiteral("No se ha podido abrir la web de Pulsaria: este equipo no tiene ningún "
                                     "navegador web preparado.\n\nLa dirección de la web es %1")
                          .arg(direccion));
    aviso.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
    aviso.exec();
    return 0;
}
