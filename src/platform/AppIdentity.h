#pragma once

// The names the program shows for itself: the title on the main window and on most message
// boxes, and the short name that boxes without a caption of their own carry.

#include <QString>

namespace quilla::platform {

class AppIdentity
{
public:
    // "Quilla Suite v3.10".
    static QString AppTitle();
    // The program file's name without folder and extension ("Quilla").
    static QString AppName();
};

} // namespace quilla::platform
