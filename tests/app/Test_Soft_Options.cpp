/*
 * Tests the software-options dialog through a fixture that builds it over a temporary program
 * state and finds its controls by object name. Tests write language files and flag pictures into
 * the language folder and call FormShow, which reads them. They then read back the page label, the
 * navigation buttons and the six language slots. Other tests tick boxes, press OK or Cancel, pick
 * languages with answers queued on the fake message box, and deliver version-check answers through
 * the fake version source, then compare what AppState holds. Each test builds its own fixture, so
 * no state carries from one test to the next.
 */
#include "Temp_Program.h"
#include "app/USoftOptions.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Registering Version_Answer as a metatype is what lets Check_Update_Result_data use it as a
// column type and Check_Update_Result QFETCH it.
Q_DECLARE_METATYPE(Version_Answer)

namespace {

// Fx is declared before Dialog and so is constructed first, which means the references the dialog
// takes to *Fx.State and Fx.Edge point at live objects. Language_Changes is also set to zero
// before the dialog exists.
struct Options_Fixture {
    Temp_Program Fx;
    int Language_Changes = 0;
    // The callback reaches Dialog through the captured this, so it must run only after
    // construction, when the dialog reports a language change. It counts each change and calls
    // Set_Lang again. Tests read the count after a confirmed or refused choice.
    TFSoftOptions Dialog{*Fx.State, *Fx.State, *Fx.State, Fx.Edge, [this] {
                             ++Language_Changes;
                             Dialog.Set_Lang();
                         }};

    // Layout and Enable_Rule look up controls before any FormShow, so every control must already
    // exist once the fixture is constructed.
    Options_Fixture() { Dialog.Ensure_Built(); }

    template <typename T> T* Find(const char* name) const
    {
        T* w = Dialog.findChild<T*>(QString::fromLatin1(name));
        // qFatal aborts the whole run rather than returning null, so a renamed control stops the
        // run here instead of causing a null dereference later.
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    QString Label(const char* name) const { return Find<QLabel>(name)->text(); }
    // This tests isHidden rather than isVisible because most tests never put the dialog on screen,
    // and then isVisible is false for every control. isHidden reflects only the control's own show
    // or hide.
    bool Shown(const char* name) const { return !Find<QWidget>(name)->isHidden(); }

    void Write_Language(const QString& name, const QByteArray& lines = {})
    {
        // The path is relative to the temporary program. Each file starts with the same three-byte
        // prefix followed by lines, and with no lines it holds only the prefix. For example,
        // Write_Language("L1") writes LANGUAGE/L1.lng.
        Fx.Write_File("LANGUAGE/" + name + ".lng", "\xEF\xBB\xBF" + lines);
    }
    void Write_Flag(const QString& file, QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::green);
        // The picture is a solid green BMP of the given size. If saving fails, QVERIFY records the
        // failure and returns from this helper only.
        QVERIFY(image.save(Fx.State->Language_Folder + u'/' + file, "BMP"));
    }
    // Slots whose picture or label shows, as "k:name" or "k:name+flag".
    QStringList Slots() const
    {
        QStringList out;
        // Slot k pairs the label L_Lk with the picture I_Lk. A slot counts when either one is not
        // hidden, and the text always comes from the label. For example, slot 2 with the label
        // Bravo and a shown picture gives "2:Bravo+flag". Entries follow k, so comparing lists
        // also checks positions.
        for (int k = 1; k <= 6; ++k) {
            const QByteArray n = QByteArray::number(k);
            const bool label = Shown(("L_L" + n).constData());
            const bool picture = Shown(("I_L" + n).constData());
            if (label || picture)
                out << QString::number(k) + u':' + Label(("L_L" + n).constData()) +
                           (picture ? QStringLiteral("+flag") : QString());
        }
        return out;
    }
};

} // namespace

