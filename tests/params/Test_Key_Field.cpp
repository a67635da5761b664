// The LoRaWAN key field with real widgets: pastes, drops, typing, Generate, the copy forms, the
// byte count beside the field and its hint.

#include "Find_Child.h"
#include "Message_Recorder.h"
#include "common/Text_Utils.h"
#include "common/UWidgets.h"
#include "params/Par_Gen_Texts.h"
#include "params/UKey_Field.h"
#include "texts/Text_Table.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <memory>

namespace {

// Thirty-two hexadecimal digits, the full length of an application key ("16 of 16 bytes" in the
// count test); the copy, paste and count tests all start from it.
const QString Known_Key = QStringLiteral("2B7E151628AED2A6ABF7158809CF4F3C");

// A field of the given kind in a panel, with the texts it reads and the boxes it shows.
struct Field_Fixture {
    // The default kind and name build an application key field. The count label's name comes from
    // this name, so "E_LoRa_Application_Key" gives "L_LoRa_Application_Key_Count".
    explicit Field_Fixture(Key_Kind kind = Key_Kind::Application_Key,
                           const char* name = "E_LoRa_Application_Key")
    {
        // Filled before the field is built, since the constructor is handed this table.
        texts.Fill_Default_Texts();
        this->name = QString::fromLatin1(name);
        panel.resize(460, 200);
        // The field is created with the panel as its parent and is not deleted by the fixture; its
        // count label is found under the panel too.
        field = new Key_Field(&panel, name, kind, texts, messages);
        // Leaves room to the left of the field in the 460-pixel panel; the count test later finds
        // the label at x 14.
        field->setGeometry(191, 40, 238, 21);
    }

    // Drops the first two characters of the field's name, e.g. "E_LoRa_JoinEUI" looks up
    // "L_LoRa_JoinEUI_Count".
    QLabel* Count() const { return Child<QLabel>(&panel, "L_" + name.mid(2) + "_Count"); }
    // Looks the action up among the field's children by object name, such as "Generate" or
    // "Copy_Hex_MSB_First".
    QAction* Action(const QString& action) const { return Child<QAction>(field, action); }

    // Read from the same table the field uses, so the expected refusal matches whatever text is
    // set there.
    QString Refused_Not_Hex() const { return texts.Text(Par_Gen_Text::Paste_Not_Hexadecimal); }

