/*
 * Checks each message box that the code under test shows against a queue of expected boxes, in
 * order, and reports any mismatch as a failure of the running Qt test. Error, Warning, Information
 * and Ask_Yes_No go through Take, while Ask_Yes_No_Cancel calls Next directly. Next first logs the
 * box in Shown, then pops the front of Expected and compares kind and text. Whatever is still
 * queued when the recorder is destroyed is turned into one failure, built by Faults.
 */
#include "Message_Recorder.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// Gives the words used in failure messages and in Shown. The empty text after the switch is
// reached only for a value that is none of the five enumerators.
QString Kind_Name(Message_Recorder::Kind kind)
{
    switch (kind) {
    case Message_Recorder::Kind::Error:
        return QStringLiteral("error");
    case Message_Recorder::Kind::Warning:
        return QStringLiteral("warning");
    case Message_Recorder::Kind::Information:
        return QStringLiteral("information");
    case Message_Recorder::Kind::Question:
        return QStringLiteral("question");
    case Message_Recorder::Kind::Choice:
        return QStringLiteral("yes/no/cancel question");
    }
    return {};
}

// Records a failure of the running test; the test goes on, as after QEXPECT_FAIL, and ends failed.
void Fail_Test(const QString& fault)
{
    // QTest::qFail needs a running test function, so a box shown outside one stops the whole
    // program instead.
    if (!QTest::currentTestFunction())
        qFatal("message box outside a test: %s", qPrintable(fault));
    QTest::qFail(qPrintable(fault), __FILE__, __LINE__);
}

} // namespace

Message_Recorder::~Message_Recorder()
{
    const QString faults = Faults();
    // A test that has already failed gets no second failure for the boxes that its early end left
    // waiting.
    if (!faults.isEmpty() && !QTest::currentTestFailed())
        Fail_Test(faults);
}

bool Message_Recorder::Take(Kind kind, const QString& text)
{
    const std::optional<Box> box = Next(kind, text);
    // An unexpected or mismatched question answers No. Error, Warning and Information drop this
    // result.
    return box && box->Answer;
}

Message_Box::Answer Message_Recorder::Ask_Yes_No_Cancel(const QString& text)
{
    const std::optional<Box> box = Next(Kind::Choice, text);
    // An unexpected or mismatched choice answers Cancel.
    return box ? box->Choice : Answer::Cancel;
}

std::optional<Message_Recorder::Box> Message_Recorder::Next(Kind kind, const QString& text)
{
    // Appended before any check, so Shown also lists unexpected and mismatched boxes.
    Shown.append(Kind_Name(kind) + QStringLiteral(": ") + text);
    if (Expected.empty()) {
        Fail_Test(QStringLiteral("unexpected %1 box: \"%2\"").arg(Kind_Name(kind), text));
        return std::nullopt;
    }
    const Box box = Expected.front();
    // The front entry is consumed even when it does not match, so one wrong box fails once and the
    // next box is compared with the entry after it.
    Expected.pop_front();
    // anchoredPattern makes the whole text match: "Saved .*" matches "Saved 12:00" but not "x
    // Saved 12:00".
    const bool same_text = box.Is_Pattern
                               ? QRegularExpression(QRegularExpression::anchoredPattern(box.Text))
                                     .match(text)
                                     .hasMatch()
                               : box.Text == text;
    if (box.Which != kind || !same_text) {
        Fail_Test(QStringLiteral("expected %1 box \"%2\", got %3 box \"%4\"")
                      .arg(Kind_Name(box.Which), box.Text, Kind_Name(kind), text));
        return std::nullopt;
    }
    return box;
}

QString Message_Recorder::Faults() const
{
    QStringList faults;
    // One line per box still queued, so the result is empty when nothing is awaited.
    for (const Box& box : Expected)
        faults.append(QStringLiteral("expected %1 box never came: \"%2\"")
                          .arg(Kind_Name(box.Which), box.Text));
    return faults.join(u'\n');
}