// Each private slot is a test. A slot ending in _data supplies the rows for the test of the same
// name.
class Test_Soft_Options : public QObject {
    Q_OBJECT

private slots:
    // Paging through 0, 6 and 7 language files.
    void Language_Pages_data()
    {
        // Columns ending in 1 describe the dialog right after FormShow, and columns ending in 2
        // describe it after one Next.
        QTest::addColumn<int>("files");
        QTest::addColumn<QString>("page1");
        QTest::addColumn<bool>("prev1");
        QTest::addColumn<bool>("next1");
        QTest::addColumn<int>("slots1");
        QTest::addColumn<QString>("page_after_next");
        QTest::addColumn<bool>("prev2");
        QTest::addColumn<bool>("next2");
        QTest::addColumn<int>("slots2");
        // With no files the label reads "Page 1 / 0" and Next stays shown but moves nothing. With
        // seven files, six fill page 1 and one goes to page 2 (7 = 6 + 1), where Prev shows and
        // Next hides.
        QTest::newRow("no files") << 0 << "Page 1 / 0" << false << true << 0 << "Page 1 / 0"
                                  << false << true << 0;
        QTest::newRow("one page") << 6 << "Page 1 / 1" << false << false << 6 << "Page 1 / 1"
                                  << false << false << 6;
        QTest::newRow("two pages")
            << 7 << "Page 1 / 2" << false << true << 6 << "Page 2 / 2" << true << false << 1;
    }
    void Language_Pages()
    {
        QFETCH(int, files);
        Options_Fixture o;
        for (int i = 1; i <= files; ++i)
            o.Write_Language(QStringLiteral("L%1").arg(i));
        // FormShow reads the language folder, so the files must be written before this call.
        o.Dialog.FormShow();

        QFETCH(QString, page1);
        QFETCH(bool, prev1);
        QFETCH(bool, next1);
        QFETCH(int, slots1);
        QCOMPARE(o.Label("L_Page_Lang"), page1);
        QCOMPARE(o.Shown("Btn_Prev"), prev1);
        QCOMPARE(o.Shown("Btn_Next"), next1);
        QCOMPARE(o.Slots().size(), slots1);
        // None of the files L1 to L7 was chosen, so the selection stays at English.
        QCOMPARE(o.Label("L_Sel_Lang"), QStringLiteral("Selected Language : English"));

        // The handler takes the button as its sender. The Prev clicks further down go through this
        // same handler, so it must tell the direction from its argument.
        o.Dialog.Btn_NextClick(o.Find<QPushButton>("Btn_Next"));
        QFETCH(QString, page_after_next);
        QFETCH(bool, prev2);
        QFETCH(bool, next2);
        QFETCH(int, slots2);
        QCOMPARE(o.Label("L_Page_Lang"), page_after_next);
        QCOMPARE(o.Shown("Btn_Prev"), prev2);
        QCOMPARE(o.Shown("Btn_Next"), next2);
        QCOMPARE(o.Slots().size(), slots2);

        // Back, and back again past the first page, which changes nothing.
        o.Dialog.Btn_NextClick(o.Find<QPushButton>("Btn_Prev"));
        o.Dialog.Btn_NextClick(o.Find<QPushButton>("Btn_Prev"));
        // The second Prev comes on page 1, so a handler that went below the first page would fail
        // this compare.
        QCOMPARE(o.Label("L_Page_Lang"), page1);
        QCOMPARE(o.Slots().size(), slots1);
    }

