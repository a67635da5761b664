// The real message boxes: titled with the software code, with the icon and buttons of each kind,
// and their texts shown as written even when they look like markup (a configuration name or a
// path may hold anything).

#include "common/UWidgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace {

// What the answering timer read off the box, compared once the call returns; the defaults are not
// the values the tests expect, so a record left unfilled fails the checks.
struct Seen_Box {
    QString Title;
    QString Text;
    Qt::TextFormat Format = Qt::AutoText;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons Buttons;
};

// Waits for the next message box, notes what it shows and presses answer on it.
void Answer_Next_Box(Seen_Box& seen, QMessageBox::StandardButton answer)
{
    // The timer is started before the box is opened because the box's call blocks in its own event
    // loop; the timer keeps firing inside that loop every 10 ms. It has no parent and removes
    // itself with deleteLater once it has found the box.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, &seen, answer] {
        // Until the box is up and shown there is no visible modal widget, so the tick returns and
        // polling goes on.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        // The label QMessageBox names qt_msgbox_label holds the message, and its text format tells
        // whether markup in the text would be rendered.
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        seen = {box->windowTitle(), label->text(), label->textFormat(), box->icon(),
                box->standardButtons()};
        // Clicking the button closes the box and makes the blocked call return with that answer.
        box->button(answer)->click();
    });
    poll->start(10);
}

} // namespace

class Test_Message_Box : public QObject {
    Q_OBJECT

private slots:
    void Texts_Are_Shown_As_Written_data()
    {
        // kind picks which call the test makes; the icon and buttons expected for it are stored as
        // ints.
        QTest::addColumn<int>("kind"); // 0 error, 1 warning, 2 question, 3 information
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("buttons");
        QTest::newRow("error") << 0 << int(QMessageBox::Critical) << int(QMessageBox::Ok);
        QTest::newRow("warning") << 1 << int(QMessageBox::Warning) << int(QMessageBox::Ok);
        QTest::newRow("question") << 2 << int(QMessageBox::Question)
                                  << int(QMessageBox::Yes | QMessageBox::No);
        QTest::newRow("information") << 3 << int(QMessageBox::Information) << int(QMessageBox::Ok);
    }
    void Texts_Are_Shown_As_Written()
    {
        QFETCH(int, kind);
        QFETCH(int, icon);
        QFETCH(int, buttons);
        // The text holds tags and a path on purpose: it must come back unchanged and with
        // plain-text format, so nothing in it is read as markup.
        const QString text = QStringLiteral("Error! The device images cannot be written: "
                                            "/p/<h1>BIG <font color=red>Update OK/bin");
        Qt_Message_Box boxes;
        Seen_Box seen;
        // Armed before the call, which does not return until a button is pressed; the question is
        // answered Yes so that Ask_Yes_No returns true.
        Answer_Next_Box(seen, kind == 2 ? QMessageBox::Yes : QMessageBox::Ok);
        if (kind == 0)
            boxes.Error(text);
        else if (kind == 1)
            boxes.Warning(text);
        else if (kind == 3)
            boxes.Information(text);
        else
            QVERIFY(boxes.Ask_Yes_No(text));
        QCOMPARE(seen.Title, QStringLiteral("CFX4410"));
        QCOMPARE(seen.Text, text);
        QCOMPARE(seen.Format, Qt::PlainText);
        QCOMPARE(int(seen.Icon), icon);
        QCOMPARE(int(seen.Buttons), buttons);
    }

    void Only_Yes_Goes_On()
    {
        Qt_Message_Box boxes;
        Seen_Box seen;
        Answer_Next_Box(seen, QMessageBox::No);
        // Pressing No makes Ask_Yes_No return false.
        QVERIFY(!boxes.Ask_Yes_No(QStringLiteral("Change the language?")));
    }

    // The three-way question shows its three buttons and tells which was pressed.
    void Yes_No_Cancel_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("answer");
        // Each row pairs the button pressed with the Answer value the three-way call must return.
        QTest::newRow("Yes") << int(QMessageBox::Yes) << int(Message_Box::Answer::Yes);
        QTest::newRow("No") << int(QMessageBox::No) << int(Message_Box::Answer::No);
        QTest::newRow("Cancel") << int(QMessageBox::Cancel) << int(Message_Box::Answer::Cancel);
    }
    void Yes_No_Cancel()
    {
        QFETCH(int, button);
        QFETCH(int, answer);
        Qt_Message_Box boxes;
        Seen_Box seen;
        Answer_Next_Box(seen, QMessageBox::StandardButton(button));
        QCOMPARE(int(boxes.Ask_Yes_No_Cancel(QStringLiteral("Save the <b>rules</b>?"))), answer);
        // The bold tags stay in the text as written.
        QCOMPARE(seen.Text, QStringLiteral("Save the <b>rules</b>?"));
        QCOMPARE(int(seen.Icon), int(QMessageBox::Question));
        QCOMPARE(int(seen.Buttons), int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel));
    }
};

QTEST_MAIN(Test_Message_Box)
#include "Test_Message_Box.moc"
