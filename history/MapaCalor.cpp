/*
 * Draws a Spanish keyboard whose keys are coloured by error rate, and gives a key's figures in a
 * tooltip or, from the arrow keys, as an announcement. The constructor lays out teclas_ once in
 * key units; Caja scales those boxes with unidad(), so painting and hit testing agree at any size.
 * PonerTeclas folds per-character figures onto the labels that RotuloDe and TeclaMuertaDe return,
 * so those labels must match the ones in kFilas. actual_ is an index into teclas_, moved by
 * keyPressEvent and read by painting and DecirActual.
 */
#include "history/MapaCalor.h"

#include "platform/Accesible.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QToolTip>

namespace {

// The Spanish keyboard's rows, by the labels their keys show.
const QList<QStringList> kFilas = {
    {"º", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "'", "¡"},
    {"Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "`", "+"},
    {"A", "S", "D", "F", "G", "H", "J", "K", "L", "Ñ", "´", "Ç"},
    {"<", "Z", "X", "C", "V", "B", "N", "M", ",", ".", "-"},
};
// Left indent of each row in key units, by the same index as kFilas, so a row added there needs an
// entry here.
const double kSangria[] = {0, 1.5, 1.8, 1.3};

// Signs typed with Shift or Alt Gr, by the key that carries them.
const QHash<QChar, QString>& Desplazados() {
    static const QHash<QChar, QString> tabla = [] {
        QHash<QChar, QString> t;
        const QList<QPair<QString, QString>> pares = {
            {"ª\\", "º"}, {"!|", "1"}, {"\"@", "2"}, {"·#", "3"}, {"$~", "4"}, {"%€", "5"}, {"&¬", "6"},
            {"/", "7"},   {"(", "8"},  {")", "9"},   {"=", "0"},  {"?", "'"},  {"¿", "¡"}, {"^[", "`"},
            {"*]", "+"},  {"¨{", "´"}, {"}", "Ç"},   {">", "<"},  {";", ","},  {":", "."}, {"_", "-"}};
        // A string in the pairs holds one or two signs of the same key: both '"' and '@' are filed
        // under "2".
        for (const auto& [signos, rotulo] : pares)
            for (QChar c : signos) t.insert(c, rotulo);
        return t;
    }();
    return tabla;
}

QColor ColorDe(const AciertosTecla& a) {
    if (a.Intentos == 0) return QColor(215, 215, 215);
    // 0 % green, 10 % yellow, 20 % or more red.
    const double t = std::min(a.Tasa() / 0.20, 1.0);
    // Red rises up to t = 0.5 and green falls after it: 5 % gives t = 0.25 and (0.5, 0.8, 0.2), 15
    // % gives t = 0.75 and (1.0, 0.4, 0.2). At 10 % both halves give (1.0, 0.8, 0.2), so the
    // colour does not jump.
    return t < 0.5 ? QColor::fromRgbF(float(t * 2), 0.8f, 0.2f) : QColor::fromRgbF(1.0f, float(0.8 * (1 - t) * 2), 0.2f);
}

}  // namespace

MapaCalor::MapaCalor(QWidget* padre) : QWidget(padre) {
    // A key fills 0.92 of its unit, which leaves a gap of 0.08. The row number is also the y, and
    // keyPressEvent tells rows apart by it.
    for (int f = 0; f < kFilas.size(); ++f)
        for (int i = 0; i < kFilas[f].size(); ++i)
            teclas_.append({kFilas[f][i], QRectF(kSangria[f] + i, f, 0.92, 0.92), {}});
    teclas_.append({QStringLiteral("Espacio"), QRectF(4.0, 4, 6.92, 0.92), {}});
    setMouseTracking(true);
    setFocusPolicy(Qt::TabFocus);  // a click leaves the focus where it was
    setAccessibleName(QStringLiteral("Errores por tecla"));
    setAccessibleDescription(QStringLiteral("Las flechas recorren las teclas y dicen sus cifras."));
    for (int i = 0; i < teclas_.size(); ++i)
        if (teclas_[i].rotulo == QStringLiteral("A")) actual_ = i;  // the home row's first key
}