    // Which files are listed, in which order, and with which flag.
    void Slots_Names_And_Flags()
    {
        Options_Fixture o;
        o.Write_Language(QStringLiteral("charlie"));
        o.Write_Language(QStringLiteral("Bravo"));
        o.Write_Language(QStringLiteral("alpha"));
        o.Write_Language(QStringLiteral("Delta"));
        // Upper.LNG, notes.txt and the directory Folder.lng are absent from the list expected
        // after FormShow. Only regular files ending in lower-case .lng are listed, sorted without
        // regard to case.
        o.Fx.Write_File(QStringLiteral("LANGUAGE/Upper.LNG"), "STR0 = x");
        o.Fx.Write_File(QStringLiteral("LANGUAGE/notes.txt"), "STR0 = x");
        QVERIFY(QDir().mkpath(o.Fx.State->Language_Folder + QStringLiteral("/Folder.lng")));
        // alpha gets the only readable 40x30 flag. charlie.bmp holds text, Bravo.bmp is a FIFO and
        // Delta.bmp is a link, so none of these three may show a picture.
        o.Write_Flag(QStringLiteral("alpha.bmp"), {40, 30});
        o.Fx.Write_File(QStringLiteral("LANGUAGE/charlie.bmp"), "not a picture");
        // Flags are read as every file is: a FIFO or a link is no picture.
        QCOMPARE(::mkfifo(QFile::encodeName(o.Fx.State->Language_Folder + "/Bravo.bmp"), 0600), 0);
        // The link needs an existing target outside the folder, so a copy of alpha's flag is made
        // there first.
        QVERIFY(QFile::copy(o.Fx.State->Language_Folder + "/alpha.bmp", o.Fx.Path("outside.bmp")));
        QVERIFY(QFile::link(o.Fx.Path("outside.bmp"), o.Fx.State->Language_Folder + "/Delta.bmp"));

        // Without a default flag, languages without a readable picture show none.
        o.Dialog.FormShow();
        QCOMPARE(o.Slots(), QStringList({"1:alpha+flag", "2:Bravo", "3:charlie", "4:Delta"}));
        // The flag keeps its own 40x30 size and is not stretched to the 48x48 slot that Layout
        // checks.
        QCOMPARE(o.Find<QLabel>("I_L1")->pixmap().size(), QSize(40, 30));

        // With one, they fall back to it; each showing reads the folder again.
        o.Write_Flag(QStringLiteral("DefaultFlag.bmp"), {20, 20});
        QVERIFY(QFile::remove(o.Fx.State->Language_Folder + QStringLiteral("/Delta.lng")));
        o.Dialog.FormShow();
        QCOMPARE(o.Slots(), QStringList({"1:alpha+flag", "2:Bravo+flag", "3:charlie+flag"}));
        QCOMPARE(o.Find<QLabel>("I_L1")->pixmap().size(), QSize(40, 30));
        QCOMPARE(o.Find<QLabel>("I_L2")->pixmap().size(), QSize(20, 20));
        QCOMPARE(o.Find<QLabel>("I_L3")->pixmap().size(), QSize(20, 20));
    }

    // An installed program lists the languages installed with it and the user's own, each name
    // once; the user's file and flags win on the same name.
    void Installed_And_Own_Languages()
    {
        Options_Fixture o;
        QTemporaryDir installed;
        // The installed folder is set after the fixture is built but before FormShow, which is the
        // point where it is read.
        o.Fx.State->Shipped_Language_Folder = installed.path();
        // On failure, QVERIFY inside the lambda returns from the lambda only.
        const auto write = [](const QString& path, const QByteArray& bytes) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        write(installed.path() + QStringLiteral("/Deutsch.lng"), "STR0 = Beginn\r\n");
        write(installed.path() + QStringLiteral("/English.lng"), "STR0 = Begin\r\n");
        QImage flag(QSize(30, 20), QImage::Format_RGB32);
        flag.fill(Qt::red);
        QVERIFY(flag.save(installed.path() + QStringLiteral("/Deutsch.bmp"), "BMP"));
        // scaled ignores the aspect ratio by default, so 30x20 becomes exactly 10x10. This makes
        // the fallback flag's size distinct from every other flag.
        QVERIFY(
            flag.scaled(10, 10).save(installed.path() + QStringLiteral("/DefaultFlag.bmp"), "BMP"));
        // Deutsch exists in both folders, and the user's text Mein Beginn must win. It keeps the
        // installed 30x20 flag because the user gave it none.
        o.Write_Language(QStringLiteral("Deutsch"), "STR0 = Mein Beginn\r\n");
        o.Write_Language(QStringLiteral("Klingon"), "STR0 = Tagh\r\n");
        // English is only installed but takes the user's 20x20 flag. Klingon is only the user's,
        // so it falls back to the installed 10x10 default.
        o.Write_Flag(QStringLiteral("English.bmp"), {20, 20});

        o.Dialog.FormShow();
        QCOMPARE(o.Slots(), QStringList({"1:Deutsch+flag", "2:English+flag", "3:Klingon+flag"}));
        QCOMPARE(o.Find<QLabel>("I_L1")->pixmap().size(), QSize(30, 20));
        QCOMPARE(o.Find<QLabel>("I_L2")->pixmap().size(), QSize(20, 20));
        QCOMPARE(o.Find<QLabel>("I_L3")->pixmap().size(), QSize(10, 10));

        // The answer is queued before the click that asks the question. Text(0) then reads STR0 of
        // the newly loaded language.
        o.Fx.Messages.Expect_Question("Do you want to change the Language from English to Deutsch?",
                                      true);
        o.Dialog.LangClick(1);
        QCOMPARE(o.Fx.State->Text(0), QStringLiteral("Mein Beginn"));
        o.Fx.Messages.Expect_Question("Do you want to change the Language from Deutsch to English?",
                                      true);
        // The user has no English.lng, so the installed file supplies Begin.
        o.Dialog.LangClick(2);
        QCOMPARE(o.Fx.State->Text(0), QStringLiteral("Begin"));
    }

