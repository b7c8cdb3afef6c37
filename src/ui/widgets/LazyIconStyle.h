#pragma once

#include <QProxyStyle>

// The application's style: the desktop's own (or the one asked for with -style), except that the
// toolbar and menu bar overflow arrows are drawn from the base style only when first painted. A
// menu bar asks for its overflow arrow as it is made, and the base style reads it from an image
// file, which loads every image format plugin: that held up the main window's first frame,
// although the arrow shows only when the window is too narrow for its menus.
class LazyIconStyle : public QProxyStyle
{
    Q_OBJECT

public:
    LazyIconStyle();

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};
