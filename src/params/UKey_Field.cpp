#include "params/UKey_Field.h"

#include "common/Message_Box.h"
#include "common/Text_Utils.h"
#include "common/UWidgets.h"
#include "params/Par_Gen_Texts.h"
#include "texts/Text_Table.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>

namespace {

constexpr int Count_Pixel_Size = 9;
// A full key of 32 digits fits the 238-pixel field beside its picture in a fixed-pitch face of
// this size, which also keeps 0 apart from O and 8 from B.
constexpr int Key_Pixel_Size = 10;
// The count stands in the label column, on the line under the field's caption.
constexpr int Count_Left = 14;
constexpr int Count_Offset = 16;

// Text numbers of the copy entries, in the order of Key_Copy_Form.
constexpr int Copy_Caption[] = {
    Par_Gen_Text::Key_Copy_Hex_MSB_First, Par_Gen_Text::Key_Copy_Hex_LSB_First,
    Par_Gen_Text::Key_Copy_C_Array_MSB_First, Par_Gen_Text::Key_Copy_C_Array_LSB_First};
constexpr const char* Copy_Name[] = {"Copy_Hex_MSB_First", "Copy_Hex_LSB_First",
                                     "Copy_C_Array_MSB_First", "Copy_C_Array_LSB_First"};

QString Count_Label_Name(const QString& field_name)
{
    QString base = field_name;
    if (base.startsWith(QLatin1String("E_")))
        base.remove(0, 2);
    return QStringLiteral("L_") + base + QStringLiteral("_Count");
}

} // namespace

Key_Field::Key_Field(QWidget* parent, const char* name, Key_Kind kind, const Text_Table& texts,
                     Message_Box& messages)
    : QLineEdit(parent), Field_Kind(kind), Texts(texts), Messages(messages),
      Digit_Limit(2 * Key_Bytes(kind))
{
    setObjectName(QString::fromLatin1(name));
    setMaxLength(Digit_Limit);
    QFont face = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    face.setPixelSize(Key_Pixel_Size);
    setFont(face);

    Count = Make_Label(parent, Count_Label_Name(objectName()).toLatin1().constData(), Count_Left,
                       Count_Offset);
    QFont small = Count->font();
    small.setPixelSize(Count_Pixel_Size);
    Count->setFont(small);

    Act_Generate = new QAction(Standard_Icon(QStyle::SP_BrowserReload), QString(), this);
    Act_Generate->setObjectName(QStringLiteral("Generate"));
    addAction(Act_Generate, QLineEdit::TrailingPosition);
    connect(Act_Generate, &QAction::triggered, this, &Key_Field::Generate);
    for (size_t i = 0; i < Act_Copy.size(); ++i) {
        Act_Copy[i] = new QAction(this);
        Act_Copy[i]->setObjectName(QString::fromLatin1(Copy_Name[i]));
        const auto form = static_cast<Key_Copy_Form>(i);
        connect(Act_Copy[i], &QAction::triggered, this, [this, form] { Copy_As(form); });
    }

    // Letters appear in upper case however they enter; after an edit the limit comes back down
    // to what the text still holds beyond it.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = Upper_Text(text);
        if (upper != text) {
            const int cursor = cursorPosition();
            setText(upper);
            setCursorPosition(cursor);
        }
        // Setting the limit clears the undo history: only when it changes.
        const int limit = qMax(Digit_Limit, static_cast<int>(text.size()));
        if (limit != maxLength())
            setMaxLength(limit);
    });
    connect(this, &QLineEdit::textChanged, this, &Key_Field::Show_Fill);
    Set_Lang();
}

void Key_Field::Set_Key_Text(const QString& text)
{
    setMaxLength(qMax(Digit_Limit, static_cast<int>(text.size())));
    setText(text);
}

void Key_Field::Set_Lang()
{
    using namespace Par_Gen_Text;
    Act_Generate->setText(Texts.Text(Key_Generate));
    Act_Generate->setToolTip(Texts.Text(Key_Generate_Hint));
    for (size_t i = 0; i < Act_Copy.size(); ++i)
        Act_Copy[i]->setText(Texts.Text(Copy_Caption[i]));
    Show_Fill();
}

bool Key_Field::Is_Complete() const
{
    return Key_Fill_Of(text(), Field_Kind) == Key_Fill::Complete;
}

std::optional<QString> Key_Field::Cleaned(const QString& pasted, qsizetype replaced)
{
    const Key_Paste paste = Clean_Key_Paste(pasted);
    if (!paste.Accepted) {
        Messages.Error(Texts.Text(Par_Gen_Text::Paste_Not_Hexadecimal));
        return std::nullopt;
    }
    if (text().size() - replaced + paste.Digits.size() > maxLength()) {
        Messages.Error(Texts.Format(Par_Gen_Text::Paste_Too_Long, maxLength()));
        return std::nullopt;
    }
    return paste.Digits;
}

void Key_Field::Paste_Text(const QString& pasted)
{
    if (isReadOnly())
        return;
    if (const auto digits = Cleaned(pasted, selectedText().size()))
        insert(*digits);
}

