#include "Find_Child.h"
#include "Temp_Program.h"
#include "common/Atomic_Save.h"
#include "common/Identity.h"
#include "rules/ULoRa_Set_Access.h"
#include "rules/URules_Budget.h"
#include "rules/URules_Grid.h"
#include "rules/URules_Map.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

QByteArray Par_Gen(const QByteArray& payload, const QByteArray& fport)
{
    return "<Par_Gen>\n<LoRa_Payload_Size>" + payload + "</LoRa_Payload_Size>\n<LoRa_FPort>" +
           fport + "</LoRa_FPort>\n</Par_Gen>\n<!--SW_VERSION = 1.002-->\n";
}

QByteArray Rules_File(int uplink_rules, int downlink_rules)
{
    QByteArray text = "<LoRaWAN_Set_Access>\n<LoRaWAN_Uplink>\n";
    for (int k = 0; k < uplink_rules; ++k)
        text += "<row Enable=\"Y\" StartByte=\"" + QByteArray::number(k) +
                "\" NumByte=\"2\" OnChange=\"Y\" OnCMD=\"N\" OnTimer=\"N\" Time=\"\" FPort=\"" +
                QByteArray::number(k % 223 + 1) + "\" Mnemonic=\"up " + QByteArray::number(k) +
                "\"/>\n";
    text += "</LoRaWAN_Uplink>\n<LoRaWAN_Downlink>\n";
    for (int k = 0; k < downlink_rules; ++k)
        text += "<row Enable=\"N\" StartByte=\"" + QByteArray::number(k) +
                "\" NumByte=\"1\" FPort=\"9\" Mnemonic=\"down\"/>\n";
    return text + "</LoRaWAN_Downlink>\n</LoRaWAN_Set_Access>\n<!--SW_VERSION = 1.002-->\n";
}

struct Editor {
    Temp_Program Fx;
    std::unique_ptr<TFLoRa_Set_Access> Window;
    Rules_Grid_View* Up = nullptr;
    Rules_Grid_View* Down = nullptr;
    QTabWidget* Tabs = nullptr;

    Editor(const QByteArray& par_gen, const QByteArray& rules = QByteArray())
    {
        Fx.Make_Active_Configuration(QStringLiteral("Plant"));
        if (!par_gen.isNull())
            Write(Fx.State->Files.Par_Gen, par_gen);
        if (!rules.isNull())
            Write(Fx.State->Files.Set_Access, rules);
        Window = std::make_unique<TFLoRa_Set_Access>(*Fx.State, *Fx.State, *Fx.State, Fx.Edge);
        Window->Ensure_Built();
        Up = Window->findChild<Rules_Grid_View*>(QStringLiteral("ACG_LoRa_Uplink"));
        Down = Window->findChild<Rules_Grid_View*>(QStringLiteral("ACG_LoRa_Downlink"));
        Tabs = Window->findChild<QTabWidget*>(QStringLiteral("PC_LoRa"));
    }

    static void Write(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QString Text(int n) const { return Fx.State->Text(n); }
    QByteArray Saved() const { return Read_File(Fx.State->Files.Set_Access); }

    void Show_Tab(Rules_Grid_View* grid) { Tabs->setCurrentWidget(grid->parentWidget()); }

    QString Hint_Over(Rules_Grid_View* grid, int column) const
    {
        QHeaderView* header = grid->horizontalHeader();
        const int logical = header->logicalIndexAt(header->sectionViewportPosition(column) + 3);
        return grid->model()->headerData(logical, Qt::Horizontal, Qt::ToolTipRole).toString();
    }
};

// A parameter file with a band and a data rate on the public network, for the budget.
QByteArray Par_Gen_Radio(const QByteArray& band, const QByteArray& data_rate)
{
    return "<Par_Gen><LoRa_RF_Band>" + band +
           "</LoRa_RF_Band><LoRa_Network_Type>Public</LoRa_Network_Type><LoRa_DataRate>" +
           data_rate +
           "</LoRa_DataRate><LoRa_Payload_Size>51</LoRa_Payload_Size><LoRa_FPort>Fixed"
           "</LoRa_FPort></Par_Gen>";
}

// Starts editing a cell in place and types text, leaving the editor open.
QLineEdit* Start_Typing(Rules_Grid_View* grid, int row, int column, const QString& text)
{
    grid->Set_Current_Cell(row, column);
    grid->edit(grid->currentIndex());
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
    if (editor)
        QTest::keyClicks(editor, text);
    return editor;
}

// The cells of line i of the budget view, as shown.
QStringList Budget_Line(const QTableView* budget, int i)
{
    QStringList cells;
    for (int c = 0; c < Budget_Col::Count; ++c)
        cells << budget->model()->index(i, c).data().toString();
    return cells;
}

const QByteArray Fixed_51 = Par_Gen("51", "Fixed");
const QByteArray Variable_51 = Par_Gen("51", "Variable");

// Shows the editor and waits until it has the keyboard.
bool Show_Active(QWidget& window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

QString Focus_Name()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

// Presses keys on the control that has the keyboard, as a user would.
void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = QApplication::focusWidget();
    QVERIFY(target);
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

const QString Ask_Save = QStringLiteral("The rules have been changed. Save them before closing?");

} // namespace

class Test_LoRa_Set_Access : public QObject {
    Q_OBJECT

private slots:
    void Showing_Shapes_The_Tables_data()
    {
        QTest::addColumn<QByteArray>("par_gen");
        QTest::addColumn<int>("rules");
        QTest::addColumn<bool>("fport_hidden");
        QTest::newRow("fixed") << Fixed_51 << 256 << true;
        QTest::newRow("variable, any case, padded") << Par_Gen("51", " vaRIABLE ") << 223 << false;
        QTest::newRow("unknown mode is fixed") << Par_Gen("51", "Variabel") << 256 << true;
    }
    void Showing_Shapes_The_Tables()
    {
        QFETCH(QByteArray, par_gen);
        QFETCH(int, rules);
        QFETCH(bool, fport_hidden);
        Editor ed(par_gen);
        ed.Window->FormShow();
        VERIFY_MESSAGES(ed.Fx.Messages);
        // The payload size of the parameter file bounds Num. Byte on the map as in the check.
        const auto* map = ed.Window->findChild<Rules_Map_View*>(QStringLiteral("P_Rules_Map"));
        QVERIFY(map);
        QCOMPARE(map->Map().Max_Num_Byte, 49);
        QCOMPARE(ed.Tabs->currentWidget()->objectName(), QStringLiteral("TS_LoRa_Uplink"));
        for (Rules_Grid_View* grid : {ed.Up, ed.Down}) {
            QCOMPARE(grid->model()->rowCount(), rules);
            QCOMPARE(grid->Row_Count(), rules + 1);
            QCOMPARE(grid->isColumnHidden(grid == ed.Up ? 8 : 4), fport_hidden);
            QCOMPARE(grid->columnWidth(0), 40);
            QCOMPARE(grid->columnWidth(1), 50);
            QCOMPARE(grid->rowHeight(0), 22);
            QCOMPARE(grid->horizontalHeader()->height(), 22);
            for (int r = 1; r <= rules; ++r) {
                QCOMPARE(grid->Cell(r, 0), QString::number(r - 1));
                QCOMPARE(grid->Cell(r, 1), QStringLiteral("Y"));
                for (int c = 2; c < grid->Column_Count(); ++c)
                    QVERIFY(grid->Cell(r, c).isEmpty());
            }
        }
        QCOMPARE(ed.Up->model()->headerData(9, Qt::Horizontal).toString(),
                 QStringLiteral("Mnemonic"));
        // OK on fresh tables writes two empty lists.
        ed.Window->Btn_OKClick();
        QCOMPARE(ed.Window->result(), int(QDialog::Accepted));
        QCOMPARE(ed.Saved(), QByteArray("<LoRaWAN_Set_Access>\n  <LoRaWAN_Uplink />\n"
                                        "  <LoRaWAN_Downlink />\n</LoRaWAN_Set_Access>\n"
                                        "<!--" +
                                        Project_File_Comment.toUtf8() + "-->\n"));
        VERIFY_MESSAGES(ed.Fx.Messages);
    }

