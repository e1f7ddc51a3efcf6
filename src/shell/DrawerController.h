#pragma once

// The three tool windows as drawers below the module area. Closed, each is a strip 15 pixels
// high at client y = H + 521; open, it grows upwards to its open size, keeping its bottom edge
// where the strip's was (y = H + 536). The open flags are app::NavigatorOpen,
// app::CalculatorOpen and app::ScratchPadOpen. The drawers are children of the main window,
// drawn over the module pages, so their geometry holds on any desktop.

#include "shell/CToolDrawer.h"

#include <QPointer>
#include <QRect>
#include <array>
#include <optional>

class DrawerController
{
public:
    using Kind = CToolDrawer::Kind;
    static constexpr int kStripTop = 521; // below the module buttons' height H
    static constexpr int kBottom = 536;   // H + 536: the bottom edge, open or closed
    static constexpr int kCalculatorFromRight = 410;

    // Client rectangles for module buttons h pixels high in a window clientWidth wide.
    static QRect StripRect(Kind kind, int h, int clientWidth);
    static QRect OpenRect(Kind kind, int h, int clientWidth);
    // The drawer a toggle command (3810, 3812, 3813) or an In/Out message names.
    static std::optional<Kind> ForCommand(int command);
    static std::optional<Kind> ForMessage(const QString& name);
    static QString CloseMessageOf(Kind kind);

    DrawerController(QWidget* host, int buttonHeight, DiarySession& session);

    // Makes the three tool windows, shown as strips at their places.
    void Create();
    bool Exists(Kind kind) const { return Window(kind) != nullptr; }
    CToolDrawer* Window(Kind kind) const;

    void Open(Kind kind);
    void Close(Kind kind);
    void Toggle(Kind kind);
    static bool IsOpen(Kind kind);
    static void SetOpen(Kind kind, bool open);

    // Puts every strip at its strip place without resizing it (the window moved).
    void PlaceStrips();
    // Brings every tool window above the pages and shows it, without taking the focus.
    void RaiseAll();
    // Hides the tool windows (the main window goes).
    void HideAll();

    static constexpr std::array<Kind, 3> kAll = {Kind::Navigator, Kind::ScratchPad,
                                                 Kind::Calculator};

private:
    static std::size_t IndexOf(Kind kind) { return static_cast<std::size_t>(kind); }
    int ClientWidth() const;

    QWidget* m_host;
    int m_buttonHeight;
    DiarySession& m_session;
    std::array<QPointer<CToolDrawer>, 3> m_windows;
};
