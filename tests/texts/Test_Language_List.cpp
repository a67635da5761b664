// The languages the options dialog offers: which files of the folder count, their order, and
// the pages of six.

#include "Temp_Program.h"
#include "texts/Language_List.h"

#include <QDir>
#include <QFile>
#include <QTest>

class Test_Language_List : public QObject {
    Q_OBJECT

private slots:
    void Files_Of_The_Folder()
    {
#ifdef _WIN32
        QSKIP("Windows' file names ignore case (alpha.lng beside Alpha.lng) and it has no symbolic "
              "links that a user may make");
#endif
        Temp_Program fx;
        for (const char* name : {"charlie.lng", "Bravo.lng", "alpha.lng", "Alpha.lng",
                                 ".hidden.lng", "Upper.LNG", "notes.txt", "lng"})
            fx.Write_File(QStringLiteral("LANGUAGE/") + QLatin1String(name), "STR0 = x");
        QVERIFY(QDir().mkpath(fx.State->Language_Folder + QStringLiteral("/Folder.lng")));
        const QString outside = fx.Write_File(QStringLiteral("elsewhere/Evil.lng"), "STR0 = x");
        QVERIFY(QFile::link(outside, fx.State->Language_Folder + QStringLiteral("/Evil.lng")));

        // Only regular files ending exactly in ".lng", hidden ones too; by name ignoring case,
        // and names that differ only in case by their codes.
        QCOMPARE(
            List_Language_Files({fx.State->Language_Folder}),
            QStringList({".hidden.lng", "Alpha.lng", "alpha.lng", "Bravo.lng", "charlie.lng"}));
        QCOMPARE(List_Language_Files({fx.Path(QStringLiteral("none"))}), QStringList());

        // A second folder (the languages installed with the program) adds its names; a name
        // both have is listed once.
        fx.Write_File(QStringLiteral("installed/Bravo.lng"), "STR0 = y");
        fx.Write_File(QStringLiteral("installed/delta.lng"), "STR0 = y");
        QCOMPARE(List_Language_Files({fx.State->Language_Folder, fx.Path("installed")}),
                 QStringList({".hidden.lng", "Alpha.lng", "alpha.lng", "Bravo.lng", "charlie.lng",
                              "delta.lng"}));
    }

    void Pages_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QStringList>("last_page"); // slots 1 to 6 of the last page
        QTest::newRow("none") << 0 << 0 << QStringList{"", "", "", "", "", ""};
        QTest::newRow("one page full")
            << 6 << 1 << QStringList{"L01", "L02", "L03", "L04", "L05", "L06"};
        QTest::newRow("one on the third page") << 13 << 3 << QStringList{"L13", "", "", "", "", ""};
    }
    void Pages()
    {
        QFETCH(int, files);
        QFETCH(int, pages);
        QFETCH(QStringList, last_page);
        QStringList names;
        for (int k = 1; k <= files; ++k)
            names << QStringLiteral("L%1.lng").arg(k, 2, 10, QChar(u'0'));
        Language_Pages list;
        list.Set_Files(names);
        QCOMPARE(list.Page(), 1);
        QCOMPARE(list.Page_Count(), pages);
        QVERIFY(!list.Shows_Previous());
        QCOMPARE(list.Shows_Next(), pages != 1);

        // Forward to the last page and one step beyond, which changes nothing.
        for (int k = 0; k < pages; ++k)
            list.Next();
        QCOMPARE(list.Page(), qMax(pages, 1));
        QStringList shown;
        for (int slot = 1; slot <= Languages_Per_Page; ++slot)
            shown << list.Language_At(slot);
        QCOMPARE(shown, last_page);
        QCOMPARE(list.Language_At(0), QString());
        QCOMPARE(list.Language_At(Languages_Per_Page + 1), QString());

        // Back past the first page, which changes nothing either.
        for (int k = 0; k < pages + 1; ++k)
            list.Previous();
        QCOMPARE(list.Page(), 1);
        QCOMPARE(list.Language_At(1), files > 0 ? QStringLiteral("L01") : QString());

        // New files start again at page 1.
        list.Next();
        list.Set_Files(names);
        QCOMPARE(list.Page(), 1);
    }
};

QTEST_GUILESS_MAIN(Test_Language_List)
#include "Test_Language_List.moc"
