/*
 * Shrinks each picture shown larger than a box to fit inside it, keeping its aspect ratio, in
 * either a QTextDocument or a RichDocument, and returns how many it shrank. An empty box changes
 * nothing and gives 0.
 */
#include "entries/PictureFit.h"

#include "richtext/PictureFormat.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <vector>

using quilla::richtext::PictureFormat;

int PictureFit::FitInto(QTextDocument& document, const QSizeF& box)
{
    if (box.isEmpty()) {
        return 0;
    }
    struct Fit
    {
        int position;
        int length;
        QSizeF size;
    };
    // Fits are gathered first and applied after the walk, since merging formats while iterating
    // could split or join the fragments being walked.
    std::vector<Fit> fits;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const auto picture = PictureFormat::Read(fragment.charFormat());
            if (!picture) {
                continue;
            }
            const QSizeF shown = PictureFormat::ShownSize(*picture);
            // Only pictures too wide or too tall are scaled, e.g. 800x400 in a 400x400 box becomes
            // 400x200; smaller pictures are never enlarged.
            if (shown.width() > box.width() || shown.height() > box.height()) {
                fits.push_back({fragment.position(), fragment.length(),
                                shown.scaled(box, Qt::KeepAspectRatio)});
            }
        }
    }
    for (const Fit& fit : fits) {
        QTextCursor cursor(&document);
        cursor.setPosition(fit.position);
        cursor.setPosition(fit.position + fit.length, QTextCursor::KeepAnchor);
        // Only width and height are merged, so the picture's other format properties stay as they
        // were.
        QTextImageFormat format;
        format.setWidth(fit.size.width());
        format.setHeight(fit.size.height());
        cursor.mergeCharFormat(format);
    }
    return static_cast<int>(fits.size());
}

int PictureFit::FitInto(quilla::richtext::RichDocument& document, const QSizeF& box)
{
    if (box.isEmpty()) {
        return 0;
    }
    int fitted = 0;
    for (auto& paragraph : document.paragraphs()) {
        for (auto& run : paragraph.runs) {
            if (!run.picture) {
                continue;
            }
            const QSizeF shown = PictureFormat::ShownSize(*run.picture);
            if (shown.width() > box.width() || shown.height() > box.height()) {
                // Here the new size is written straight into the run's picture, with no cursor
                // needed.
                run.picture->shown = shown.scaled(box, Qt::KeepAspectRatio);
                ++fitted;
            }
        }
    }
    return fitted;
}
