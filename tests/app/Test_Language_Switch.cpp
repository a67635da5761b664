/*
 * Checks, through the running main window, that choosing a language in the options dialog retexts
 * the windows. The test writes a language file in which every text number n with a built-in
 * default becomes "T<n>", so any caption matching ^T\d+$ can only have come from that file. It
 * picks the file from the options dialog's first slot, answers the confirmation with yes, then
 * walks every QDialog child of the main window and collects each caption that did not change. It
 * checks both a dialog built before the change and one built lazily after it. The stored language
 * name changes only when OK is pressed.
 */
#include "Fake_Edges.h"
#include "app/UFabricoreFirmWare.h"
#include "app/USoftOptions.h"
#include "texts/Text_Table.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class Test_Language_Switch : public QObject {
    Q_OBJECT

private slots:
    // A language chosen in the options dialog reaches every window at once: each dialog's caption
    // and the main window's buttons come from the new file.
    void Choice_Retexts_Every_Window()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir().mkpath(dir.path() + QStringLiteral("/LANGUAGE")));
        // Every text of this build becomes "T<number>".
        QByteArray lines;
        // Only numbers that have a default text are written, so the file covers exactly the texts
        // this build knows. Lines end in CRLF, like the other language files these tests write.
        for (int n = 0; n < Text_Table::Text_Table_Size; ++n) {
            if (Default_Text(n))
                lines += "STR" + QByteArray::number(n) + " = T" + QByteArray::number(n) + "\r\n";
        }
        QFile file(dir.path() + QStringLiteral("/LANGUAGE/Test.lng"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(lines);
        file.close();

        Fake_Edges edges;
        TFFabricoreFirmWare w(dir.path(), edges.Edge);
        auto* options = w.findChild<TFSoftOptions*>();
        QVERIFY(options);
        options->Ensure_Built();
        options->FormShow();
        // The slot shows the file name without its .lng extension, so "Test" sits in slot 1, which
        // LangClick(1) picks below.
        QCOMPARE(options->findChild<QLabel*>(QStringLiteral("L_L1"))->text(),
                 QStringLiteral("Test"));
        edges.Messages.Expect_Question(
            QStringLiteral("Do you want to change the Language from English to Test?"), true);
        options->LangClick(1);
        VERIFY_MESSAGES(edges.Messages);

        const QRegularExpression from_file(QStringLiteral("^T\\d+$"));
        QStringList faults;
        QStringList retexted;
        // Each caption is "About..." (skipped because its texts are fixed), matches the pattern,
        // or counts as a fault. A fault records the class name and the caption, so one failing run
        // lists every stale dialog at once.
        for (QDialog* d : w.findChildren<QDialog*>()) {
            const QString title = d->windowTitle();
            if (title == QStringLiteral("About...")) // fixed texts
                continue;
            if (from_file.match(title).hasMatch())
                retexted << QString::fromLatin1(d->metaObject()->className());
            else
                faults << QString::fromLatin1(d->metaObject()->className()) + u':' + title;
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        // Requiring these classes among the retexted ones stops a run that found no dialogs from
        // passing.
        for (const char* window : {"TFNew_Project", "TFOpenConf", "TFSoftOptions", "TFParGen",
                                   "TFBoot", "TFLoRa_Set_Access"})
            QVERIFY2(retexted.contains(QString::fromLatin1(window)), window);
        // Btn_New uses text number 15, so with the file in use it must read T15.
        QCOMPARE(w.findChild<QAbstractButton*>(QStringLiteral("Btn_New"))->text(),
                 QStringLiteral("T15"));
        // The options dialog, built before the change, took the new texts; a window first built
        // after it takes them when it is built.
        const auto label_text = [](QWidget* window, const char* name) {
            return window->findChild<QLabel*>(QString::fromLatin1(name))->text();
        };
        QVERIFY(from_file
                    .match(options->findChild<QAbstractButton*>(QStringLiteral("Btn_Check_Update"))
                               ->text())
                    .hasMatch());
        // TFParGen is not built yet and has none of its labels, so this checks that a build done
        // after the change picks up the current texts.
        auto* parameters = w.findChild<TFDialog*>(QStringLiteral("TFParGen"));
        QVERIFY(!parameters->Built());
        QVERIFY(!parameters->findChild<QLabel*>(QStringLiteral("L_LoRa_RF_Band")));
        parameters->Ensure_Built();
        for (const char* label : {"L_SW_Desc", "L_LoRa_RF_Band", "L_ModbusSlave_Serial"})
            QVERIFY2(from_file.match(label_text(parameters, label)).hasMatch(), label);
        // LangClick has already changed what is shown, but the stored name stays English until
        // Btn_OKClick confirms the dialog.
        QCOMPARE(w.State().Language_Name, QStringLiteral("English"));

        options->Btn_OKClick();
        QCOMPARE(w.State().Language_Name, QStringLiteral("Test"));
    }
};

QTEST_MAIN(Test_Language_Switch)
#include "Test_Language_Switch.moc"
