/*
 * Gathers the widget helpers the dialogs share: window colour and font, buttons with standard
 * pictures, labels and captions that shorten to fit, Enter handling, message boxes, file choosers
 * and a chain of address fields. Standard pictures pass through two caches. Standard_Icon hands
 * out one lazy icon per picture, and that icon's engine asks Drawn_Icon for the style's real icon
 * only when it is painted or measured. The box, opener and chooser classes put Qt's static dialogs
 * behind the program's own interfaces.
 */
#include "common/UWidgets.h"

#include "common/Identity.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHash>
#include <QIconEngine>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>

#include <vector>

void Prepare_Window(QWidget* window)
{
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, Window_Colour);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(8);
    window->setFont(font);
}

namespace {

// A standard picture as the style draws it, made at its first use and kept for the process.
const QIcon& Drawn_Icon(QStyle::StandardPixmap picture)
{
    // Keyed by the enum's value and never cleared, so a picture keeps the look it had when first
    // made.
    static QHash<int, QIcon> made;
    const auto found = made.constFind(picture);
    if (found != made.cend())
        return *found;
    // The style takes a picture from the icon theme when the theme has one, else from its
    // built-in set. While it makes this one, the theme is looked for where there is none.
    const QStringList theme_folders = QIcon::themeSearchPaths();
    // The resource path holds no theme, so the style falls back to its built-in set; the previous
    // paths are put back right after.
    QIcon::setThemeSearchPaths({QStringLiteral(":/no-icon-theme")});
    const QIcon icon = QApplication::style()->standardIcon(picture);
    QIcon::setThemeSearchPaths(theme_folders);
    return *made.insert(picture, icon);
}

// Stands for a standard picture until it is first drawn or measured: the pictures of windows
// not yet shown are never decoded.
class Standard_Icon_Engine : public QIconEngine {
public:
    explicit Standard_Icon_Engine(QStyle::StandardPixmap picture) : Picture(picture) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Drawn_Icon(Picture).paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Drawn_Icon(Picture).actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Drawn_Icon(Picture).pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        // The scale is passed on as the device pixel ratio, so a high-density screen gets a
        // picture made at its own resolution.
        return Drawn_Icon(Picture).pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Drawn_Icon(Picture).availableSizes(mode, state);
    }
    // The icon counts as present before its picture is made, so buttons reserve room for it from
    // the start.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("Standard_Icon_Engine"); }
    QIconEngine* clone() const override { return new Standard_Icon_Engine(Picture); }

private:
    QStyle::StandardPixmap Picture;
};

} // namespace

QIcon Standard_Icon(QStyle::StandardPixmap picture)
{
    static QHash<int, QIcon> shared;
    const auto found = shared.constFind(picture);
    if (found != shared.cend())
        return *found;
    // Every button with the same picture shares one icon, and so one engine and one decoding.
    return *shared.insert(picture, QIcon(new Standard_Icon_Engine(picture)));
}

QPushButton* Make_Button(QWidget* parent, const char* name, const QRect& geometry,
                         QStyle::StandardPixmap picture)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    // No button takes an Enter typed in a field by itself; Enter presses the focused button
    // (Press_Focused_Button), and a dialog names its default button where it has one.
    button->setAutoDefault(false);
    // SP_CustomBase serves as "no picture".
    if (picture != QStyle::SP_CustomBase)
        button->setIcon(Standard_Icon(picture));
    return button;
}

bool Is_Enter_Key(const QKeyEvent& event)
{
    // Keypad Enter counts too; any other modifier, such as Shift or Ctrl, makes it a different
    // key.
    return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) &&
           (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool Press_Focused_Button(QWidget* window, QKeyEvent* event)
{
    if (!Is_Enter_Key(*event))
        return false;
    auto* button = qobject_cast<QPushButton*>(window->focusWidget());
    // A hidden, disabled or non-button focus widget returns false, leaving the key to the caller.
    if (!button || !button->isVisible() || !button->isEnabled())
        return false;
    // Accepted so the key goes no further once the button has it.
    event->accept();
    button->click();
    return true;
}

QLabel* Make_Label(QWidget* parent, const char* name, int left, int top)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    // Texts and names are shown as written, never read as markup; links opt in explicitly.
    label->setTextFormat(Qt::PlainText);
    label->move(left, top);
    return label;
}

void Set_Label_Text(QLabel* label, const QString& text)
{
    label->setText(text);
    label->adjustSize();
}

QString Fit_Text(const QFontMetrics& metrics, const QString& text, int width)
{
    // A negative room is treated as zero.
    return metrics.elidedText(text, Qt::ElideRight, qMax(width, 0));
}

