#pragma once

#include <QPushButton>

// A button that looks like a link: flat, no frame or panel even while pressed, its title in the
// palette's link colour, and the pointing hand while the mouse is over it.
class Butt : public QPushButton
{
    Q_OBJECT

public:
    explicit Butt(const QString &text = QString(), QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
