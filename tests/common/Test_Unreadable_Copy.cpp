#include "Temp_Program.h"
#include "common/File_Texts.h"
#include "common/Unreadable_Copy.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QDateTime Noon(QDate(2024, 3, 9), QTime(12, 5, 7));

void Write(const QString& path, const QByteArray& bytes, QFile::Permissions mode)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QVERIFY(file.setPermissions(mode));
}

} // namespace

class Test_Unreadable_Copy : public QObject {
    Q_OBJECT

private slots:
    // The copy holds the old bytes with the old mode, under the time's name; copies kept earlier
    // in the same second stay as they are and the new one takes the next free name.
    void Copy_Keeps_Bytes_And_Mode_And_Never_Replaces_One_data()
    {
        QTest::addColumn<int>("earlier"); // copies already there
        QTest::addColumn<QString>("suffix");
        QTest::newRow("first") << 0 << ".unreadable-20240309-120507";
        QTest::newRow("one earlier in the same second") << 1 << ".unreadable-20240309-120507-2";
        QTest::newRow("two earlier") << 2 << ".unreadable-20240309-120507-3";
    }
    void Copy_Keeps_Bytes_And_Mode_And_Never_Replaces_One()
    {
        QFETCH(int, earlier);
        QFETCH(QString, suffix);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
        const QFile::Permissions private_mode = QFile::ReadOwner | QFile::WriteOwner;
        for (int n = 1; n <= earlier; ++n)
            Write(Unreadable_Copy_Path(path, Noon) +
                      (n == 1 ? QString() : QStringLiteral("-%1").arg(n)),
                  "earlier " + QByteArray::number(n), QFile::ReadOwner);
        Write(path, "<Par_Gen>junk", private_mode);

        QString kept;
        QCOMPARE(Keep_Unreadable_Copy(path, kept, Noon), std::nullopt);
        QCOMPARE(kept, path + suffix);
        QCOMPARE(Read_File(kept), QByteArray("<Par_Gen>junk"));
#ifndef _WIN32 // Windows keeps who may read a file in its access list, not in these bits
        QCOMPARE(QFile::permissions(kept) & 0x7077, private_mode); // owner, group, others
#endif
        for (int n = 1; n <= earlier; ++n)
            QCOMPARE(Read_File(Unreadable_Copy_Path(path, Noon) +
                               (n == 1 ? QString() : QStringLiteral("-%1").arg(n))),
                     "earlier " + QByteArray::number(n));
        // Replacing the file leaves the copy as it was.
        QVERIFY(QFile::remove(path));
        Write(path, "new", QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(Read_File(kept), QByteArray("<Par_Gen>junk"));
    }

    void Missing_File_Needs_No_Copy()
    {
        QTemporaryDir dir;
        QString kept = QStringLiteral("stale");
        QCOMPARE(Keep_Unreadable_Copy(dir.filePath(QStringLiteral("ParGen.xml")), kept, Noon),
                 std::nullopt);
        QVERIFY(kept.isEmpty());
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // A window's file: the copy is kept once per showing of an unreadable file, and named once.
    void Window_Keeps_One_Copy_Per_Showing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("LoRaWAN_SetAccess.xml"));
        Write(path, "junk", QFile::ReadOwner | QFile::WriteOwner);
        Unreadable_File file;
        file.Shown(false);
        QCOMPARE(file.Before_Write(path, Noon), std::nullopt);
        QCOMPARE(file.After_Write(), std::nullopt);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);

        file.Shown(true);
        QCOMPARE(file.Before_Write(path, Noon), std::nullopt);
        QCOMPARE(file.Before_Write(path, Noon), std::nullopt); // a failed save, then OK again
        QCOMPARE(file.After_Write(),
                 Fault(File_Text::Kept_As)
                     .Add_Words(QDir::toNativeSeparators(Unreadable_Copy_Path(path, Noon))));
        QCOMPARE(file.After_Write(), std::nullopt);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    }
};

QTEST_GUILESS_MAIN(Test_Unreadable_Copy)
#include "Test_Unreadable_Copy.moc"
