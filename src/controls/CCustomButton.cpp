/*
 * A skinned push button. It draws a picture pair with one colour keyed out, an optional shadowed
 * caption, an optional face and raised frame, and a dotted focus mark. The pushed picture serves
 * for the pressed, checked, focused and hovered looks. Hover is set on mouse entry when tracking
 * is on, and cleared on leave, focus loss and window deactivation. Its screen-reader name follows
 * its tool tip unless it has a caption or a name set elsewhere.
 */
#include "controls/CCustomButton.h"

#include "controls/AccessibleNames.h"
#include "controls/SkinBackground.h"
#include "skin/Skin.h"
#include "skin/SkinPicture.h"
#include "skin/SkinReporter.h"

#include <QEnterEvent>
#include <QPainter>

namespace {

// The picture with its transparency colour cut out: a one-bit mask held as an alpha channel.
QPixmap Masked(const QImage& picture, const QColor& transparency)
{
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    // Alpha is ignored when comparing. Matching pixels become fully transparent, and all others
    // keep their colour.
    const QRgb key = transparency.rgb() & 0xFFFFFF;
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == key) {
                line[x] = 0;
            }
        }
    }
    return QPixmap::fromImage(image);
}

} // namespace

CCustomButton::CCustomButton(QWidget* parent) : QPushButton(parent)
{
    Init();
}

CCustomButton::CCustomButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    Init();
}

void CCustomButton::Init()
{
    setAttribute(Qt::WA_Hover, true);
    // Without hover tracking, a click clears any hover look so the button does not stay lit.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!m_trackHover) {
            SetHover(false);
        }
    });
}

QFont CCustomButton::CaptionFont()
{
    QFont font;
    // The first installed family of the list is used.
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("Liberation Sans")});
    font.setPixelSize(14);
    font.setBold(true);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

bool CCustomButton::LoadPictures(const QString& normalName, const QString& pushedName,
                                 const QColor& transparency, SkinReporter* reporter)
{
    // Both pictures are cleared first so a failed load leaves no stale picture.
    m_normal = QPixmap();
    m_pushed = QPixmap();
    auto load = [&](const QString& name, QPixmap* target) {
        const QString path = Skin::PicturePath(name);
        const QImage image = SkinPicture::Load(name);
        if (image.isNull()) {
            SkinMessage message;
            message.text = QStringLiteral("Unable to load %1").arg(path);
            message.caption = SkinCaption::AppName;
            (reporter != nullptr ? *reporter : SkinReporter::Current()).Report(message);
            return false;
        }
        *target = Masked(image, transparency);
        return true;
    };
    if (!load(normalName, &m_normal)) {
        return false;
    }
    // Without a pushed picture the normal one serves for every look.
    if (pushedName.isEmpty()) {
        m_pushed = m_normal;
    } else if (!load(pushedName, &m_pushed)) {
        // A failed pushed picture discards the normal one too, so the button never shows only half
        // a pair.
        m_normal = QPixmap();
        return false;
    }
    updateGeometry();
    update();
    return true;
}

void CCustomButton::SetPictureAlignment(int alignment)
{
    m_alignment = alignment;
    update();
}

void CCustomButton::SetOffsets(int left, int top)
{
    m_leftOffset = left;
    m_topOffset = top;
    update();
}

void CCustomButton::SetSolidFace(bool on)
{
    m_solidFace = on;
    update();
}

void CCustomButton::SetRaisedFrame(bool on)
{
    m_raisedFrame = on;
    update();
}

void CCustomButton::SetRadioLike(bool on)
{
    m_radioLike = on;
    // Radio-like buttons are checkable, and a checked one keeps the pushed look.
    setCheckable(on);
    update();
}

bool CCustomButton::IsPushedLook() const
{
    return isDown() || (isCheckable() && isChecked());
}

void CCustomButton::SetHover(bool hover)
{
    if (m_hover != hover) {
        m_hover = hover;
        update();
    }
}

bool CCustomButton::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTipChange) {
        // Each change of tip derives the name again.
        NameFromTip();
    }
    return QPushButton::event(event);
}

void CCustomButton::NameFromTip()
{
    // A picture button shows no caption that a screen reader could read: its tip names it.
    // A name given on purpose stays.
    if (!accessibleName().isEmpty() && accessibleName() != m_nameFromTip) {
        return;
    }
    // A button with a caption gets an empty name here, leaving its caption to name it.
    m_nameFromTip = text().isEmpty() ? AccessibleNames::Plain(toolTip()) : QString();
    setAccessibleName(m_nameFromTip);
}

void CCustomButton::enterEvent(QEnterEvent* event)
{
    if (m_trackHover) {
        SetHover(true);
    }
    QPushButton::enterEvent(event);
}

