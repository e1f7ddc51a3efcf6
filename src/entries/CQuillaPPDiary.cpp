/*
 * Edits one entry's rich text and basic fields (date, time, description, parameter list, planned
 * items and mood picture) over the EntryEditorValues handed in by the sheet. The text box shows
 * one of six texts at a time, indexes 0 to 5. StoreCurrentText copies the shown text back into
 * values.texts only when the document was modified. SwitchDiaryType, OnKillActive and Collect all
 * call it before the texts are read elsewhere. Load must run before the page is used: it reads the
 * diary's configuration, fills the type list and shows the current text. UpdateTools mirrors the
 * selection's format back onto the toolbar buttons and font combos.
 */
#include "entries/CQuillaPPDiary.h"

#include "appstate/AppState.h"
#include "controls/CCustomListCtrl.h"
#include "controls/CCustomRichEdit.h"
#include "dialogkit/ShortcutTextPaste.h"
#include "dialogkit/TitledMessage.h"
#include "entries/DamagedTextNotice.h"
#include "entries/EntryEditorValues.h"
#include "entries/EntryPictures.h"
#include "entries/EntryVoiceRecording.h"
#include "entries/MoodPictures.h"
#include "entries/ParameterList.h"
#include "entries/SpellingSupport.h"
#include "entries/TodaysPlanner.h"
#include "modulekit/ShellServices.h"
#include "platform/AddressOpener.h"
#include "platform/ColourDialog.h"
#include "platform/SettingsStore.h"
#include "richtext/RichText.h"
#include "session/DiarySession.h"
#include "storage/CDiaryDatabase.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTimeEdit>

using quilla::platform::SettingsStore;

