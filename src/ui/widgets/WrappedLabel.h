#pragma once

#include <QFont>
#include <QLabel>
#include <QMargins>

#include <array>
#include <utility>

// A word-wrapped label that remembers the heights it gave for the last few widths. A layout
// asks a wrapped label's height for a width many times while a window is laid out (every pass,
// every candidate width), and QLabel lays its whole text out again for each question: with a
// few sentences that was most of the main window's start. The answers are forgotten when
// anything the height depends on changes (text, font, margins, indent, alignment,
// wrapping).
class WrappedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit WrappedLabel(const QString &text = QString(), QWidget *parent = nullptr);

    int heightForWidth(int width) const override;

private:
    struct Shape
    {
        QString text;
        QFont font;
        QMargins contents;
        int margin = 0;
        int indent = 0;
        Qt::Alignment alignment;
        Qt::TextFormat format = Qt::AutoText;
        bool wraps = true;
        bool operator==(const Shape &other) const;
    };
    Shape shape() const;

    mutable Shape m_shape;
    // Width and height, the latest first; a width of -1 is no answer.
    mutable std::array<std::pair<int, int>, 4> m_heights;
};
