#pragma once

// Connects the modules that never talk to the user themselves to the platform layer: the
// diary storage's reports and the skins' messages become message boxes, colour buttons and
// folder choosers use the platform's dialogs. Installed at start-up, removed at the end.

class PlatformSkinReporter;

class PlatformBridge
{
public:
    static void Install();
    static void Uninstall();
    static bool Installed();

    // The skin reporter in use while installed.
    static PlatformSkinReporter& SkinMessages();
};