    // CB_Update needs the internet; the check button needs CB_Update enabled and ticked.
    void Enable_Rule_data()
    {
        QTest::addColumn<bool>("internet");
        QTest::addColumn<bool>("update");
        QTest::addColumn<bool>("update_enabled");
        QTest::addColumn<bool>("check_enabled");
        QTest::newRow("both") << true << true << true << true;
        QTest::newRow("internet only") << true << false << true << false;
        // Internet off disables CB_Update even while it stays ticked, and the check button then
        // needs both.
        QTest::newRow("update ticked without internet") << false << true << false << false;
        QTest::newRow("neither") << false << false << false << false;
    }
    void Enable_Rule()
    {
        QFETCH(bool, internet);
        QFETCH(bool, update);
        QFETCH(bool, update_enabled);
        QFETCH(bool, check_enabled);
        Options_Fixture o;
        auto* en_con = o.Find<QCheckBox>("CB_En_Con");
        auto* cb_update = o.Find<QCheckBox>("CB_Update");
        auto* check = o.Find<QPushButton>("Btn_Check_Update");

        // From the stored flags at showing.
        o.Fx.State->Enable_Internet = internet;
        o.Fx.State->Enable_Update = update;
        o.Dialog.FormShow();
        QCOMPARE(cb_update->isEnabled(), update_enabled);
        QCOMPARE(check->isEnabled(), check_enabled);

        // And at once when a box changes: clearing the internet disables both whatever
        // CB_Update shows; ticking it again restores the rule.
        en_con->setChecked(false);
        QVERIFY(!cb_update->isEnabled());
        QVERIFY(!check->isEnabled());
        // CB_Update keeps its tick while disabled. So when internet is ticked again, the check
        // button follows that tick alone.
        QCOMPARE(cb_update->isChecked(), update);
        en_con->setChecked(true);
        QVERIFY(cb_update->isEnabled());
        QCOMPARE(check->isEnabled(), update);
    }

    void OK_Applies_Everything_Cancel_Nothing_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    void OK_Applies_Everything_Cancel_Nothing()
    {
        QFETCH(bool, ok);
        Options_Fixture o;
        o.Dialog.FormShow();
        o.Find<QCheckBox>("CB_En_Con")->setChecked(true);
        o.Find<QCheckBox>("CB_Update")->setChecked(true);
        o.Find<QCheckBox>("CB_Soft_Set_Jump_Table")->setChecked(true);
        o.Find<QCheckBox>("CB_DoubleClick_Auto_Size")->setChecked(true);
        if (ok)
            o.Dialog.Btn_OKClick();
        else
            o.Find<QPushButton>("Btn_Cancel")->click();
        QCOMPARE(o.Dialog.result(), ok ? QDialog::Accepted : QDialog::Rejected);
        const AppState& s = *o.Fx.State;
        // All four options start false here, so a Cancel that applied anything would fail these
        // compares.
        QCOMPARE(s.Enable_Internet, ok);
        QCOMPARE(s.Enable_Update, ok);
        QCOMPARE(s.Enable_Jump_Field_Tables, ok);
        QCOMPARE(s.Enable_Auto_Size, ok);
        // No language was picked, so both paths keep English.
        QCOMPARE(s.Language_Name, QStringLiteral("English"));
    }

