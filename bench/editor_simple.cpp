// A bare QPlainTextEdit, the yardstick of the X11 keystroke benchmark: what a
// plain Qt text box costs per key on the same desktop.
#include <QApplication>
#include <QPlainTextEdit>

int main(int argc, char* argv[]) {
    QApplication aplicacion(argc, argv);
    QPlainTextEdit editor;
    editor.setWindowTitle(QStringLiteral("Editor simple"));
    editor.resize(800, 560);
    editor.show();
    return aplicacion.exec();
}