    // Rules beyond the capacity of the new port mode are announced before they are lost.
    void Port_Mode_Change_Resets_And_Renumbers()
    {
        Editor ed(Fixed_51, Rules_File(256, 3));
        ed.Window->FormShow();
        QCOMPARE(ed.Up->Cell(256, 2), QStringLiteral("255"));
        ed.Up->Set_Cell(5, 9, QStringLiteral("edited, then cancelled"));
        ed.Window->Btn_CancelClick();

        Editor::Write(ed.Fx.State->Files.Par_Gen, Variable_51);
        ed.Fx.Messages.Expect_Warning(
            QStringLiteral("Warning!! Rules beyond the capacity of the table were not loaded: 33"));
        ed.Window->FormShow();
        VERIFY_MESSAGES(ed.Fx.Messages);
        QCOMPARE(ed.Up->model()->rowCount(), 223);
        QVERIFY(!ed.Up->isColumnHidden(8));
        QCOMPARE(ed.Up->columnWidth(8), 60);
        QCOMPARE(ed.Up->Cell(223, 0), QStringLiteral("222"));
        QCOMPARE(ed.Up->Cell(223, 9), QStringLiteral("up 222"));
        QCOMPARE(ed.Up->Cell(5, 9), QStringLiteral("up 4"));
        QCOMPARE(ed.Down->Cell(3, 4), QStringLiteral("9"));
        QCOMPARE(ed.Down->Cell(4, 1), QStringLiteral("Y"));

        ed.Window->Btn_OKClick();
        QCOMPARE(ed.Window->result(), int(QDialog::Accepted));
        QCOMPARE(ed.Saved().count("<row "), 223 + 3);

        // Back to Fixed: 256 rows again, the last 33 fresh.
        Editor::Write(ed.Fx.State->Files.Par_Gen, Fixed_51);
        ed.Window->FormShow();
        QCOMPARE(ed.Up->model()->rowCount(), 256);
        QVERIFY(ed.Up->isColumnHidden(8));
        QCOMPARE(ed.Up->Cell(224, 0), QStringLiteral("223"));
        QCOMPARE(ed.Up->Cell(224, 1), QStringLiteral("Y"));
        QVERIFY(ed.Up->Cell(224, 2).isEmpty());
        VERIFY_MESSAGES(ed.Fx.Messages);
    }

    void No_Payload_Size_Warns_Then_Refuses_Enabled_Rules_data()
    {
        QTest::addColumn<QByteArray>("par_gen");
        QTest::newRow("no parameter file") << QByteArray();
        QTest::newRow("payload element missing")
            << QByteArray("<Par_Gen><LoRa_FPort>Fixed</LoRa_FPort></Par_Gen>");
        QTest::newRow("payload zero") << Par_Gen("0", "Fixed");
        QTest::newRow("parameter file not well-formed") << QByteArray("<Par_Gen><LoRa_Payload");
    }
    void No_Payload_Size_Warns_Then_Refuses_Enabled_Rules()
    {
        QFETCH(QByteArray, par_gen);
        Editor ed(par_gen, Rules_File(1, 0));
        ed.Fx.Messages.Expect_Warning(ed.Text(1242));
        ed.Window->FormShow();
        QVERIFY(ed.Up->isColumnHidden(8)); // FPort taken as fixed
        ed.Fx.Messages.Expect_Error(
            QStringLiteral("Error row 1!! [LoraWAN Uplink] Number Byte must be between 0 and -2"));
        const QByteArray before = ed.Saved();
        ed.Window->Btn_OKClick();
        QCOMPARE(ed.Window->result(), int(QDialog::Rejected));
        QCOMPARE(ed.Saved(), before);
        VERIFY_MESSAGES(ed.Fx.Messages);
    }

