#pragma once

// The program's icon as the About and tips windows show it: the application's window icon
// when start-up gave one, else a small drawn mark (an open book with a quill).

#include <QPixmap>

class ProgramIcon
{
public:
    static QPixmap Pixmap(int size);
};
