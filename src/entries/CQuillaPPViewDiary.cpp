/*
 * Shows one entry read-only in the viewer. ShowEntry fills the date line, the text selector, the
 * mood face, the parameter list and the main text. ChooseText later re-reads the entry at the
 * stored position to show another of its texts, or shows the voice button. m_position holds the
 * entry shown and is -1 after Clear; ChooseText reads no text while it is -1. Every text passes
 * through the damaged-text notice, picture fitting and search marking in ShowText, and links in
 * the text open through the event filter.
 */
#include "entries/CQuillaPPViewDiary.h"

#include "controls/CCustomListCtrl.h"
#include "controls/CCustomRichEdit.h"
#include "dialogkit/BusyCursor.h"
#include "dialogkit/ModalRunner.h"
#include "entries/CQuillaDlgDiaryCalculator.h"
#include "entries/DamagedTextNotice.h"
#include "entries/EntryRows.h"
#include "entries/MoodPictures.h"
#include "entries/ParameterTexts.h"
#include "entries/PictureFit.h"
#include "entries/ViewerVoicePlayback.h"
#include "platform/AddressOpener.h"
#include "richtext/QtDocumentBridge.h"
#include "richtext/RichText.h"
#include "session/DiarySession.h"
#include "storage/CDiaryDatabase.h"

#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QTextDocument>
#include <array>

namespace {

constexpr std::array<int, 2> kDefaultWidths = {96, 64};

} // namespace

