/*
 * Builds the commissioning window and moves one sheet between its file and the controls. The
 * constructor makes one caption and one control for each entry of Commissioning_Fields, appended
 * in that order, so index k of Captions and Controls always names the same field as index k of the
 * table. Edit reads the sheet into Loaded before showing anything, FormShow copies it into the
 * controls, and OK reads them back through the same member pointers and writes the file. The
 * DevEUI field is cleaned on each user edit, and its count label is recoloured on every change.
 */
#include "manage/UCommissioning.h"

#include "common/Message_Box.h"
#include "common/UWidgets.h"
#include "manage/Commissioning_Texts.h"
#include "params/Par_Gen_Help.h"
#include "state/AppState.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

constexpr int Client_Width = 560;
constexpr int Label_X = 16;
constexpr int Field_X = 190;
constexpr int Field_Width = Client_Width - Field_X - 16;
constexpr int Field_Height = 22;
constexpr int First_Row = 82;
constexpr int Row_Step = 30;
constexpr int Count_Room = 18; // the DevEUI's byte count, under its caption
constexpr int Notes_Height = 90;
// Room for the notes as the field at index 5: Row_Top(5) is 82 + 150 + 18 = 250, its bottom 340,
// then 12 pixels of gap above the button bar.
constexpr int Client_Height =
    First_Row + Count_Room + 5 * Row_Step + Notes_Height + 12 + Button_Bar_Height;
constexpr int Count_Pixel_Size = 9;
// Room for a DevEUI pasted with separators ("70:B3:D5:..." or a C array) before it is cleaned.
constexpr int DevEUI_Paste_Room = 80;

// Where the row of field k starts: the DevEUI's count takes a line of its own under it.
int Row_Top(qsizetype k)
{
    // Rows after the first move down by Count_Room, the gap where the DevEUI count sits, so the
    // layout expects the DevEUI at index 0: Row_Top(0) is 82 and Row_Top(1) is 82 + 30 + 18 = 130.
    return First_Row + static_cast<int>(k) * Row_Step + (k > 0 ? Count_Room : 0);
}

} // namespace

