#include "Temp_Program.h"
#include "state/Configurations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

class Test_Configurations : public QObject {
    Q_OBJECT

private slots:
    void Create_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("refusal");
        QTest::newRow("plain") << "Plant A" << 0;
        QTest::newRow("blanks kept") << " spaced " << 0;
        QTest::newRow("empty") << "" << 107;
        QTest::newRow("existing") << "Existing" << 106;
        QTest::newRow("existing, other case is another folder here") << "EXISTING" << 0;
        QTest::newRow("slash") << "a/b" << 105;
        QTest::newRow("backslash") << "a\\b" << 105;
        QTest::newRow("dot") << "." << 105;
        QTest::newRow("dot dot") << ".." << 105;
        QTest::newRow("escape upwards") << "../outside" << 105;
    }
    void Create()
    {
        QFETCH(QString, name);
        QFETCH(int, refusal);
        Temp_Program fx;
        QDir().mkpath(fx.State->Projects_Folder + "/Existing");
        const QStringList before =
            QDir(fx.Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const std::optional<Fault> fault = Create_Configuration(fx.State->Projects_Folder, name);
        QCOMPARE(fault, refusal == 0 ? std::nullopt : std::optional(Fault(refusal)));
        if (refusal == 0) {
            QVERIFY(QFileInfo(fx.State->Projects_Folder + '/' + name + "/bin").isDir());
        } else {
            // Nothing created, neither inside the projects folder nor next to it.
            QCOMPARE(QDir(fx.Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                     before);
            QCOMPARE(QDir(fx.State->Projects_Folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                     QStringList{"Existing"});
        }
    }

    // A link to a folder, inside or outside PROJECTS, is no configuration: opening it would
    // read and write wherever it leads.
    void Listing_Leaves_Out_Hidden_Files_And_Links()
    {
        Temp_Program fx;
        for (const char* d : {"One", ".hidden", "Two"})
            QDir().mkpath(fx.State->Projects_Folder + '/' + d);
        fx.Write_File("PROJECTS/notes.txt", "x");
        QVERIFY(QDir().mkpath(fx.Path("elsewhere")));
        QVERIFY(QFile::link(fx.Path("elsewhere"), fx.State->Projects_Folder + "/Outside"));
        QVERIFY(
            QFile::link(fx.State->Projects_Folder + "/One", fx.State->Projects_Folder + "/Alias"));
        QStringList names = List_Configurations(fx.State->Projects_Folder);
        names.sort();
        QCOMPARE(names, (QStringList{"One", "Two"}));
        QVERIFY(List_Configurations(fx.Path("nowhere")).isEmpty());
        QVERIFY(Is_Configuration_Folder(fx.State->Projects_Folder, "One"));
        for (const char* name : {"Outside", "Alias", "notes.txt", "none", "..", ".", ""})
            QVERIFY2(!Is_Configuration_Folder(fx.State->Projects_Folder, name), name);
    }

    void Search_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::newRow("exact") << "Beta" << 1;
        QTest::newRow("other capitals") << "bETA" << 1;
        QTest::newRow("first of equals") << "ALPHA" << 0;
        QTest::newRow("only A-Z fold") << QString::fromUtf8("\xc3\xa4rger") << -1;
        QTest::newRow("missing") << "Gamma" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void Search()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        const QStringList names{"alpha", "Beta", "Alpha", QString::fromUtf8("\xc3\x84rger")};
        QCOMPARE(Search_Open_Conf(names, name), index);
    }
};

QTEST_GUILESS_MAIN(Test_Configurations)
#include "Test_Configurations.moc"
