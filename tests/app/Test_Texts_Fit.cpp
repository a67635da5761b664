// Every caption, label, tab and column header of every window, in every shipped language, fits
// its control as the program draws it: measured with the fonts and the style the program uses.

#include "Fake_Edges.h"
#include "app/UFabricoreFirmWare.h"
#include "common/Grid_Rows.h"
#include "state/Settings_File.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

// Boxes that windows show while being shown are not what this test looks at.
class Quiet_Boxes : public Message_Box {
public:
    void Error(const QString&) override {}
    void Warning(const QString&) override {}
    void Information(const QString&) override {}
    bool Ask_Yes_No(const QString&) override { return false; }
};

class Scripted_Version : public Version_Source {
public:
    void Check_Version(QObject*, std::function<void(Version_Answer)> done) override
    {
        done(Answer);
    }
    Version_Answer Answer = Version_Answer::Newer;
};

QString Path_Of(const QWidget* w, const QWidget* window)
{
    QStringList names;
    for (const QWidget* p = w; p && p != window; p = p->parentWidget())
        if (!p->objectName().isEmpty())
            names.prepend(p->objectName());
    return window->objectName() + u'/' + names.join(u'/');
}

// The size a tab asks for with its whole text; QTabBar keeps it to itself.
struct Tab_Sizes : QTabBar {
    static int Width(const QTabBar* bar, int i)
    {
        return (bar->*(&Tab_Sizes::tabSizeHint))(i).width();
    }
};

// Controls a label must keep clear of.
bool Is_Control(const QWidget* w)
{
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w);
}

// A frame drawn round other controls (a box, a line), not a control of its own.
bool Is_Plain_Frame(const QWidget* w)
{
    return w->metaObject() == &QFrame::staticMetaObject;
}

// The faults of the controls of window as it shows now, one line each.
class Fit_Check {
public:
    explicit Fit_Check(QStringList& faults) : Faults(faults) {}

    void Window(QWidget* window)
    {
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(window) || w->isWindow())
                continue;
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                Button(b, window);
            else if (auto* l = qobject_cast<QLabel*>(w))
                Label(l, window);
            else if (auto* t = qobject_cast<QTabWidget*>(w))
                Tabs(t, window);
            else if (auto* v = qobject_cast<QTableView*>(w))
                Headers(v, window);
        }
    }

    // A text the control may show at another time, measured in it as it is now.
    void Caption(QAbstractButton* b, const QString& text, QWidget* window)
    {
        const QString kept = b->text();
        b->setText(text);
        Button(b, window);
        b->setText(kept);
    }

