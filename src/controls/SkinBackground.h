#pragma once

// The background picture a skinned window chose when it was constructed, and the painting of
// backgrounds and raised frames in the skin's colours.

#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QString>

class QPainter;

class SkinBackground
{
public:
    enum Kind { kNone = 0, kBackAll = 302, kBackLarge = 303, kBackMain = 304 };

    SkinBackground() = default;
    // Loads the picture of the kind from the skin folder; any other kind, or a picture that
    // does not load, leaves the background empty.
    explicit SkinBackground(int kind);

    // "back_all", "back_large", "back_main" or an empty text.
    static QString PictureName(int kind);

    int Kind() const { return m_kind; }
    bool IsNull() const { return m_picture.isNull(); }
    const QPixmap& Picture() const { return m_picture; }
    // The picture's size in window pixels (a high-density picture holds twice as many).
    QSize Size() const { return m_picture.deviceIndependentSize().toSize(); }

    // Covers the area (client coordinates from (0, 0)): a picture at least as large as the
    // area gives its top-left part, a smaller one is repeated in rows from the top left.
    void Paint(QPainter& painter, const QRect& area) const;

    // A two-pixel frame along the edges of rect: raised (highlight and light at the top and
    // left, dark shadow and shadow at the bottom and right) or pushed (the reverse pairs).
    static void PaintFrame(QPainter& painter, const QRect& rect, bool pushed = false);

private:
    int m_kind = kNone;
    QPixmap m_picture;
};
