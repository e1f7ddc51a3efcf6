#pragma once

// The rich-text editor of the diary text page, with the formatting actions of its tool
// buttons. Each action works on the selection, or on the typing format when nothing is
// selected.

#include <QTextCharFormat>
#include <QTextEdit>
#include <functional>
#include <optional>

class CCustomRichEdit : public QTextEdit
{
    Q_OBJECT
public:
    enum class LineSpacing { Single, OneAndHalf, Double };

    explicit CCustomRichEdit(QWidget* parent = nullptr);

    // Bold, italic, underline: a selection that has the effect throughout loses it; one that
    // has it partly or not at all gets it throughout.
    void ToggleBold();
    void ToggleItalic();
    void ToggleUnderline();
    bool SelectionIsBold() const;
    bool SelectionIsItalic() const;
    bool SelectionIsUnderlined() const;

    // Superscript and subscript exclude each other; each turns on unless the whole selection
    // has it already.
    void ToggleSuperscript();
    void ToggleSubscript();
    bool SelectionIsSuperscript() const;
    bool SelectionIsSubscript() const;

    void SetSelectionColour(const QColor& colour);
    void SetSelectionFontFamily(const QString& family);
    void SetSelectionFontSize(int points);
    // The selection's font family and size; nothing when they vary within it.
    std::optional<QString> SelectionFontFamily() const;
    std::optional<int> SelectionFontSize() const;

    // Paragraph formats apply to every paragraph the selection touches.
    void SetParagraphAlignment(Qt::Alignment alignment);
    Qt::Alignment ParagraphAlignment() const;
    // Line spacing, with no space after paragraphs.
    void SetLineSpacing(LineSpacing spacing);
    std::optional<LineSpacing> ParagraphLineSpacing() const;

    // Takes pasted or dropped data that offers pictures; returns whether it took it.
    using PictureHandler = std::function<bool(const QMimeData& source)>;
    void SetPictureHandler(PictureHandler handler) { m_pictureHandler = std::move(handler); }
    // Rich text pasted or dropped is first read into a document of its own; this check may
    // refuse it (telling the user why) before it is inserted.
    using PasteCheck = std::function<bool(const QTextDocument& pasted)>;
    void SetPasteCheck(PasteCheck check) { m_pasteCheck = std::move(check); }
    // The rich text to paste: ours, or RTF with pictures from another program.
    static std::optional<QString> RichTextOf(const QMimeData& source);
    // Image data, or local files with a picture's extension.
    static bool OffersPictures(const QMimeData& source);
    static QStringList LocalPictureFiles(const QMimeData& source);
    // A picture's format without what makes it a picture: the format for text typed beside it.
    static QTextCharFormat TextFormatOf(const QTextCharFormat& format);
    // The selection as rich text of our own type, pictures included.
    static constexpr const char* kRichTextType = "application/x-quilla-rtf";

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    template <class Test> bool WholeSelection(Test test) const;
    void Merge(const QTextCharFormat& format);

    PictureHandler m_pictureHandler;
    PasteCheck m_pasteCheck;
};
