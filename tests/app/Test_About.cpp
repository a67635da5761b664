/*
 * Qt Test cases for the About dialog on a temporary program fixture. The first checks the dialog's
 * fixed labels, title, size and picture geometry after an entry of the text table is replaced. The
 * second clicks the web label and the picture and expects both to open the same address through
 * the fixture's URL recorder. It then checks that OK accepts and hides the dialog.
 */
#include "Temp_Program.h"
#include "app/UAbout.h"
#include "common/Identity.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

class Test_About : public QObject {
    Q_OBJECT

private slots:
    // The identity is fixed: a language change leaves it as it is.
    void Shows_The_Identity()
    {
        Temp_Program fx;
        // Entry 12 changes before the dialog is built, so the expected title and labels show that
        // this change leaves them as they are.
        fx.State->Texts.Set(12, QStringLiteral("Info"));
        TFAbout about(fx.Edge);
        about.Ensure_Built();
        about.FormShow();
        QCOMPARE(about.windowTitle(), QStringLiteral("About..."));
        QCOMPARE(about.size(), QSize(425, 148));
        const auto text = [&about](const char* name) {
            return about.findChild<QLabel*>(QString::fromLatin1(name))->text();
        };
        QCOMPARE(text("Label1"), QStringLiteral("Software Fabricor "));
        QCOMPARE(text("Label2"), QStringLiteral("Modbus Slave / LoRaWAN - Converter"));
        QCOMPARE(text("Label9"), QStringLiteral("CFX4410"));
        QCOMPARE(text("Label10"), Software_Version);
        QCOMPARE(text("Label12"), QStringLiteral("DCX4410"));
        QCOMPARE(text("Label4"), QStringLiteral("www.tarnwell.example"));
        QCOMPARE(about.findChild<QLabel*>("Image2")->geometry(), QRect(32, 24, 81, 81));
    }

    // The web address and the picture open the maker's home page; OK closes.
    void Links_And_OK()
    {
        Temp_Program fx;
        TFAbout about(fx.Edge);
        about.show();
        QTest::mouseClick(about.findChild<QLabel*>("Label4"), Qt::LeftButton);
        QTest::mouseClick(about.findChild<QLabel*>("Image2"), Qt::LeftButton);
        const QString home =
            QStringLiteral("http://www.tarnwell.example/HOME/default.asp?frompg=CFX4410");
        QCOMPARE(fx.Urls.Opened, QStringList({home, home}));
        about.findChild<QPushButton*>("Btn_OK")->click();
        QCOMPARE(about.result(), QDialog::Accepted);
        QVERIFY(about.isHidden());
    }
};

QTEST_MAIN(Test_About)
#include "Test_About.moc"