    // A rules file the editor cannot take its lists from is announced with the reason, and the
    // tables stay empty rather than half filled.
    void Unreadable_Rules_File_Is_Announced_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("truncated")
            << QByteArray("<LoRaWAN_Set_Access><LoRaWAN_Uplink><row StartByte=\"1\">")
            << "no element found (line 1, column 56)";
        QTest::newRow("undefined entity")
            << QByteArray("<LoRaWAN_Set_Access><LoRaWAN_Uplink><row StartByte=\"1\" "
                          "Mnemonic=\"&bogus;\"/></LoRaWAN_Uplink></LoRaWAN_Set_Access>")
            << "undefined entity (line 1, column 37)";
        QTest::newRow("comment ahead of the root")
            << "<!-- edited -->" + Rules_File(3, 1)
            << "the document does not begin with its root element";
        QTest::newRow("no uplink list")
            << QByteArray("<LoRaWAN_Set_Access><LoRaWAN_Downlink/></LoRaWAN_Set_Access>")
            << "no LoRaWAN_Uplink list";
    }
    void Unreadable_Rules_File_Is_Announced()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        Editor ed(Fixed_51, content);
        ed.Fx.Messages.Expect_Warning(ed.Text(1258) +
                                      QDir::toNativeSeparators(ed.Fx.State->Files.Set_Access) +
                                      QStringLiteral(": ") + reason);
        ed.Window->FormShow();
        QVERIFY(ed.Up->Cell(1, 2).isEmpty());
        QVERIFY(ed.Down->Cell(1, 2).isEmpty());
        VERIFY_MESSAGES(ed.Fx.Messages);
    }

    void Failed_Save_Keeps_The_Window_Open()
    {
        Editor ed(Fixed_51);
        ed.Window->FormShow();
        ed.Up->Set_Cell(1, 2, QStringLiteral("0"));
        ed.Up->Set_Cell(1, 3, QStringLiteral("1"));
        // The configuration folder vanished while the window was open.
        QVERIFY(QDir(ed.Fx.State->Active_Conf_Folder).removeRecursively());
        QString reason;
        QVERIFY(!Atomic_Save(ed.Fx.State->Files.Set_Access, "x", &reason));
        ed.Fx.Messages.Expect_Error(QStringLiteral("Error! The rules file cannot be saved: ") +
                                    QDir::toNativeSeparators(ed.Fx.State->Files.Set_Access) +
                                    QStringLiteral(": ") + reason);
        ed.Window->Btn_OKClick();
        QCOMPARE(ed.Window->result(), int(QDialog::Rejected));
        QCOMPARE(ed.Up->Cell(1, 2), QStringLiteral("0"));
    }

    // OK over a rules file that could not be read keeps the old file beside it first and says
    // where; the tables then replace it.
    void Unreadable_Rules_File_Is_Kept_Before_It_Is_Replaced()
    {
        const QByteArray junk("<LoRaWAN_Set_Access><LoRaWAN_Uplink><row StartByte=\"1\">");
        Editor ed(Fixed_51, junk);
        const QString path = ed.Fx.State->Files.Set_Access;
        ed.Fx.Messages.Expect_Warning(ed.Text(1258) + QDir::toNativeSeparators(path) +
                                      QStringLiteral(": no element found (line 1, column 56)"));
        ed.Window->FormShow();
        ed.Up->Set_Cell(1, 2, QStringLiteral("0"));
        ed.Up->Set_Cell(1, 3, QStringLiteral("1"));
        ed.Fx.Messages.Expect_Information_Matching(
            QRegularExpression::escape(
                QStringLiteral("The file that could not be read was kept beside the new one as: ") +
                QDir::toNativeSeparators(path)) +
            QStringLiteral("\\.unreadable-\\d{8}-\\d{6}"));
        ed.Window->Btn_OKClick();
        VERIFY_MESSAGES(ed.Fx.Messages);
        QCOMPARE(ed.Window->result(), int(QDialog::Accepted));
        const QDir folder(ed.Fx.State->Active_Conf_Folder);
        const QStringList copies =
            folder.entryList({QStringLiteral("LoRaWAN_SetAccess.xml.unreadable-*")});
        QCOMPARE(copies.size(), 1);
        QCOMPARE(Read_File(folder.filePath(copies.first())), junk);
        QVERIFY(ed.Saved().contains("StartByte=\"0\""));
    }

    // Load then OK without changes gives back the file the editor wrote, byte for byte.
    void Unchanged_Rules_Are_Saved_Unchanged()
    {
        Editor ed(Variable_51, Rules_File(4, 2));
        ed.Window->FormShow();
        ed.Up->Set_Cell(2, 9, QStringLiteral(" <Pump> & \"valve\"\t"));
        ed.Window->Btn_OKClick();
        const QByteArray first = ed.Saved();
        ed.Window->FormShow();
        QCOMPARE(ed.Up->Cell(2, 9), QStringLiteral(" <Pump> & \"valve\"\t"));
        ed.Window->Btn_OKClick();
        QCOMPARE(ed.Saved(), first);
        VERIFY_MESSAGES(ed.Fx.Messages);
    }

    void Check_Box_Cells_Keep_Their_Text()
    {
        Editor ed(Fixed_51, "<LoRaWAN_Set_Access><LoRaWAN_Uplink>"
                            "<row Enable=\"y\" OnChange=\" Y \" StartByte=\"1\"/>"
                            "</LoRaWAN_Uplink></LoRaWAN_Set_Access>");
        ed.Window->FormShow();
        QAbstractItemModel* model = ed.Up->model();
        const auto state = [model](int row, int column) {
            return model->data(model->index(row - 1, column), Qt::CheckStateRole).toInt();
        };
        QCOMPARE(state(1, 1), int(Qt::Unchecked)); // "y" is not an enabled rule
        QCOMPARE(state(1, 4), int(Qt::Checked));
        QCOMPARE(state(2, 4), int(Qt::Unchecked)); // fresh row: empty
        QVERIFY(ed.Up->Cell(2, 4).isEmpty());
        QVERIFY(!model->data(model->index(0, 1), Qt::DisplayRole).isValid());
        QVERIFY(model->setData(model->index(1, 4), Qt::Checked, Qt::CheckStateRole));
        QVERIFY(model->setData(model->index(1, 1), Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(ed.Up->Cell(2, 4), QStringLiteral("Y"));
        QCOMPARE(ed.Up->Cell(2, 1), QStringLiteral("N"));
        // Space ticks and unticks the current check-box cell, as a click on the box does.
        ed.Up->Set_Current_Cell(3, 6);
        QTest::keyClick(ed.Up, Qt::Key_Space);
        QCOMPARE(ed.Up->Cell(3, 6), QStringLiteral("Y"));
        QTest::keyClick(ed.Up, Qt::Key_Space);
        QCOMPARE(ed.Up->Cell(3, 6), QStringLiteral("N"));
        QVERIFY(!model->setData(model->index(1, 4), QStringLiteral("x"), Qt::EditRole));
        QVERIFY(!(model->flags(model->index(1, 0)) & Qt::ItemIsEditable));
        QVERIFY(model->flags(model->index(1, 2)) & Qt::ItemIsEditable);
    }

    void Copy_On_One_Tab_Paste_On_The_Other_Is_Refused()
    {
        Editor ed(Fixed_51, Rules_File(2, 2));
        ed.Window->FormShow();
        ed.Up->Set_Current_Cell(1, 3);
        ed.Window->Btn_CopyRowClick();
        ed.Show_Tab(ed.Down);
        ed.Down->Set_Current_Cell(3, 2);
        ed.Fx.Messages.Expect_Error(ed.Text(1102));
        ed.Window->Btn_PasteRowClick();
        QVERIFY(ed.Down->Cell(3, 2).isEmpty());
        // A copy on the downlink tab takes the right away from the uplink copy.
        ed.Down->Set_Current_Cell(1, 1);
        ed.Window->Btn_CopyRowClick();
        ed.Down->Set_Current_Cell(3, 2);
        ed.Window->Btn_PasteRowClick(); // row 3 is empty: no question
        QCOMPARE(ed.Down->Cell(3, 5), QStringLiteral("down"));
        QCOMPARE(ed.Down->Cell(3, 0), QStringLiteral("2"));
        ed.Show_Tab(ed.Up);
        ed.Up->Set_Current_Cell(3, 2);
        ed.Fx.Messages.Expect_Error(ed.Text(1102));
        ed.Window->Btn_PasteRowClick();
        QVERIFY(ed.Up->Cell(3, 2).isEmpty());
        VERIFY_MESSAGES(ed.Fx.Messages);
    }

    void Copy_Cancel_Show_Paste_Is_Refused()
    {
        Editor ed(Fixed_51, Rules_File(2, 0));
        ed.Window->FormShow();
        ed.Up->Set_Current_Cell(2, 1);
        ed.Window->Btn_CopyRowClick();
        ed.Window->Btn_CancelClick();
        ed.Window->FormShow();
        QCOMPARE(ed.Fx.State->Row_Clipboard.size(), 9);
        ed.Up->Set_Current_Cell(5, 1);
        ed.Fx.Messages.Expect_Error(ed.Text(1102));
        ed.Window->Btn_PasteRowClick();
        QVERIFY(ed.Up->Cell(5, 2).isEmpty());
        VERIFY_MESSAGES(ed.Fx.Messages);
    }

    void Header_Hints_Follow_Column_Positions()
    {
        Editor ed(Fixed_51);
        ed.Window->FormShow();
        QCOMPARE(ed.Hint_Over(ed.Up, 9), ed.Text(1232));
        QCOMPARE(ed.Hint_Over(ed.Down, 5), ed.Text(1241));
        QCOMPARE(ed.Hint_Over(ed.Up, 7), ed.Text(1231));
        QCOMPARE(ed.Hint_Over(ed.Up, 0), QString());
        QCOMPARE(ed.Up->model()->data(ed.Up->model()->index(0, 9), Qt::ToolTipRole), QVariant());

        Editor::Write(ed.Fx.State->Files.Par_Gen, Variable_51);
        ed.Window->FormShow();
        QCOMPARE(ed.Hint_Over(ed.Up, 8), ed.Text(1251));
        QCOMPARE(ed.Hint_Over(ed.Down, 4), ed.Text(1253));
        QCOMPARE(ed.Hint_Over(ed.Up, 9), ed.Text(1232));
    }

    void Delete_Asks_With_The_Table_Row_Number()
    {
        Editor ed(Fixed_51, Rules_File(3, 0));
        ed.Window->FormShow();
        ed.Up->Set_Current_Cell(1, 2);
        ed.Fx.Messages.Expect_Question(QStringLiteral("Are you sure to delete the Row number 1"),
                                       false);
        ed.Window->Btn_DelRowClick();
        QCOMPARE(ed.Up->Cell(1, 9), QStringLiteral("up 0"));
        ed.Fx.Messages.Expect_Question(QStringLiteral("Are you sure to delete the Row number 1"),
                                       true);
        ed.Window->Btn_DelRowClick();
        QCOMPARE(ed.Up->Cell(1, 9), QStringLiteral("up 1"));
        QCOMPARE(ed.Up->Cell(1, 0), QStringLiteral("0"));
        QCOMPARE(ed.Up->Cell(3, 2), QString());
        VERIFY_MESSAGES(ed.Fx.Messages);
    }

    void Insert_Asks_Before_The_Last_Rule_Is_Lost()
    {
        Editor ed(Fixed_51, Rules_File(256, 0));
        ed.Window->FormShow();
        ed.Up->Set_Current_Cell(10, 3);
        ed.Fx.Messages.Expect_Question(ed.Text(1256), false);
        ed.Window->Btn_InsRowClick();
        QCOMPARE(ed.Up->Cell(10, 2), QStringLiteral("9"));
        QCOMPARE(ed.Up->Cell(256, 2), QStringLiteral("255"));
        ed.Fx.Messages.Expect_Question(ed.Text(1256), true);
        ed.Window->Btn_InsRowClick();
        QCOMPARE(ed.Up->Cell(10, 1), QStringLiteral("Y"));
        QVERIFY(ed.Up->Cell(10, 2).isEmpty());
        QCOMPARE(ed.Up->Cell(11, 2), QStringLiteral("9"));
        QCOMPARE(ed.Up->Cell(256, 2), QStringLiteral("254"));
        VERIFY_MESSAGES(ed.Fx.Messages);
    }

    // OK never drops rules below a blank Start Byte without a word: the user is asked for each
    // table, with that table and row in view; No keeps the window open and the file as it was,
    // Yes saves the list as it stands, up to the blank row.
    void Rules_Below_A_Blank_Start_Byte_Are_Not_Dropped_Silently()
    {
        Editor ed(Fixed_51, Rules_File(5, 2));
        const QByteArray before = ed.Saved();
        ed.Window->FormShow();
        ed.Up->Set_Current_Cell(2, 3);
        ed.Window->Btn_InsRowClick();                 // rules B to E move down, row 2 is empty
        ed.Down->Set_Cell(4, 2, QStringLiteral("7")); // a rule typed two rows below the list
        const auto question = [&ed](int tab, int row, int rows) {
            return ed.Text(tab) + QStringLiteral(": ") + ed.Fx.State->Texts.Format(1259, row, rows);
        };
        QVERIFY(question(1214, 2, 4).contains(QStringLiteral("row 2,")));

        ed.Show_Tab(ed.Down);
        ed.Fx.Messages.Expect_Question(question(1214, 2, 4), false);
        ed.Window->Btn_OKClick();
        QCOMPARE(ed.Tabs->currentWidget(), ed.Up->parentWidget());
        QCOMPARE(ed.Up->Current_Row(), 2);
        ed.Fx.Messages.Expect_Question(question(1214, 2, 4), true);
        ed.Fx.Messages.Expect_Question(question(1215, 3, 1), false);
        ed.Window->Btn_OKClick();
        QCOMPARE(ed.Tabs->currentWidget(), ed.Down->parentWidget());
        QCOMPARE(ed.Down->Current_Row(), 3);
        QCOMPARE(ed.Window->result(), int(QDialog::Rejected));
        QCOMPARE(ed.Saved(), before);
        VERIFY_MESSAGES(ed.Fx.Messages);

        ed.Fx.Messages.Expect_Question(question(1214, 2, 4), true);
        ed.Fx.Messages.Expect_Question(question(1215, 3, 1), true);
        ed.Window->Btn_OKClick();
        QCOMPARE(ed.Window->result(), int(QDialog::Accepted));
        const QByteArray saved = ed.Saved();
        QCOMPARE(saved.count("Mnemonic=\"up "), 1);
        QCOMPARE(saved.count("Mnemonic=\"down\""), 2);
        VERIFY_MESSAGES(ed.Fx.Messages);
    }

    void Click_On_Number_Selects_The_Row_Of_That_Table()
    {
        Editor ed(Fixed_51);
        ed.Window->FormShow();
        for (Rules_Grid_View* grid : {ed.Up, ed.Down}) {
            grid->clearSelection();
            grid->ClickCell(grid->model()->index(4, 0));
            const QModelIndexList rows = grid->selectionModel()->selectedRows();
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows[0].row(), 4);
            grid->clearSelection();
            grid->ClickCell(grid->model()->index(4, 2));
            QVERIFY(grid->selectionModel()->selectedRows().isEmpty());
        }
        QVERIFY(ed.Down->selectionModel()->selectedIndexes().isEmpty());
    }

    void Enter_Jumps_Over_The_Hidden_Port()
    {
        Editor ed(Fixed_51);
        ed.Window->FormShow();
        ed.Window->show();
        ed.Up->Set_Current_Cell(3, 7);
        QTest::keyClick(ed.Up, Qt::Key_Return);
        QCOMPARE(ed.Up->Current_Column(), 7); // option off: the table's own Enter
        ed.Fx.State->Enable_Jump_Field_Tables = true;
        QTest::keyClick(ed.Up, Qt::Key_Return);
        QCOMPARE(ed.Up->Current_Column(), 9);
        QTest::keyClick(ed.Up, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(ed.Up->Current_Row(), 4);
        QCOMPARE(ed.Up->Current_Column(), 1);
        QCOMPARE(ed.Window->result(), int(QDialog::Rejected));
        QVERIFY(ed.Window->isVisible());

        // Enter in a cell being edited keeps the text typed and moves on.
        ed.Up->Set_Current_Cell(4, 2);
        ed.Up->edit(ed.Up->currentIndex());
        QWidget* editor = ed.Up->indexWidget(ed.Up->currentIndex());
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral(" 12"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(ed.Up->Current_Column(), 3);
        QTest::qWait(50); // the editor closes later: the cell must not move a second time
        QCOMPARE(ed.Up->Current_Column(), 3);
        QCOMPARE(ed.Up->Cell(4, 2), QStringLiteral(" 12"));
        QCOMPARE(ed.Up->Current_Row(), 4);

        // Leaving an edited cell for another row by arrow commits it and does not jump on.
        ed.Up->edit(ed.Up->currentIndex());
        editor = ed.Up->indexWidget(ed.Up->currentIndex());
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("5"));
        QTest::keyClick(editor, Qt::Key_Down);
        QTest::qWait(50);
        QCOMPARE(ed.Up->Cell(4, 3), QStringLiteral("5"));
        QCOMPARE(ed.Up->Current_Row(), 5);
        QCOMPARE(ed.Up->Current_Column(), 3);
    }

    // Minimising and restoring the window is no new showing: the edits stay.
    void Restore_After_Minimise_Keeps_The_Edits()
    {
        Editor ed(Fixed_51, Rules_File(2, 0));
        ed.Window->show();
        ed.Up->Set_Cell(3, 2, QStringLiteral("40"));
        ed.Window->setWindowState(Qt::WindowMinimized);
        ed.Window->setWindowState(Qt::WindowNoState);
        QCOMPARE(ed.Up->Cell(3, 2), QStringLiteral("40"));
        VERIFY_MESSAGES(ed.Fx.Messages);
    }

    void Header_Double_Click_Fits_Only_With_The_Option()
    {
        Editor ed(Fixed_51, Rules_File(1, 0));
        ed.Window->FormShow();
        ed.Up->Set_Cell(1, 9, QString(60, u'W'));
        ed.Up->DblClickCell(0, 9);
        QCOMPARE(ed.Up->columnWidth(9), 280);
        // Nor does the view fit a column by itself on a double click at a header border.
        emit ed.Up->horizontalHeader()->sectionHandleDoubleClicked(9);
        QCOMPARE(ed.Up->columnWidth(9), 280);
        ed.Fx.State->Enable_Auto_Size = true;
        ed.Up->DblClickCell(1, 9);
        QCOMPARE(ed.Up->columnWidth(9), 280);
        // The widest text fits with the cell's own margins, and no more than those.
        emit ed.Up->horizontalHeader()->sectionDoubleClicked(9);
        const int text = QFontMetrics(ed.Up->font()).horizontalAdvance(QString(60, u'W'));
        QVERIFY2(ed.Up->columnWidth(9) > text && ed.Up->columnWidth(9) <= text + 10,
                 qPrintable(QString::number(ed.Up->columnWidth(9))));
        // The header text counts too, drawn whole: column 2 holds only short numbers.
        QHeaderView* header = ed.Up->horizontalHeader();
        emit header->sectionHandleDoubleClicked(2);
        QVERIFY(ed.Up->columnWidth(2) >= header->sectionSizeHint(2));
        QVERIFY(ed.Up->columnWidth(2) <=
                QFontMetrics(header->font()).horizontalAdvance(QStringLiteral("Start Byte")) + 12);
        QCOMPARE(ed.Up->model()->headerData(2, Qt::Horizontal).toString(),
                 QStringLiteral("Start Byte"));
    }

    // The budget and the map follow the tables as a rule is typed, before a cell takes the text;
    // they come back to the cell's text when the typing is given up. Their findings never stop
    // OK. A click on a bar of the map or a line of the budget shows that rule's row.
    void Budget_And_Map_Follow_The_Typing()
    {
        Editor ed(Par_Gen_Radio("EU868", "5 -\tLoRa: SF7/125kHz 5470 [bit/s]"));
        ed.Window->show();
        auto* budget = ed.Window->findChild<QTableView*>(QStringLiteral("ACG_Budget"));
        auto* totals = ed.Window->findChild<QLabel*>(QStringLiteral("L_Budget_Totals"));
        auto* findings = ed.Window->findChild<QPushButton*>(QStringLiteral("Btn_Findings"));
        auto* map = ed.Window->findChild<Rules_Map_View*>(QStringLiteral("P_Rules_Map"));
        QVERIFY(budget && totals && findings && map);
        QCOMPARE(budget->model()->rowCount(), 0);
        QVERIFY(map->Map().Blocks.isEmpty());

        QLineEdit* editor = Start_Typing(ed.Up, 1, 2, QStringLiteral("10"));
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(budget->model()->rowCount(), 1);
        QCOMPARE(Budget_Line(budget, 0), (QStringList{"0", "", "", "", ""}));
        QVERIFY(map->Map().Blocks.isEmpty()); // no byte count yet: no block

        // While Num. Byte is typed: a frame of 1 + 2 + 13 bytes, then of 10 + 2 + 13.
        editor = Start_Typing(ed.Up, 1, 3, QStringLiteral("1"));
        QCOMPARE(Budget_Line(budget, 0).value(Budget_Col::Time_On_Air), QStringLiteral("51.456"));
        QTest::keyClicks(editor, QStringLiteral("0"));
        QCOMPARE(Budget_Line(budget, 0).value(Budget_Col::Time_On_Air), QStringLiteral("61.696"));
        QCOMPARE(map->Map().Blocks.size(), 1);
        QCOMPARE(map->Map().Blocks[0].Bytes, (Byte_Range{10, 10}));
        QVERIFY(ed.Up->Cell(1, 3).isEmpty()); // the cell takes the text only at the end
        QTest::keyClick(editor, Qt::Key_Escape);
        QTRY_VERIFY(Budget_Line(budget, 0).value(Budget_Col::Time_On_Air).isEmpty());
        QVERIFY(map->Map().Blocks.isEmpty());

        editor = Start_Typing(ed.Up, 1, 3, QStringLiteral("10"));
        QTest::keyClick(editor, Qt::Key_Return);
        ed.Up->Set_Current_Cell(1, 6);
        QTest::keyClick(ed.Up, Qt::Key_Space); // On Timer
        editor = Start_Typing(ed.Up, 1, 7, QStringLiteral("60"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(Budget_Line(budget, 0), (QStringList{"0", "61.696", "60", "88.842", ""}));
        QCOMPARE(totals->text(),
                 QStringLiteral("Total per day: 1440 frames, 88.842 s on air (fair use: 30 s)"));
        QCOMPARE(findings->text(), QStringLiteral("Findings: 1"));

        // A downlink rule over the same bytes: the map shows the shared part on the uplink block.
        ed.Down->Set_Cell(1, 2, QStringLiteral("15"));
        ed.Down->Set_Cell(1, 3, QStringLiteral("2"));
        QTRY_COMPARE(map->Map().Blocks.size(), 2);
        QCOMPARE(map->Map().Blocks[0].Shared, (QList<Byte_Range>{{15, 2}}));
        QCOMPARE(map->Map().Enabled_Blocks_Sharing, 2);

        // The map's bar of the downlink rule shows the downlink tab with that row selected; the
        // budget's line of the uplink rule brings the uplink row back.
        ed.Up->Set_Current_Cell(5, 9);
        QTest::mouseClick(map, Qt::LeftButton, {}, map->Block_Rect(1).center().toPoint());
        QCOMPARE(ed.Tabs->currentWidget(), ed.Down->parentWidget());
        QCOMPARE(ed.Down->Current_Row(), 1);
        QCOMPARE(ed.Down->selectionModel()->selectedRows().size(), 1);
        const QRect line = budget->visualRect(budget->model()->index(0, Budget_Col::Period));
        QTest::mouseClick(budget->viewport(), Qt::LeftButton, {}, line.center());
        QCOMPARE(ed.Tabs->currentWidget(), ed.Up->parentWidget());
        QCOMPARE(ed.Up->Current_Row(), 1);
        QCOMPARE(ed.Up->selectionModel()->selectedRows().size(), 1);

        ed.Window->Btn_OKClick();
        QCOMPARE(ed.Window->result(), int(QDialog::Accepted));
        QVERIFY(ed.Saved().contains("StartByte=\"10\" NumByte=\"10\""));
        VERIFY_MESSAGES(ed.Fx.Messages);

        // Every showing reads the radio settings again: at US915 data rate 0 the same frame is
        // over the dwell time.
        Editor::Write(ed.Fx.State->Files.Par_Gen,
                      Par_Gen_Radio("US915", "0  -\tLoRa: SF10/125kHz 980 [bit/s]"));
        ed.Window->show();
        QCOMPARE(Budget_Line(budget, 0),
                 (QStringList{"0", "411.648", "60", "592.773", "dwell time"}));
        VERIFY_MESSAGES(ed.Fx.Messages);
    }

    // The keyboard starts in the uplink table; Tab moves between its cells, Ctrl+Tab leaves it
    // and Tab then reaches every control and comes back; Ctrl+Shift+Tab goes back into it.
    void Every_Control_Is_Reached_From_The_Keyboard()
    {
        Editor ed(Fixed_51, Rules_File(3, 1));
        QVERIFY(Show_Active(*ed.Window));
        QVERIFY(ed.Up->hasFocus());
        QCOMPARE(ed.Up->Current_Column(), 1);
        Press(Qt::Key_Tab);
        QVERIFY(ed.Up->hasFocus());
        QCOMPARE(ed.Up->Current_Column(), 2);

        Press(Qt::Key_Tab, Qt::ControlModifier);
        QStringList visited{Focus_Name()};
        for (int k = 0; k < 12 && !ed.Up->hasFocus(); ++k) {
            Press(Qt::Key_Tab);
            visited << Focus_Name();
        }
        for (const char* name : {"ACG_Budget", "Btn_OK", "Btn_Cancel", "Btn_DelRow", "Btn_InsRow",
                                 "Btn_CopyRow", "Btn_PasteRow", "qt_tabwidget_tabbar"})
            QVERIFY2(visited.contains(QLatin1String(name)), qPrintable(visited.join(u' ')));
        QCOMPARE(visited.last(), QStringLiteral("ACG_LoRa_Uplink"));
        QCOMPARE(ed.Up->Current_Column(), 2); // the table keeps its cell

        Press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!ed.Up->hasFocus());
        VERIFY_MESSAGES(ed.Fx.Messages);
    }

    // Ctrl+PgDn and Ctrl+PgUp turn the tabs, the keyboard going along into the table shown.
    void Ctrl_Page_Keys_Turn_The_Tabs()
    {
        Editor ed(Fixed_51, Rules_File(3, 1));
        QVERIFY(Show_Active(*ed.Window));
        Press(Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(ed.Tabs->currentWidget()->objectName(), QStringLiteral("TS_LoRa_Downlink"));
        QVERIFY(ed.Down->hasFocus());
        QCOMPARE(ed.Up->Current_Row(), 1); // the table did not page down
        Press(Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(ed.Tabs->currentWidget()->objectName(), QStringLiteral("TS_LoRa_Uplink"));
        QVERIFY(ed.Up->hasFocus());
    }

    // Ctrl+Return, Ctrl+keypad Enter and Ctrl+S press OK, the cell being typed into included.
    void Ctrl_Keys_Save_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+keypad Enter")
            << int(Qt::Key_Enter) << int(Qt::ControlModifier | Qt::KeypadModifier);
        QTest::newRow("Ctrl+S") << int(Qt::Key_S) << int(Qt::ControlModifier);
    }
    void Ctrl_Keys_Save()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Editor ed(Fixed_51, Rules_File(1, 0));
        QVERIFY(Show_Active(*ed.Window));
        ed.Window->setResult(-1);
        QLineEdit* editor = Start_Typing(ed.Up, 1, Uplink_Col::Mnemonic, QStringLiteral("Kiln"));
        QVERIFY(editor && editor->hasFocus());
        Press(key, Qt::KeyboardModifiers(modifiers));
        QVERIFY(!ed.Window->isVisible());
        QCOMPARE(ed.Window->result(), int(QDialog::Accepted));
        QVERIFY2(ed.Saved().contains("Mnemonic=\"Kiln\""), ed.Saved().constData());
        VERIFY_MESSAGES(ed.Fx.Messages);
    }

    // Delete clears the selected cells; Ctrl+Z and Ctrl+Shift+Z undo and redo the clearing, the
    // row operations and what was typed, on the table on view only; a new showing forgets them.
    void Undo_And_Redo_Per_Tab()
    {
        Editor ed(Fixed_51, Rules_File(3, 2));
        QVERIFY(Show_Active(*ed.Window));
        const Rules_Table loaded_up = ed.Up->Table();
        const Rules_Table loaded_down = ed.Down->Table();

        ed.Up->Set_Current_Cell(2, Uplink_Col::Start_Byte);
        ed.Up->selectRow(1); // rule 1, the whole row
        Press(Qt::Key_Delete);
        QCOMPARE(ed.Up->Cell(2, Uplink_Col::Start_Byte), QString());
        QCOMPARE(ed.Up->Cell(2, Uplink_Col::Enable), QString());
        QCOMPARE(ed.Up->Cell(2, 0), QStringLiteral("1")); // the rule number stays
        QCOMPARE(ed.Up->Cell(3, Uplink_Col::Start_Byte), QStringLiteral("2"));

        ed.Up->Set_Current_Cell(1, Uplink_Col::Time);
        QLineEdit* editor = Start_Typing(ed.Up, 1, Uplink_Col::Time, QStringLiteral("60"));
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents(); // the editor hands its text over after the key
        QCOMPARE(ed.Up->Cell(1, Uplink_Col::Time), QStringLiteral("60"));
        ed.Up->Set_Current_Cell(1, 1);
        ed.Fx.Messages.Expect_Question(QStringLiteral("Are you sure to delete the Row number 1"),
                                       true);
        ed.Window->Btn_DelRowClick();
        QCOMPARE(ed.Up->Cell(1, Uplink_Col::Start_Byte), QString());
        ed.Show_Tab(ed.Down);
        ed.Down->Set_Current_Cell(1, 1);
        ed.Window->Btn_InsRowClick();
        QCOMPARE(ed.Down->Cell(2, Downlink_Col::Start_Byte), QStringLiteral("0"));

        // On the downlink tab, only the insertion is undone.
        ed.Down->setFocus();
        Press(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(ed.Down->Table().Same_Rules(loaded_down));
        Press(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(ed.Down->Table().Same_Rules(loaded_down));
        QCOMPARE(ed.Up->Cell(1, Uplink_Col::Start_Byte), QString());

        ed.Show_Tab(ed.Up);
        ed.Up->setFocus();
        Press(Qt::Key_Z, Qt::ControlModifier); // the deletion
        QCOMPARE(ed.Up->Cell(1, Uplink_Col::Time), QStringLiteral("60"));
        Press(Qt::Key_Z, Qt::ControlModifier); // the typing
        QCOMPARE(ed.Up->Cell(1, Uplink_Col::Time), QString());
        QCOMPARE(ed.Up->Cell(2, Uplink_Col::Start_Byte), QString());
        Press(Qt::Key_Z, Qt::ControlModifier); // the clearing
        QVERIFY(ed.Up->Table().Same_Rules(loaded_up));

        Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(ed.Up->Cell(1, Uplink_Col::Time), QStringLiteral("60"));
        QCOMPARE(ed.Up->Cell(2, Uplink_Col::Start_Byte), QString());

        ed.Window->FormShow();
        Press(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(ed.Up->Table().Same_Rules(loaded_up));
        VERIFY_MESSAGES(ed.Fx.Messages);
    }

    // Escape and the close box ask before changed rules are thrown away: Yes saves and closes,
    // No closes without saving, Cancel goes back to the rules. Unchanged rules close at once,
    // and the Cancel button throws changes away without a word.
    void Escape_Asks_Before_Changes_Are_Lost_data()
    {
        QTest::addColumn<bool>("close_box");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("saved");
        using A = Message_Box::Answer;
        QTest::newRow("Escape, Yes") << false << int(A::Yes) << true << true;
        QTest::newRow("Escape, No") << false << int(A::No) << true << false;
        QTest::newRow("Escape, Cancel") << false << int(A::Cancel) << false << false;
        QTest::newRow("close box, Yes") << true << int(A::Yes) << true << true;
        QTest::newRow("close box, Cancel") << true << int(A::Cancel) << false << false;
    }
    void Escape_Asks_Before_Changes_Are_Lost()
    {
        QFETCH(bool, close_box);
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(bool, saved);
        Editor ed(Fixed_51, Rules_File(2, 0));
        const QByteArray before = ed.Saved();
        QVERIFY(Show_Active(*ed.Window));
        ed.Window->setResult(-1);
        ed.Up->Set_Current_Cell(1, Uplink_Col::On_CMD);
        Press(Qt::Key_Space); // ticks the box
        QCOMPARE(ed.Up->Cell(1, Uplink_Col::On_CMD), QStringLiteral("Y"));
        ed.Fx.Messages.Expect_Choice(Ask_Save, Message_Box::Answer(answer));
        if (close_box)
            ed.Window->close();
        else
            Press(Qt::Key_Escape);
        VERIFY_MESSAGES(ed.Fx.Messages);
        QCOMPARE(!ed.Window->isVisible(), closed);
        QCOMPARE(ed.Saved() != before, saved);
        if (closed)
            QCOMPARE(ed.Window->result(), int(saved ? QDialog::Accepted : QDialog::Rejected));
        else
            QCOMPARE(ed.Up->Cell(1, Uplink_Col::On_CMD), QStringLiteral("Y"));
    }
    void Escape_Closes_Unchanged_Rules_And_Cancel_Discards()
    {
        Editor ed(Fixed_51, Rules_File(2, 0));
        const QByteArray before = ed.Saved();
        QVERIFY(Show_Active(*ed.Window));
        // A change taken back is no change.
        ed.Up->Set_Cell(1, Uplink_Col::Time, QStringLiteral("30"));
        ed.Up->Set_Cell(1, Uplink_Col::Time, QString());
        Press(Qt::Key_Escape);
        QVERIFY(!ed.Window->isVisible());

        QVERIFY(Show_Active(*ed.Window));
        ed.Up->Set_Cell(1, Uplink_Col::Time, QStringLiteral("30"));
        Child<QPushButton>(ed.Window.get(), QStringLiteral("Btn_Cancel"))->click();
        QVERIFY(!ed.Window->isVisible());
        QCOMPARE(ed.Saved(), before);
        VERIFY_MESSAGES(ed.Fx.Messages);
    }

    // Ctrl+V pastes rules copied from a spreadsheet from the current row down, as one step to
    // undo; a line that does not fit is named and nothing is pasted.
    void Spreadsheet_Paste()
    {
        Editor ed(Fixed_51, Rules_File(3, 0));
        QVERIFY(Show_Active(*ed.Window));
        const Rules_Table loaded = ed.Up->Table();
        ed.Up->Set_Current_Cell(2, Uplink_Col::Num_Byte);
        QGuiApplication::clipboard()->setText(
            QStringLiteral("Y\t100\t8\tY\tN\tY\t300\tBoiler\nN\t120\t4\tN\tY\tN\t\tPump\n"));
        Press(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(ed.Up->Cell(2, Uplink_Col::Start_Byte), QStringLiteral("100"));
        QCOMPARE(ed.Up->Cell(2, Uplink_Col::Time), QStringLiteral("300"));
        QCOMPARE(ed.Up->Cell(3, Uplink_Col::Mnemonic), QStringLiteral("Pump"));
        QCOMPARE(ed.Up->Cell(3, Uplink_Col::FPort), QStringLiteral("3")); // hidden, kept
        QCOMPARE(ed.Up->Cell(1, Uplink_Col::Mnemonic), QStringLiteral("up 0"));
        QCOMPARE(ed.Up->Cell(4, Uplink_Col::Start_Byte), QString());
        const Rules_Table pasted = ed.Up->Table();

        ed.Up->Set_Current_Cell(1, 1);
        QGuiApplication::clipboard()->setText(
            QStringLiteral("Y\t0\t8\tY\tN\tY\t300\tA\nY\t1\t8\tmaybe\tN\tY\t300\tB\n"));
        ed.Fx.Messages.Expect_Error(
            QStringLiteral("Line 2 of the pasted text (rule 1): On Change takes Y, N or nothing, "
                           "not \"maybe\". Nothing was pasted."));
        Press(Qt::Key_V, Qt::ControlModifier);
        VERIFY_MESSAGES(ed.Fx.Messages);
        QVERIFY(ed.Up->Table().Same_Rules(pasted));

        Press(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(ed.Up->Table().Same_Rules(loaded));
    }

    // The window's own size is its smallest; it opens at the size the user last gave it, and the
    // map grows with its height.
    void Window_Keeps_Its_Size()
    {
        Editor ed(Fixed_51, Rules_File(3, 1));
        QCOMPARE(ed.Window->minimumSize(), QSize(900, 337));
        QVERIFY(Show_Active(*ed.Window));
        auto* map = Child<Rules_Map_View>(ed.Window.get(), QStringLiteral("P_Rules_Map"));
        const int small_map = map->height();
        ed.Window->resize(1300, 760);
        QApplication::processEvents();
        QVERIFY2(map->height() > small_map + 100, qPrintable(QString::number(map->height())));
        QVERIFY(ed.Up->height() > map->height());
        Press(Qt::Key_Escape);
        QCOMPARE(ed.Fx.State->Rules_Window_Size, QSize(1300, 760));

        ed.Window->resize(900, 337);
        QVERIFY(Show_Active(*ed.Window));
        QCOMPARE(ed.Window->size(), QSize(1300, 760));
        ed.Window->resize(100, 100);
        QCOMPARE(ed.Window->size(), QSize(900, 337));
        Press(Qt::Key_Escape);
        QCOMPARE(ed.Fx.State->Rules_Window_Size, QSize());
    }

    // The budget selects the line of the uplink rule that is current, as a click on the map makes
    // it; a downlink rule selects none.
    void Budget_Selects_The_Rule_Of_The_Map()
    {
        Editor ed(Par_Gen_Radio("EU868", "5 -\tLoRa: SF7/125kHz 5470 [bit/s]"), Rules_File(4, 2));
        ed.Window->show();
        auto* budget = Child<QTableView>(ed.Window.get(), QStringLiteral("ACG_Budget"));
        ed.Window->Show_Rule(Rules_Table::Kind::Uplink, 3);
        QCOMPARE(budget->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(budget->selectionModel()->selectedRows()[0].data().toString(),
                 QStringLiteral("2"));
        ed.Window->Show_Rule(Rules_Table::Kind::Downlink, 1);
        QVERIFY(budget->selectionModel()->selectedRows().isEmpty());
    }

    void Language_Change_Rewrites_Headers()
    {
        Editor ed(Fixed_51);
        ed.Fx.State->Texts.Set(1224, QStringLiteral("Mnemonico"));
        ed.Fx.State->Texts.Set(1232, QStringLiteral("Descrizione"));
        ed.Fx.State->Texts.Set(1205, QStringLiteral("Inserisci"));
        ed.Window->Set_Lang();
        ed.Window->FormShow();
        QCOMPARE(ed.Up->model()->headerData(9, Qt::Horizontal).toString(),
                 QStringLiteral("Mnemonico"));
        QCOMPARE(ed.Hint_Over(ed.Up, 9), QStringLiteral("Descrizione"));
        QCOMPARE(ed.Window->findChild<QPushButton*>(QStringLiteral("Btn_InsRow"))->text(),
                 QStringLiteral("Inserisci"));
    }
};

QTEST_MAIN(Test_LoRa_Set_Access)
#include "Test_LoRa_Set_Access.moc"
