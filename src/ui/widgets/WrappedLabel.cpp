/*
 * Answers a wrapped label's height for a width from four remembered answers, asking QLabel only
 * for a width not among them. Each question first compares the label's current shape with the
 * stored one and forgets every answer when anything differs.
 */
#include "WrappedLabel.h"

#include <algorithm>

WrappedLabel::WrappedLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setWordWrap(true);
    m_heights.fill({-1, 0});
}

bool WrappedLabel::Shape::operator==(const Shape &other) const
{
    return text == other.text && font == other.font && contents == other.contents && margin == other.margin &&
           indent == other.indent && alignment == other.alignment && format == other.format &&
           wraps == other.wraps;
}

WrappedLabel::Shape WrappedLabel::shape() const
{
    return {text(), font(), contentsMargins(), margin(), indent(), alignment(), textFormat(), wordWrap()};
}

int WrappedLabel::heightForWidth(int width) const
{
    Shape now = shape();
    if (!(now == m_shape)) {
        m_shape = std::move(now);
        m_heights.fill({-1, 0});
    }
    const auto known =
        std::find_if(m_heights.begin(), m_heights.end(),
                     [width](const std::pair<int, int> &entry) { return entry.first == width; });
    if (known != m_heights.end())
        return known->second;
    const int height = QLabel::heightForWidth(width);
    // Entries move one place back and the oldest drops out, so the new answer goes first: widths
    // 300, 280, 260, 240 asked for 320 become 320, 300, 280, 260.
    std::move_backward(m_heights.begin(), m_heights.end() - 1, m_heights.end());
    m_heights.front() = {width, height};
    return height;
}
