#pragma once
// The base of the program's dialogs and the pieces they share: the title panel at the top with the
// software code, the bar of buttons at the bottom, and their sizes.
//
// Every dialog is created once and shown again and again. A real showing starts afresh (FormShow
// loads what the dialog shows); a showing that is only the desktop restoring a minimised window
// keeps what the user entered. The language can change while a dialog exists: Set_Lang takes
// the texts again, and the main window calls it on every dialog through this base. Enter on a
// focused button presses it in every dialog, whether or not the button is a default one.
//
// A dialog exists from the program's start but builds what only its showing needs (its controls,
// tables, views) at its first showing: Build_Contents runs once, just before the dialog first
// becomes visible, or earlier through Ensure_Built for whoever needs the controls before then.
// Set_Lang on a dialog not built yet takes only the window's title; building takes every text
// as it is then.

#include "common/UWidgets.h"

#include <QDialog>
#include <QSize>

inline constexpr int Title_Height = 69;      // the title panel
inline constexpr int Button_Bar_Height = 40; // the bar of buttons
inline constexpr QSize Button_Size(110, 28); // a button of the bar, and the program's other buttons
inline constexpr int Bar_Button_Top = 6;     // inside the bar
inline constexpr int Bar_Button_Step = 118;  // from a bar button's left edge to the next one's

class TFDialog : public QDialog {
    Q_OBJECT
public:
    // Takes the texts of the table as they are now: at creation and after a language change.
    virtual void Set_Lang() = 0;
    // Starts a showing afresh.
    virtual void FormShow() = 0;

    // Builds the dialog's contents now if they are not built yet, and gives them their texts.
    void Ensure_Built();
    // Whether the contents are built (Set_Lang texts only what exists).
    bool Built() const { return Contents_Built; }

    // Builds the contents before the first showing.
    void setVisible(bool visible) override;

protected:
    // name: the dialog's class name, which becomes its objectName.
    TFDialog(const char* name, QWidget* parent, Qt::WindowFlags flags = {});

    // Makes what the dialog needs only when shown; runs once, before Set_Lang. A dialog that
    // builds everything when created leaves it empty.
    virtual void Build_Contents() {}

    // Runs FormShow on a real showing only, once the dialog is placed.
    void showEvent(QShowEvent* event) override;
    // Enter on the focused button presses it (Press_Focused_Button); other keys as in QDialog.
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool Contents_Built = false;
};

// The title panel P_Title at the top of a dialog, width wide and Title_Height high: L_SW_Code at
// (16, 8) with the software code, L_SW_Desc at (16, 42).
struct Title_Panel {
    QWidget* Panel = nullptr;
    QLabel* L_SW_Code = nullptr;
    QLabel* L_SW_Desc = nullptr;
};
Title_Panel Make_Title_Panel(QWidget* parent, int width);

// The bar of buttons P_Button, Button_Bar_Height high: placed by a layout, or across the bottom of
// a dialog without one (Place_Button_Bar).
QWidget* Make_Button_Bar(QWidget* parent);

// Puts bar across the bottom of its dialog as the dialog is sized now.
void Place_Button_Bar(QWidget* bar);

// A button of the bar at left, Button_Size, showing a standard picture.
QPushButton* Make_Bar_Button(QWidget* bar, const char* name, int left,
                             QStyle::StandardPixmap picture);
