#pragma once

// The skinned window: built from its numbered dialog template, painted with the skin's
// background picture (tiled, or its top-left part) and optionally a raised frame. Handlers are
// bound to control and command ids, so a window reads as its template plus its handlers.

#include "controls/DialogUnits.h"
#include "controls/SkinBackground.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <functional>

class CCustomDialog : public QDialog
{
    Q_OBJECT
public:
    enum { kIdOK = 1, kIdCancel = 2 };

    // templateId 0 builds no controls. backgroundKind: SkinBackground::kBackAll (302),
    // kBackLarge (303), kBackMain (304); anything else paints no picture.
    explicit CCustomDialog(int templateId, int backgroundKind = SkinBackground::kBackAll,
                           QWidget* parent = nullptr, bool frame = false);

    int TemplateId() const { return m_templateId; }
    const DialogUnits& Units() const { return m_units; }
    const SkinBackground& Background() const { return m_background; }
    bool HasFrame() const { return m_frame; }
    void SetBackground(int backgroundKind, bool frame);

    // The control with that id, or nullptr.
    QWidget* Item(int id) const;
    template <class T> T* Control(int id) const { return dynamic_cast<T*>(Item(id)); }

    // Binds the handler of a command: a click of the button with that id, an accelerator, or
    // Command(id). Without a handler, 1 runs OnOK and 2 runs OnCancel.
    void OnCommand(int id, std::function<void()> handler);
    // Runs the command; false when nothing handles it.
    bool Command(int id);
    // A key that runs a command while the window or one of its controls has the focus; not
    // while the command's own button is disabled, which a click could not press either.
    void AddAccelerator(const QKeySequence& keys, int commandId);

    QString ItemText(int id) const;
    void SetItemText(int id, const QString& text);
    bool IsChecked(int id) const;
    void SetChecked(int id, bool checked);
    // Checks checkId and clears every other button from firstId to lastId; a checkId outside
    // the range clears them all.
    void CheckRadioButton(int firstId, int lastId, int checkId);
    // The first checked button from firstId to lastId, or 0.
    int CheckedRadioButton(int firstId, int lastId) const;

    // Makes this window a child of host (module pages, property pages): it then draws inside
    // host and leaves Escape and Enter to it.
    void EmbedIn(QWidget* host);
    bool IsEmbedded() const { return m_embedded; }

    // Closes a modal window with a result.
    void EndDialog(int result) { QDialog::done(result); }

public slots:
    void reject() override;

protected:
    virtual void OnOK();
    virtual void OnCancel();
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int m_templateId;
    SkinBackground m_background;
    bool m_frame;
    bool m_embedded = false;
    DialogUnits m_units;
    QHash<int, QPointer<QWidget>> m_items;
    QHash<int, std::function<void()>> m_handlers;
};
