// The standard pictures of the buttons are the program's own: the same on every desktop, whatever
// icon theme it has, made once and shared by every button.

#include "common/UWidgets.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QColor Theme_Colour(255, 0, 0);

// A desktop icon theme in folder that has its own picture, all red, for the OK and the Cancel
// buttons.
bool Make_Theme(const QString& folder)
{
    const QString theme = folder + QStringLiteral("/desktop");
    if (!QDir().mkpath(theme + QStringLiteral("/16x16")))
        return false;
    QFile index(theme + QStringLiteral("/index.theme"));
    if (!index.open(QIODevice::WriteOnly))
        return false;
    index.write("[Icon Theme]\nName=desktop\nDirectories=16x16\n\n"
                "[16x16]\nSize=16\nType=Fixed\n");
    index.close();
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Theme_Colour);
    return red.save(theme + QStringLiteral("/16x16/dialog-ok.png")) &&
           red.save(theme + QStringLiteral("/16x16/dialog-cancel.png"));
}

bool Is_Theme_Picture(const QIcon& icon)
{
    const QImage image = icon.pixmap(16, 16).toImage();
    return !image.isNull() && image.pixelColor(8, 8) == Theme_Colour;
}

} // namespace

class Test_Standard_Icon : public QObject {
    Q_OBJECT
private slots:
    void Desktop_Theme_Is_Not_Used_data();
    void Desktop_Theme_Is_Not_Used();
    void Every_Button_Shares_One_Picture();
};

void Test_Standard_Icon::Desktop_Theme_Is_Not_Used_data()
{
    QTest::addColumn<QStyle::StandardPixmap>("picture");
    QTest::newRow("OK") << QStyle::SP_DialogOkButton;
    QTest::newRow("Cancel") << QStyle::SP_DialogCancelButton;
}

void Test_Standard_Icon::Desktop_Theme_Is_Not_Used()
{
    QFETCH(QStyle::StandardPixmap, picture);
    QTemporaryDir folder;
    QVERIFY(Make_Theme(folder.path()));
    const QStringList theme_folders{folder.path()};
    QIcon::setThemeSearchPaths(theme_folders);
    QIcon::setThemeName(QStringLiteral("desktop"));
    // The desktop's theme has the picture: the style alone would take it from there.
    QVERIFY(Is_Theme_Picture(QApplication::style()->standardIcon(picture)));

    QPushButton* button = Make_Button(nullptr, "Btn", QRect(0, 0, 110, 28), picture);
    QVERIFY(!button->icon().isNull());
    QVERIFY(!Is_Theme_Picture(button->icon()));
    QVERIFY(!Is_Theme_Picture(Standard_Icon(picture)));
    // The desktop's theme stays as it was for everything else.
    QCOMPARE(QIcon::themeSearchPaths(), theme_folders);
    QCOMPARE(QIcon::themeName(), QStringLiteral("desktop"));
    delete button;
}

void Test_Standard_Icon::Every_Button_Shares_One_Picture()
{
    QWidget window;
    QPushButton* first = Make_Button(&window, "Btn_1", QRect(0, 0, 110, 28), QStyle::SP_TrashIcon);
    QPushButton* second =
        Make_Button(&window, "Btn_2", QRect(0, 30, 110, 28), QStyle::SP_TrashIcon);
    QPushButton* other = Make_Button(&window, "Btn_3", QRect(0, 60, 110, 28), QStyle::SP_FileIcon);
    QCOMPARE(first->icon().cacheKey(), second->icon().cacheKey());
    QVERIFY(first->icon().cacheKey() != other->icon().cacheKey());
    QVERIFY(!first->icon().pixmap(16, 16).isNull());
}

QTEST_MAIN(Test_Standard_Icon)
#include "Test_Standard_Icon.moc"
