/*
 * Builds the About window from its dialog template. It sets the icon picture, turns the name label
 * into rich text with a bold first line and writes the maker's three addresses as links handed to
 * the platform opener. It then binds F1 to the help command and centres the window on its parent.
 */
#include "shell/dialogs/CQuillaDlgAbout.h"

#include "shell/dialogs/HelpViewer.h"
#include "shell/dialogs/MakerAddresses.h"
#include "shell/dialogs/ProgramIcon.h"
#include "platform/AddressOpener.h"
#include "platform/OpeningAnimation.h"

#include <QLabel>

CQuillaDlgAbout::CQuillaDlgAbout(QWidget* parent)
    : CCustomDialog(IDD, SkinBackground::kBackAll, parent)
{
    if (auto* icon = Control<QLabel>(kIcon)) {
        icon->setPixmap(ProgramIcon::Pixmap(32));
        icon->setAlignment(Qt::AlignCenter);
    }
    if (auto* name = Control<QLabel>(kNameText)) {
        // The program's name and version stand out; the notice and authors follow plainly.
        QStringList lines = name->text().split(QLatin1Char('\n'));
        for (QString& line : lines) {
            // Each line is escaped before the markup is added, so characters such as < in the
            // template text show as they are.
            line = line.toHtmlEscaped();
        }
        if (!lines.isEmpty()) {
            lines.first() = QStringLiteral("<b>%1</b>").arg(lines.first());
        }
        name->setTextFormat(Qt::RichText);
        name->setText(lines.join(QStringLiteral("<br>")));
    }
    if (auto* links = Control<QLabel>(kAddresses)) {
        // Links in the window's own text colour, so that they stay readable on dark skins.
        const QString colour = links->palette().color(QPalette::WindowText).name();
        QStringList lines;
        for (const auto page : {MakerAddresses::Page::WebSite, MakerAddresses::Page::Forum,
                                MakerAddresses::Page::Community}) {
            // The escaped address is both the link target and its visible text.
            const QString address = MakerAddresses::Address(page).toHtmlEscaped();
            lines
                << QStringLiteral("<a href=\"%1\" style=\"color:%2\">%1</a>").arg(address, colour);
        }
        links->setTextFormat(Qt::RichText);
        links->setText(lines.join(QStringLiteral("<br>")));
        links->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        // Links go through the platform, which opens only web and mail addresses.
        links->setOpenExternalLinks(false);
        connect(links, &QLabel::linkActivated, this,
                [this](const QString& link) { quilla::platform::AddressOpener::Open(this, link); });
    }
    OnCommand(kHelpCommand, [] { HelpViewer::ShowTopic(QLatin1String(HelpViewer::kMainTopic)); });
    // F1 goes through kHelpCommand, so it shows the same topic as the command.
    AddAccelerator(QKeySequence(Qt::Key_F1), kHelpCommand);
    quilla::platform::OpeningAnimation::CentreAndGrow(this, parent);
}