    // Declared before the panel, so the recorder and the text table are built before the field and
    // destroyed after the panel and its children.
    Message_Recorder messages;
    Text_Table texts;
    QWidget panel;
    Key_Field* field = nullptr;
    QString name;
};

// How a paste reaches the field.
enum class Route { Keys, Menu, Drop };

// Sends one text to the field by one of three routes. Keys and Menu go through the clipboard. Drop
// carries the text in its own mime data and leaves the clipboard alone. A failed check returns
// from this helper only and is recorded against the running test.
void Paste_By(Field_Fixture& t, Route route, const QString& pasted)
{
    switch (route) {
    case Route::Keys:
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(t.field, Qt::Key_V, Qt::ControlModifier);
        return;
    case Route::Menu: {
        QApplication::clipboard()->setText(pasted);
        // The menu is owned here and deleted when the case ends, after its action has fired.
        std::unique_ptr<QMenu> menu(t.field->Make_Context_Menu());
        // The standard entry, as the user sees it.
        QAction* paste = nullptr;
        // Finds the stock paste entry by its mnemonic text rather than by name; if more than one
        // matches, the last one wins.
        for (QAction* action : menu->actions())
            if (action->text().startsWith(QLatin1String("&Paste")))
                paste = action;
        QVERIFY(paste);
        paste->trigger();
        return;
    }
    case Route::Drop: {
        QMimeData data;
        data.setText(pasted);
        // A point 30 pixels in from the right edge, halfway down: (208, 10) for the 238 by 21
        // field.
        const QPointF end(t.field->width() - 30, t.field->height() / 2);
        QDragEnterEvent enter(end.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(t.field, &enter);
        // The drop is only sent if the enter event was accepted; without that, a refused drag
        // would look like a refused paste.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(t.field, &drop);
        return;
    }
    }
}

// True when every character passes Is_Hex_Digit and none is a lower-case a to f; an empty text is
// true.
bool Only_Upper_Hex(const QString& text)
{
    for (const QChar c : text)
        if (!Is_Hex_Digit(c) || (c.unicode() >= u'a' && c.unicode() <= u'f'))
            return false;
    return true;
}

} // namespace

// Needed so QTest::addColumn and QFETCH can carry these enum types as test data.
Q_DECLARE_METATYPE(Route)
Q_DECLARE_METATYPE(Key_Kind)

class Test_Key_Field : public QObject {
    Q_OBJECT

private slots:
    void Pastes_data()
    {
        QTest::addColumn<Route>("route");
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("select_all");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("refused");
        // Bytes are split by colons and groups of four by dashes; once cleaned, it is exactly
        // Known_Key.
        const QString console = QStringLiteral("2b:7e:15:16-28:ae:d2:a6-ab:f7:15:88-09:cf:4f:3c");
        // Each of the four rows below runs once for every route, and the route's name starts the
        // row name.
        for (const auto& [route, name] :
             {std::pair{Route::Keys, "keys"}, std::pair{Route::Menu, "menu"},
              std::pair{Route::Drop, "drop"}}) {
            const QByteArray r(name);
            // For a refused row, the field keeps its "before" text and one error is expected.
            QTest::newRow(r + ", console form lands cleaned")
                << route << "" << false << console << Known_Key << false;
            QTest::newRow(r + ", 0x and blanks") << route << "" << false << " 0x2B7E 1516\n"
                                                 << "2B7E1516" << false;
            QTest::newRow(r + ", a letter past F is refused")
                << route << "12" << false << "2b:7e:15:1g"
                << "12" << true;
            QTest::newRow(r + ", a C array lands as its bytes")
                << route << "" << false << "{ 0x2B, 0x7E }"
                << "2B7E" << false;
        }
        // The selection row runs for keys only. It shows that the four selected digits are
        // replaced, not added to.
        QTest::newRow("keys, replaces the selection")
            << Route::Keys << "ABCD" << true << console << Known_Key << false;
        // setText leaves the cursor at the end, so the cleaned "1516" is added after "2B7E".
        QTest::newRow("menu, appends at the cursor") << Route::Menu << "2B7E" << false << "15-16"
                                                     << "2B7E1516" << false;
    }
    void Pastes()
    {
        QFETCH(Route, route);
        QFETCH(QString, before);
        QFETCH(bool, select_all);
        QFETCH(QString, pasted);
        QFETCH(QString, after);
        QFETCH(bool, refused);
        Field_Fixture t;
        t.field->setText(before);
        if (select_all)
            t.field->selectAll();
        // The expected error is registered before the paste, and VERIFY_MESSAGES then checks the
        // recorder against it.
        if (refused)
            t.messages.Expect_Error(t.Refused_Not_Hex());
        Paste_By(t, route, pasted);
        QCOMPARE(t.field->text(), after);
        VERIFY_MESSAGES(t.messages);
    }

    // A paste the field cannot hold whole is refused instead of being cut.
    void Paste_Longer_Than_The_Field_Is_Refused()
    {
        // A JoinEUI field takes 16 digits; the 32-digit Known_Key cannot fit next to "70B3".
        Field_Fixture t(Key_Kind::JoinEUI, "E_LoRa_JoinEUI");
        t.field->setText(QStringLiteral("70B3"));
        // Written out in English, not read from the table.
        const QString too_long =
            QStringLiteral("Paste refused: the field takes at most 16 hexadecimal digits");
        t.messages.Expect_Error(too_long);
        Paste_By(t, Route::Keys, Known_Key);
        QCOMPARE(t.field->text(), QStringLiteral("70B3"));
        VERIFY_MESSAGES(t.messages);
        // Selected, the same text would still not fit.
        t.messages.Expect_Error(too_long);
        t.field->selectAll();
        Paste_By(t, Route::Menu, Known_Key);
        QCOMPARE(t.field->text(), QStringLiteral("70B3"));
        VERIFY_MESSAGES(t.messages);
    }

    void Undo_Takes_A_Paste_Back()
    {
        Field_Fixture t;
        t.field->setText(QStringLiteral("AB"));
        t.field->selectAll();
        Paste_By(t, Route::Keys, QStringLiteral("12:34"));
        QCOMPARE(t.field->text(), QStringLiteral("1234"));
        // One undo step restores "AB": the selection's removal and the paste undo together.
        t.field->undo();
        QCOMPARE(t.field->text(), QStringLiteral("AB"));
    }