    // Each box ticked alone reaches its own option on OK and is shown again in its own box at the
    // next showing: a box read into or shown from another's option shows.
    void Each_Box_Alone_Survives_OK_And_Reload_data()
    {
        QTest::addColumn<QString>("box");
        for (const char* box :
             {"CB_En_Con", "CB_Update", "CB_Soft_Set_Jump_Table", "CB_DoubleClick_Auto_Size"})
            QTest::newRow(box) << QString::fromLatin1(box);
    }
    void Each_Box_Alone_Survives_OK_And_Reload()
    {
        QFETCH(QString, box);
        // Each box name is paired with a pointer to its AppState member. This lets one loop check
        // the stored option and the reloaded box for every entry.
        const std::pair<const char*, bool AppState::*> boxes[] = {
            {"CB_En_Con", &AppState::Enable_Internet},
            {"CB_Update", &AppState::Enable_Update},
            {"CB_Soft_Set_Jump_Table", &AppState::Enable_Jump_Field_Tables},
            {"CB_DoubleClick_Auto_Size", &AppState::Enable_Auto_Size},
        };
        Options_Fixture o;
        o.Dialog.FormShow();
        o.Find<QCheckBox>(qPrintable(box))->setChecked(true);
        o.Dialog.Btn_OKClick();
        QCOMPARE(o.Dialog.result(), QDialog::Accepted);
        // The second FormShow refills the boxes from AppState. Checking both the state and the box
        // catches a box saved into, or loaded from, another box's option.
        o.Dialog.FormShow();
        for (const auto& [name, option] : boxes) {
            const bool alone = box == QLatin1String(name);
            QVERIFY2((*o.Fx.State).*option == alone, name);
            QVERIFY2(o.Find<QCheckBox>(name)->isChecked() == alone, name);
        }
    }

    // A confirmed choice re-texts at once; Language_Name follows only on OK.
    void Language_Change_Then_OK_Or_Cancel_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    void Language_Change_Then_OK_Or_Cancel()
    {
        QFETCH(bool, ok);
        Options_Fixture o;
        // The labels expected further down show the marker in STR304 and STR305 replaced by the
        // language name and by the page numbers.
        o.Write_Language(QStringLiteral("Deutsch"), "STR300 = Optionen\r\n"
                                                    "STR302 = Sprache\r\n"
                                                    "STR304 = Gewählte Sprache: \xC2\xB6\r\n"
                                                    "STR305 = Seite \xC2\xB6\r\n");
        // English must exist as a file to take slot 2, even with no lines.
        o.Write_Language(QStringLiteral("English"));
        o.Dialog.FormShow();
        QCOMPARE(o.Slots(), QStringList({"1:Deutsch", "2:English"}));

        o.Fx.Messages.Expect_Question(
            QStringLiteral("Do you want to change the Language from English to Deutsch?"), true);
        o.Dialog.LangClick(1);
        VERIFY_MESSAGES(o.Fx.Messages);

        // The callback ran once, and its Set_Lang retitled the window and the first tab.
        QCOMPARE(o.Language_Changes, 1);
        QCOMPARE(o.Fx.State->Text(300), QStringLiteral("Optionen"));
        QCOMPARE(o.Dialog.windowTitle(), QStringLiteral("Optionen"));
        auto* pages = o.Find<QTabWidget>("PC_Options");
        QCOMPARE(pages->tabText(0), QStringLiteral("Sprache"));
        QCOMPARE(o.Label("L_Sel_Lang"), QStringLiteral("Gewählte Sprache: Deutsch"));
        QCOMPARE(o.Label("L_Page_Lang"), QStringLiteral("Seite 1 / 1"));
        QCOMPARE(o.Dialog.Chosen_Language(), QStringLiteral("Deutsch"));
        // The choice is held in Chosen_Language, and Language_Name is unchanged until OK.
        QCOMPARE(o.Fx.State->Language_Name, QStringLiteral("English"));

        if (ok)
            o.Dialog.Btn_OKClick();
        else
            o.Dialog.reject();
        QCOMPARE(o.Fx.State->Language_Name,
                 ok ? QStringLiteral("Deutsch") : QStringLiteral("English"));
        // After Cancel the loaded texts stay in Deutsch, and only Language_Name reverts.
        QCOMPARE(o.Fx.State->Text(300), QStringLiteral("Optionen"));

        // The next showing starts from Language_Name again.
        o.Dialog.FormShow();
        // FormShow resets the choice from Language_Name, whichever button closed the dialog.
        QCOMPARE(o.Dialog.Chosen_Language(), o.Fx.State->Language_Name);
    }