void MapaCalor::focusInEvent(QFocusEvent* evento) {
    QWidget::focusInEvent(evento);
    update();
    DecirActual();
}

// Left and Right along a row, Up and Down to the nearest key of the row
// above or below; Home and End to a row's ends.
void MapaCalor::keyPressEvent(QKeyEvent* evento) {
    // Each key gets a distance for the pressed arrow and the smallest wins; a key that does not
    // qualify stays at 1e9, which never beats `mejor`. From the space bar (centre 7.46), Up finds
    // N at 7.76 and B at 6.76, so N wins with 0.3.
    const QRectF aqui = teclas_[actual_].caja;
    int destino = -1;
    double mejor = 1e9;
    for (int i = 0; i < teclas_.size(); ++i) {
        const QRectF c = teclas_[i].caja;
        const double dx = c.center().x() - aqui.center().x();
        const double dy = c.y() - aqui.y();
        double distancia = 1e9;
        switch (evento->key()) {
        case Qt::Key_Left: if (dy == 0 && dx < 0) distancia = -dx; break;
        case Qt::Key_Right: if (dy == 0 && dx > 0) distancia = dx; break;
        // Rows are 1 apart, so the limit of 1.5 admits just the neighbouring row.
        case Qt::Key_Up: if (dy < 0 && dy > -1.5) distancia = std::abs(dx); break;
        case Qt::Key_Down: if (dy > 0 && dy < 1.5) distancia = std::abs(dx); break;
        // Counting down from 100 reverses the order so that the farthest key wins: from D, A
        // scores 98 and S 99.
        case Qt::Key_Home: if (dy == 0 && dx < 0) distancia = 100 + dx; break;
        case Qt::Key_End: if (dy == 0 && dx > 0) distancia = 100 - dx; break;
        // Reached on the first pass of the loop, so another key goes to QWidget once and nothing
        // is announced.
        default: QWidget::keyPressEvent(evento); return;
        }
        if (distancia < mejor) {
            mejor = distancia;
            destino = i;
        }
    }
    if (destino >= 0) {
        actual_ = destino;
        update();
    }
    DecirActual();  // at an edge the same key again
}

void MapaCalor::DecirActual() {
    if (actual_ >= 0 && actual_ < teclas_.size()) accesible::Anunciar(this, Texto(teclas_[actual_]));
}

QString MapaCalor::RotuloDe(QChar c) {
    if (c == QLatin1Char(' ')) return QStringLiteral("Espacio");
    if (const auto it = Desplazados().constFind(c); it != Desplazados().cend()) return *it;
    // Decomposition would turn ñ into N and ç into C, but both have keys of their own.
    if (c.toLower() == u'ñ' || c.toLower() == u'ç') return QString(c.toUpper());
    const QString base = QString(c).normalized(QString::NormalizationForm_D);
    return QString(base.front().toUpper());
}

QString MapaCalor::TeclaMuertaDe(QChar c) {
    if (c.toLower() == u'ñ' || c.toLower() == u'ç') return {};
    const QString partes = QString(c).normalized(QString::NormalizationForm_D);
    if (partes.size() < 2) return {};
    switch (partes[1].unicode()) {
    case 0x0301: case 0x0308: return QStringLiteral("´");   // acute, diaeresis
    case 0x0300: case 0x0302: return QStringLiteral("`");   // grave, circumflex
    default: return {};
    }
}