void Set_Label_Text(QLabel* label, const QString& text, int max_width)
{
    Set_Label_Text(label, text);
    if (label->width() <= max_width) {
        label->setToolTip(QString());
        return;
    }
    // After adjustSize the label is its text's advance plus frame and margins; taking the advance
    // away leaves those, so the shortened text plus them fits max_width. A label 230 wide with
    // text of 220 and max 150 gets a text of at most 140.
    const int margins = label->width() - label->fontMetrics().horizontalAdvance(text);
    Set_Label_Text(label, Fit_Text(label->fontMetrics(), text, max_width - margins));
    // The full text stays reachable in the tooltip whenever it was shortened.
    label->setToolTip(text);
}

void Set_Button_Text(QAbstractButton* button, const QString& text, const QString& hint)
{
    button->setText(text);
    const int need = button->sizeHint().width();
    QString shown = text;
    if (need > button->width()) {
        // Frame, picture and spacing stay; the caption gets what is left.
        const int room = button->width() - (need - button->fontMetrics().horizontalAdvance(text));
        shown = Fit_Text(button->fontMetrics(), text, room);
        button->setText(shown);
    }
    // Only a cut caption puts the full text in the tooltip, ahead of the hint.
    if (shown == text)
        button->setToolTip(hint);
    else
        button->setToolTip(hint.isEmpty() ? text : text + u'\n' + hint);
}

void Click_Label::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // Emits only when the release happens inside the label, so dragging off before letting go
    // cancels the click as it does on a button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
}

namespace {

// Boxes belong to the window the user is working in.
QWidget* Box_Parent(QWidget* preferred)
{
    // An open modal dialog wins over the given parent, so the box never opens behind it.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    // With no parent given and no active window, the box has no parent.
    return preferred ? preferred : QApplication::activeWindow();
}

// A modal box whose text is plain: names and paths in it are never read as markup.
int Show_Box(QWidget* parent, QMessageBox::Icon icon, const QString& text,
             QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, Software_Code, text, buttons, Box_Parent(parent));
    box.setTextFormat(Qt::PlainText);
    return box.exec();
}

} // namespace

void Qt_Message_Box::Error(const QString& text)
{
    Show_Box(Parent, QMessageBox::Critical, text, QMessageBox::Ok);
}

void Qt_Message_Box::Warning(const QString& text)
{
    Show_Box(Parent, QMessageBox::Warning, text, QMessageBox::Ok);
}

void Qt_Message_Box::Information(const QString& text)
{
    Show_Box(Parent, QMessageBox::Information, text, QMessageBox::Ok);
}

bool Qt_Message_Box::Ask_Yes_No(const QString& text)
{
    return Show_Box(Parent, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

Message_Box::Answer Qt_Message_Box::Ask_Yes_No_Cancel(const QString& text)
{
    switch (Show_Box(Parent, QMessageBox::Question, text,
                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Any other result, such as closing the box, counts as Cancel.
    default:
        return Answer::Cancel;
    }
}

void Desktop_Url_Opener::Open(const QString& url)
{
    QDesktopServices::openUrl(QUrl(url));
}

QString Qt_File_Chooser::Save_File(const QString& title, const QString& proposed,
                                   const QString& filter)
{
    // An empty result means the user cancelled.
    return QFileDialog::getSaveFileName(Parent, title, proposed, filter);
}

QString Qt_File_Chooser::Open_File(const QString& title, const QString& folder,
                                   const QString& filter)
{
    return QFileDialog::getOpenFileName(Parent, title, folder, filter);
}

void Octet_Chain::Append(QLineEdit* field)
{
    Fields.append(field);
    // The order of the Append calls is the order in which "." moves focus.
    field->installEventFilter(this);
}

bool Octet_Chain::eventFilter(QObject* watched, QEvent* event)
{
    // Only a typed "." is handled; every other event reaches the field as usual.
    if (event->type() != QEvent::KeyPress ||
        static_cast<QKeyEvent*>(event)->text() != QLatin1String("."))
        return false;
    // The pointer is only compared, so an object missing from Fields is left alone.
    const qsizetype here = Fields.indexOf(static_cast<QLineEdit*>(watched));
    if (here < 0)
        return false;
    if (here + 1 < Fields.size()) {
        QLineEdit* next = Fields[here + 1];
        if (next->isVisible() && next->isEnabled()) {
            next->setFocus(Qt::TabFocusReason);
            next->selectAll();
        }
    }
    // The dot is swallowed even in the last field or when the next field cannot take focus, so no
    // field in the chain ever receives a ".".
    return true;
}