CQuillaPPViewDiary::CQuillaPPViewDiary(DiarySession& session, QWidget* parent)
    : CCustomPropertyPage(IDD, SkinBackground::kBackAll, parent), m_session(session)
{
    setWindowTitle(QStringLiteral("Diary Text and Basic Parameters"));
    m_params = CCustomListCtrl::CreateIn(Item(kParameters));
    m_params->setAccessibleName(QStringLiteral("Basic parameters"));
    m_params->InsertColumn(0, QStringLiteral("Description"), kDefaultWidths[0]);
    m_params->InsertColumn(1, QStringLiteral("Value"), kDefaultWidths[1], Qt::AlignRight);
    m_params->SetFullRowSelect(true);
    m_params->SetSingleSelection(true);
    m_params->SetLabelEditing(false);
    {
        BusyCursor wait;
        // The busy cursor covers only reading the stored widths; the destructor saves them back.
        m_params->PersistColumnWidths(QLatin1String(kListKey), kDefaultWidths);
    }
    m_text = Control<CCustomRichEdit>(kText);
    m_text->setReadOnly(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard |
                                    Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The filter goes on the viewport, which receives the mouse events, so clicks on links reach
    // eventFilter.
    m_text->viewport()->installEventFilter(this);
    m_notice = new DamagedTextNotice(m_text, false);
    Item(kMood)->setAccessibleName(QStringLiteral("Mood"));
    auto* noVoice = Control<QLabel>(kNoVoicePicture);
    noVoice->setAccessibleName(QStringLiteral("No voice clip chosen"));
    noVoice->setAlignment(Qt::AlignCenter);
    noVoice->setPixmap(style()->standardIcon(QStyle::SP_MediaVolumeMuted).pixmap(24, 24));
    Control<QLabel>(kMood)->setAlignment(Qt::AlignCenter);

    connect(TypeSelector(), &QComboBox::activated, this, [this](int item) { ChooseText(item); });
    m_voice = new ViewerVoicePlayback(*this, kPlayVoice, m_session);
    Item(kPlayVoice)->setAccessibleName(QStringLiteral("Play Voice"));
    OnCommand(kPlayVoice, [this] { m_voice->Play(m_position); });
    OnCommand(kCalculator, [this] {
        CQuillaDlgDiaryCalculator calculator(m_session, this);
        if (calculator.Opened()) {
            ModalRunner::Exec(calculator);
        }
    });
    // Starting cleared sets m_position to -1 and disables the selector and the play button until
    // an entry is shown.
    Clear();
}

CQuillaPPViewDiary::~CQuillaPPViewDiary()
{
    m_params->SaveColumnWidths();
}

QComboBox* CQuillaPPViewDiary::TypeSelector() const
{
    return Control<QComboBox>(kType);
}

void CQuillaPPViewDiary::ShowEntry(std::int32_t position, const EntryRecord& record,
                                   const QString& mainText, const DiaryConfig& config,
                                   const QString& found)
{
    m_found = found;
    SetItemText(kDateTime, EntryRows::DateText(record.DateTime()) + QStringLiteral(", at ") +
                               EntryRows::TimeText(record.DateTime()));

    QComboBox* types = TypeSelector();
    types->clear();
    const QString description = QString::fromStdString(record.Description());
    // The item order is fixed: 0 is the main text under the description, then comes one item per
    // diary type, then "Voice" last when the entry has a clip. ChooseText and kVoiceItem rely on
    // these indexes.
    types->addItem(description.isEmpty() ? QStringLiteral("n/a") : description);
    for (int i = 0; i < DiaryConfig::kDiaryTypeCount; ++i) {
        types->addItem(QStringLiteral("%1 - %2").arg(i + 1).arg(
            QString::fromStdString(config.DiaryTypeName(i))));
    }
    if (record.HasVoice()) {
        types->addItem(QStringLiteral("Voice"));
    }
    types->setCurrentIndex(0);
    types->setEnabled(true);
    // Playback of a previous entry stops and the no-voice picture returns, since the selector
    // starts on the main text.
    m_voice->Stop();
    ShowVoiceButton(false);
    Item(kPlayVoice)->setEnabled(record.HasVoice());
    ShowText(mainText, 0);

    Control<QLabel>(kMood)->setPixmap(MoodPictures::Face(record.Get(EntryRecord::kMood)));

    // Repainting is held off while the rows are rebuilt, then forced once.
    m_params->setUpdatesEnabled(false);
    m_params->DeleteAllRows();
    for (const ParameterTexts::Item& item : ParameterTexts::Enabled(config, record)) {
        const int row = m_params->InsertRow(m_params->GetRowCount(), item.title);
        m_params->SetCellText(row, 1, ParameterTexts::ViewerValue(item));
    }
    m_params->setUpdatesEnabled(true);
    m_params->update();
    // ChooseText reads texts from this position, so it is set only once the new entry is fully
    // shown.
    m_position = position;
}

void CQuillaPPViewDiary::ChooseText(int item)
{
    QComboBox* types = TypeSelector();
    if (item < 0 || item >= types->count()) {
        return;
    }
    types->setCurrentIndex(item);
    // The voice item has no text. It only swaps the no-voice picture for the play button and
    // leaves the previous text in view.
    if (item == kVoiceItem) {
        ShowVoiceButton(true);
        return;
    }
    ShowVoiceButton(false);
    if (m_position < 0 || !m_session.IsSelected()) {
        return;
    }
    // A local database object is pointed at the shown entry, so the session's own object keeps its
    // current index. When the read fails, the text in view stays.
    CDiaryDatabase db = m_session.Storage();
    db.current_index = m_position;
    if (db.ReadEntry(true)) {
        ShowText(QString::fromStdString(db.EntryText(item)), item);
    }
}

int CQuillaPPViewDiary::ChosenText() const
{
    // Without a shown entry this is -1, whatever the selector holds.
    return m_position < 0 ? -1 : TypeSelector()->currentIndex();
}

void CQuillaPPViewDiary::ShowVoiceButton(bool voice)
{
    Item(kNoVoicePicture)->setVisible(!voice);
    Item(kPlayVoice)->setVisible(voice);
}

void CQuillaPPViewDiary::ShowText(const QString& stored, int which)
{
    // Never junk as if it were text: of a damaged text only what can still be read.
    const QString shown = m_notice->Review(stored, which);
    // Fitted before it is shown, so that large photos are decoded at the size they get.
    quilla::richtext::RichDocument rich = quilla::richtext::ReadRichText(shown);
    PictureFit::FitInto(rich, PictureBox());
    quilla::richtext::QtDocumentBridge::fill(*m_text->document(), rich);
    Mark();
}

QSizeF CQuillaPPViewDiary::PictureBox() const
{
    // As wide as the text at most, so that no picture needs scrolling sideways.
    const qreal width = m_text->contentsRect().width() -
                        m_text->style()->pixelMetric(QStyle::PM_ScrollBarExtent) -
                        2 * m_text->document()->documentMargin() - 4;
    // Example: a 600-pixel text with a 16-pixel scroll bar and a 4-pixel document margin gives 600
    // - 16 - 8 - 4 = 572. The width never drops below 32, and the height is practically unlimited,
    // so only the width constrains pictures.
    return QSizeF(std::max<qreal>(width, 32), 1e6);
}

void CQuillaPPViewDiary::ShowBanner(const QStringList& lines)
{
    Clear();
    // Clearing first leaves no entry position, so ChooseText and ChosenText treat the banner as no
    // entry.
    m_text->setPlainText(lines.join(QLatin1Char('\n')));
}

void CQuillaPPViewDiary::Clear()
{
    m_position = -1;
    m_found.clear();
    SetItemText(kDateTime, QString());
    TypeSelector()->clear();
    TypeSelector()->setEnabled(false);
    Control<QLabel>(kMood)->clear();
    m_params->DeleteAllRows();
    // The notice is withdrawn and the marks dropped, so nothing of the previous entry stays over
    // the empty text.
    m_notice->Withdraw();
    m_text->clear();
    m_text->setExtraSelections({});
    m_voice->Stop();
    ShowVoiceButton(false);
    Item(kPlayVoice)->setEnabled(false);
}

QString CQuillaPPViewDiary::PlainText() const
{
    return m_text->toPlainText();
}

int CQuillaPPViewDiary::MarkedCount() const
{
    return static_cast<int>(m_text->extraSelections().size());
}

void CQuillaPPViewDiary::Mark()
{
    QList<QTextEdit::ExtraSelection> marks;
    if (!m_found.isEmpty()) {
        QTextDocument* document = m_text->document();
        // The first search starts at the beginning of the document, and each later one starts
        // where the previous match ends, so every occurrence is marked once. An empty search word
        // leaves no marks and clears the old ones.
        QTextCursor at = document->find(m_found, 0);
        while (!at.isNull()) {
            QTextEdit::ExtraSelection mark;
            mark.cursor = at;
            mark.format.setBackground(palette().color(QPalette::Highlight));
            mark.format.setForeground(palette().color(QPalette::HighlightedText));
            marks << mark;
            at = document->find(m_found, at);
        }
    }
    m_text->setExtraSelections(marks);
}

// A link in the text opens with the system's handler, as far as the opener allows it.
bool CQuillaPPViewDiary::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left-button release over a link is consumed. Presses and all other events go on to
    // the base, so text can still be selected.
    if (watched == m_text->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QString anchor = m_text->anchorAt(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && !anchor.isEmpty()) {
            quilla::platform::AddressOpener::Open(this, anchor);
            return true;
        }
    }
    return CCustomPropertyPage::eventFilter(watched, event);
}