void Key_Field::Generate()
{
    if (isReadOnly())
        return;
    // Replacing through the selection keeps the previous text in the undo history.
    selectAll();
    insert(Random_Key_Digits(Key_Bytes(Field_Kind)));
}

QString Key_Field::Copy_Text(Key_Copy_Form form) const
{
    return Key_Copy_Text(text(), Field_Kind, form);
}

void Key_Field::Copy_As(Key_Copy_Form form) const
{
    const QString copied = Copy_Text(form);
    if (!copied.isEmpty())
        QApplication::clipboard()->setText(copied);
}

QMenu* Key_Field::Make_Context_Menu()
{
    QMenu* menu = createStandardContextMenu();
    // The standard paste entry, known by its caption as the line edit translates it, pastes
    // cleaned too.
    const QString paste_caption = QLineEdit::tr("&Paste");
    for (QAction* action : menu->actions()) {
        if (action->text().section(u'\t', 0, 0) != paste_caption)
            continue;
        disconnect(action, nullptr, this, nullptr);
        connect(action, &QAction::triggered, this,
                [this] { Paste_Text(QApplication::clipboard()->text()); });
    }
    menu->addSeparator();
    menu->addAction(Act_Generate);
    QMenu* copy = menu->addMenu(Texts.Text(Par_Gen_Text::Key_Copy_As));
    copy->setObjectName(QStringLiteral("Copy_As"));
    for (QAction* action : Act_Copy)
        copy->addAction(action);
    return menu;
}

void Key_Field::setVisible(bool visible)
{
    QLineEdit::setVisible(visible);
    if (Count)
        Count->setVisible(visible);
}

void Key_Field::keyPressEvent(QKeyEvent* event)
{
    // Shift+F10 and the menu key open the context menu at the cursor, as a right click does.
    if ((event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) ||
        (event->key() == Qt::Key_Menu && event->modifiers() == Qt::NoModifier)) {
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, cursorRect().bottomLeft(),
                               mapToGlobal(cursorRect().bottomLeft()));
        contextMenuEvent(&menu);
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        Paste_Text(QApplication::clipboard()->text());
        event->accept();
        return;
    }
    // Hexadecimal digits pass in upper case, and so do the control keys; every other character,
    // the blank too, is dropped: the field holds digits only, as a paste leaves it.
    const QString typed = event->text();
    const QString kept = Hex_Key_Typed(typed);
    if (kept == typed) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (!kept.isEmpty()) {
        QKeyEvent upper(event->type(), event->key(), event->modifiers(), kept,
                        event->isAutoRepeat(), static_cast<quint16>(event->count()));
        QLineEdit::keyPressEvent(&upper);
    }
    event->accept();
}

void Key_Field::inputMethodEvent(QInputMethodEvent* event)
{
    // What an input method commits is typed too: filtered the same way.
    const QString committed = event->commitString();
    const QString kept = Hex_Key_Typed(committed);
    if (kept == committed) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(kept, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
    event->accept();
}

void Key_Field::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = Make_Context_Menu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void Key_Field::mouseReleaseEvent(QMouseEvent* event)
{
    // A middle click pastes the selection where the platform keeps one: cleaned too.
    QClipboard* clipboard = QApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection()) {
        deselect();
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
        Paste_Text(clipboard->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void Key_Field::dropEvent(QDropEvent* event)
{
    // Text dragged within the field is already clean; text from elsewhere is cleaned first.
    if (event->source() == this || isReadOnly() || !event->mimeData()->hasText()) {
        QLineEdit::dropEvent(event);
        return;
    }
    const auto digits = Cleaned(event->mimeData()->text(), 0);
    if (!digits) {
        // Ends the drag's cursor in the field as a drag that leaves it.
        QDragLeaveEvent leave;
        QLineEdit::dragLeaveEvent(&leave);
        event->ignore();
        return;
    }
    QMimeData clean;
    clean.setText(*digits);
    QDropEvent cleaned(event->position(), event->possibleActions(), &clean, event->buttons(),
                       event->modifiers(), event->type());
    QLineEdit::dropEvent(&cleaned);
    event->setDropAction(cleaned.dropAction());
    event->setAccepted(cleaned.isAccepted());
}

void Key_Field::moveEvent(QMoveEvent* event)
{
    QLineEdit::moveEvent(event);
    if (Count)
        Count->move(Count_Left, y() + Count_Offset);
}

void Key_Field::Show_Fill()
{
    const QString count = Key_Count_Text(Texts, text(), Field_Kind);
    QPalette palette = Count->palette();
    palette.setColor(QPalette::WindowText, Is_Complete() ? Note_Colour : Warning_Note_Colour);
    Count->setPalette(palette);
    Set_Label_Text(Count, count);
    setToolTip(Key_Field_Hint(Texts, Field_Kind, text()));
    const bool copyable = !Copy_Text(Key_Copy_Form::Hex_MSB_First).isEmpty();
    for (QAction* action : Act_Copy)
        action->setEnabled(copyable);
}