private:
    void Fault(const QWidget* w, const QWidget* window, const QString& text, int need, int have)
    {
        const QString line = QStringLiteral("%1: \"%2\" needs %3 px, has %4")
                                 .arg(Path_Of(w, window), text)
                                 .arg(need)
                                 .arg(have);
        if (!Faults.contains(line))
            Faults << line;
    }

    void Inside_Parent(const QWidget* w, const QWidget* window, const QString& text)
    {
        const QWidget* parent = w->parentWidget();
        if (w->geometry().right() >= parent->width())
            Fault(w, window, text, w->geometry().right() + 1 - w->x(), parent->width() - w->x());
    }

    void Button(QAbstractButton* b, const QWidget* window)
    {
        // A tool button that shows only its picture (the actions inside a field) shows no text.
        const auto* tool = qobject_cast<const QToolButton*>(b);
        if (b->text().isEmpty() || (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly))
            return;
        const int need = b->sizeHint().width();
        if (need > b->width())
            Fault(b, window, b->text(), need, b->width());
        Inside_Parent(b, window, b->text());
    }

    void Label(QLabel* l, const QWidget* window)
    {
        if (l->text().isEmpty() || l->wordWrap())
            return;
        const int need = l->sizeHint().width();
        if (need > l->width())
            Fault(l, window, l->text(), need, l->width());
        Inside_Parent(l, window, l->text());
        // Up to the next control of its row, and inside a frame drawn round it.
        for (const QObject* o : l->parentWidget()->children()) {
            const auto* other = qobject_cast<const QWidget*>(o);
            if (!other || other == l || !other->isVisibleTo(window))
                continue;
            const QRect mine = l->geometry();
            const QRect theirs = other->geometry();
            if (Is_Plain_Frame(other)) {
                if (theirs.contains(mine.topLeft()) && !theirs.contains(mine))
                    Fault(l, window, l->text(), mine.right() - mine.left() + 1,
                          theirs.right() - mine.left());
            } else if (Is_Control(other) && mine.intersects(theirs) && theirs.x() > mine.x()) {
                Fault(l, window, l->text(), mine.width(), theirs.x() - mine.x());
            }
        }
    }

    void Tabs(QTabWidget* t, const QWidget* window)
    {
        int need = 0;
        QStringList texts;
        for (int i = 0; i < t->count(); ++i) {
            need += Tab_Sizes::Width(t->tabBar(), i);
            texts << t->tabText(i);
        }
        if (need > t->width())
            Fault(t, window, texts.join(QStringLiteral(" | ")), need, t->width());
    }

    void Headers(QTableView* v, const QWidget* window)
    {
        QHeaderView* h = v->horizontalHeader();
        for (int c = 0; c < h->count(); ++c) {
            if (h->isSectionHidden(c))
                continue;
            const QString text =
                v->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            const int need = h->sectionSizeHint(c);
            const int have = h->sectionSize(c);
            if (need <= have)
                continue;
            // A header that wraps its words fits when no word is wider than the column and
            // the lines fit in the header's height.
            if (h->defaultAlignment() & Qt::TextWordWrap) {
                const int margins = need - h->fontMetrics().horizontalAdvance(text);
                const QRect lines = h->fontMetrics().boundingRect(
                    QRect(0, 0, have - margins, h->height()), Qt::TextWordWrap, text);
                if (lines.width() <= have - margins && lines.height() <= h->height())
                    continue;
            }
            Fault(v, window, text, need, have);
        }
    }

    QStringList& Faults;
};

QList<int> Column_Widths(const QTableView* table)
{
    QList<int> widths;
    for (int c = 0; c < table->model()->columnCount(); ++c)
        widths << table->columnWidth(c);
    return widths;
}

const QString Lang_Source = QStringLiteral(FAB_LANG_SOURCE_DIR);

// Runs fn once for every page of every page control of window, with that page showing.
void For_Every_Page(QWidget* window, const std::function<void()>& fn)
{
    for (QTabWidget* pages : window->findChildren<QTabWidget*>()) {
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            fn();
        }
    }
}

// A configuration whose rules editor shows full tables: every uplink rule enabled on a timer too
// short for its airtime, so that the budget lists them all with findings and scrolls.
void Write_Full_Rules(const QString& folder)
{
    QFile par_gen(folder + QStringLiteral("ParGen.xml"));
    if (par_gen.open(QIODevice::WriteOnly))
        par_gen.write("<Par_Gen><LoRa_RF_Band>EU868</LoRa_RF_Band><LoRa_Network_Type>Public"
                      "</LoRa_Network_Type><LoRa_DataRate>0 -	LoRa: SF12/125kHz 250 [bit/s]"
                      "</LoRa_DataRate><LoRa_Payload_Size>51</LoRa_Payload_Size><LoRa_FPort>Fixed"
                      "</LoRa_FPort></Par_Gen>");
    QByteArray rules = "<LoRaWAN_Set_Access><LoRaWAN_Uplink>";
    for (int k = 0; k < 256; ++k)
        rules += "<row Enable=\"Y\" StartByte=\"" + QByteArray::number(k * 6) +
                 "\" NumByte=\"49\" OnChange=\"Y\" OnCMD=\"Y\" OnTimer=\"Y\" Time=\"30\" "
                 "FPort=\"\" Mnemonic=\"Temperature " +
                 QByteArray::number(k) + "\"/>";
    rules += "</LoRaWAN_Uplink><LoRaWAN_Downlink/></LoRaWAN_Set_Access>";
    QFile file(folder + QStringLiteral("LoRaWAN_SetAccess.xml"));
    if (file.open(QIODevice::WriteOnly))
        file.write(rules);
}

