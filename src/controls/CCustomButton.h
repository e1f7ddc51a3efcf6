#pragma once

// A button drawn by the program: a normal and a pushed picture from the skin folder drawn
// through their transparency masks, or a plain face in the skin's colours, with a caption in
// the skin's text colours. It reacts to the mouse resting over it. A button without a caption
// takes its tooltip as the name screen readers read.

#include <QPixmap>
#include <QPushButton>

class SkinReporter;

class CCustomButton : public QPushButton
{
    Q_OBJECT
public:
    enum PictureAlignment {
        kPictureLeft = 0,      // at the left edge plus the left offset, centred vertically
        kPictureCentreTop = 1, // centred horizontally, the top offset from the top
        kPictureRight = 2,     // at the right edge minus the left offset, centred vertically
    };

    explicit CCustomButton(QWidget* parent = nullptr);
    explicit CCustomButton(const QString& text, QWidget* parent = nullptr);

    // Loads the pictures (file names inside the skin folder, such as "diary_normal.qls"). An
    // empty pushed name uses the normal picture for both states. Pixels of the transparency
    // colour are not drawn. A picture that does not load is reported with its full path.
    bool LoadPictures(const QString& normalName, const QString& pushedName,
                      const QColor& transparency, SkinReporter* reporter = nullptr);
    bool HasPictures() const { return !m_normal.isNull(); }
    // In window pixels, also for a high-density picture.
    QSize PictureSize() const { return m_normal.deviceIndependentSize().toSize(); }

    void SetPictureAlignment(int alignment);
    void SetOffsets(int left, int top);
    void SetShiftWhenPushed(bool on) { m_shiftWhenPushed = on; }
    void SetShowFocus(bool on) { m_showFocus = on; }
    void SetTrackHover(bool on) { m_trackHover = on; }
    void SetSolidFace(bool on);
    void SetRaisedFrame(bool on);
    // A radio-like button toggles when clicked and looks pushed while checked.
    void SetRadioLike(bool on);

    bool IsRadioLike() const { return m_radioLike; }
    bool IsHovered() const { return m_hover; }
    // Whether the button is drawn pushed now: held down, or checked.
    bool IsPushedLook() const;

    QSize sizeHint() const override;

    // The caption font: "Tahoma" 14 pixels bold, or the nearest installed sans font.
    static QFont CaptionFont();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Init();
    void SetHover(bool hover);
    void NameFromTip();
    QRect PictureRect(const QPixmap& picture, bool shifted) const;
    QRect CaptionRect() const;

    QPixmap m_normal;
    QPixmap m_pushed;
    int m_alignment = kPictureLeft;
    int m_leftOffset = 0;
    int m_topOffset = 0;
    bool m_shiftWhenPushed = true;
    bool m_showFocus = true;
    bool m_trackHover = true;
    bool m_solidFace = false;
    bool m_raisedFrame = false;
    bool m_radioLike = false;
    bool m_hover = false;
    QString m_nameFromTip; // the accessible name this button gave itself from its tooltip
};
