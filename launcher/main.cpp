// PulsariaWeb: opens the product's web site in the user's browser and ends.
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

int main(int argc, char* argv[]) {
    QGuiApplication aplicacion(argc, argv);
    QDesktopServices::openUrl(QUrl(QStringLiteral("https://www.pulsaria.es/")));
    return 0;
}
