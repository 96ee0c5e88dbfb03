// The bevel line of the form: a horizontal separator drawn lowered.
#pragma once

#include <QWidget>

/// A one-pixel lowered line: it shows the dark row of a lowered bevel, in the palette's
/// shadow colour (QPalette::Dark), filling the whole control. A plain fill stays one solid
/// grey line at every scale, with no highlight row and no stray end pixel.
class TBevel : public QWidget {
    Q_OBJECT

public:
    explicit TBevel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
