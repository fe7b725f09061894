#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>

struct Contexto;

// The product's web site, opened by the About box.
inline const char* const kDireccionWeb = "https://www.pulsaria.es/";

// The About box: the product's presentation and a button to its web site.
class frmAcerca : public QDialog {
    Q_OBJECT
public:
    frmAcerca(Contexto& contexto, QWidget* padre);

    QPushButton* cmdPulsariaweb = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QLabel* lblCarpeta = nullptr;  // the working folder, so a teacher can find it for backups
    QLabel* lblAula = nullptr;     // the classroom the folder is on a school's server

    void done(int resultado) override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void AbrirWeb();

    Contexto& ctx_;
};
