/*
 * Implements the shared dialog base and the builders for its title panel and button bar. Contents
 * are built lazily. setVisible(true) calls Ensure_Built, which runs Build_Contents and then
 * Set_Lang once, before Qt shows the window. showEvent then calls FormShow for showings the
 * program asks for.
 */
#include "common/UDialog.h"

#include "common/Identity.h"

#include <QKeyEvent>
#include <QShowEvent>

TFDialog::TFDialog(const char* name, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(QString::fromLatin1(name));
    Prepare_Window(this);
}

void TFDialog::Ensure_Built()
{
    if (Contents_Built)
        return;
    // The flag is set before building, so a nested Ensure_Built from Build_Contents or Set_Lang
    // returns at once instead of building twice.
    Contents_Built = true;
    Build_Contents();
    Set_Lang();
}

void TFDialog::setVisible(bool visible)
{
    if (visible)
        Ensure_Built();
    QDialog::setVisible(visible);
}

void TFDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as restoring a minimised window; only
    // showings the program asks for reload the contents.
    if (!event->spontaneous())
        FormShow();
}

void TFDialog::keyPressEvent(QKeyEvent* event)
{
    if (!Press_Focused_Button(this, event))
        QDialog::keyPressEvent(event);
}

Title_Panel Make_Title_Panel(QWidget* parent, int width)
{
    Title_Panel t;
    t.Panel = new QWidget(parent);
    t.Panel->setObjectName(QStringLiteral("P_Title"));
    t.Panel->setGeometry(0, 0, width, Title_Height);
    t.Panel->setFixedHeight(Title_Height);

    t.L_SW_Code = Make_Label(t.Panel, "L_SW_Code", 16, 8);
    QFont code_font(QStringLiteral("Verdana"));
    code_font.setPointSize(24);
    t.L_SW_Code->setFont(code_font);
    QPalette grey = t.L_SW_Code->palette();
    grey.setColor(QPalette::WindowText, Title_Grey);
    t.L_SW_Code->setPalette(grey);
    // Set_Label_Text also sizes the label to the code; L_SW_Desc gets no text here.
    Set_Label_Text(t.L_SW_Code, Software_Code);

    t.L_SW_Desc = Make_Label(t.Panel, "L_SW_Desc", 16, 42);
    QFont desc_font = t.L_SW_Desc->font();
    desc_font.setBold(true);
    t.L_SW_Desc->setFont(desc_font);
    t.L_SW_Desc->setPalette(grey);
    return t;
}

QWidget* Make_Button_Bar(QWidget* parent)
{
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("P_Button"));
    bar->setFixedHeight(Button_Bar_Height);
    return bar;
}

void Place_Button_Bar(QWidget* bar)
{
    const QWidget* dialog = bar->parentWidget();
    // The dialog's current size is used, so a dialog that is resized must call this again.
    bar->setGeometry(0, dialog->height() - Button_Bar_Height, dialog->width(), Button_Bar_Height);
}

QPushButton* Make_Bar_Button(QWidget* bar, const char* name, int left,
                             QStyle::StandardPixmap picture)
{
    return Make_Button(bar, name, QRect(QPoint(left, Bar_Button_Top), Button_Size), picture);
}
