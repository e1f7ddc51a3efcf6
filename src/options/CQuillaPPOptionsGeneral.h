#pragma once

// The general page of the options sheet: program-wide settings, read from the settings when
// the sheet is built and written (in the main window's order) only on "Save".

#include "controls/CCustomPropertyPage.h"

#include <QString>

class CQuillaPPOptionsGeneral : public CCustomPropertyPage
{
    Q_OBJECT
public:
    static constexpr int kTemplate = 337;
    enum Id {
        kLoadAtStartup = 2138,
        kMinimizeOnLoad = 2139,
        kOpenLastDiary = 2141,
        kShowReminders = 2144,
        kAlwaysOnTop = 2116,
        kFirstShow = 2158,
        kMinimizeNormally = 2596,
        kMinimizeToTray = 2597,
        kCheckImmediately = 2599,
        kCheckOnActivation = 2598,
        kAfterRestore = 2115,
        kOnlyToday = 2602,
        kDaysBefore = 2603,
        kDaysLabel = 2789,
        kDays = 2261,
        kExitNormally = 2594,
        kExitMinimize = 2595,
        kSkins = 2162,
        kSkinAuthor = 2817,
        kRandomSkin = 2145,
        kBeep = 2897,
        kPlayWav = 2898,
        kWavePath = 2900,
        kChooseWav = 2849,
        kTest = 2901,
        kTipsOnStartup = 2909,
    };

    // The working copies of the settings.
    struct Values
    {
        int loadAtStartup, minimizeOnLoad, openLastDiary, showReminderOnStart, alwaysOnTop;
        int firstShow, minimizeLocation, passwordCheck, afterRestore;
        int remindersShow, remindersDays, exitOption;
        int deleteEntry, deleteReminder, deletePlanner, deleteContacts, deleteRecipe,
            deleteIngredient;
        QString whichSkin;
        int randomSkin, remindersSound;
        QString remindersSoundFile;
        int tipsStartup;
        static Values FromSettings();
    };

    explicit CQuillaPPOptionsGeneral(QWidget* parent = nullptr);

    bool OnKillActive() override;
    // Takes the values from the controls; a days value outside 1 to 355 is refused.
    bool TakeValues();
    const Values& Current() const { return m_values; }

    // Writes the settings in the main window's order; print sizes follow when given (-1:
    // none). True when the skin's name changed.
    bool Store(int printHeadSize, int printBodySize) const;

    // The start-up box's text: "Load at GNOME login", after the desktop session's name.
    static QString StartupText();

private:
    void Show();
    void ShowSkinAuthor();
    void ChooseWave();
    void TestSound();

    Values m_values;
    QString m_skinBefore;
    bool m_leftOnce = false;
};