namespace {

QString Setting(const char* name)
{
    return SettingsStore::ReadSettingString(QString::fromLatin1(name));
}

int SettingInt(const char* name)
{
    return SettingsStore::ReadSettingInt(QString::fromLatin1(name));
}

// Web and mail addresses as a rich-edit control detects them in typed text.
QString AddressIn(const QString& word)
{
    static const QRegularExpression web(QStringLiteral("^(https?://|www\\.)\\S+$"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression mail(QStringLiteral("^(mailto:)?[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString trimmed = word;
    while (!trimmed.isEmpty() && QStringLiteral(".,;:!?)]}\"'").contains(trimmed.back())) {
        trimmed.chop(1);
    }
    if (web.match(trimmed).hasMatch()) {
        return trimmed.startsWith(QLatin1String("www."), Qt::CaseInsensitive)
                   ? QStringLiteral("http://") + trimmed
                   : trimmed;
    }
    if (mail.match(trimmed).hasMatch()) {
        return trimmed.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)
                   ? trimmed
                   : QStringLiteral("mailto:") + trimmed;
    }
    // An empty result means the word is no address, and OpenLinkAt then does nothing.
    return {};
}

} // namespace

// The helpers are created in dependency order. Both list controls exist before ParameterList and
// TodaysPlanner wrap them, and m_spelling exists before BindPictures connects to its menu signal.
// No values are shown yet; that waits for Load.
CQuillaPPDiary::CQuillaPPDiary(EntryEditorValues& values, DiarySession& session, QWidget* parent)
    : CCustomPropertyPage(IDD, SkinBackground::kBackAll, parent), m_values(values),
      m_session(session)
{
    setWindowTitle(QStringLiteral("Diary Text and Basic Parameters"));
    m_text = Control<CCustomRichEdit>(kText);
    m_parameterList = CCustomListCtrl::CreateIn(Item(kParameters));
    m_plannedList = CCustomListCtrl::CreateIn(Item(kPlanned));
    m_parameters = std::make_unique<ParameterList>(m_parameterList);
    m_planner = std::make_unique<TodaysPlanner>(m_plannedList, m_session);
    m_spelling = std::make_unique<SpellingSupport>(m_text);
    m_voice = new EntryVoiceRecording(*this);
    m_voice->Reset();
    m_notice = new DamagedTextNotice(m_text, true);
    m_text->setAcceptRichText(true);
    // Watching the viewport lets eventFilter see presses and releases on the text, which is how a
    // plain click opens an address.
    m_text->viewport()->installEventFilter(this);
    NameControls();
    BindTools();
    BindPictures();
    FillFonts();
    // A mood changed in the parameter list swaps the face picture at once.
    connect(m_parameters.get(), &ParameterList::moodChanged, this,
            [this](int mood) { ShowMood(mood); });
    // Picking another day refills the planned items for that day. Load blocks this signal while it
    // sets the date and then fills the planner itself.
    connect(Control<QDateEdit>(kDate), &QDateEdit::dateChanged, this,
            [this](const QDate& day) { m_planner->Fill(day); });
}

CQuillaPPDiary::~CQuillaPPDiary() = default;

// Gives each control an accessible name. Buttons also get a tooltip, some showing their shortcut;
// entries with a null tip get no tooltip.
void CQuillaPPDiary::NameControls()
{
    const struct
    {
        int id;
        const char* name;
        const char* tip;
    } names[] = {
        {kDate, "Date", nullptr},
        {kTime, "Time", nullptr},
        {kDescription, "Description", nullptr},
        {kMoodPicture, "Mood picture", nullptr},
        {kFontName, "Font name", nullptr},
        {kFontSize, "Font size", nullptr},
        {kDiaryType, "Diary type", nullptr},
        {kBold, "Bold", "Bold (Ctrl+B)"},
        {kItalic, "Italic", "Italic (Ctrl+I)"},
        {kUnderline, "Underline", "Underline (Ctrl+U)"},
        {kColour, "Text colour", "Text colour"},
        {kSingleSpacing, "Single line spacing", "Single line spacing"},
        {kOneAndHalfSpacing, "One and a half line spacing", "One and a half line spacing"},
        {kDoubleSpacing, "Double line spacing", "Double line spacing"},
        {kSuperscript, "Superscript", "Superscript"},
        {kSubscript, "Subscript", "Subscript"},
        {kAlignLeft, "Align left", "Align left (Ctrl+L)"},
        {kAlignCentre, "Centre", "Centre (Ctrl+E)"},
        {kAlignRight, "Align right", "Align right (Ctrl+R)"},
        {kUndo, "Undo", "Undo"},
        {kCopy, "Copy", "Copy"},
        {kPaste, "Paste", "Paste"},
        {kCut, "Cut", "Cut"},
        {kSpellNow, "Check spelling now", "Check spelling now"},
        {kAutoSpelling, "Check spelling as you type", "Check spelling as you type"},
        {kText, "Entry text", nullptr},
        {kInsertPicture, "Insert picture", "Insert picture (Ctrl+Shift+P)"},
    };
    for (const auto& n : names) {
        QWidget* item = Item(n.id);
        item->setAccessibleName(QString::fromLatin1(n.name));
        if (n.tip != nullptr) {
            item->setToolTip(QString::fromLatin1(n.tip));
        }
    }
    m_parameterList->setAccessibleName(QStringLiteral("Parameters"));
    m_plannedList->setAccessibleName(QStringLiteral("Planned items"));
}

void CQuillaPPDiary::BindTools()
{
    // Each formatting command hands focus back to the text so typing continues where the user was.
    // It then refreshes the toggle states of the buttons.
    const auto toText = [this] { m_text->setFocus(); };
    OnCommand(kBold, [this, toText] {
        m_text->ToggleBold();
        toText();
        UpdateTools();
    });
    OnCommand(kItalic, [this, toText] {
        m_text->ToggleItalic();
        toText();
        UpdateTools();
    });
    OnCommand(kUnderline, [this, toText] {
        m_text->ToggleUnderline();
        toText();
        UpdateTools();
    });
    OnCommand(kSuperscript, [this, toText] {
        m_text->ToggleSuperscript();
        toText();
        UpdateTools();
    });
    OnCommand(kSubscript, [this, toText] {
        m_text->ToggleSubscript();
        toText();
        UpdateTools();
    });
    using Spacing = CCustomRichEdit::LineSpacing;
    OnCommand(kSingleSpacing, [this, toText] {
        m_text->SetLineSpacing(Spacing::Single);
        toText();
        UpdateTools();
    });
    OnCommand(kOneAndHalfSpacing, [this, toText] {
        m_text->SetLineSpacing(Spacing::OneAndHalf);
        toText();
        UpdateTools();
    });
    OnCommand(kDoubleSpacing, [this, toText] {
        m_text->SetLineSpacing(Spacing::Double);
        toText();
        UpdateTools();
    });
    OnCommand(kAlignLeft, [this, toText] {
        m_text->SetParagraphAlignment(Qt::AlignLeft);
        toText();
        UpdateTools();
    });
    OnCommand(kAlignCentre, [this, toText] {
        m_text->SetParagraphAlignment(Qt::AlignHCenter);
        toText();
        UpdateTools();
    });
    OnCommand(kAlignRight, [this, toText] {
        m_text->SetParagraphAlignment(Qt::AlignRight);
        toText();
        UpdateTools();
    });
    OnCommand(kUndo, [this, toText] {
        m_text->undo();
        toText();
    });
    OnCommand(kCopy, [this, toText] {
        m_text->copy();
        toText();
    });
    OnCommand(kPaste, [this, toText] {
        m_text->paste();
        toText();
    });
    OnCommand(kCut, [this, toText] {
        m_text->cut();
        toText();
    });
    OnCommand(kColour, [this] { PickColour(); });
    OnCommand(kSpellNow, [this] {
        m_spelling->CheckNow(this);
        m_text->setFocus();
    });
    // The new check state is saved as 1 or 0 under "AutoSpelling", which Load reads back on the
    // next opening.
    OnCommand(kAutoSpelling, [this] {
        const bool on = IsChecked(kAutoSpelling);
        SettingsStore::WriteSettingInt(QStringLiteral("AutoSpelling"), on ? 1 : 0);
        m_spelling->SetAutomatic(on);
        m_text->setFocus();
    });
    // Ctrl+Delete, Ctrl+Return, Ctrl+Enter and Escape are bound to this empty command below, so
    // pressing them runs nothing.
    OnCommand(kNothing, [] {});
    OnCommand(kHelpCommand, [] { ShellServices::ShowHelp(QStringLiteral("hlpDiary.html")); });

    AddAccelerator(QKeySequence(Qt::CTRL | Qt::Key_B), kBold);
    AddAccelerator(QKeySequence(Qt::CTRL | Qt::Key_I), kItalic);
    AddAccelerator(QKeySequence(Qt::CTRL | Qt::Key_U), kUnderline);
    AddAccelerator(QKeySequence(Qt::CTRL | Qt::Key_L), kAlignLeft);
    AddAccelerator(QKeySequence(Qt::CTRL | Qt::Key_E), kAlignCentre);
    AddAccelerator(QKeySequence(Qt::CTRL | Qt::Key_R), kAlignRight);
    AddAccelerator(QKeySequence(Qt::CTRL | Qt::Key_Delete), kNothing);
    AddAccelerator(QKeySequence(Qt::CTRL | Qt::Key_Return), kNothing);
    AddAccelerator(QKeySequence(Qt::CTRL | Qt::Key_Enter), kNothing);
    AddAccelerator(QKeySequence(Qt::Key_Escape), kNothing);
    AddAccelerator(QKeySequence(Qt::Key_F1), kHelpCommand);
    // With no diary selected there is no shortcut text to paste; otherwise the session supplies
    // the text for key k.
    ShortcutTextPaste::Install(this, [this](int k) -> std::optional<QString> {
        if (!m_session.IsSelected()) {
            return std::nullopt;
        }
        return m_session.ShortcutText(k);
    });

    auto* fonts = Control<QComboBox>(kFontName);
    connect(fonts, &QComboBox::activated, this, [this, fonts](int) {
        m_text->SetSelectionFontFamily(fonts->currentText());
        SettingsStore::WriteSettingString(QStringLiteral("Font Name"), fonts->currentText());
        m_text->setFocus();
    });
    auto* sizes = Control<QComboBox>(kFontSize);
    connect(sizes, &QComboBox::activated, this, [this](int item) {
        // The size items run in steps of 2 from kSmallestSize, as FillFonts builds them, so item i
        // means kSmallestSize + 2 * i. With a smallest size of 8, item 3 gives 14.
        const int size = kSmallestSize + 2 * item;
        m_text->SetSelectionFontSize(size);
        SettingsStore::WriteSettingInt(QStringLiteral("Font Size"), size);
        m_text->setFocus();
    });
    connect(Control<QComboBox>(kDiaryType), &QComboBox::activated, this,
            [this](int type) { SwitchDiaryType(type); });
    // Both signals keep the toolbar in step with the cursor and the selection.
    connect(m_text, &QTextEdit::currentCharFormatChanged, this, [this] { UpdateTools(); });
    connect(m_text, &QTextEdit::cursorPositionChanged, this, [this] { UpdateTools(); });
}

void CQuillaPPDiary::BindPictures()
{
    // EntryPictures gets two size callbacks: the total length of the entry's other texts, and the
    // diary's text file size. The second returns 0 when no diary is selected.
    m_pictures = std::make_unique<EntryPictures>(
        m_text,
        [this] {
            // The entry's other texts go into the diary with this one.
            std::uint64_t size = 0;
            for (std::size_t k = 0; k < m_values.texts.size(); ++k) {
                // The shown text is skipped. Its current content is in the text box passed to
                // EntryPictures, and its stored copy may be out of date.
                if (static_cast<int>(k) != m_values.diaryType) {
                    size += static_cast<std::uint64_t>(m_values.texts[k].size());
                }
            }
            return size;
        },
        [this]() -> std::uint64_t {
            if (!m_session.IsSelected()) {
                return 0;
            }
            CDiaryDatabase db = m_session.Storage();
            return db.TextFileSize();
        });
    OnCommand(kInsertPicture, [this] { m_pictures->InsertFromFile(); });
    AddAccelerator(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), kInsertPicture);
    // Before the spelling context menu appears, EntryPictures adds its own items to it.
    connect(m_spelling.get(), &SpellingSupport::menuAboutToShow, m_pictures.get(),
            &EntryPictures::AddMenuItems);
}

void CQuillaPPDiary::FillFonts()
{
    QStringList families = app::InstalledFonts;
    // An empty installed-font list falls back to every family the font database knows.
    if (families.isEmpty()) {
        families = QFontDatabase::families();
    }
    auto* fonts = Control<QComboBox>(kFontName);
    fonts->clear();
    families.sort(Qt::CaseInsensitive);
    fonts->addItems(families);
    auto* sizes = Control<QComboBox>(kFontSize);
    sizes->clear();
    // The steps of 2 here set the item-to-size mapping used by the size combo handler,
    // ApplyDefaultFormat and UpdateTools.
    for (int size = kSmallestSize; size <= kLargestSize; size += 2) {
        sizes->addItem(QString::number(size));
    }
}

void CQuillaPPDiary::ApplyDefaultFormat()
{
    const QString family = Setting("Font Name");
    // The size is clamped to the offered range, and each colour part to 0..255, so an out-of-range
    // setting still gives a usable font and colour.
    const int size = std::clamp(SettingInt("Font Size"), kSmallestSize, kLargestSize);
    const QColor colour(std::clamp(SettingInt("Font Color Red"), 0, 255),
                        std::clamp(SettingInt("Font Color Green"), 0, 255),
                        std::clamp(SettingInt("Font Color Blue"), 0, 255));
    QFont font = m_text->document()->defaultFont();
    font.setFamily(family);
    font.setPointSize(size);
    // Setting both the document's default font and the current character format means empty text
    // and new typing both use the saved defaults.
    m_text->document()->setDefaultFont(font);
    QTextCharFormat format;
    format.setFontFamilies({family});
    format.setFontPointSize(size);
    format.setForeground(colour);
    m_text->setCurrentCharFormat(format);
    auto* fonts = Control<QComboBox>(kFontName);
    // MatchFixedString compares without regard to case, so a setting that differs only in case
    // still finds its family.
    int found = fonts->findText(family, Qt::MatchFixedString);
    if (found < 0 && !family.isEmpty()) {
        // A font the system does not list (the system draws a look-alike): still name it.
        fonts->insertItem(0, family);
        found = 0;
    }
    // An empty family that is not found leaves found at -1, and the combo then shows no selection.
    fonts->setCurrentIndex(found);
    // The size was clamped above, so this index stays in range; an odd size rounds down to the
    // item below it.
    Control<QComboBox>(kFontSize)->setCurrentIndex((size - kSmallestSize) / 2);
}

void CQuillaPPDiary::Load()
{
    CDiaryDatabase db = m_session.Storage();
    // With no diary or an unreadable configuration, a default DiaryConfig is used, and
    // ParameterList::Load is told through m_configured.
    m_configured = m_session.IsSelected() && db.ReadConfig();
    m_config = m_configured ? db.config : DiaryConfig{};

    const QDateTime when = QDateTime::fromSecsSinceEpoch(m_values.record.DateTime());
    {
        // The blocker keeps dateChanged from refilling the planner here; it is filled once, a few
        // lines below.
        const QSignalBlocker blockDate(Item(kDate));
        Control<QDateEdit>(kDate)->setDate(when.date());
    }
    Control<QTimeEdit>(kTime)->setTime(when.time());
    SetItemText(kDescription, QString::fromStdString(m_values.record.Description()));

    m_planner->Fill(when.date());
    m_parameters->Load(m_config, m_configured, m_values.record);
    const bool moodShown = m_parameters->RowOf(ParameterList::Mood) >= 0;
    // The mood picture is shown only when the parameter list has a Mood row.
    Item(kMoodPicture)->setVisible(moodShown);
    if (moodShown) {
        ShowMood(ParameterList::ValueOf(ParameterList::Mood, m_values.record));
    }

    m_spelling->LoadOptions();
    const bool automatic = SettingInt("AutoSpelling") == 1;
    SetChecked(kAutoSpelling, automatic);
    m_spelling->SetAutomatic(automatic);

    auto* types = Control<QComboBox>(kDiaryType);
    types->clear();
    // Item 0 is the plain diary text; the numbered, named diary types follow it, so combo items
    // match text indexes.
    types->addItem(QStringLiteral("Diary"));
    for (int i = 0; i < DiaryConfig::kDiaryTypeCount; ++i) {
        types->addItem(QStringLiteral("%1 - %2").arg(i + 1).arg(
            QString::fromStdString(m_config.DiaryTypeName(i))));
    }
    // The clamp keeps a draft's or a caller's value a valid index into the texts and the combo.
    m_values.diaryType = std::clamp(m_values.diaryType, 0, 5);
    types->setCurrentIndex(m_values.diaryType);
    // The default format is applied before the text is loaded. LoadText applies it again if the
    // loaded text turns out empty.
    ApplyDefaultFormat();
    LoadText(m_values.diaryType);
    m_text->setFocus();
    UpdateTools();
}

void CQuillaPPDiary::LoadText(int type)
{
    // The stored text passes through the damaged-text notice before the document is filled.
    quilla::richtext::LoadIntoDocument(
        m_notice->Review(m_values.texts[static_cast<std::size_t>(type)], type),
        *m_text->document());
    // Clearing the modified flag means merely showing a text does not mark it changed;
    // StoreCurrentText tests this flag.
    m_text->document()->setModified(false);
    if (m_text->document()->isEmpty()) {
        ApplyDefaultFormat();
    }
}

void CQuillaPPDiary::StoreCurrentText()
{
    const auto type = static_cast<std::size_t>(m_values.diaryType);
    if (!m_text->document()->isModified()) {
        return;
    }
    // An emptied document is stored as an empty string rather than the RTF of an empty document.
    m_values.texts[type] =
        m_text->document()->isEmpty() ? QString() : quilla::richtext::ToRtf(*m_text->document());
    m_values.changed[type] = true;
    // The flag is reset so a second call without new edits neither converts again nor changes
    // anything.
    m_text->document()->setModified(false);
}

void CQuillaPPDiary::SwitchDiaryType(int type)
{
    // Indexes outside 0..5, such as -1, are ignored.
    if (type < 0 || type > 5) {
        return;
    }
    // The shown text must be stored before diaryType changes, or its edits would be filed under
    // the new type or lost.
    StoreCurrentText();
    m_values.diaryType = type;
    Control<QComboBox>(kDiaryType)->setCurrentIndex(type);
    LoadText(type);
    // The document's content was replaced, so spelling marks are worked out again.
    m_spelling->Rehighlight();
    m_text->setFocus();
}

bool CQuillaPPDiary::OnKillActive()
{
    // A running recording is aborted only when the user agrees; otherwise the page stays.
    if (!m_voice->ConfirmLeaving()) {
        // Returning false keeps this page active and its text unstored.
        return false;
    }
    StoreCurrentText();
    return true;
}

QDateTime CQuillaPPDiary::ChosenMoment() const
{
    const QTime time = Control<QTimeEdit>(kTime)->time();
    // Rebuilding the time from hours, minutes and seconds drops milliseconds, so the stored moment
    // is in whole seconds.
    return QDateTime(Control<QDateEdit>(kDate)->date(),
                     QTime(time.hour(), time.minute(), time.second()));
}

bool CQuillaPPDiary::Collect()
{
    // The shown text is stored first so it is saved even when the configuration check below
    // refuses.
    StoreCurrentText();
    if (m_session.IsSelected()) {
        CDiaryDatabase db = m_session.Storage();
        // With a diary selected, an unreadable configuration refuses the save, and the sheet stays
        // open. With no diary selected, the save goes ahead.
        if (!db.ReadConfig()) {
            TitledMessage::Warn(this, QStringLiteral("Unable to save this entry due to an error in "
                                                     "the configuration file!"));
            return false;
        }
    }
    m_values.record.SetDateTime(ChosenMoment().toSecsSinceEpoch());
    // The description is cut to 29 characters before it goes into the record.
    m_values.record.SetDescription(ItemText(kDescription).left(29).toStdString());
    m_parameters->Collect(m_values.record);
    m_spelling->SaveOptions();
    return true;
}

void CQuillaPPDiary::closeEvent(QCloseEvent* event)
{
    // Spelling options are saved on close as well as in Collect, so they survive a window closed
    // without saving.
    m_spelling->SaveOptions();
    CCustomPropertyPage::closeEvent(event);
}

void CQuillaPPDiary::ShowMood(int mood)
{
    auto* picture = Control<QLabel>(kMoodPicture);
    const QPixmap face = MoodPictures::Face(mood);
    // A mood without a face clears the picture. The mood number is kept as a property so ShownMood
    // can report it.
    picture->setPixmap(face.isNull() ? QPixmap()
                                     : face.scaled(picture->size(), Qt::KeepAspectRatio,
                                                   Qt::SmoothTransformation));
    picture->setProperty("mood", mood);
}

void CQuillaPPDiary::PickColour()
{
    // The colour dialog starts on the current colour. Cancelling leaves the text and the settings
    // untouched.
    const QColor current = m_text->currentCharFormat().foreground().color();
    const std::optional<QColor> chosen = quilla::platform::ColourDialog::Choose(this, current);
    if (chosen) {
        m_text->SetSelectionColour(*chosen);
        // The chosen colour is saved as three parts, which ApplyDefaultFormat reads back as the
        // default colour.
        SettingsStore::WriteSettingInt(QStringLiteral("Font Color Red"), chosen->red());
        SettingsStore::WriteSettingInt(QStringLiteral("Font Color Green"), chosen->green());
        SettingsStore::WriteSettingInt(QStringLiteral("Font Color Blue"), chosen->blue());
    }
    m_text->setFocus();
}

void CQuillaPPDiary::UpdateTools()
{
    // Setting checks and combo items can lead back into this method; the flag stops that from
    // re-entering.
    if (m_updatingTools) {
        return;
    }
    m_updatingTools = true;
    SetChecked(kBold, m_text->SelectionIsBold());
    SetChecked(kItalic, m_text->SelectionIsItalic());
    SetChecked(kUnderline, m_text->SelectionIsUnderlined());
    SetChecked(kSuperscript, m_text->SelectionIsSuperscript());
    SetChecked(kSubscript, m_text->SelectionIsSubscript());
    const Qt::Alignment alignment = m_text->ParagraphAlignment();
    // Left is checked when neither the centre nor the right bit is set, so a paragraph with
    // default alignment shows as left.
    SetChecked(kAlignLeft, (alignment & (Qt::AlignHCenter | Qt::AlignRight)) == 0);
    SetChecked(kAlignCentre, (alignment & Qt::AlignHCenter) != 0);
    SetChecked(kAlignRight, (alignment & Qt::AlignRight) != 0);
    using Spacing = CCustomRichEdit::LineSpacing;
    // With no single spacing value, all three spacing buttons end up unchecked.
    const std::optional<Spacing> spacing = m_text->ParagraphLineSpacing();
    SetChecked(kSingleSpacing, spacing == Spacing::Single);
    SetChecked(kOneAndHalfSpacing, spacing == Spacing::OneAndHalf);
    SetChecked(kDoubleSpacing, spacing == Spacing::Double);
    auto* fonts = Control<QComboBox>(kFontName);
    auto* sizes = Control<QComboBox>(kFontSize);
    // A combo the user is working in is not overwritten.
    if (!fonts->hasFocus()) {
        const std::optional<QString> family = m_text->SelectionFontFamily();
        if (family) {
            // A family missing from the list gives index -1, which clears the combo's selection.
            fonts->setCurrentIndex(fonts->findText(*family, Qt::MatchFixedString));
        }
    }
    if (!sizes->hasFocus()) {
        const std::optional<int> size = m_text->SelectionFontSize();
        // Sizes outside the offered range leave the combo as it is; an odd size shows the item
        // below it.
        if (size && *size >= kSmallestSize && *size <= kLargestSize) {
            sizes->setCurrentIndex((*size - kSmallestSize) / 2);
        }
    }
    m_updatingTools = false;
}

bool CQuillaPPDiary::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_text->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_pressAt = static_cast<QMouseEvent*>(event)->position().toPoint();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // A left click opens an address only when press and release are less than 4 pixels
            // apart (Manhattan distance) and nothing is selected, so drags and selections do not.
            // The event is always passed on, so the text box still handles the click.
            if (mouse->button() == Qt::LeftButton &&
                (mouse->position().toPoint() - m_pressAt).manhattanLength() < 4 &&
                !m_text->textCursor().hasSelection()) {
                OpenLinkAt(mouse->position().toPoint());
            }
        }
    }
    return CCustomPropertyPage::eventFilter(watched, event);
}

void CQuillaPPDiary::OpenLinkAt(const QPoint& position)
{
    // The whole run of non-blank characters under the mouse, as link detection sees it.
    const QTextCursor at = m_text->cursorForPosition(position);
    const QString block = at.block().text();
    int start = at.positionInBlock();
    int end = start;
    while (start > 0 && !block.at(start - 1).isSpace()) {
        --start;
    }
    while (end < block.size() && !block.at(end).isSpace()) {
        ++end;
    }
    const QString address = AddressIn(block.mid(start, end - start));
    if (!address.isEmpty()) {
        quilla::platform::AddressOpener::Open(this, address);
    }
}

int CQuillaPPDiary::ShownMood() const
{
    // ShownMood reads the property that ShowMood set; it is 0 when no mood was ever shown.
    return Item(kMoodPicture)->property("mood").toInt();
}
