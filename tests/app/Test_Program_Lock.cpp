// One configurator per program folder, with the real program as the first configurator in its
// own process: a second one on the same folder says so and saves nothing, until the first ends
// or dies.

#include "Fake_Edges.h"
#include "app/UFabricoreFirmWare.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

QString Refusal(const QString& folder)
{
    return QStringLiteral("Error! The configurator is already running on this folder: ") +
           QDir::toNativeSeparators(folder);
}

} // namespace

class Test_Program_Lock : public QObject {
    Q_OBJECT

private slots:
    void Second_Configurator_Waits_Until_The_First_Is_Killed()
    {
        QTemporaryDir dir;
        const QString program = dir.path() + QStringLiteral("/Fabricor");
        QVERIFY(QFile::copy(QStringLiteral(FABRICOR_PROGRAM), program));
        QProcess first;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        first.setProcessEnvironment(environment);
        first.start(program, {});
        QVERIFY(first.waitForStarted());
        const QString lock = dir.path() + QStringLiteral("/Fabricor.lock");
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(lock).size() > 0, 30000);

        {
            Fake_Edges edges;
            edges.Messages.Expect_Error(Refusal(dir.path()));
            TFFabricoreFirmWare second(dir.path(), edges.Edge);
            VERIFY_MESSAGES(edges.Messages);
            QVERIFY(!second.Owns_Program_Folder());
            second.close();
            QVERIFY(!QFile::exists(dir.path() + QStringLiteral("/Fabricor.xml")));
        }

        // A first configurator that dies without a chance to clean up releases the folder too.
        ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
        QVERIFY(first.waitForFinished());
        Fake_Edges edges;
        TFFabricoreFirmWare next(dir.path(), edges.Edge);
        VERIFY_MESSAGES(edges.Messages);
        QVERIFY(next.Owns_Program_Folder());
        next.close();
        QVERIFY(QFile::exists(dir.path() + QStringLiteral("/Fabricor.xml")));
    }

    void Folder_Is_Free_Again_When_The_First_Ends()
    {
        QTemporaryDir dir;
        Fake_Edges edges;
        auto first = std::make_unique<TFFabricoreFirmWare>(dir.path(), edges.Edge);
        QVERIFY(first->Owns_Program_Folder());
        edges.Messages.Expect_Error(Refusal(dir.path()));
        QVERIFY(!TFFabricoreFirmWare(dir.path(), edges.Edge).Owns_Program_Folder());
        VERIFY_MESSAGES(edges.Messages);

        first->close();
        first.reset();
        TFFabricoreFirmWare next(dir.path(), edges.Edge);
        VERIFY_MESSAGES(edges.Messages);
        QVERIFY(next.Owns_Program_Folder());
    }
};

QTEST_MAIN(Test_Program_Lock)
#include "Test_Program_Lock.moc"