// The program with the shipped languages (and extra, a language file of the test's own, as
// Test.lng), started in language with an active configuration.
struct Program {
    QTemporaryDir Dir;
    Fake_Edges Fakes;
    Quiet_Boxes Boxes;
    Scripted_Version Version;
    Edges Edge{Boxes, Fakes.Echo, Fakes.Runner, Version, Fakes.Urls, Fakes.Chooser, Fakes.Clock};
    std::unique_ptr<TFFabricoreFirmWare> Main_Window;

    Program(const QString& language, const QByteArray& extra = {})
    {
        QDir().mkpath(Dir.path() + QStringLiteral("/LANGUAGE"));
        for (const QString& file : QDir(Lang_Source).entryList(QDir::Files))
            QFile::copy(Lang_Source + u'/' + file,
                        Dir.path() + QStringLiteral("/LANGUAGE/") + file);
        if (!extra.isEmpty()) {
            QFile file(Dir.path() + QStringLiteral("/LANGUAGE/Test.lng"));
            if (file.open(QIODevice::WriteOnly))
                file.write(extra);
        }
        QDir().mkpath(Dir.path() + QStringLiteral("/PROJECTS/Kiln/bin"));
        Write_Full_Rules(Dir.path() + QStringLiteral("/PROJECTS/Kiln/"));
        Program_Settings settings;
        settings.Language_Name = language;
        settings.Conf_Name = QStringLiteral("Kiln");
        Write_Settings(Dir.path() + QStringLiteral("/Fabricor.xml"), settings);
        Main_Window = std::make_unique<TFFabricoreFirmWare>(Dir.path(), Edge);
    }

    // Every window in every state that shows other texts: each page, each choice of a list,
    // every column at its own width and fitted to its texts, each answer of the update check.
    QStringList Faults()
    {
        QStringList faults;
        Fit_Check check(faults);
        Main_Window->show();
        Main_Window->Timer_UpdateTimer(); // the download link shows
        check.Window(Main_Window.get());

        for (QDialog* dialog : Main_Window->findChildren<QDialog*>()) {
            dialog->show();
            QApplication::processEvents();
            check.Window(dialog);
            for (QTableView* table : dialog->findChildren<QTableView*>())
                for (int c = 0; c < table->model()->columnCount(); ++c)
                    table->setColumnHidden(c, false);
            For_Every_Page(dialog, [&] {
                check.Window(dialog);
                // The tables of rows also after their columns were fitted to the cells.
                for (QTableView* table : dialog->findChildren<QTableView*>()) {
                    auto* grid = dynamic_cast<Row_Grid*>(table);
                    if (!grid || !table->isVisibleTo(dialog))
                        continue;
                    const QList<int> widths = Column_Widths(table);
                    for (int c = 0; c < table->model()->columnCount(); ++c)
                        grid->Fit_Column_Width(c);
                    check.Window(dialog);
                    for (int c = 0; c < widths.size(); ++c)
                        table->setColumnWidth(c, widths[c]);
                }
            });
            for (QComboBox* list : dialog->findChildren<QComboBox*>()) {
                const int kept = list->currentIndex();
                for (int i = 0; i < list->count(); ++i) {
                    list->setCurrentIndex(i);
                    QApplication::processEvents();
                    check.Window(dialog);
                }
                list->setCurrentIndex(kept);
            }
            if (auto* button =
                    dialog->findChild<QAbstractButton*>(QStringLiteral("Btn_Check_Update"))) {
                for (const Version_Answer answer :
                     {Version_Answer::Newer, Version_Answer::Not_Newer,
                      Version_Answer::Unreachable}) {
                    Version.Answer = answer;
                    button->setEnabled(true);
                    button->click();
                    For_Every_Page(dialog, [&] { check.Window(dialog); });
                }
            }
            dialog->hide();
        }
        for (const QString& fault : faults)
            qWarning().noquote() << fault;
        return faults;
    }

