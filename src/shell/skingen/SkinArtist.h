#pragma once

// Draws the 34 pictures of one skin from its design. The main window's button pictures are
// cut from the main background at the buttons' places, so they sit on it seamlessly. Scale 2
// draws every picture at twice the size for high-density screens ("@2x" twins): the same
// drawing, not an enlarged copy, with the same pixels outside the window's outline.

#include "shell/skingen/MainWindowPlaces.h"
#include "shell/skingen/SkinDesign.h"

#include <QImage>
#include <QMap>
#include <QString>

class QPainter;

class SkinArtist
{
public:
    explicit SkinArtist(const SkinDesign& design, int scale = 1);

    // Every picture by base name ("back_all", "diary_normal", ...).
    QMap<QString, QImage> Pictures() const;

    QImage BackAll() const;
    QImage BackLarge() const;

private:
    QImage ModuleButton(const ButtonPlace& place, bool pushed) const;
    QImage TitleButton(const ButtonPlace& place, bool pushed) const;
    QImage SideButton(const ButtonPlace& place, bool pushed) const;
    QImage Radio(bool pushed) const;
    void DrawDecorations(QPainter& p) const;

    QRect Scaled(const QRect& rect) const;

    SkinDesign m_design;
    int m_scale;
    MainWindowPlaces m_places;
    QImage m_backLarge;
};
