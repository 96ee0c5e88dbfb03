// Labels that size themselves to their text.
#pragma once

#include <QFont>
#include <QLabel>
#include <QString>
#include <QTextLayout>

/// A label that sizes itself to its text, as a form's labels do, and paints the very layout
/// it measured: a new text is shaped once, not once for the size and again for every paint.
/// It paints that layout itself only where the result is QLabel's own to the pixel: plain,
/// enabled, unframed text on one line, left to right, without decorations, aligned left,
/// under the Fusion style. In any other state QLabel paints it.
///
/// Selectable text costs a label a text document to lay out and draw on every change. A
/// label given its interaction flags as textInteractionFlagsOnEnter takes them only when
/// the pointer first enters it (a press, a drag and a right-click all come after that), and
/// not before it has been painted: a pointer resting on it as its window opens does not delay
/// the window's first paint. Its text stays on the same pixels either way.
///
/// Assistive technology reads the label through a text interface, so its text can be read and
/// selected as a sighted user can; a label given an accessible caption (the row caption of a
/// result) is named by the caption and its text together.
///
/// A label given the captions of its menu (SetMenuCaptions) offers its own menu to copy its
/// text and to select it; others offer QLabel's (over links only).
class TLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(Qt::TextInteractionFlags textInteractionFlagsOnEnter READ textInteractionFlagsOnEnter
                   WRITE setTextInteractionFlagsOnEnter)
    Q_PROPERTY(QString accessibleCaption READ accessibleCaption WRITE setAccessibleCaption)

public:
    explicit TLabel(QWidget* Parent = nullptr, Qt::WindowFlags Flags = {});
    explicit TLabel(const QString& Text, QWidget* Parent = nullptr, Qt::WindowFlags Flags = {});

    /// The caption a screen reader reads before the text: the accessible name is the caption,
    /// a space and the text (the text alone while there is no caption, or no text). An
    /// accessibleName set on the label overrides both.
    QString accessibleCaption() const { return FAccessibleCaption; }
    void setAccessibleCaption(const QString& Caption);

    /// The interaction flags the label takes when the pointer first enters it.
    Qt::TextInteractionFlags textInteractionFlagsOnEnter() const { return FFlagsOnEnter; }
    void setTextInteractionFlagsOnEnter(Qt::TextInteractionFlags Flags) { FFlagsOnEnter = Flags; }
    /// Takes those flags now, as if the pointer had entered (a menu that selects needs them).
    void TakeFlagsOnEnter();

    /// The captions of the label's own menu, in the program's language. A right-click or the
    /// menu key then opens a menu of two items: Copy puts the selected text on the clipboard,
    /// or the whole text when nothing is selected (Ctrl+C, shown as its shortcut, does the
    /// same); SelectAll selects the whole text. Object names "edit-copy" and "select-all".
    void SetMenuCaptions(const QString& Copy, const QString& SelectAll);

    /// Sets Text as the label's text and sizes the label to it; assistive technology learns of
    /// the change of name and text.
    void SetCaption(const QString& Text);
    /// Sizes the label to its text: to QLabel::sizeHint, measured with one layout.
    void FitToText();

    /// Whether the label paints its own layout in its current state; QLabel paints it
    /// otherwise.
    bool PaintsOwnLayout() const;

    /// Where the character at Offset of the text lies, in the label's coordinates: its extent
    /// along the line, the label's contents in height. Empty outside the text.
    QRect CharacterRect(int Offset);
    /// The offset of the character of the text at Point (label coordinates), or -1 where
    /// there is none.
    int OffsetAt(QPoint Point);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;

private:
    /// The one-line layout of the current text in the current font, made when they change.
    const QTextLayout& Layout();

    QTextLayout FLayout;
    QString FLaidOutText;
    QFont FLaidOutFont;
    bool FLaidOut = false;
    bool FWatchesFonts = false;
    Qt::TextInteractionFlags FFlagsOnEnter = Qt::NoTextInteraction;
    QString FAccessibleCaption;
    QString FCopyCaption, FSelectAllCaption;
    bool FPainted = false;
    bool FEnteredBeforePaint = false;
};
