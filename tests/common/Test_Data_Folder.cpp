// Where the program keeps its data, decided on real folders: a writable program folder, an
// installed layout, a folder the user may not write to.

#include "common/Data_Folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// Passed as the languages argument and taken relative to the program folder: from dir/usr/bin it
// reaches dir/usr/share/fabricor/LANGUAGE, the very folder the installed rows create as shipped.
const QString Installed_Languages = QStringLiteral("../share/fabricor/LANGUAGE");

} // namespace

class Test_Data_Folder : public QObject {
    Q_OBJECT

private slots:
    // Each row names a layout that Decision builds inside a temporary folder, whether the user's
    // data folder already exists there, and the Portable and First_Start values Locate_Data_Folder
    // must return for it.
    void Decision_data()
    {
        QTest::addColumn<QString>("layout");   // "portable", "installed", "read-only"
        QTest::addColumn<bool>("user_exists"); // the user's data folder is there already
        QTest::addColumn<bool>("portable");
        QTest::addColumn<bool>("first_start");
        QTest::newRow("writable program folder") << "portable" << false << true << false;
        QTest::newRow("installed, first start") << "installed" << false << false << true;
        QTest::newRow("installed, started before") << "installed" << true << false << false;
        QTest::newRow("read-only program folder") << "read-only" << false << false << true;
    }
    void Decision()
    {
        QFETCH(QString, layout);
        QFETCH(bool, user_exists);
        QFETCH(bool, portable);
        QFETCH(bool, first_start);
        if (layout == QLatin1String("read-only") && ::geteuid() == 0)
            QSKIP("root writes into read-only folders; the installed program's test covers this "
                  "as another user");
        // The temporary folder stands in for a whole prefix: usr/bin is the program folder,
        // usr/share/fabricor/LANGUAGE the installed languages, home/.local/share/Fabricor the
        // user's data folder.
        QTemporaryDir dir;
        const QString bin = dir.path() + QStringLiteral("/usr/bin");
        const QString shipped = dir.path() + QStringLiteral("/usr/share/fabricor/LANGUAGE");
        const QString user = dir.path() + QStringLiteral("/home/.local/share/Fabricor");
        QVERIFY(QDir().mkpath(bin));
        if (layout == QLatin1String("installed"))
            QVERIFY(QDir().mkpath(shipped));
        if (user_exists)
            QVERIFY(QDir().mkpath(user));
        // Owner read and execute without write, so the program folder exists and can be listed but
        // not written to.
        if (layout == QLatin1String("read-only"))
            QVERIFY(QFile::setPermissions(bin, QFile::ReadOwner | QFile::ExeOwner));

        const Data_Folder data = Locate_Data_Folder(bin, Installed_Languages, user);
        // Write permission comes back right after the call, before any check can return early, so
        // the temporary tree can be removed again.
        QFile::setPermissions(bin, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QCOMPARE(data.Portable, portable);
        QCOMPARE(data.First_Start, first_start);
        QCOMPARE(data.Program_Folder, portable ? bin : user);
        // Installed rows expect the shipped folder; portable rows expect an empty string;
        // otherwise the languages beside the program. Example: the read-only row is not portable
        // and not installed, so it expects bin/LANGUAGE.
        const QString expected_languages = layout == QLatin1String("installed") ? shipped
                                           : portable                           ? QString()
                                                      : bin + QStringLiteral("/LANGUAGE");
        QCOMPARE(data.Shipped_Language_Folder, expected_languages);
        // Deciding creates nothing, not even the probe of the program folder.
        QCOMPARE(QDir(bin).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
        // The user's folder exists afterwards only where the row made it, so deciding never
        // creates it.
        QCOMPARE(QFileInfo::exists(user), user_exists);
    }

    // Installed as one folder (the Windows layout: LANGUAGE beside the program), the program is
    // portable where it may write.
    void One_Folder_Layout_Is_Portable_Where_Writable()
    {
        QTemporaryDir dir;
        const QString bin = dir.path() + QStringLiteral("/Fabricor");
        QVERIFY(QDir().mkpath(bin + QStringLiteral("/LANGUAGE")));
        // The relative name resolves beside bin, where the folder exists; bin is writable, so the
        // program runs portable from there.
        const Data_Folder data = Locate_Data_Folder(bin, QStringLiteral("LANGUAGE"),
                                                    dir.path() + QStringLiteral("/user"));
        QVERIFY(data.Portable);
        QCOMPARE(data.Program_Folder, bin);
    }

    void Writable_Folder()
    {
        // Only an existing folder the test can write to counts: a missing path and a regular file
        // both give false.
        QTemporaryDir dir;
        QVERIFY(Is_Writable_Folder(dir.path()));
        QVERIFY(!Is_Writable_Folder(dir.path() + QStringLiteral("/missing")));
        QFile file(dir.path() + QStringLiteral("/file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(!Is_Writable_Folder(file.fileName()));
    }
};

QTEST_GUILESS_MAIN(Test_Data_Folder)
#include "Test_Data_Folder.moc"
