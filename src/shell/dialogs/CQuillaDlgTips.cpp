/*
 * Shows one tip per run from the tips file, continuing where the last run stopped. The constructor
 * restores the read position from the settings, restarting at 0 when the file's time stamp
 * changed, and reads the first tip. NextTip reads on, and the destructor writes the position back.
 * A corrupt file is reported and closed; after that, no more tips are read and the Next button is
 * disabled.
 */
#include "shell/dialogs/CQuillaDlgTips.h"

#include "skin/Skin.h"
#include "controls/CCustomStatic.h"
#include "dialogkit/TitledMessage.h"
#include "platform/OpeningAnimation.h"
#include "platform/SettingsStore.h"
#include "shell/dialogs/ProgramFiles.h"
#include "shell/dialogs/ProgramIcon.h"

#include <QLabel>
#include <climits>

using quilla::platform::SettingsStore;

CQuillaDlgTips::CQuillaDlgTips(QWidget* parent)
    : CCustomDialog(IDD, SkinBackground::kBackAll, parent)
{
    if (auto* icon = Control<QLabel>(kIcon)) {
        icon->setPixmap(ProgramIcon::Pixmap(32));
        icon->setAlignment(Qt::AlignCenter);
    }
    if (auto* text = Control<CCustomStatic>(kTipText)) {
        // The tip stands out like a page of the lists: in their colours, light or dark.
        text->SetBackgroundColour(Skin::Colour(SkinColour::ListBackground));
        QPalette palette = text->palette();
        palette.setColor(QPalette::WindowText, Skin::Colour(SkinColour::ListText));
        text->setPalette(palette);
        text->setWordWrap(true);
        text->setMargin(2); // five lines of a long tip fit the box
    }

    OnCommand(kNextTip, [this] { NextTip(); });

    // The setting holds 0 for "show"; any other value starts the box unchecked.
    m_showAtStartup = SettingsStore::ReadSettingInt(QStringLiteral("TipsStartup")) == 0;
    SetChecked(kShowOnStartup, m_showAtStartup);
    qint64 position = SettingsStore::ReadSettingInt(QStringLiteral("TipsFilePos"));

    if (!m_file.Open(ProgramFiles::TipsFile())) {
        TitledMessage::Warn(parent, QStringLiteral("The TIPS.TXT file does not exist!"));
    } else {
        const QString stamp = m_file.TimeStamp();
        // A changed stamp means the file differs from the one the saved position was taken in, so
        // reading restarts at 0 and the new stamp is saved.
        if (stamp != SettingsStore::ReadSettingString(QStringLiteral("TipsTimeStamp"))) {
            position = 0;
            SettingsStore::WriteSettingString(QStringLiteral("TipsTimeStamp"), stamp);
        }
        // A position the file cannot seek to is treated like corruption: warned about, and the
        // file closed.
        if (!m_file.Seek(position)) {
            CorruptFile();
        } else {
            NextTip();
        }
    }
    quilla::platform::OpeningAnimation::CentreAndGrow(this, parent);
}

CQuillaDlgTips::~CQuillaDlgTips()
{
    if (m_file.IsOpen()) {
        const qint64 position = m_file.Position();
        SettingsStore::WriteSettingInt(QStringLiteral("TipsFilePos"),
                                       position <= INT_MAX ? static_cast<int>(position) : 0);
        m_file.Close();
    }
}

QString CQuillaDlgTips::TipText() const
{
    return ItemText(kTipText);
}

void CQuillaDlgTips::CorruptFile()
{
    // The warning goes to the parent because this can run from the constructor, before the tips
    // window is shown.
    TitledMessage::Warn(parentWidget(), QStringLiteral("The TIPS.TXT file is corrupt!"));
    m_file.Close();
}

void CQuillaDlgTips::NextTip()
{
    if (!m_file.IsOpen()) {
        return;
    }
    QString tip;
    switch (m_file.Next(tip)) {
    case TipsFile::Result::Tip:
        SetItemText(kTipText, tip);
        break;
    case TipsFile::Result::NoTip:
        // NoTip empties the box rather than leaving the previous tip on view.
        SetItemText(kTipText, QString());
        break;
    case TipsFile::Result::Corrupt:
        CorruptFile();
        break;
    }
}

void CQuillaDlgTips::showEvent(QShowEvent* event)
{
    CCustomDialog::showEvent(event);
    if (QWidget* next = Item(kNextTip)) {
        // Next stays disabled when the file could not be opened or was closed as corrupt.
        next->setEnabled(m_file.IsOpen());
    }
    raise();
    activateWindow();
    setFocus(Qt::OtherFocusReason);
}

void CQuillaDlgTips::reject()
{
    // Calls QDialog's reject directly, passing over CCustomDialog's own handling.
    QDialog::reject();
}

void CQuillaDlgTips::OnOK()
{
    // Stored inverted, 0 when the box is checked and 1 when not, to match the test in the
    // constructor.
    SettingsStore::WriteSettingInt(QStringLiteral("TipsStartup"),
                                   IsChecked(kShowOnStartup) ? 0 : 1);
    CCustomDialog::OnOK();
}
