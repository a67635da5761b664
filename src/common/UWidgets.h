#pragma once
// Pieces every window is made of: the window's look, labels, picture buttons, and the real message
// boxes, file dialogs and desktop link opener. The pieces of the dialogs alone are in UDialog.h.

#include "common/File_Chooser.h"
#include "common/Message_Box.h"
#include "common/Url_Opener.h"

#include <QColor>
#include <QIcon>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QStyle>
#include <functional>

class QAbstractButton;
class QFontMetrics;
class QKeyEvent;
class QLineEdit;
class QWidget;

inline const QColor Window_Colour(248, 247, 237);
inline const QColor Title_Grey(128, 128, 128);
// Small notes beside the controls: one that only informs, and one that warns (a field not yet
// complete, a choice that departs from a standard). Notes never block anything.
inline const QColor Note_Colour(96, 96, 96);
inline const QColor Warning_Note_Colour(200, 80, 0);

// Background colour and the Verdana 8 pt face of every window.
void Prepare_Window(QWidget* window);

// The program's standard pictures: the toolkit's own built-in set, drawn the same on every
// desktop and platform. Each is made once per process, at its first drawing, and shared by
// every button and window that shows it; the desktop's icon theme is never searched for them (a
// search tries every folder of the theme, for every name and its fallbacks).
QIcon Standard_Icon(QStyle::StandardPixmap picture);

// A push button with objectName name at geometry, showing a standard picture (Standard_Icon). It is
// never a default button by itself (autoDefault is off).
QPushButton* Make_Button(QWidget* parent, const char* name, const QRect& geometry,
                         QStyle::StandardPixmap picture = QStyle::SP_CustomBase);

// Return, or Enter of the keypad, without Shift, Ctrl or Alt: the key that presses what has the
// focus.
bool Is_Enter_Key(const QKeyEvent& event);

// Enter or Return, as it reaches window, on a push button of window that has the focus presses
// that button, as Space does. True when the key pressed a button; the event is then accepted.
bool Press_Focused_Button(QWidget* window, QKeyEvent* event);

// A plain label with objectName name at (left, top), sized to its text whenever it changes.
QLabel* Make_Label(QWidget* parent, const char* name, int left, int top);

// Sets a label's text and fits its size to it (labels of fixed-geometry windows grow with text).
void Set_Label_Text(QLabel* label, const QString& text);

// The same for a label with room for max_width pixels: a longer text ends in "…" (never cut
// mid-letter) and the label's hint shows it whole.
void Set_Label_Text(QLabel* label, const QString& text, int max_width);

// Sets a button's caption and hint. A caption wider than the button ends in "…" (never cut
// mid-letter) and the hint then begins with the whole caption.
void Set_Button_Text(QAbstractButton* button, const QString& text, const QString& hint = QString());

// text, ending in "…" where it is wider than width pixels in metrics.
QString Fit_Text(const QFontMetrics& metrics, const QString& text, int width);

// The real boxes: QMessageBox with the icons and buttons of each kind, titled with the
// software code. Their texts are shown as written, never read as markup.
class Qt_Message_Box : public Message_Box {
public:
    explicit Qt_Message_Box(QWidget* parent = nullptr) : Parent(parent) {}
    void Error(const QString& text) override;
    void Warning(const QString& text) override;
    void Information(const QString& text) override;
    bool Ask_Yes_No(const QString& text) override;
    Answer Ask_Yes_No_Cancel(const QString& text) override;

private:
    QWidget* Parent;
};

class Desktop_Url_Opener : public Url_Opener {
public:
    void Open(const QString& url) override;
};

// The desktop's file dialogs, titled as asked, offering the files of the filter.
class Qt_File_Chooser : public File_Chooser {
public:
    explicit Qt_File_Chooser(QWidget* parent = nullptr) : Parent(parent) {}
    QString Save_File(const QString& title, const QString& proposed,
                      const QString& filter) override;
    QString Open_File(const QString& title, const QString& folder, const QString& filter) override;

private:
    QWidget* Parent;
};

// A label that reports a click, for the maker's address and similar links.
class Click_Label : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void Clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The octet fields of dotted addresses. The "." key never enters a field: it moves the focus to
// the next field of the chain, when that one can take it, with its text selected so that typing
// replaces it. In the last field the "." only vanishes. Other keys pass unchanged.
class Octet_Chain : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void Append(QLineEdit* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QLineEdit*> Fields;
};