    void Language_Change_Refused()
    {
        // Only Deutsch exists, so slot 2 is empty.
        Options_Fixture o;
        o.Write_Language(QStringLiteral("Deutsch"), "STR300 = Optionen\r\n");
        o.Dialog.FormShow();
        o.Fx.Messages.Expect_Question(
            QStringLiteral("Do you want to change the Language from English to Deutsch?"), false);
        o.Dialog.LangClick(1);
        o.Dialog.LangClick(2); // an empty slot does nothing
        VERIFY_MESSAGES(o.Fx.Messages);
        QCOMPARE(o.Language_Changes, 0);
        // After the refusal the texts remain the built-in ones.
        QCOMPARE(o.Fx.State->Text(300), QStringLiteral("Software Options"));
        QCOMPARE(o.Dialog.Chosen_Language(), QStringLiteral("English"));
    }

    // A click on a slot's picture or label picks the language of that slot on the page shown.
    void Click_On_Second_Page()
    {
        Options_Fixture o;
        for (int i = 1; i <= 7; ++i)
            o.Write_Language(QStringLiteral("L%1").arg(i));
        // The default flag gives L7 a shown picture, so I_L1 can take a mouse click.
        o.Write_Flag(QStringLiteral("DefaultFlag.bmp"), {16, 16});
        // The dialog is really shown so that mouse events reach the labels, and it is hidden again
        // at the end.
        o.Dialog.show();
        o.Find<QPushButton>("Btn_Next")->click();
        o.Fx.Messages.Expect_Question(
            QStringLiteral("Do you want to change the Language from English to L7?"), false);
        // This click on the label is refused. The next one, on the picture, is accepted, which
        // shows both parts of slot 1 pick L7 on page 2.
        QTest::mouseClick(o.Find<QLabel>("L_L1"), Qt::LeftButton);
        o.Fx.Messages.Expect_Question(
            QStringLiteral("Do you want to change the Language from English to L7?"), true);
        QTest::mouseClick(o.Find<QLabel>("I_L1"), Qt::LeftButton);
        VERIFY_MESSAGES(o.Fx.Messages);
        QCOMPARE(o.Dialog.Chosen_Language(), QStringLiteral("L7"));
        QCOMPARE(o.Label("L_Sel_Lang"), QStringLiteral("Selected Language : L7"));
        // Choosing a language keeps the current page.
        QCOMPARE(o.Label("L_Page_Lang"), QStringLiteral("Page 2 / 2"));
        o.Dialog.hide();
    }

