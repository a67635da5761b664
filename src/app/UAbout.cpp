/*
 * Builds the fixed-size About dialog: a painted emblem, the identity texts, the maker's address
 * styled as a link, and an OK button that accepts the dialog. Build_Contents creates the widgets,
 * and the dialog filters events on the emblem and the address. A left-button release on either
 * calls Label4Click, which passes the home page to the Url_Opener held in Edges. FormShow sets the
 * fixed size again.
 */
#include "app/UAbout.h"

#include "common/Identity.h"
#include "common/UWidgets.h"
#include "common/Url_Opener.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace {

constexpr QSize About_Size(425, 148);

// The program's emblem: a rounded square with the initial of its name.
QPixmap Make_Emblem()
{
    // Filled with the window colour first, so the antialiased corners outside the rounded square
    // blend into the dialog background.
    QPixmap emblem(81, 81);
    emblem.fill(Window_Colour);
    QPainter painter(&emblem);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 84, 147));
    // Inset by 2 pixels on each side, since 2 + 77 + 2 = 81, so the antialiased edge stays inside
    // the pixmap.
    painter.drawRoundedRect(QRectF(2, 2, 77, 77), 12, 12);
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(52);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 81, 81), Qt::AlignCenter, QStringLiteral("F"));
    return emblem;
}

QLabel* Fixed_Label(QWidget* parent, const char* name, int left, int top, const QString& text)
{
    QLabel* label = Make_Label(parent, name, left, top);
    Set_Label_Text(label, text);
    return label;
}

} // namespace

TFAbout::TFAbout(const Edges& edges, QWidget* parent)
    : TFDialog("TFAbout", parent,
               Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      Edge(edges)
{
    setWindowTitle(QStringLiteral("About..."));
    setFixedSize(About_Size);
}

void TFAbout::Build_Contents()
{
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(32, 24, 81, 81);
    Image2->setPixmap(Make_Emblem());

    QLabel* heading = Fixed_Label(this, "Label1", 136, 14, QStringLiteral("Software Fabricor "));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    // Sets the same text again after the font turns bold, so the label is fitted to the bolder
    // font.
    Set_Label_Text(heading, heading->text());

    Fixed_Label(this, "Label2", 136, 34, Software_Description);
    Fixed_Label(this, "Label3", 136, 58, QStringLiteral("Software Code : "));
    Fixed_Label(this, "Label9", 250, 58, Software_Code);
    Fixed_Label(this, "Label5", 136, 76, QStringLiteral("Version :"));
    Fixed_Label(this, "Label10", 250, 76, Software_Version);
    Fixed_Label(this, "Label6", 136, 94, QStringLiteral("Document Code :"));
    Fixed_Label(this, "Label12", 250, 94, Document_Code);

    Label4 = Fixed_Label(this, "Label4", 0, 124, Maker_Host);
    QFont link = Label4->font();
    link.setUnderline(true);
    Label4->setFont(link);
    QPalette blue = Label4->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    Label4->setPalette(blue);
    Set_Label_Text(Label4, Maker_Host);
    // Right-aligns the address 16 pixels from the dialog's right edge, using the width the label
    // got from its text; for example, a 120-pixel label lands at x = 425 - 16 - 120 = 289.
    Label4->move(About_Size.width() - 16 - Label4->width(), 124);

    for (QLabel* clickable : {Image2, Label4}) {
        clickable->setCursor(Qt::PointingHandCursor);
        // The dialog watches these labels itself, because QLabel has no click signal; eventFilter
        // turns a left-button release on either label into Label4Click.
        clickable->installEventFilter(this);
    }

    Btn_OK = Make_Button(this, "Btn_OK", QRect(QPoint(136, 114), QSize(90, Button_Size.height())),
                         QStyle::SP_DialogOkButton);
    Btn_OK->setText(QStringLiteral("OK"));
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
}

void TFAbout::FormShow()
{
    setFixedSize(About_Size);
}

void TFAbout::Label4Click()
{
    Edge.Urls.Open(Maker_Home_Page);
}

bool TFAbout::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left-button release on one of the two labels counts. Returning true keeps the label
    // from also handling it, and every other event goes on to the base filter.
    if ((watched == Label4 || watched == Image2) && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Label4Click();
        return true;
    }
    return TFDialog::eventFilter(watched, event);
}
