// One configurator per program folder, with the real program as the first configurator in its
// own process: a second one on the same folder says so and saves nothing, until the first ends
// or dies.

#include "Message_Recorder.h"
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
            Message_Recorder boxes;
            boxes.Expect_Error(Refusal(dir.path()));
            TFFabricoreFirmWare second(dir.path(), &boxes);
            VERIFY_MESSAGES(boxes);
            QVERIFY(!second.Owns_Program_Folder());
            second.close();
            QVERIFY(!QFile::exists(dir.path() + QStringLiteral("/Fabricor.xml")));
        }

        // A first configurator that dies without a chance to clean up releases the folder too.
        ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
        QVERIFY(first.waitForFinished());
        Message_Recorder boxes;
        TFFabricoreFirmWare next(dir.path(), &boxes);
        VERIFY_MESSAGES(boxes);
        QVERIFY(next.Owns_Program_Folder());
        next.close();
        QVERIFY(QFile::exists(dir.path() + QStringLiteral("/Fabricor.xml")));
    }

    void Folder_Is_Free_Again_When_The_First_Ends()
    {
        QTemporaryDir dir;
        Message_Recorder boxes;
        auto first = std::make_unique<TFFabricoreFirmWare>(dir.path(), &boxes);
        QVERIFY(first->Owns_Program_Folder());
        boxes.Expect_Error(Refusal(dir.path()));
        QVERIFY(!TFFabricoreFirmWare(dir.path(), &boxes).Owns_Program_Folder());
        VERIFY_MESSAGES(boxes);

        first->close();
        first.reset();
        TFFabricoreFirmWare next(dir.path(), &boxes);
        VERIFY_MESSAGES(boxes);
        QVERIFY(next.Owns_Program_Folder());
    }
};

QTEST_MAIN(Test_Program_Lock)
#include "Test_Program_Lock.moc"