    template <typename T> T* Find(const char* name) const
    {
        return Main_Window->findChild<T*>(QString::fromLatin1(name));
    }
};

} // namespace

class Test_Texts_Fit : public QObject {
    Q_OBJECT

private slots:
    void Shipped_Languages_data()
    {
        QTest::addColumn<QString>("language");
        for (const QString& file : QDir(Lang_Source).entryList({QStringLiteral("*.lng")}))
            QTest::newRow(qPrintable(file.chopped(4))) << file.chopped(4);
    }
    void Shipped_Languages()
    {
        QFETCH(QString, language);
        Program program(language);
        QCOMPARE(program.Main_Window->State().Language_Name, language);
        QVERIFY2(program.Faults().isEmpty(), "texts that do not fit are listed above");

        // The rules editor was measured at its own size with its budget full: the list scrolled.
        auto* budget = program.Find<QTableView>("ACG_Budget");
        QCOMPARE(budget->model()->rowCount(), 256);
        QVERIFY(budget->window()->size() == QSize(900, 337));
    }

    // A user's file may hold texts too long for any control: they end in "…", never cut
    // mid-letter, and the hint shows them whole.
    void Too_Long_Texts_Are_Elided()
    {
        const QString long_text = QStringLiteral(
            "Ein sehr langer Text, länger als jedes Feld dieses Programms, ob Knopf oder Verweis");
        QByteArray file = "\xEF\xBB\xBF";
        for (const int n : {19, 20, 309, 311, 489, 1204, 1220})
            file += "STR" + QByteArray::number(n) + " = " + long_text.toUtf8() + "\r\n";
        Program program(QStringLiteral("Test"), file);
        QVERIFY2(program.Faults().isEmpty(), "texts that do not fit are listed above");

        const QString ellipsis = QStringLiteral("…");
        auto* step = program.Find<QAbstractButton>("Btn_Prm_Gen");
        QVERIFY2(step->text().endsWith(ellipsis) && long_text.startsWith(step->text().chopped(1)),
                 qPrintable(step->text()));
        QCOMPARE(step->toolTip(),
                 long_text + QStringLiteral("\nSet the main parameters of Protocols"));
        auto* link = program.Find<QLabel>("LL_Update");
        QVERIFY2(link->text().contains(ellipsis + QStringLiteral("</a>")),
                 qPrintable(link->text()));
        QCOMPARE(link->toolTip(), long_text);
        for (const char* name : {"CB_En_Con", "Btn_Check_Update", "Btn_DelRow"}) {
            auto* button = program.Find<QAbstractButton>(name);
            QVERIFY2(button->text().endsWith(ellipsis), name);
            QVERIFY2(button->toolTip().startsWith(long_text), name);
        }
        auto* payload = program.Find<QLabel>("L_LoRa_Payload_Size");
        QVERIFY(payload->text().endsWith(ellipsis));
        QCOMPARE(payload->toolTip(), long_text);
        auto* uplink = program.Find<QTableView>("ACG_LoRa_Uplink");
        const QString header = uplink->model()->headerData(4, Qt::Horizontal).toString();
        QVERIFY2(header.endsWith(ellipsis) && long_text.startsWith(header.chopped(1)),
                 qPrintable(header));
        QVERIFY(uplink->model()
                    ->headerData(4, Qt::Horizontal, Qt::ToolTipRole)
                    .toString()
                    .startsWith(long_text + u'\n'));

        // Fitted to its texts, the column shows the header whole again.
        dynamic_cast<Row_Grid&>(*uplink).Fit_Column_Width(4);
        QCOMPARE(uplink->model()->headerData(4, Qt::Horizontal).toString(), long_text);
    }
};

QTEST_MAIN(Test_Texts_Fit)
#include "Test_Texts_Fit.moc"
