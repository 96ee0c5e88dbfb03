#include "Bevel.h"

#include <QPainter>

TBevel::TBevel(QWidget* parent) : QWidget(parent) {
    // Paints every pixel it covers: nothing behind it needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TBevel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
}