void MapaCalor::PonerTeclas(const QHash<QChar, AciertosTecla>& teclas) {
    QHash<QString, AciertosTecla> porTecla;
    for (auto it = teclas.cbegin(); it != teclas.cend(); ++it) {
        // A composed letter counts on two keys: 10 attempts at 'é' add 10 to "E" and 10 to "´", on
        // top of what 'e' and 'E' add to "E".
        for (const QString& r : {RotuloDe(it.key()), TeclaMuertaDe(it.key())}) {
            if (r.isEmpty()) continue;
            porTecla[r].Intentos += it->Intentos;
            porTecla[r].Errores += it->Errores;
        }
    }
    // value() gives default figures for a label with no entry, so those of an earlier call do not
    // linger.
    for (Tecla_& t : teclas_) t.cifras = porTecla.value(t.rotulo);
    update();
}

AciertosTecla MapaCalor::Tecla(const QString& rotulo) const {
    for (const Tecla_& t : teclas_)
        if (t.rotulo == rotulo) return t.cifras;
    return {};
}

// 14 by 5 units hold the layout: the widest row ends at 1.8 + 11 + 0.92 = 13.72 and the space
// bar's bottom is at 4.92. Taking the smaller ratio keeps the letter keys square.
double MapaCalor::unidad() const { return std::min(width() / 14.0, height() / 5.0); }

QRectF MapaCalor::Caja(const Tecla_& t) const {
    const double u = unidad();
    return QRectF(t.caja.x() * u, t.caja.y() * u, t.caja.width() * u, t.caja.height() * u);
}

QSize MapaCalor::sizeHint() const { return QSize(544, 200); }

QString MapaCalor::TextoEn(QPointF punto) const {
    for (const Tecla_& t : teclas_)
        if (Caja(t).contains(punto)) return Texto(t);
    return {};
}

QString MapaCalor::Texto(const Tecla_& t) const {
    {
        const QString nombre = t.rotulo == QStringLiteral("Espacio") ? QStringLiteral("Espacio")
                                                                      : QStringLiteral("Tecla %1").arg(t.rotulo);
        if (t.cifras.Intentos == 0) return nombre + QStringLiteral(": sin pulsaciones todavía");
        const double porcentaje = 100.0 * t.cifras.Tasa();
        // The percentage goes through the Spanish locale for its decimal comma: a rate of 0.125
        // reads "12,5 %".
        return QStringLiteral("%1: %2 %3 de %4 pulsaciones (%5 %)")
            .arg(nombre)
            .arg(t.cifras.Errores)
            .arg(t.cifras.Errores == 1 ? QStringLiteral("error") : QStringLiteral("errores"))
            .arg(t.cifras.Intentos)
            .arg(QLocale(QLocale::Spanish).toString(porcentaje, 'f', 1));
    }
}

bool MapaCalor::event(QEvent* evento) {
    if (evento->type() == QEvent::FocusOut) update();  // the ring goes
    if (evento->type() == QEvent::ToolTip) {
        auto* ayuda = static_cast<QHelpEvent*>(evento);
        const QString texto = TextoEn(ayuda->pos());
        if (texto.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(ayuda->globalPos(), texto, this);
        return true;
    }
    return QWidget::event(evento);
}

void MapaCalor::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QFont letra = font();
    letra.setPixelSize(std::max(9, int(unidad() * 0.4)));
    letra.setBold(true);
    p.setFont(letra);
    for (const Tecla_& t : teclas_) {
        const QRectF caja = Caja(t);
        p.setPen(QPen(QColor(80, 80, 80), 1));
        p.setBrush(ColorDe(t.cifras));
        p.drawRoundedRect(caja, 4, 4);
        p.setPen(Qt::black);
        p.drawText(caja, Qt::AlignCenter, t.rotulo == QStringLiteral("Espacio") ? QString() : t.rotulo);
    }
    // The key the arrows are on, while the map has the keyboard.
    if (hasFocus() && actual_ >= 0 && actual_ < teclas_.size()) {
        // Drawn after the loop so that no neighbouring key covers the ring, which reaches outside
        // its key.
        p.setPen(QPen(palette().color(QPalette::Highlight), std::max(2.0, unidad() * 0.08)));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(Caja(teclas_[actual_]).adjusted(-2, -2, 2, 2), 5, 5);
    }
}