void CCustomButton::leaveEvent(QEvent* event)
{
    SetHover(false);
    QPushButton::leaveEvent(event);
}

void CCustomButton::focusOutEvent(QFocusEvent* event)
{
    // Focus loss and window deactivation also clear hover, so the lit look does not outlast the
    // pointer or the focus.
    SetHover(false);
    QPushButton::focusOutEvent(event);
}

void CCustomButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
        SetHover(false);
    }
    QPushButton::changeEvent(event);
}

QRect CCustomButton::PictureRect(const QPixmap& picture, bool shifted) const
{
    // The logical size is used, so a high-density picture takes the same room as a plain one.
    const QSize size = picture.deviceIndependentSize().toSize();
    QPoint at;
    switch (m_alignment) {
    // Centre-top centres the picture horizontally at the top offset. Right places it the left
    // offset in from the right edge. Any other value places it the left offset in from the left.
    // The last two centre it vertically.
    case kPictureCentreTop:
        at = QPoint((width() - size.width()) / 2, m_topOffset);
        break;
    case kPictureRight:
        at = QPoint(width() - size.width() - m_leftOffset, (height() - size.height()) / 2);
        break;
    default:
        at = QPoint(m_leftOffset, (height() - size.height()) / 2);
        break;
    }
    if (shifted) {
        // A pressed picture is nudged one pixel right and down.
        at += QPoint(1, 1);
    }
    return QRect(at, size);
}

QRect CCustomButton::CaptionRect() const
{
    if (!HasPictures()) {
        return rect();
    }
    const QRect picture = PictureRect(m_normal, false);
    switch (m_alignment) {
    case kPictureCentreTop: {
        // The caption goes below the picture only if that space holds a full line of the caption
        // font; otherwise it uses the whole button.
        const QRect below(0, picture.bottom() + 1, width(), height() - picture.bottom() - 1);
        return below.height() >= QFontMetrics(CaptionFont()).height() ? below : rect();
    }
    case kPictureRight:
        return QRect(0, 0, picture.left(), height());
    default:
        return QRect(picture.right() + 1, 0, width() - picture.right() - 1, height());
    }
}

void CCustomButton::paintEvent(QPaintEvent*)
{
    const bool pushed = IsPushedLook();
    // The focus look appears only on buttons that track hover.
    const bool focused = hasFocus() && m_trackHover;
    // Pressed, focused or hovered buttons show the pushed picture and the active text colour.
    const bool active = pushed || focused || m_hover;

    QPainter painter(this);
    // Without a solid face the parent's background shows through, as it is drawn beneath.
    if (m_solidFace) {
        painter.fillRect(rect(), Skin::Colour(SkinColour::ButtonFace));
    }
    if (m_raisedFrame) {
        SkinBackground::PaintFrame(painter, rect(), pushed);
    }
    if (HasPictures()) {
        const QPixmap& picture = active ? m_pushed : m_normal;
        // Only plain push buttons shift; checkable ones keep their picture in place.
        const bool shifted = pushed && m_shiftWhenPushed && !m_radioLike && !isCheckable();
        painter.drawPixmap(PictureRect(picture, shifted), picture);
    }
    if (!text().isEmpty()) {
        painter.setFont(CaptionFont());
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        const QRect caption = CaptionRect();
        const int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
        // The shadow is drawn one pixel down and right first, and the caption over it.
        painter.setPen(Skin::Colour(SkinColour::ButtonTextShadow));
        painter.drawText(caption.translated(1, 1), flags, text());
        QColor colour = Skin::Colour(SkinColour::ButtonText);
        if (!isEnabled()) {
            colour = Skin::Colour(SkinColour::ButtonTextDisabled);
        } else if (active) {
            colour = Skin::Colour(SkinColour::ButtonTextActive);
        }
        painter.setPen(colour);
        painter.drawText(caption, flags, text());
    }
    if (focused && m_showFocus) {
        // The dotted mark sits 3 pixels inside a raised frame, otherwise 1.
        const int inset = m_raisedFrame ? 3 : 1;
        QPen pen(Skin::Colour(SkinColour::ButtonText), 1, Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(inset, inset, -inset - 1, -inset - 1));
    }
}

QSize CCustomButton::sizeHint() const
{
    const QFontMetrics metrics(CaptionFont());
    // 12 pixels of room around the caption text.
    const int textWidth = text().isEmpty() ? 0 : metrics.horizontalAdvance(text()) + 12;
    if (HasPictures()) {
        const QSize picture = PictureSize();
        return QSize(picture.width() + m_leftOffset + textWidth,
                     qMax(picture.height() + m_topOffset, metrics.height() + 6));
    }
    // A caption-only button is at least 40 pixels wide and 10 pixels taller than a line of text.
    return QSize(qMax(textWidth, 40), metrics.height() + 10);
}