    void Typing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("letters in upper case") << "2b7e"
                                               << "2B7E";
        // Each of "g", "-", ".", ":" and "x" is dropped, so only the "1" remains.
        QTest::newRow("other characters dropped") << "g-.:x1"
                                                  << "1";
        QTest::newRow("blank dropped") << "a b"
                                       << "AB";
        // Forty digits are typed into a 32-digit application key; the last eight are not taken.
        QTest::newRow("limit holds") << QString(40, u'f') << QString(32, u'F');
    }
    void Typing()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        Field_Fixture t;
        QTest::keyClicks(t.field, typed);
        QCOMPARE(t.field->text(), expected);
    }

    // A key typed as a network console shows it, with a blank between the bytes: the blanks are
    // dropped as they come, so the whole key fits and the count is that of its digits. An input
    // method's committed text is typed too.
    void Typed_As_A_Console_Shows_It_data()
    {
        QTest::addColumn<bool>("input_method");
        QTest::newRow("keys") << false;
        QTest::newRow("input method") << true;
    }
    void Typed_As_A_Console_Shows_It()
    {
        QFETCH(bool, input_method);
        Field_Fixture t(Key_Kind::JoinEUI, "E_LoRa_JoinEUI");
        // Twenty-three characters with seven blanks. If the blanks were kept, the 16-digit limit
        // would stop the typing before the last bytes.
        const QString console = QStringLiteral("00 11 22 33 44 55 66 77");
        if (input_method) {
            // The committed string is sent straight to the field, with no key events, to cover
            // input-method text.
            QInputMethodEvent commit;
            commit.setCommitString(console);
            QApplication::sendEvent(t.field, &commit);
        } else {
            QTest::keyClicks(t.field, console);
        }
        QCOMPARE(t.field->text(), QStringLiteral("0011223344556677"));
        QCOMPARE(t.Count()->text(), QStringLiteral("8 of 8 bytes"));
        QVERIFY(t.field->Is_Complete());
        QCOMPARE(t.field->Copy_Text(Key_Copy_Form::Hex_MSB_First),
                 QStringLiteral("0011223344556677"));
    }

    // A blank in a text from a file (edited by hand, or saved before blanks were dropped) is no
    // digit: the count leaves it out, the field is not complete, and the hint shows the bytes
    // the device image makes of it.
    void Blank_From_The_File()
    {
        Field_Fixture t(Key_Kind::Device_Address, "E_LoRa_Device_Address");
        // Set_Key_Text keeps the blank as it is; unlike typing, nothing is dropped.
        t.field->Set_Key_Text(QStringLiteral("2601 BDA"));
        QCOMPARE(t.field->text(), QStringLiteral("2601 BDA"));
        // Seven digits out of eight make three and a half bytes, the blank being left out.
        QCOMPARE(t.Count()->text(), QStringLiteral("3½ of 4 bytes"));
        QVERIFY(!t.field->Is_Complete());
        QCOMPARE(t.Count()->palette().color(QPalette::WindowText), Warning_Note_Colour);
        // The tooltip is shown in the failure message, so a mismatch can be read.
        QVERIFY2(t.field->toolTip().contains(QStringLiteral("(as stored): 260100DA")),
                 qPrintable(t.field->toolTip()));
    }

    // A longer text from the file is shown whole and can only be shortened.
    void Longer_Text_From_The_File()
    {
        Field_Fixture t(Key_Kind::Device_Address, "E_LoRa_Device_Address");
        // Ten digits, one byte more than a device address holds; loading from the file does not
        // cut it.
        t.field->Set_Key_Text(QStringLiteral("26011F2A05"));
        QCOMPARE(t.field->text(), QStringLiteral("26011F2A05"));
        QCOMPARE(t.Count()->text(), QStringLiteral("5 of 4 bytes"));
        // Copying is disabled while the text is longer than the key.
        QVERIFY(!t.Action("Copy_Hex_MSB_First")->isEnabled());
        t.field->end(false);
        QTest::keyClick(t.field, Qt::Key_Backspace);
        // At nine digits the field is still over its limit of eight, so the typed "77" is not
        // taken.
        QTest::keyClicks(t.field, "77");
        QCOMPARE(t.field->text(), QStringLiteral("26011F2A0"));
        QTest::keyClick(t.field, Qt::Key_Backspace);
        // The second backspace brings it down to eight digits, and copying is enabled again.
        QCOMPARE(t.Count()->text(), QStringLiteral("4 of 4 bytes"));
        QVERIFY(t.Action("Copy_Hex_MSB_First")->isEnabled());
    }

    void Generate_data()
    {
        QTest::addColumn<Key_Kind>("kind");
        QTest::addColumn<int>("digits");
        QTest::newRow("application key") << Key_Kind::Application_Key << 32;
        QTest::newRow("JoinEUI") << Key_Kind::JoinEUI << 16;
        QTest::newRow("device address") << Key_Kind::Device_Address << 8;
    }
    void Generate()
    {
        QFETCH(Key_Kind, kind);
        QFETCH(int, digits);
        // The name matters only for finding the count label, which this test does not use.
        Field_Fixture t(kind, "E_Key");
        t.field->setText(QStringLiteral("0123"));
        QAction* generate = t.Action("Generate");
        // The picture inside the field and the context menu carry the same action.
        QVERIFY(t.field->actions().contains(generate));
        std::unique_ptr<QMenu> menu(t.field->Make_Context_Menu());
        QVERIFY(menu->actions().contains(generate));

        generate->trigger();
        const QString first = t.field->text();
        generate->trigger();
        const QString second = t.field->text();
        // Each generated key fills its field exactly: 32, 16 or 8 digits by kind.
        QCOMPARE(first.size(), digits);
        QCOMPARE(second.size(), digits);
        QVERIFY2(Only_Upper_Hex(first) && Only_Upper_Hex(second), qPrintable(first + second));
        // Two presses are expected to give different keys, which catches a fixed or repeated
        // value.
        QVERIFY(first != second);
        QVERIFY(t.field->Is_Complete());
        // A key pressed away by mistake comes back with undo.
        t.field->undo();
        QCOMPARE(t.field->text(), first);
        t.field->undo();
        QCOMPARE(t.field->text(), QStringLiteral("0123"));
    }

    void Copy_Forms_data()
    {
        QTest::addColumn<QString>("form"); // the action's name
        QTest::addColumn<QString>("copied");
        QTest::addColumn<QString>("pasted_back"); // what a paste of the copy makes of the field
        // The byte order is reversed, not the digit order: the last byte "3C" comes first, and
        // each byte keeps its digits.
        const QString reversed = QStringLiteral("3C4FCF098815F7ABA6D2AE2816157E2B");
        QTest::newRow("hexadecimal as stored") << "Copy_Hex_MSB_First"
                                               << "2B7E151628AED2A6ABF7158809CF4F3C" << Known_Key;
        QTest::newRow("hexadecimal reversed") << "Copy_Hex_LSB_First"
                                              << "3C4FCF098815F7ABA6D2AE2816157E2B" << reversed;
        QTest::newRow("C array as stored")
            << "Copy_C_Array_MSB_First"
            << "{ 0x2B, 0x7E, 0x15, 0x16, 0x28, 0xAE, 0xD2, 0xA6, 0xAB, 0xF7, 0x15, 0x88, 0x09, "
               "0xCF, 0x4F, 0x3C }"
            << Known_Key;
        QTest::newRow("C array reversed")
            << "Copy_C_Array_LSB_First"
            << "{ 0x3C, 0x4F, 0xCF, 0x09, 0x88, 0x15, 0xF7, 0xAB, 0xA6, 0xD2, 0xAE, 0x28, 0x16, "
               "0x15, 0x7E, 0x2B }"
            << reversed;
    }
    void Copy_Forms()
    {
        QFETCH(QString, form);
        QFETCH(QString, copied);
        QFETCH(QString, pasted_back);
        Field_Fixture t;
        t.field->setText(Known_Key);
        // Setting a different clipboard text first means a copy that does nothing cannot pass the
        // compare.
        QApplication::clipboard()->setText(QStringLiteral("something else"));
        // The entry of the context menu's "Copy as" list is the field's own action.
        std::unique_ptr<QMenu> menu(t.field->Make_Context_Menu());
        auto* copy_as = menu->findChild<QMenu*>(QStringLiteral("Copy_As"));
        QVERIFY(copy_as);
        QCOMPARE(copy_as->title(), QStringLiteral("Copy as"));
        QAction* action = t.Action(form);
        QVERIFY(copy_as->actions().contains(action));
        action->trigger();
        QCOMPARE(QApplication::clipboard()->text(), copied);
        // Copying leaves the field's text as it was.
        QCOMPARE(t.field->text(), Known_Key);

        // Every form the field copies pastes back into a key field, in the order it was copied.
        t.field->clear();
        // Pasting a reversed copy gives the reversed digits back, so the paste keeps the order of
        // the text and does not reverse it again.
        QTest::keyClick(t.field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(t.field->text(), pasted_back);
    }

    // The context menu opens from the keyboard too, at the cursor, with the field's own entries.
    void Menu_From_The_Keyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // Keys and modifiers are carried as int and cast back when the key is sent.
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
        QTest::newRow("menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
    }
    void Menu_From_The_Keyboard()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Field_Fixture t;
        // The panel is shown and exposed first so the popup can open and become the active popup
        // widget.
        t.panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t.panel));
        t.field->setFocus();
        QTest::keyClick(t.field, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QVERIFY(menu->actions().contains(t.Action("Generate")));
        QVERIFY(menu->findChild<QMenu*>(QStringLiteral("Copy_As")));
        // Closed here so the popup does not stay open into the next test.
        menu->close();
    }

    void Count_Beside_The_Field_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("count");
        QTest::addColumn<bool>("complete");
        QTest::newRow("empty") << ""
                               << "0 of 16 bytes" << false;
        // Thirty-one digits are fifteen and a half bytes.
        QTest::newRow("one digit short") << Known_Key.left(31) << "15½ of 16 bytes" << false;
        QTest::newRow("complete") << Known_Key << "16 of 16 bytes" << true;
    }
    void Count_Beside_The_Field()
    {
        QFETCH(QString, text);
        QFETCH(QString, count);
        QFETCH(bool, complete);
        Field_Fixture t;
        QLabel* label = t.Count();
        QCOMPARE(label->objectName(), QStringLiteral("L_LoRa_Application_Key_Count"));
        QCOMPARE(label->parentWidget(), &t.panel);
        t.field->setText(text);
        QCOMPARE(label->text(), count);
        QCOMPARE(t.field->Is_Complete(), complete);
        // Only a complete key gets the plain note colour; every other count gets the warning
        // colour.
        QCOMPARE(label->palette().color(QPalette::WindowText),
                 complete ? Note_Colour : Warning_Note_Colour);
        // The label is at least as wide as its text needs, so the count is not clipped.
        QVERIFY(label->width() >= label->sizeHint().width());
        // The hint says the same, with both byte orders once there is something to show.
        const QString hint = t.field->toolTip();
        QVERIFY2(hint.startsWith(t.texts.Text(Par_Gen_Text::Application_Key_Hint)),
                 qPrintable(hint));
        QVERIFY2(hint.contains(count), qPrintable(hint));
        // The least-significant-first line appears only when the field holds text.
        QCOMPARE(hint.contains(QLatin1String("Least significant byte first: ")), !text.isEmpty());
    }

    // The count follows the field when the window moves the row or hides it.
    void Count_Follows_The_Field()
    {
        Field_Fixture t;
        QLabel* label = t.Count();
        t.panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t.panel));
        t.field->move(191, 100);
        // The label keeps x 14 and sits 16 pixels below the field's top: field at y 100 gives
        // label y 116, field at y 50 gives 66.
        QCOMPARE(label->pos(), QPoint(14, 116));
        t.field->move(191, 50);
        QCOMPARE(label->pos(), QPoint(14, 66));
        t.field->setVisible(false);
        // Hiding the field hides the count as well, and showing the field shows the count again.
        QVERIFY(!label->isVisible());
        t.field->show();
        QVERIFY(label->isVisible());
    }

    // The device address's hint tells about server prefixes; a language change reaches the
    // count, the hint and the actions.
    void Texts_Follow_The_Language()
    {
        Field_Fixture t(Key_Kind::Device_Address, "E_LoRa_Device_Address");
        t.field->setText(QStringLiteral("26011F2A"));
        QVERIFY(
            t.field->toolTip().endsWith(t.texts.Text(Par_Gen_Text::Device_Address_Prefix_Note)));
        // The count text is a pattern with two %d slots, the digits held and the size; eight
        // digits here give "4 von 4 Bytes".
        t.texts.Set(Par_Gen_Text::Key_Count, QStringLiteral("%d von %d Bytes"));
        t.texts.Set(Par_Gen_Text::Key_Generate, QStringLiteral("Erzeugen"));
        t.texts.Set(Par_Gen_Text::Key_Copy_C_Array_LSB_First,
                    QStringLiteral("C-Array, niedrigstwertiges Byte zuerst"));
        t.texts.Set(Par_Gen_Text::Device_Address_Prefix_Note, QStringLiteral("Präfix"));
        // The new texts reach the count, the actions and the hint only after this call.
        t.field->Set_Lang();
        QCOMPARE(t.Count()->text(), QStringLiteral("4 von 4 Bytes"));
        QCOMPARE(t.Action("Generate")->text(), QStringLiteral("Erzeugen"));
        QCOMPARE(t.Action("Copy_C_Array_LSB_First")->text(),
                 QStringLiteral("C-Array, niedrigstwertiges Byte zuerst"));
        // The prefix note is added after a line break at the end of the hint.
        QVERIFY(t.field->toolTip().endsWith(QStringLiteral("\nPräfix")));
    }
};

// Creates the application the widgets need and runs every private slot with its data rows; the moc
// include below is needed for the Q_OBJECT class defined in this source.
QTEST_MAIN(Test_Key_Field)
#include "Test_Key_Field.moc"