    // What the options dialog shows for each answer of the version check.
    void Check_Update_Result_data()
    {
        QTest::addColumn<Version_Answer>("answer");
        QTest::addColumn<QString>("shown");
        QTest::newRow("newer") << Version_Answer::Newer
                               << "<a href=\"http://www.tarnwell.example/Home/download/"
                                  "download.asp#GWX4410\">New Version Available. Click Here for "
                                  "more Details</a>";
        QTest::newRow("not newer") << Version_Answer::Not_Newer << "No Update Available";
        QTest::newRow("unreachable")
            << Version_Answer::Unreachable << "Unable to reach the update service";
    }
    void Check_Update_Result()
    {
        QFETCH(Version_Answer, answer);
        QFETCH(QString, shown);
        Options_Fixture o;
        o.Fx.State->Enable_Internet = true;
        o.Fx.State->Enable_Update = true;
        o.Dialog.FormShow();
        auto* button = o.Find<QPushButton>("Btn_Check_Update");
        // The result label stays hidden until an answer arrives.
        QVERIFY(!o.Shown("LL_Check_Update"));

        button->click();
        // The click leaves one request waiting in the fake source, and the button stays disabled
        // until the answer comes.
        QCOMPARE(o.Fx.Version.Pending.size(), size_t(1));
        QVERIFY(!button->isEnabled()); // one check at a time
        QVERIFY(!o.Shown("LL_Check_Update"));

        // Delivering the answer runs the dialog's callback, which sets and shows the label and
        // enables the button again.
        o.Fx.Version.Answer(answer);
        QCOMPARE(o.Label("LL_Check_Update"), shown);
        QVERIFY(o.Shown("LL_Check_Update"));
        QVERIFY(button->isEnabled());
    }

    // An answer that comes after the dialog was closed and shown again is dropped.
    void Late_Answer_Is_Dropped()
    {
        Options_Fixture o;
        o.Fx.State->Enable_Internet = true;
        o.Fx.State->Enable_Update = true;
        o.Dialog.FormShow();
        o.Dialog.Btn_Check_UpdateClick();
        // The dialog is shown again while the request is still waiting, so the answer that follows
        // belongs to the earlier showing.
        o.Dialog.FormShow();
        o.Fx.Version.Answer(Version_Answer::Newer);
        QVERIFY(!o.Shown("LL_Check_Update"));
        // The button is enabled by FormShow from the stored flags, not by the dropped answer.
        QVERIFY(o.Find<QPushButton>("Btn_Check_Update")->isEnabled());
    }

    void Download_Link_Opens()
    {
        Options_Fixture o;
        // Both flags are false here, so the handler is called directly. The button would be
        // disabled.
        o.Dialog.FormShow();
        o.Dialog.Btn_Check_UpdateClick();
        o.Fx.Version.Answer(Version_Answer::Newer);
        // Emitting linkActivated stands in for a click on the link, and the dialog passes the URL
        // to the fake opener, which records it.
        emit o.Find<QLabel>("LL_Check_Update")
            ->linkActivated(QStringLiteral("http://www.tarnwell.example/Home/download/"
                                           "download.asp#GWX4410"));
        QCOMPARE(o.Fx.Urls.Opened,
                 QStringList{"http://www.tarnwell.example/Home/download/download.asp#GWX4410"});
    }

    void Layout()
    {
        // No FormShow is called, so the geometry checked is that of the freshly built dialog.
        Options_Fixture o;
        QCOMPARE(o.Dialog.size(), QSize(509, 373));
        QCOMPARE(o.Find<QPushButton>("Btn_OK")->geometry(), QRect(16, 6, 110, 28));
        QCOMPARE(o.Find<QPushButton>("Btn_Cancel")->geometry(), QRect(134, 6, 110, 28));
        QCOMPARE(o.Find<QPushButton>("Btn_Next")->geometry(), QRect(379, 205, 110, 28));
        QCOMPARE(o.Find<QLabel>("I_L5")->geometry(), QRect(254, 94, 48, 48));
        QCOMPARE(o.Find<QLabel>("L_L2")->pos(), QPoint(80, 110));
        QCOMPARE(o.Label("L_SW_Code"), QStringLiteral("CFX4410"));
        QCOMPARE(o.Label("L_SW_Desc"), QStringLiteral("Software Options"));
        auto* pages = o.Find<QTabWidget>("PC_Options");
        QCOMPARE(pages->count(), 3);
        QCOMPARE(pages->tabText(2), QStringLiteral("Software Settings"));
    }
};

// QTEST_MAIN creates the application and runs every private slot. The moc include is needed
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(Test_Soft_Options)
#include "Test_Soft_Options.moc"
