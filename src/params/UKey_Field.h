#pragma once
// A LoRaWAN key field of the parameter window (JoinEUI, device address, the three keys): a line
// edit that takes typed hexadecimal digits only, in upper case, cleans what is pasted or dropped
// into it the way network consoles show keys, fills itself with random bytes on "Generate" (a
// picture inside the field and the context menu) and copies its bytes in the forms devices and
// servers ask for. Beside it, a small label counts the bytes its hexadecimal digits make against
// those it needs, in a warning colour until it holds exactly those digits; its hint shows the same
// count and both byte orders. None of it blocks OK.

#include "params/Par_Gen_Help.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <array>
#include <optional>

class Message_Box;
class QAction;
class QMenu;
class Text_Table;

class Key_Field : public QLineEdit {
    Q_OBJECT

public:
    // A field named name (its objectName) in parent, which must not be null: it holds the count
    // label too. At most twice kind's bytes of digits can be typed. The count label,
    // L_<name without "E_">_Count, stands in the label column under the field's caption wherever
    // the field moves. texts must outlive the field; Set_Lang re-reads them. A refused paste or
    // drop is said in an error box of messages. The actions are the field's children "Generate"
    // and "Copy_Hex_MSB_First", "Copy_Hex_LSB_First", "Copy_C_Array_MSB_First",
    // "Copy_C_Array_LSB_First".
    Key_Field(QWidget* parent, const char* name, Key_Kind kind, const Text_Table& texts,
              Message_Box& messages);

    Key_Kind Kind() const { return Field_Kind; }

    // Shows a text as loaded from the file: the limit holds back typing only, so a longer text is
    // shown whole (and can only be shortened) instead of being cut.
    void Set_Key_Text(const QString& text);

    // Re-reads the texts: the actions' captions and hints, the count and the field's hint.
    void Set_Lang();

    // True when the field holds exactly the digits its bytes need.
    bool Is_Complete() const;

    // Puts pasted text in place of the selection, cleaned; refuses it with a message when it holds
    // a character that is not hexadecimal or would make the field longer than it takes. Undo
    // takes a paste back.
    void Paste_Text(const QString& pasted);

    // Fills the field with random bytes from the operating system's cryptographic source; undo
    // gives the previous text back. Saved only with OK, as every other field.
    void Generate();

    // The field's bytes in form, as the device image takes them (padded on the left); empty for a
    // text longer than the field, which the image refuses. Copy_As puts them on the clipboard.
    QString Copy_Text(Key_Copy_Form form) const;
    void Copy_As(Key_Copy_Form form) const;

    // The context menu: the standard editing entries (its paste cleaned as above), "Generate" and
    // the "Copy as" entries. The caller owns it. A right click, Shift+F10 and the menu key open
    // it.
    QMenu* Make_Context_Menu();

    // The count label is shown and hidden with the field.
    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // The digits of pasted text that replaces replaced characters of the field; nothing, after
    // reporting why, when the paste is refused.
    std::optional<QString> Cleaned(const QString& pasted, qsizetype replaced);
    void Show_Fill();

    Key_Kind Field_Kind;
    const Text_Table& Texts;
    Message_Box& Messages;
    int Digit_Limit;
    QPointer<QLabel> Count;
    QAction* Act_Generate = nullptr;
    std::array<QAction*, 4> Act_Copy{}; // in the order of Key_Copy_Form
};