TFCommissioning::TFCommissioning(const Program_Texts& texts, const Edges& edges, QWidget* parent)
    : TFDialog("TFCommissioning", parent), Texts_Used(texts), Edge(edges)
{
    setFixedSize(Client_Width, Client_Height);
    L_SW_Desc = Make_Title_Panel(this, Client_Width).L_SW_Desc;

    const QList<Commissioning_Field>& fields = Commissioning_Fields();
    for (qsizetype k = 0; k < fields.size(); ++k) {
        const QString element = QString::fromLatin1(fields[k].Element);
        // The 3 pixels bring the caption's text level with the text inside its field.
        Captions << Make_Label(this, ("L_" + element).toLatin1().constData(), Label_X,
                               Row_Top(k) + 3);
        // The notes field is found by comparing member pointers, so it is the only field that gets
        // a multi-line editor.
        if (fields[k].Text == &Commissioning_Sheet::Notes) {
            M_Notes = new QPlainTextEdit(this);
            M_Notes->setObjectName(QStringLiteral("M_Notes"));
            M_Notes->setGeometry(Field_X, Row_Top(k), Field_Width, Notes_Height);
            M_Notes->setTabChangesFocus(true); // Tab leaves the notes, as it leaves every field
            Controls << M_Notes;
            continue;
        }
        auto* edit = new QLineEdit(this);
        edit->setObjectName("E_" + element);
        edit->setGeometry(Field_X, Row_Top(k), Field_Width, Field_Height);
        edit->setMaxLength(fields[k].Max_Length);
        Controls << edit;
        // E_DevEUI is only set here, and the code below uses it without a check, so the table must
        // hold a DevEUI entry.
        if (fields[k].Text == &Commissioning_Sheet::DevEUI)
            E_DevEUI = edit;
    }

    // The DevEUI: digits in upper case, what is pasted cleaned as a key field cleans it (blanks,
    // colons, dashes, "0x", a C array); the count under it says how many bytes it holds.
    E_DevEUI->setMaxLength(DevEUI_Paste_Room);
    // Placed just under the DevEUI field, 22 pixels below its top, inside the Count_Room gap.
    L_DevEUI_Count = Make_Label(this, "L_DevEUI_Count", Label_X, E_DevEUI->y() + Field_Height);
    QFont small = L_DevEUI_Count->font();
    small.setPixelSize(Count_Pixel_Size);
    L_DevEUI_Count->setFont(small);
    // textEdited fires only for user input, not for setText, so replacing the text here does not
    // call this handler again.
    connect(E_DevEUI, &QLineEdit::textEdited, this, [this](const QString& text) {
        const Key_Paste cleaned = Clean_Key_Paste(text);
        // The text is replaced only when cleaning changes it, so ordinary typing keeps its cursor.
        // The cursor keeps its distance from the end: in "70:B3" with the cursor at 2, from_end is
        // 3 and the cleaned "70B3" puts it at 1.
        if (cleaned.Accepted && cleaned.Digits != text) {
            const int from_end = static_cast<int>(text.size()) - E_DevEUI->cursorPosition();
            E_DevEUI->setText(cleaned.Digits);
            E_DevEUI->setCursorPosition(
                qMax(0, static_cast<int>(cleaned.Digits.size()) - from_end));
        }
    });
    // textChanged also fires for setText, so the count follows a sheet loaded by Show_Sheet as
    // well as typing.
    connect(E_DevEUI, &QLineEdit::textChanged, this, &TFCommissioning::Show_DevEUI_Count);

    QWidget* buttons = Make_Button_Bar(this);
    Place_Button_Bar(buttons);
    // OK and Cancel sit at the right edge, 16 pixels apart and 16 pixels from the border.
    Btn_OK = Make_Bar_Button(buttons, "Btn_OK", Client_Width - 2 * (16 + Button_Size.width()),
                             QStyle::SP_DialogOkButton);
    Btn_Cancel = Make_Bar_Button(buttons, "Btn_Cancel", Client_Width - 16 - Button_Size.width(),
                                 QStyle::SP_DialogCancelButton);
    // Enter in a line edit presses OK.
    Btn_OK->setDefault(true);
    connect(Btn_OK, &QPushButton::clicked, this, &TFCommissioning::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The keyboard goes down the fields, then OK and Cancel.
    for (qsizetype k = 1; k < Controls.size(); ++k)
        setTabOrder(Controls[k - 1], Controls[k]);
    // Needs at least one control; Controls.last() on an empty list is undefined.
    setTabOrder(Controls.last(), Btn_OK);
    setTabOrder(Btn_OK, Btn_Cancel);
    // Runs last because it writes into every caption, control, button and the count label made
    // above.
    Set_Lang();
}

bool TFCommissioning::Edit(const QString& folder, const QString& name)
{
    Commissioning_Sheet sheet;
    // A sheet that cannot be read never reaches the window, so OK cannot overwrite it.
    if (const auto fault = Read_Commissioning(folder, sheet)) {
        Edge.Messages.Error(Texts_Used.Text(*fault));
        return false;
    }
    Folder = folder;
    Name = name;
    Loaded = sheet;
    // Accepted only through Btn_OKClick, which calls accept only after a successful write.
    return exec() == QDialog::Accepted;
}

void TFCommissioning::Set_Lang()
{
    using namespace Commissioning_Text;
    setWindowTitle(Texts_Used.Text(Caption));
    // At construction Name is still empty; FormShow sets the description again once Edit has
    // stored it.
    Set_Label_Text(L_SW_Desc, Texts_Used.Text(Description) + Name);
    const QList<Commissioning_Field>& fields = Commissioning_Fields();
    for (qsizetype k = 0; k < fields.size(); ++k) {
        // Captions are limited to 166 pixels (190 − 16 − 8), so they stop short of their fields.
        Set_Label_Text(Captions[k], Texts_Used.Text(fields[k].Caption), Field_X - Label_X - 8);
        Controls[k]->setToolTip(Texts_Used.Text(fields[k].Hint));
    }
    Set_Button_Text(Btn_OK, Texts_Used.Text(OK), Texts_Used.Text(OK_Hint));
    Set_Button_Text(Btn_Cancel, Texts_Used.Text(Cancel), Texts_Used.Text(Cancel_Hint));
    // Runs after the loop, so the DevEUI's own hint replaces the field hint given to it just
    // above.
    Show_DevEUI_Count();
}

void TFCommissioning::FormShow()
{
    Set_Label_Text(L_SW_Desc, Texts_Used.Text(Commissioning_Text::Description) + Name);
    // Each showing starts again from the sheet as read, not from earlier edits.
    Show_Sheet(Loaded);
    E_DevEUI->setFocus();
}

void TFCommissioning::Show_Sheet(const Commissioning_Sheet& sheet)
{
    const QList<Commissioning_Field>& fields = Commissioning_Fields();
    for (qsizetype k = 0; k < fields.size(); ++k) {
        const QString& text = sheet.*(fields[k].Text);
        if (auto* edit = qobject_cast<QLineEdit*>(Controls[k])) {
            // A longer text from the file is shown whole, to be shortened, never cut.
            edit->setMaxLength(qMax(edit->maxLength(), static_cast<int>(text.size())));
            edit->setText(text);
        } else {
            // The only control that is not a line edit is the notes editor.
            M_Notes->setPlainText(text);
        }
    }
}

Commissioning_Sheet TFCommissioning::Read_Controls() const
{
    Commissioning_Sheet sheet;
    const QList<Commissioning_Field>& fields = Commissioning_Fields();
    for (qsizetype k = 0; k < fields.size(); ++k) {
        // The exact inverse of Show_Sheet: the same member pointers, in the same order.
        if (const auto* edit = qobject_cast<const QLineEdit*>(Controls[k]))
            sheet.*(fields[k].Text) = edit->text();
        else
            sheet.*(fields[k].Text) = M_Notes->toPlainText();
    }
    return sheet;
}

void TFCommissioning::Btn_OKClick()
{
    if (const auto fault = Write_Commissioning(Folder, Read_Controls())) {
        Edge.Messages.Error(Texts_Used.Text(*fault));
        // On failure the window stays open with the edits intact, so the user can correct them and
        // press OK again.
        return;
    }
    accept();
}

void TFCommissioning::Show_DevEUI_Count()
{
    const QString text = E_DevEUI->text();
    QPalette palette = L_DevEUI_Count->palette();
    // Complete means empty, or exactly 2 × DevEUI_Bytes characters that cleaning leaves unchanged
    // apart from letter case. A text still holding separators keeps the warning colour.
    const bool complete = text.isEmpty() || (text.size() == 2 * DevEUI_Bytes &&
                                             Clean_Key_Paste(text).Digits == text.toUpper());
    palette.setColor(QPalette::WindowText, complete ? Note_Colour : Warning_Note_Colour);
    L_DevEUI_Count->setPalette(palette);
    Set_Label_Text(L_DevEUI_Count, DevEUI_Count_Text(Texts_Used.Texts, text),
                   Field_X - Label_X - 8);
    E_DevEUI->setToolTip(DevEUI_Hint_Text(Texts_Used.Texts, text));
}
